#include "platform/clipboard_picture.h"

#include "platform/imaging_buffer.h"
#include "platform/imaging_errors.h"
#include "platform/picture_memory.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

namespace platform {

namespace {

// The first format of the data that is a picture file Qt reads, in the order the data offers
// them (the program that copied puts its best first); empty when none is.
QString encodedFormat(const QMimeData& mime) {
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : mime.formats())
        if (readable.contains(format.toLatin1()))
            return format;
    return {};
}

// Qt's allocation limit raised, while it lives, to what the imaging buffer accepts: MaxPixels at
// 8 bytes a pixel, the widest format a reader decodes into.
class ScopedAllocationLimit {
public:
    ScopedAllocationLimit() : previous_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(int(ImagingBuffer::MaxPixels * 8 >> 20));
    }
    ~ScopedAllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
    ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

private:
    int previous_;
};

} // namespace

bool holdsPicture(const QMimeData* mime) {
    return mime != nullptr && (mime->hasImage() || !encodedFormat(*mime).isEmpty());
}

QImage clipboardPicture(const QMimeData& mime) {
    const QString format = encodedFormat(mime);
    if (format.isEmpty())
        return qvariant_cast<QImage>(mime.imageData());
    QByteArray bytes = mime.data(format);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    const QSize size = reader.size();
    if (size.isValid()) {
        imaging::checkPictureSize(QString(), size.width(), size.height());
        imaging::checkPictureMemory(QString(), size.width(), size.height());
    }
    const ScopedAllocationLimit limit;
    return reader.read();
}

} // namespace platform
