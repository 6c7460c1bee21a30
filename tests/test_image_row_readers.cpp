// The row readers of PNG, TIFF and JPEG pages: the files they take give exactly the picture
// GraphicsMagick's decode gives (transparency flattened onto white as it composes it), the ones
// they leave are still opened as before, and the flattening agrees with the library for every
// colour and alpha.
#include "platform/imaging_buffer.h"
#include "platform/imaging_row_readers.h"
#include "support/test_support.h"

#include <Magick++.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// Colours in every channel, a different pattern per channel.
QImage colourful(QImage::Format format, int width = 67, int height = 41) {
    // The factors make neighbouring pixels differ in every channel: pixel (1, 1) is red 29, green
    // 53, blue 24 and alpha 16. The default width of 67 is no multiple of 8, so a 1-bit row ends
    // inside a byte. Formats without alpha lose it in the conversion.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgba(x * 29 % 256, y * 53 % 256, (x * 7 + y * 17) % 256, (x * 11 + y * 5) % 256));
    return image.convertToFormat(format);
}

// The page as GraphicsMagick alone reads it: decoded, CMYK turned to RGB, composed over white
// paper, 8 bits.
QImage libraryDecode(const QString& path) {
    // This is the yardstick of the tests, so it uses none of the row readers.
    Magick::Image image;
    image.read(path.toStdString());
    // Has to come before the pixels are read, because red, green and blue are taken from them
    // below.
    if (image.colorSpace() == Magick::CMYKColorspace)
        image.colorSpace(Magick::RGBColorspace);
    const int width = int(image.columns());
    const int height = int(image.rows());
    // matte() is true for a picture with alpha. It is laid over a white sheet of the same size,
    // and the result replaces it, so both kinds are read out the same way.
    if (image.matte()) {
        Magick::Image paper(Magick::Geometry(width, height), Magick::Color("white"));
        paper.composite(image, 0, 0, Magick::OverCompositeOp);
        image = paper;
    }
    QImage picture(width, height, QImage::Format_RGB32);
    // The pixels come row by row from the top left, so one pointer moving along with x and y is
    // enough. It belongs to image and must not be used after image changes.
    const Magick::PixelPacket* pixel = image.getConstPixels(0, 0, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++pixel)
            picture.setPixel(x, y,
                             qRgb(ScaleQuantumToChar(pixel->red), ScaleQuantumToChar(pixel->green),
                                  ScaleQuantumToChar(pixel->blue)));
    return picture;
}

// A TIFF written by the library from picture (alpha kept when it has it).
void writeTiff(const QString& path, const QImage& picture, Magick::ImageType type,
               Magick::CompressionType compression, const char* alpha = nullptr) {
    // An ARGB32 pixel lies in memory as blue, green, red, alpha on a little-endian machine, hence
    // "BGRA". For a picture without alpha the "P" in "BGRP" skips the fourth byte.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    Magick::Image image(argb.width(), argb.height(), picture.hasAlphaChannel() ? "BGRA" : "BGRP",
                        Magick::CharPixel, argb.constBits());
    image.depth(8);
    image.type(type);
    image.compressType(compression);
    // With nullptr the library decides how alpha is stored; the two cases that depend on it name
    // "associated" or "unassociated".
    if (alpha != nullptr)
        image.defineValue("tiff", "alpha", alpha);
    // The prefix fixes the format, whatever extension the path has.
    image.write("TIFF:" + path.toStdString());
}

// One file to test. The extension in file also selects the row reader, so it has to agree with the
// format that write produces.
struct Case {
    const char* name;
    const char* file;
    std::function<void(const QString&)> write;
    bool taken; // read by the row readers, not the general way
};

} // namespace

class ImageRowReadersTest : public QObject {
    Q_OBJECT
private slots:
    // The library has to be initialised before the first Magick object is made.
    void initTestCase() { Magick::InitializeMagick(nullptr); }

    void filesReadAsTheLibraryReadsThem_data() {
        // Just an index goes through the Qt table, as a Case would first have to be made known to
        // QVariant.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(cases().size()); ++i)
            QTest::newRow(cases()[size_t(i)].name) << i;
    }

