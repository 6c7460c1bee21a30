#include "platform/picture_memory.h"

#include "platform/imaging_errors.h"

#include <limits>
#include <utility>

namespace imaging {

namespace {

qint64& memoryLimit() {
    static qint64 limit = std::numeric_limits<qint64>::max();
    return limit;
}

} // namespace

void checkPictureMemory(const QString& fileName, qint64 width, qint64 height) {
    if (width * height > memoryLimit() / 4)
        throw cantCreateImage(fileName, width, height);
}

QImage allocatePicture(const QString& fileName, int width, int height) {
    checkPictureMemory(fileName, width, height);
    QImage picture(width, height, QImage::Format_RGB32);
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
