#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Takes a fuzz input apart from the front: single bytes for choices, length-prefixed pieces of
// text, and whatever is left. Past the end every byte reads as 0 and every piece as empty.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    std::uint8_t byte() { return pos_ < size_ ? std::uint8_t(data_[pos_++]) : 0; }

    // A piece whose length (below limit) is the next byte.
    QByteArrayView piece(int limit) {
        const std::size_t length = std::min<std::size_t>(byte() % limit, size_ - pos_);
        const QByteArrayView view(data_ + pos_, qsizetype(length));
        pos_ += length;
        return view;
    }

    // The bytes not taken yet.
    QByteArrayView rest() {
        const QByteArrayView view(data_ + pos_, qsizetype(size_ - pos_));
        pos_ = size_;
        return view;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
