#include "platform/imaging_row_readers.h"

#include "platform/picture_memory.h"
#include "platform/runtime_error.h"

#include <opencv2/imgproc.hpp>
#include <png.h>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <tiffio.h>

#include <QString>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace imaging {

void flattenRowOntoWhite(uchar* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        const quint32 alpha = row[3];
        if (alpha == 255)
            continue;
        for (int k = 0; k < 3; ++k)
            row[k] = uchar(overWhite(row[k], alpha));
        row[3] = 255;
    }
}

namespace {

bool fits(qint64 width, qint64 height, int maxSide, qint64 maxPixels) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           width * height <= maxPixels;
}

// A picture for the rows, or a null one when it may not be had: the general reader then
// reports that in its own words.
QImage rowsPicture(int width, int height) {
    try {
        return allocatePicture(QString(), width, height);
    } catch (const RuntimeError&) {
        return QImage();
    }
}

// The file for libpng, read ahead in blocks from its start; any complaint is remembered.
struct PngSource {
    int fd;
    off_t offset = 0;
    std::vector<png_byte> block = std::vector<png_byte>(1 << 16);
    size_t begin = 0;
    size_t end = 0;
    bool complained = false;
    // A 1-bit page's packed row and its pixels for every byte, held here because libpng's
    // errors leave the reading functions by longjmp.
    std::vector<png_byte> packed = {};
    std::vector<quint32> spread = {};
};

void pngError(png_structp png, png_const_charp) {
    static_cast<PngSource*>(png_get_error_ptr(png))->complained = true;
    png_longjmp(png, 1);
}

void pngWarning(png_structp png, png_const_charp) {
    static_cast<PngSource*>(png_get_error_ptr(png))->complained = true;
}

void pngRead(png_structp png, png_bytep data, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    while (length > 0) {
        if (source->begin == source->end) {
            const ssize_t got =
                ::pread(source->fd, source->block.data(), source->block.size(), source->offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                png_error(png, "unexpected end of file");
            source->offset += got;
            source->begin = 0;
            source->end = size_t(got);
        }
        const size_t part = std::min(length, source->end - source->begin);
        std::copy_n(source->block.data() + source->begin, part, data);
        source->begin += part;
        data += part;
        length -= part;
    }
}

// The rows of a 1-bit grey or two-colour PNG, as scanned pages mostly are: read packed and spread
// through a table of the eight pixels of every byte, which costs a fraction of libpng's general
// expansion to 8 bits, then to three channels and four. Called within readPng's error handling.
bool readBilevelPng(png_structp png, png_infop info, PngSource& source, QImage& picture, int width,
                    int height, int colour) {
    std::array<quint32, 2> colours = {0xFF000000u, 0xFFFFFFFFu};
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int entries = 0;
        if (png_get_PLTE(png, info, &palette, &entries) != PNG_INFO_PLTE || entries < 2)
            return false;
        for (std::size_t i = 0; i < colours.size(); ++i)
            colours[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
    } else if (colour != PNG_COLOR_TYPE_GRAY) {
        return false;
    }
    picture = rowsPicture(width, height);
    if (picture.isNull())
        return false;
    source.spread.resize(256 * 8);
    for (std::size_t byte = 0; byte < 256; ++byte)
        for (std::size_t bit = 0; bit < 8; ++bit)
            source.spread[byte * 8 + bit] = colours[(byte >> (7 - bit)) & 1];
    source.packed.resize(png_get_rowbytes(png, info));
    const int wholeBytes = width / 8;
    for (int y = 0; y < height; ++y) {
        png_read_row(png, source.packed.data(), nullptr);
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int k = 0; k < wholeBytes; ++k)
            std::copy_n(&source.spread[std::size_t(source.packed[std::size_t(k)]) * 8], 8,
                        row + 8 * k);
        if (const int rest = width - 8 * wholeBytes; rest > 0)
            std::copy_n(&source.spread[std::size_t(source.packed[std::size_t(wholeBytes)]) * 8],
                        rest, row + 8 * wholeBytes);
    }
    png_read_end(png, nullptr);
    return !source.complained;
}

