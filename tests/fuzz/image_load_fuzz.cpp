// Image files through the imaging buffer with its resource limits: the bytes are written under
// every extension the program opens and loaded. A load either gives a picture within the limits
// or fails with the buffer's error and leaves the previous picture in place.
#include "fuzz_target.h"

#include "platform/imaging_buffer.h"
#include "platform/runtime_error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryDir folder;
    fuzzCheck(folder.isValid(), "a temporary folder can be made");
    QImage marker(3, 2, QImage::Format_RGB32);
    marker.fill(qRgb(12, 34, 56));
    for (const char* extension : {"bmp", "dib", "pcx", "tif", "tga", "gif", "jpg", "png"}) {
        const QString path = folder.filePath(QStringLiteral("input.") + QLatin1String(extension));
        QFile file(path);
        fuzzCheck(file.open(QIODevice::WriteOnly), "the input file can be written");
        fuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                  "the input file is written whole");
        file.close();

        ImagingBuffer buffer;
        buffer.setPicture(marker);
        buffer.setFileName(path);
        try {
            buffer.load();
        } catch (const RuntimeError& e) {
            fuzzCheck(!e.description().isEmpty(), "a failed load says why");
            fuzzCheck(buffer.picture() == marker, "a failed load keeps the previous picture");
            continue;
        }
        const QImage picture = buffer.picture();
        fuzzCheck(!picture.isNull() && picture.format() == QImage::Format_RGB32,
                  "a loaded picture is RGB32");
        fuzzCheck(picture.width() <= ImagingBuffer::MaxSide &&
                      picture.height() <= ImagingBuffer::MaxSide &&
                      qint64(picture.width()) * picture.height() <= ImagingBuffer::MaxPixels,
                  "a loaded picture is within the limits");
        fuzzCheck(buffer.bitsPerPixel() > 0, "a loaded picture has a depth");
    }
    return 0;
}
