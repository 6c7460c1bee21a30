#include "platform/imaging_buffer.h"

#include "platform/imaging_errors.h"
#include "platform/picture_memory.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Distinct colours of a picture, counted up to limit (at most 256): the count stops as soon as
// limit is passed, so a photograph is told apart after a few rows. Runs of the last colour seen
// are skipped eight pixels at a time, which keeps black-and-white pages at memory speed.
int countColours(const QImage& image, int limit) {
    constexpr std::uint32_t Slots = 1024; // power of two, well above 2 x 257
    constexpr std::uint32_t Rgb = 0x00FFFFFFu;
    std::array<std::uint32_t, Slots> table{}; // keys carry alpha 0xFF, so 0 marks a free slot
    const auto slotOf = [](std::uint32_t key) { return (key * 2654435761u) >> 22; }; // top 10 bits
    const int width = image.width();
    const int height = image.height();
    // The first pixel starts the first run, so every run compared against is a counted colour.
    std::uint32_t last =
        *reinterpret_cast<const std::uint32_t*>(image.constScanLine(0)) | 0xFF000000u;
    table[slotOf(last)] = last;
    int count = 1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        int x = 0;
        while (x < width) {
            std::uint32_t differs = 0;
            while (x + 8 <= width) {
                for (int k = 0; k < 8; ++k)
                    differs |= row[x + k] ^ last;
                if ((differs & Rgb) != 0)
                    break;
                x += 8;
            }
            const int end = std::min(width, x + 8);
            for (; x < end; ++x) {
                const std::uint32_t key = row[x] | 0xFF000000u;
                if (key == last)
                    continue;
                last = key;
                std::uint32_t slot = slotOf(key);
                while (table[slot] != 0 && table[slot] != key)
                    slot = (slot + 1) & (Slots - 1);
                if (table[slot] == 0) {
                    table[slot] = key;
                    if (++count > limit)
                        return count;
                }
            }
        }
    }
    return count;
}

bool isDepth(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24;
}

} // namespace

void ImagingBuffer::setPicture(const QImage& picture) {
    if (picture.isNull()) {
        release();
        return;
    }
    const int width = picture.width();
    const int height = picture.height();
    imaging::checkPictureSize(QString(), width, height);
    // Counted even when the picture is shared: the buffer holds a picture of this size.
    imaging::checkPictureMemory(QString(), width, height);
    QImage converted;
    if (picture.hasAlphaChannel()) {
        // Transparent parts would otherwise show whatever colour they hide, often black.
        converted = imaging::allocatePicture(QString(), width, height);
        converted.fill(0xFFFFFFFFu);
        QPainter painter(&converted);
        painter.drawImage(0, 0, picture);
    } else {
        converted = picture.format() == QImage::Format_RGB32
                        ? picture
                        : picture.convertToFormat(QImage::Format_RGB32);
        if (converted.isNull())
            throw imaging::cantCreateImage(QString(), width, height);
    }
    image_ = std::move(converted);
    depth_ = 0;
}

void ImagingBuffer::release() {
    image_ = QImage();
    depth_ = 0;
}

int ImagingBuffer::bitsPerPixel() const {
    if (image_.isNull())
        return 0;
    if (depth_ != 0)
        return depth_;
    const int colours = countColours(image_, 256);
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    if (colours <= 256)
        return 8;
    return 24;
}

void ImagingBuffer::setColorDepth(int bits) {
    if (image_.isNull())
        throw imaging::noPicture();
    if ((bits != 8 && bits != 24) || bits < bitsPerPixel())
        throw invalidCallError();
    depth_ = bits;
}

void ImagingBuffer::newImage(int depth, int width, int height, QRgb fill) {
    if (!isDepth(depth) || width < 1 || height < 1)
        throw invalidCallError();
    imaging::checkPictureSize(QString(), width, height);
    QImage blank = imaging::allocatePicture(QString(), width, height);
    blank.fill(fill | 0xFF000000u);
    image_ = std::move(blank);
    depth_ = depth;
}

void ImagingBuffer::replacePicture(QImage picture) {
    if (picture.isNull())
        throw imaging::cantCreateImage(QString(), image_.width(), image_.height());
    image_ = std::move(picture);
    depth_ = 0;
}

QImage& ImagingBuffer::writablePicture() {
    if (image_.isNull())
        throw imaging::noPicture();
    // bits() detaches a shared picture; that copy is the allocation that may fail.
    if (image_.bits() == nullptr)
        throw imaging::cantCreateImage(QString(), image_.width(), image_.height());
    depth_ = 0;
    return image_;
}
