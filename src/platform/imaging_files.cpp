// Reading and writing image files through GraphicsMagick's Magick++; plain PNG, TIFF and JPEG pages
// are read by the row readers (imaging_row_readers.cpp) when they take them.
#include "platform/imaging_buffer.h"

#include "platform/bitmap_file.h"
#include "platform/imaging_errors.h"
#include "platform/imaging_file_write.h"
#include "platform/imaging_row_readers.h"
#include "platform/local_file_name.h"
#include "platform/picture_memory.h"

#include <Magick++.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Initialises the library once per process and bounds what one file may make it allocate:
// at most 3 GB of memory (an image of MaxPixels takes 2 GB at the library's 16 bits per channel)
// and no spilling of pixels into temporary files. The size in the header is checked by
// decode() first, with a clearer message.
void ensureMagick() {
    static const bool ready = [] {
        // Without the library's signal handlers, which would end the program on SIGTERM and
        // SIGINT and abort it on SIGQUIT: the program handles termination itself.
        MagickLib::ExceptionInfo exception;
        MagickLib::GetExceptionInfo(&exception);
        MagickLib::InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        MagickLib::DestroyExceptionInfo(&exception);
        constexpr qint64 MemoryLimit = qint64(3) << 30;
        if (MagickLib::GetMagickResourceLimit(MagickLib::MemoryResource) > MemoryLimit)
            MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, MemoryLimit);
        MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
        return true;
    }();
    (void)ready;
}

// A coder of the library and the name users know the format by.
struct Format {
    const char* coder;
    const char* name;
};

constexpr Format Bmp{"BMP", "BMP"};
constexpr Format Dib{"DIB", "DIB"};
constexpr Format Pcx{"PCX", "PCX"};
constexpr Format Tiff{"TIFF", "TIFF"};
constexpr Format Targa{"TGA", "TARGA"};
constexpr Format Gif{"GIF", "GIF"};
constexpr Format Jpeg{"JPEG", "JPEG"};
constexpr Format Png{"PNG", "PNG"};

constexpr char SupportedNames[] = "BMP, DIB, PCX, TIFF, TARGA, GIF, JPEG or PNG";
// What the open command reads: the image files, and the pages of PDF documents.
constexpr char OpenedNames[] = "BMP, DIB, PCX, TIFF, TARGA, GIF, JPEG, PNG or PDF";

bool startsWith(const QByteArray& head, const char* signature, int length) {
    return head.size() >= length && std::equal(signature, signature + length, head.constData());
}

// The reader for a file: its signature decides; TARGA and DIB files have none and are known by
// their extension. The library is never left to guess: its guess may pick a coder that runs
// other programs or reads other files.
const Format* readFormat(const QByteArray& head, const QString& extension) {
    if (startsWith(head, "BM", 2))
        return &Bmp;
    if (startsWith(head, "\x89PNG\r\n\x1a\n", 8))
        return &Png;
    if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
        return &Gif;
    if (startsWith(head, "\xff\xd8\xff", 3))
        return &Jpeg;
    if (startsWith(head, "II*\0", 4) || startsWith(head, "MM\0*", 4) ||
        startsWith(head, "II+\0", 4) || startsWith(head, "MM\0+", 4))
        return &Tiff;
    if (extension == QLatin1String("tga"))
        return &Targa;
    if (extension == QLatin1String("dib"))
        return &Dib;
    // Manufacturer byte 10, a known version, run-length or plain encoding.
    if (head.size() >= 4 && head[0] == 0x0a && QByteArray("\0\2\3\4\5", 5).contains(head[1]) &&
        (head[2] == 0 || head[2] == 1))
        return &Pcx;
    return nullptr;
}

// The writer named by a file's extension.
const Format* writeFormat(const QString& extension) {
    static const struct {
        const char* extension;
        const Format* format;
    } table[] = {{"bmp", &Bmp},   {"dib", &Dib}, {"pcx", &Pcx},  {"tif", &Tiff},  {"tiff", &Tiff},
                 {"tga", &Targa}, {"gif", &Gif}, {"jpg", &Jpeg}, {"jpeg", &Jpeg}, {"png", &Png}};
    for (const auto& entry : table)
        if (extension == QLatin1String(entry.extension))
            return entry.format;
    return nullptr;
}