// The rows of an 8-bit, non-interlaced PNG as BGRA (palette, grey and transparency expanded by
// libpng), flattened onto white. No object with a destructor lives here: libpng leaves by
// longjmp on an error.
bool readPng(png_structp png, png_infop info, PngSource& source, QImage& picture, int maxSide,
             qint64 maxPixels) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, pngRead);
    png_set_benign_errors(png, 0);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth > 8 || interlace != PNG_INTERLACE_NONE || !fits(width, height, maxSide, maxPixels))
        return false;
    const bool alpha =
        (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 1 && !alpha)
        return readBilevelPng(png, info, source, picture, int(width), int(height), colour);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    picture = rowsPicture(int(width), int(height));
    if (picture.isNull())
        return false;
    for (int y = 0; y < int(height); ++y) {
        uchar* row = picture.scanLine(y);
        png_read_row(png, row, nullptr);
        if (alpha)
            flattenRowOntoWhite(row, int(width));
    }
    png_read_end(png, nullptr);
    return !source.complained;
}

struct TiffComplaints {
    bool any = false;
};

int tiffComplaint(TIFF*, void* user, const char*, const char*, va_list) {
    static_cast<TiffComplaints*>(user)->any = true;
    return 1; // handled: nothing is printed
}

// How a TIFF's rows become RGB32, or None when they are read the general way.
enum class TiffLayout { None, Rgb, Rgba, Grey, Bilevel, BilevelInverted };

TiffLayout tiffLayout(TIFF* tiff) {
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t planar = 0;
    uint16_t photometric = 0;
    uint16_t orientation = 0;
    uint16_t sampleFormat = 0;
    if (TIFFIsTiled(tiff) || TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat) != 1)
        return TiffLayout::None;
    if (orientation != ORIENTATION_TOPLEFT || sampleFormat != SAMPLEFORMAT_UINT)
        return TiffLayout::None;
    // Lossless codings only: JPEG inside TIFF has colour conversions of its own.
    uint16_t compression = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG)
        return TiffLayout::None;
    uint16_t extraCount = 0;
    const uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (photometric == PHOTOMETRIC_RGB && bits == 8 && planar == PLANARCONFIG_CONTIG) {
        if (samples == 3 && extraCount == 0)
            return TiffLayout::Rgb;
        // An unspecified fourth sample is alpha to the general reader too; premultiplied
        // alpha is left to it.
        if (samples == 4 && extraCount == 1 &&
            (extra[0] == EXTRASAMPLE_UNASSALPHA || extra[0] == EXTRASAMPLE_UNSPECIFIED))
            return TiffLayout::Rgba;
    }
    if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1 && extraCount == 0) {
        if (bits == 8)
            return TiffLayout::Grey;
        if (bits == 1)
            return TiffLayout::Bilevel;
    }
    // Black and white scans mostly say 1 is black.
    if (photometric == PHOTOMETRIC_MINISWHITE && samples == 1 && extraCount == 0 && bits == 1)
        return TiffLayout::BilevelInverted;
    return TiffLayout::None;
}

// One scan line of layout into an RGB32 row: OpenCV swaps and widens the channels, the
// transparent pixels are then flattened.
void convertTiffRow(TiffLayout layout, uchar* line, uchar* row, int width) {
    cv::Mat out(1, width, CV_8UC4, row);
    switch (layout) {
    case TiffLayout::Rgb:
        cv::cvtColor(cv::Mat(1, width, CV_8UC3, line), out, cv::COLOR_RGB2BGRA);
        break;
    case TiffLayout::Rgba:
        cv::cvtColor(cv::Mat(1, width, CV_8UC4, line), out, cv::COLOR_RGBA2BGRA);
        flattenRowOntoWhite(row, width);
        break;
    case TiffLayout::Grey:
        cv::cvtColor(cv::Mat(1, width, CV_8UC1, line), out, cv::COLOR_GRAY2BGRA);
        break;
    case TiffLayout::Bilevel:
    case TiffLayout::BilevelInverted: {
        auto* pixels = reinterpret_cast<quint32*>(row);
        const quint32 white = layout == TiffLayout::Bilevel ? 1 : 0;
        for (int x = 0; x < width; ++x)
            pixels[x] = (line[x >> 3] >> (7 - (x & 7)) & 1) == white ? 0xFFFFFFFFu : 0xFF000000u;
        break;
    }
    case TiffLayout::None:
        break;
    }
}

