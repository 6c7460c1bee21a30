#include "platform/picture_decode.h"

#include "platform/imaging_buffer.h"

#include <QImageReader>

#include <algorithm>

namespace platform {

QImage decodeWithinPictureLimits(QImageReader& reader) {
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > ImagingBuffer::MaxSide ||
        size.height() > ImagingBuffer::MaxSide ||
        qint64(size.width()) * size.height() > ImagingBuffer::MaxPixels)
        return {};
    // Room for the largest pixel format a reader makes (16 bits a channel with alpha), in MB.
    constexpr qint64 BytesPerPixel = 8;
    const qint64 megabytes = (qint64(size.width()) * size.height() * BytesPerPixel >> 20) + 1;
    reader.setAllocationLimit(int(std::max<qint64>(megabytes, reader.allocationLimit())));
    return reader.read();
}

} // namespace platform