// The library's message without its source location and file name: "Improper image header".
// The library knows the file by its descriptor path ("/proc/self/fd/5"), which means nothing to
// the user: a leading one goes, any other becomes the name of path. A row number of -1 read as
// unsigned ("at scanline 4294967295": no particular row) goes too.
QString reasonOf(const std::exception& e, const QString& path) {
    std::string text = e.what();
    if (text.rfind("Magick: ", 0) == 0)
        text.erase(0, 8);
    if (const auto at = text.find(" reported by"); at != std::string::npos)
        text.erase(at);
    if (!text.empty() && text.back() == ')')
        if (const auto open = text.rfind(" ("); open != std::string::npos)
            text.erase(open);
    static const QRegularExpression leadingDescriptor(QStringLiteral("^/proc/self/fd/\\d+: "));
    static const QRegularExpression descriptor(QStringLiteral("/proc/self/fd/\\d+"));
    static const QRegularExpression noRow(QStringLiteral(" at scanline 4294967295"));
    return QString::fromStdString(text)
        .remove(leadingDescriptor)
        .replace(descriptor, QFileInfo(path).fileName())
        .remove(noRow);
}

// Runs a library call for path, turning its failures into the buffer's errors. A reader's
// warnings other than damaged data leave a complete picture behind and are passed over when
// passWarnings is true.
template <typename Call>
void callMagick(const QString& path, const Format& format, bool passWarnings, Call&& call) {
    try {
        call();
    } catch (const Magick::WarningCorruptImage& e) {
        throw imaging::invalidPicture(
            path,
            QStringLiteral("Not a readable %1 image (%2)").arg(format.name, reasonOf(e, path)));
    } catch (const Magick::Warning& e) {
        if (!passWarnings)
            throw imaging::invalidPicture(
                path,
                QStringLiteral("Not a readable %1 image (%2)").arg(format.name, reasonOf(e, path)));
    } catch (const Magick::ErrorResourceLimit&) {
        throw imaging::cantCreateImage(path, 0, 0);
    } catch (const Magick::Exception& e) {
        throw imaging::invalidPicture(
            path,
            QStringLiteral("Not a readable %1 image (%2)").arg(format.name, reasonOf(e, path)));
    } catch (const std::bad_alloc&) {
        throw imaging::cantCreateImage(path, 0, 0);
    }
}

// Copies the library's pixels into picture, band by band. The library's own export goes
// through a general channel-map loop that costs as much as decoding a plain TIFF; its pixel
// cache, read directly, converts at memory speed.
void exportPixels(const Magick::Image& image, QImage& picture) {
    constexpr int Band = 256;
    const int width = picture.width();
    for (int top = 0; top < picture.height(); top += Band) {
        const int rows = std::min(Band, picture.height() - top);
        const Magick::PixelPacket* pixel = image.getConstPixels(0, top, width, rows);
        if (pixel == nullptr)
            throw outOfMemoryError();
        for (int y = top; y < top + rows; ++y) {
            auto* out = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x, ++pixel)
                out[x] = 0xFF000000u | quint32(ScaleQuantumToChar(pixel->red)) << 16 |
                         quint32(ScaleQuantumToChar(pixel->green)) << 8 |
                         ScaleQuantumToChar(pixel->blue);
        }
    }
}

// Reads the first frame of the open file into an RGB32 picture. The file goes to the library
// by its descriptor path, which holds none of the characters ("[", ":") its name parser reads.
QImage decode(const QString& path, QFile& file, const Format& format) {
    // Plain PNG, TIFF and JPEG pages are read row by row, without the library's 16-bit copy.
    using RowReader = QImage (*)(int, int, qint64);
    const RowReader rowReader = &format == &Png    ? imaging::readPngRows
                                : &format == &Tiff ? imaging::readTiffRows
                                : &format == &Jpeg ? imaging::readJpegRows
                                                   : nullptr;
    if (rowReader != nullptr) {
        QImage rows = rowReader(file.handle(), ImagingBuffer::MaxSide, ImagingBuffer::MaxPixels);
        if (!rows.isNull())
            return rows;
    }
    ensureMagick();
    const std::string source =
        std::string(format.coder) + ":/proc/self/fd/" + std::to_string(file.handle());
    Magick::Image image;
    image.subRange(1);
    callMagick(path, format, true, [&] { image.ping(source); });
    const qint64 width = image.columns();
    const qint64 height = image.rows();
    if (width == 0 || height == 0)
        throw imaging::invalidPicture(
            path, QStringLiteral("Not a readable %1 image (no pixels)").arg(format.name));
    imaging::checkPictureSize(path, width, height);
    callMagick(path, format, true, [&] { image.read(source); });
    if (qint64(image.columns()) != width || qint64(image.rows()) != height)
        throw imaging::invalidPicture(
            path, QStringLiteral("Not a readable %1 image (its size changed while reading)")
                      .arg(format.name));

    QImage picture = imaging::allocatePicture(path, int(width), int(height));
    callMagick(path, format, false, [&] {
        if (image.colorSpace() == Magick::CMYKColorspace)
            image.colorSpace(Magick::RGBColorspace);
        if (image.matte()) {
            Magick::Image paper(Magick::Geometry(width, height), Magick::Color("white"));
            paper.composite(image, 0, 0, Magick::OverCompositeOp);
            image = paper;
        }
        exportPixels(image, picture);
    });
    return picture;
}