    void filesReadAsTheLibraryReadsThem() {
        QFETCH(int, index);
        const Case& c = cases()[size_t(index)];
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(c.file));
        c.write(path);
        const QImage expected = libraryDecode(path);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Chosen by the extension in the table; what is neither .png nor .jpg goes to the TIFF
        // reader.
        const auto reader = path.endsWith(QLatin1String(".png"))   ? imaging::readPngRows
                            : path.endsWith(QLatin1String(".jpg")) ? imaging::readJpegRows
                                                                   : imaging::readTiffRows;
        const QImage rows = reader(file.handle(), ImagingBuffer::MaxSide, ImagingBuffer::MaxPixels);
        // A null picture means that the reader leaves the file to the general way. Both directions
        // count: a file taken against the table fails as much as one refused.
        QCOMPARE(!rows.isNull(), c.taken);
        if (c.taken)
            QCOMPARE(rows, expected);

        // Taken or not, the file must open through the buffer with the library's picture, so this
        // holds for the whole table.
        ImagingBuffer buffer;
        buffer.setFileName(path);
        buffer.load();
        QCOMPARE(buffer.picture(), expected);
    }

    // Every colour value under every alpha, composed by the library and by the row readers.
    void flatteningAgreesWithTheLibrary() {
        // One row for each alpha and one column for each colour. For alpha 128 and colour 10 the
        // pixel is number 32778, with blue 10, green 245 and red 5.
        std::vector<uchar> pixels(256 * 256 * 4);
        for (int alpha = 0; alpha < 256; ++alpha)
            for (int colour = 0; colour < 256; ++colour) {
                uchar* p = &pixels[size_t(alpha * 256 + colour) * 4];
                p[0] = uchar(colour);
                p[1] = uchar(255 - colour);
                p[2] = uchar(colour / 2);
                p[3] = uchar(alpha);
            }
        Magick::Image image(256, 256, "BGRA", Magick::CharPixel, pixels.data());
        Magick::Image paper(Magick::Geometry(256, 256), Magick::Color("white"));
        paper.composite(image, 0, 0, Magick::OverCompositeOp);
        const Magick::PixelPacket* composed = paper.getConstPixels(0, 0, 256, 256);
        // Works in place and overwrites the pixels, so the library has to compose its picture
        // first.
        imaging::flattenRowOntoWhite(pixels.data(), 256 * 256);
        // Counts the differences instead of stopping at the first, so a failure tells how many of
        // the 65,536 pixels are off. A flattened pixel must also be opaque, with alpha 255.
        int differing = 0;
        for (size_t i = 0; i < 256 * 256; ++i) {
            const uchar* p = &pixels[i * 4];
            if (p[0] != ScaleQuantumToChar(composed[i].blue) ||
                p[1] != ScaleQuantumToChar(composed[i].green) ||
                p[2] != ScaleQuantumToChar(composed[i].red) || p[3] != 255)
                ++differing;
        }
        QCOMPARE(differing, 0);
    }