QImage readTiff(TIFF* tiff, const TiffComplaints& complaints, int maxSide, qint64 maxPixels) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 ||
        !fits(width, height, maxSide, maxPixels) || complaints.any)
        return QImage();
    const TiffLayout layout = tiffLayout(tiff);
    if (layout == TiffLayout::None)
        return QImage();
    QImage picture = rowsPicture(int(width), int(height));
    if (picture.isNull())
        return QImage();
    std::vector<uchar> line(size_t(TIFFScanlineSize64(tiff)));
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0 || complaints.any)
            return QImage();
        convertTiffRow(layout, line.data(), picture.scanLine(int(y)), int(width));
    }
    return picture;
}

// libjpeg's error handling: an error leaves by longjmp, a warning is remembered.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf leave;
    bool complained = false;
};

void jpegError(j_common_ptr jpeg) {
    std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->leave, 1);
}

void jpegMessage(j_common_ptr jpeg, int level) {
    if (level < 0)
        reinterpret_cast<JpegErrors*>(jpeg->err)->complained = true;
}

// The rows of an 8-bit colour or grey JPEG, decoded by libjpeg straight into BGRA (CMYK ones
// are left to the general reader). No object with a destructor lives here: libjpeg leaves by
// longjmp on an error.
bool readJpeg(jpeg_decompress_struct& jpeg, JpegErrors& errors, const uchar* data, size_t size,
              QImage& picture, int maxSide, qint64 maxPixels) {
    if (setjmp(errors.leave))
        return false;
    jpeg_mem_src(&jpeg, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&jpeg, TRUE) != JPEG_HEADER_OK || jpeg.data_precision != 8 ||
        (jpeg.jpeg_color_space != JCS_YCbCr && jpeg.jpeg_color_space != JCS_GRAYSCALE &&
         jpeg.jpeg_color_space != JCS_RGB) ||
        !fits(jpeg.image_width, jpeg.image_height, maxSide, maxPixels))
        return false;
    jpeg.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&jpeg);
    picture = rowsPicture(int(jpeg.output_width), int(jpeg.output_height));
    if (picture.isNull())
        return false;
    while (jpeg.output_scanline < jpeg.output_height) {
        constexpr int Rows = 16;
        std::array<JSAMPROW, Rows> rows{};
        const int count = std::min<int>(Rows, int(jpeg.output_height - jpeg.output_scanline));
        for (int k = 0; k < count; ++k)
            rows[std::size_t(k)] = picture.scanLine(int(jpeg.output_scanline) + k);
        jpeg_read_scanlines(&jpeg, rows.data(), JDIMENSION(count));
    }
    jpeg_finish_decompress(&jpeg);
    return !errors.complained;
}

} // namespace

QImage readJpegRows(int fd, int maxSide, qint64 maxPixels) {
    std::vector<uchar> data;
    for (off_t offset = 0;;) {
        data.resize(size_t(offset) + (1 << 20));
        const ssize_t got = ::pread(fd, data.data() + offset, data.size() - size_t(offset), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return QImage();
        if (got == 0)
            break;
        offset += got;
        data.resize(size_t(offset));
    }
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegError;
    errors.manager.emit_message = jpegMessage;
    jpeg_create_decompress(&jpeg);
    QImage picture;
    if (!readJpeg(jpeg, errors, data.data(), data.size(), picture, maxSide, maxPixels))
        picture = QImage();
    jpeg_destroy_decompress(&jpeg);
    return picture;
}

QImage readPngRows(int fd, int maxSide, qint64 maxPixels) {
    PngSource source{fd};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    if (png == nullptr)
        return QImage();
    png_infop info = png_create_info_struct(png);
    QImage picture;
    if (info == nullptr || !readPng(png, info, source, picture, maxSide, maxPixels))
        picture = QImage();
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

QImage readTiffRows(int fd, int maxSide, qint64 maxPixels) {
    // A descriptor of its own, so libtiff's seeks leave the caller's file position alone;
    // libtiff closes it.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (own < 0)
        return QImage();
    TiffComplaints complaints;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffComplaint, &complaints);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffComplaint, &complaints);
    // "m": read, not mapped, so the file's pages are not counted as the program's memory.
    TIFF* tiff = TIFFFdOpenExt(own, "page", "rm", options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        ::close(own);
        return QImage();
    }
    QImage picture = readTiff(tiff, complaints, maxSide, maxPixels);
    TIFFClose(tiff);
    return complaints.any ? QImage() : picture;
}

} // namespace imaging