// The picture encoded as a file of format, in memory.
Magick::Blob encode(const QString& path, const QImage& picture, const Format& format, int option,
                    int bitsPerPixel) {
    ensureMagick();
    Magick::Blob blob;
    try {
        Magick::Image image(picture.width(), picture.height(), "BGRP", Magick::CharPixel,
                            picture.constBits());
        // Pictures made in memory carry 16 bits per channel; files need 8.
        image.depth(8);
        image.magick(format.coder);
        // A picture of few colours is written with a table of them, at the depth it has.
        if (bitsPerPixel <= 8 && &format != &Jpeg)
            image.type(Magick::PaletteType);
        if (&format == &Tiff)
            image.compressType(option != 0 ? Magick::LZWCompression : Magick::NoCompression);
        if (&format == &Jpeg)
            image.quality(option >= 1 && option <= 100 ? option : 75);
        image.write(&blob);
    } catch (const Magick::Exception& e) {
        throw imaging::invalidPicture(
            path,
            QStringLiteral("Could not be written as %1 (%2)").arg(format.name, reasonOf(e, path)));
    } catch (const std::bad_alloc&) {
        throw outOfMemoryError();
    }
    return blob;
}

// Opens path into file, telling a missing file, a refused one and one that is no file apart.
// O_NONBLOCK keeps a named pipe from waiting for a writer.
void openForReading(const QString& path, QFile& file) {
    const int fd =
        ::open(platform::EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw imaging::fileNotFound(path);
        throw imaging::systemError(path, error);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw imaging::pathAccessError(path, "not a file");
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw imaging::pathAccessError(path, file.errorString());
    }
}

} // namespace

bool ImagingBuffer::startsAsPicture(const QString& path) {
    QFile file;
    try {
        openForReading(path, file);
    } catch (const RuntimeError&) {
        return false;
    }
    return readFormat(file.peek(16), QString()) != nullptr;
}

void ImagingBuffer::load() {
    const QString path = fileName_;
    QFile file;
    openForReading(path, file);
    if (file.size() == 0)
        throw imaging::invalidPicture(path, "The file is empty");
    const Format* format = readFormat(file.peek(16), QFileInfo(path).suffix().toLower());
    if (format == nullptr)
        throw imaging::invalidPicture(
            path, QStringLiteral("Not a supported image file (%1)").arg(OpenedNames));
    image_ = decode(path, file, *format);
    depth_ = 0;
}

void ImagingBuffer::save() const {
    if (image_.isNull())
        throw imaging::noPicture();
    const QString path = fileName_;
    const QFileInfo info(path);
    const Format* format = writeFormat(info.suffix().toLower());
    if (format == nullptr)
        throw imaging::invalidPicture(
            path,
            QStringLiteral("Not a file type images can be saved as (%1)").arg(SupportedNames));
    if (format == &Bmp || format == &Dib) {
        imaging::writeFileAtomically(path, [&](imaging::FileSink& sink) {
            imaging::writeBitmap(sink, image_, format == &Bmp, bitsPerPixel());
        });
        return;
    }
    const Magick::Blob blob = encode(path, image_, *format, saveOption_, bitsPerPixel());
    imaging::writeFileAtomically(path, static_cast<const char*>(blob.data()),
                                 qsizetype(blob.length()));
}