private:
    // The table is built once and returned by reference, so the Case that a test holds stays
    // valid. Its functions run long after the helpers below have returned, so they capture their
    // arguments by value.
    static const std::vector<Case>& cases() {
        auto qt = [](QImage::Format format) {
            return [format](const QString& path) { QVERIFY(colourful(format).save(path)); };
        };
        auto magick = [](QImage::Format format, Magick::ImageType type,
                         Magick::CompressionType compression, const char* alpha) {
            return [=](const QString& path) {
                writeTiff(path, colourful(format), type, compression, alpha);
            };
        };
        // JPEG loses detail, but that does not disturb the comparison: both sides decode the same
        // file and neither is compared with the picture drawn here.
        auto jpeg = [](Magick::ColorspaceType colours) {
            return [=](const QString& path) {
                const QImage picture = colourful(QImage::Format_RGB32);
                Magick::Image image(picture.width(), picture.height(), "BGRP", Magick::CharPixel,
                                    picture.constBits());
                image.depth(8);
                image.quality(85);
                if (colours == Magick::GRAYColorspace)
                    image.type(Magick::GrayscaleType);
                else
                    image.colorSpace(colours);
                image.write("JPEG:" + path.toStdString());
            };
        };
        // The entries marked false are the 16-bit PNG, the TIFFs with premultiplied alpha, JPEG
        // compression or a palette, and the CMYK JPEG. Their reader must return a null picture,
        // and the buffer must still open them.
        static const std::vector<Case> table = {
            {"PNG colour", "rgb.png", qt(QImage::Format_RGB32), true},
            {"PNG colour and alpha", "rgba.png", qt(QImage::Format_ARGB32), true},
            {"PNG palette with transparency", "palette.png",
             [](const QString& path) {
                 QImage image = colourful(QImage::Format_ARGB32)
                                    .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
                 QList<QRgb> table = image.colorTable();
                 // Every third entry gets its own index as alpha: entry 0 becomes fully
                 // transparent, entry 3 gets alpha 3 and entry 255 stays opaque. The table thus
                 // mixes many degrees of transparency.
                 for (int i = 0; i < table.size(); i += 3)
                     table[i] = qRgba(qRed(table[i]), qGreen(table[i]), qBlue(table[i]), i % 256);
                 image.setColorTable(table);
                 QVERIFY(image.save(path));
             },
             true},
            {"PNG grey", "grey.png", qt(QImage::Format_Grayscale8), true},
            {"PNG black and white", "mono.png", qt(QImage::Format_Mono), true},
            {"PNG 1-bit grey", "bilevel.png",
             [](const QString& path) {
                 const QImage picture = colourful(QImage::Format_RGB32);
                 Magick::Image image(picture.width(), picture.height(), "BGRP", Magick::CharPixel,
                                     picture.constBits());
                 image.type(Magick::BilevelType);
                 image.depth(1);
                 image.write("PNG:" + path.toStdString());
             },
             true},
            {"PNG 16-bit", "deep.png", qt(QImage::Format_RGBA64), false},
            {"TIFF colour", "rgb.tif",
             magick(QImage::Format_RGB32, Magick::TrueColorType, Magick::NoCompression, nullptr),
             true},
            {"TIFF colour and alpha", "rgba.tif",
             magick(QImage::Format_ARGB32, Magick::TrueColorMatteType, Magick::NoCompression,
                    nullptr),
             true},
            {"TIFF colour and alpha, LZW", "lzw.tif",
             magick(QImage::Format_ARGB32, Magick::TrueColorMatteType, Magick::LZWCompression,
                    nullptr),
             true},
            {"TIFF colour and unassociated alpha", "unassociated.tif",
             magick(QImage::Format_ARGB32, Magick::TrueColorMatteType, Magick::NoCompression,
                    "unassociated"),
             true},
            {"TIFF colour and premultiplied alpha", "associated.tif",
             magick(QImage::Format_ARGB32, Magick::TrueColorMatteType, Magick::NoCompression,
                    "associated"),
             false},
            {"TIFF grey", "grey.tif",
             magick(QImage::Format_RGB32, Magick::GrayscaleType, Magick::NoCompression, nullptr),
             true},
            {"TIFF black and white", "mono.tif",
             magick(QImage::Format_RGB32, Magick::BilevelType, Magick::NoCompression, nullptr),
             true},
            {"TIFF black and white, fax", "fax.tif",
             magick(QImage::Format_RGB32, Magick::BilevelType, Magick::Group4Compression, nullptr),
             true},
            {"TIFF colour, JPEG", "jpeg.tif",
             magick(QImage::Format_RGB32, Magick::TrueColorType, Magick::JPEGCompression, nullptr),
             false},
            {"TIFF palette", "palette.tif",
             magick(QImage::Format_RGB32, Magick::PaletteType, Magick::NoCompression, nullptr),
             false},
            {"JPEG colour", "colour.jpg", jpeg(Magick::RGBColorspace), true},
            {"JPEG grey", "grey.jpg", jpeg(Magick::GRAYColorspace), true},
            {"JPEG CMYK", "cmyk.jpg", jpeg(Magick::CMYKColorspace), false},
        };
        return table;
    }
};

GRAPHIZE_TEST_MAIN(ImageRowReadersTest)
#include "test_image_row_readers.moc"
