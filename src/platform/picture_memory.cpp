#include "platform/picture_memory.h"

#include "platform/imaging_errors.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace imaging {

namespace {

qint64& memoryLimit() {
    static qint64 limit = std::numeric_limits<qint64>::max();
    return limit;
}

// Pictures from this size on (an A4 page at 150 dpi and up) are mapped on their own.
constexpr size_t MappedPictureBytes = size_t(8) << 20;
constexpr size_t HugePage = size_t(2) << 20;
// Huge pages are mapped a piece of this size at a time; one that took longer than small pages
// take for it turns the rest of the picture to small pages.
constexpr size_t HugePiece = size_t(8) << 20;
constexpr qint64 SmallPagesNsPerPiece = 3'000'000;

struct Mapping {
    void* address;
    size_t length;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

// Maps every page of memory before the picture is handed out: fresh memory otherwise comes in
// 4 KB at a time as it is first written. Huge pages cost a tenth of small ones where the system
// has them free in one piece, but many times more (a quarter of a second for an A4 page) where
// a session's other work has left its free memory scattered and each must be gathered first.
// False when the memory cannot be had.
bool populate(char* memory, size_t length) {
    ::madvise(memory, length, MADV_HUGEPAGE);
    for (size_t offset = 0; offset < length; offset += HugePiece) {
        const size_t piece = std::min(HugePiece, length - offset);
        QElapsedTimer clock;
        clock.start();
        if (::madvise(memory + offset, piece, MADV_POPULATE_WRITE) != 0)
            // An older kernel: the pages come as they are first written.
            return errno == EINVAL;
        if (clock.nsecsElapsed() > SmallPagesNsPerPiece && offset + piece < length) {
            char* rest = memory + offset + piece;
            ::madvise(rest, length - offset - piece, MADV_NOHUGEPAGE);
            return ::madvise(rest, length - offset - piece, MADV_POPULATE_WRITE) == 0 ||
                   errno == EINVAL;
        }
    }
    return true;
}

} // namespace

void checkPictureMemory(const QString& fileName, qint64 width, qint64 height) {
    if (width * height > memoryLimit() / 4)
        throw cantCreateImage(fileName, width, height);
}

QImage preparedPicture(int width, int height, QImage::Format format) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (width <= 0 || height <= 0 || bytes < MappedPictureBytes)
        return QImage(width, height, format);
    const size_t length = (bytes + HugePage - 1) / HugePage * HugePage;
    void* memory =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return QImage();
    if (!populate(static_cast<char*>(memory), length)) {
        ::munmap(memory, length);
        return QImage();
    }
    auto* mapping = new (std::nothrow) Mapping{memory, length};
    if (mapping == nullptr) {
        ::munmap(memory, length);
        return QImage();
    }
    return QImage(static_cast<uchar*>(memory), width, height, width * 4, format, unmap, mapping);
}

QImage allocatePicture(const QString& fileName, int width, int height) {
    checkPictureMemory(fileName, width, height);
    QImage picture = preparedPicture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        throw cantCreateImage(fileName, width, height);
    return picture;
}

ScopedPictureMemoryLimit::ScopedPictureMemoryLimit(qint64 bytes)
    : previous_(std::exchange(memoryLimit(), bytes)) {}

ScopedPictureMemoryLimit::~ScopedPictureMemoryLimit() {
    memoryLimit() = previous_;
}

} // namespace imaging
