// The imaging buffer's files, colour depth and two-colour reduction.
#include "image/image_formats.h"
#include "platform/imaging_buffer.h"
#include "platform/imaging_errors.h"
#include "platform/runtime_error.h"
#include "support/file_fixtures.h"
#include "support/image_checks.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <malloc.h>

using testing::fileBytes;
using testing::fileClaiming;
using testing::FileSizeLimit;
using testing::putLE;
using testing::statusOfChild;
using testing::UnprivilegedFiles;

using testing::allOpaque;
using testing::onlyBlackAndWhite;

namespace {

// Both constants carry a full alpha byte, as qRgb() results and pixels read from an RGB32 picture
// do, so pixel() can be compared with them directly.
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

// Every pixel a different colour: channels from position, with no two pixels alike.
QImage colourful(int width, int height) {
    // Red and green alone identify the pixel: 11 and 13 are odd, so x * 11 and y * 13 take 256
    // different values modulo 256. Pixel (1, 0) is (11, 0, 7). This holds up to 256 x 256; larger
    // pictures repeat every 256 pixels in both directions, which still leaves far more colours
    // than a 256-entry table can hold.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 11 % 256, y * 13 % 256, (x * 7 + y * 3) % 256));
    return image;
}

// At most 64 colours: fits a GIF palette exactly.
QImage paletteImage(int width, int height) {
    // Each channel takes one of the levels 0, 85, 170 and 255. Blue follows from x % 4 and y % 4
    // as red and green do, so there are really at most 16 different colours, and a palette format
    // can store the picture without loss.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x % 4) * 85, (y % 4) * 85, ((x + y) % 4) * 85));
    return image;
}

// Smooth colour ramps, which JPEG keeps close.
QImage smooth(int width, int height) {
    // Keep the size below 54 x 49: at x = 54 red reaches 40 + 216 = 256 and wraps to 0, and green
    // does the same at y = 49. The hard edge this makes would spoil the closeness that the JPEG
    // tolerance relies on.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 + x * 4, 60 + y * 4, 200 - x * 2));
    return image;
}

// count distinct colours (none grey) in 20 x 20 pixels, the last new one on the last pixel.
QImage withColours(int count) {
    // The fill is the first colour, and the others occupy the last count - 1 pixels. For count =
    // 3, i = 1 goes to pixel 398 and i = 2 to pixel 399. Red and green hold i in two parts, so i =
    // 256 becomes (0, 1, 99) and stays distinct. The count may not exceed 400, or the background
    // would be overwritten completely.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 99));
    for (int i = 1; i < count; ++i) {
        const int at = 400 - count + i;
        image.setPixel(at % 20, at / 20, qRgb(i % 256, i / 256, 99));
    }
    return image;
}

// A "Vm...:" line of this process's status, in kilobytes; -1 when it is missing.
qint64 residentKilobytes(const char* key) {
    // The key must include the colon. From "VmRSS:   1234 kB" the code cuts off the key, trims the
    // padding and takes the word before the next space, giving 1234.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Walks over the size of a, so b must be at least as large; callers compare the sizes first. Alpha
// is left out of the result and needs a check of its own.
int maxChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Opening with WriteOnly empties an existing file, so a test can replace a saved file with a
// damaged one under the same name. A failing check here records the failure and leaves only this
// function; the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A 2 x 1 CMYK TIFF: black (0, 0, 0, 255) and cyan (255, 0, 0, 0).
QByteArray cmykTiff() {
    // The length is given because the literal contains a zero byte, at which a plain C string
    // would end. The next four bytes say that the directory starts at offset 8, right behind this
    // header.
    QByteArray out("II*\0", 4);
    putLE<quint32>(out, 8);
    const struct {
        quint16 tag, type;
        quint32 count, value;
    } entries[] = {
        {256, 3, 1, 2}, {257, 3, 1, 1}, {258, 3, 4, 0}, {259, 3, 1, 1}, {262, 3, 1, 5},
        {273, 4, 1, 0}, {277, 3, 1, 4}, {278, 3, 1, 1}, {279, 4, 1, 8}, {284, 3, 1, 1},
    };
    // The offsets follow from the number of entries, so a new entry moves them by itself. With ten
    // entries of 12 bytes, bitsAt is 8 + 2 + 120 + 4 = 134 and pixelsAt is 142. TIFF wants the
    // entries in ascending order of tag.
    const quint16 count = sizeof entries / sizeof entries[0];
    const quint32 bitsAt = 8 + 2 + count * 12 + 4;
    const quint32 pixelsAt = bitsAt + 8;
    putLE<quint16>(out, count);
    for (const auto& e : entries) {
        putLE<quint16>(out, e.tag);
        putLE<quint16>(out, e.type);
        putLE<quint32>(out, e.count);
        // An entry has only four bytes for its value. The four 16-bit sample depths of tag 258
        // take eight, so the entry holds their offset instead; tag 273 holds the offset of the
        // pixels. Both stand as 0 in the table and are filled in here.
        const quint32 value = e.tag == 258 ? bitsAt : e.tag == 273 ? pixelsAt : e.value;
        putLE<quint32>(out, value);
    }
    // A zero offset to the next directory ends the chain. The sample depths and then the pixels
    // must follow in exactly this order, because bitsAt and pixelsAt were computed for it.
    putLE<quint32>(out, 0);
    for (int i = 0; i < 4; ++i)
        putLE<quint16>(out, 8);
    return out + QByteArray("\0\0\0\xff\xff\0\0\0", 8);
}

} // namespace

// Drives ImagingBuffer from outside: a test gives it a picture and a file name, calls save() or
// load(), and compares pixels, file bytes, depth or the RuntimeError thrown. Qt Test runs the
// private slots in order of declaration, and a slot ending in _data fills the table of rows for
// the slot it is named after. All tests write into the one temporary folder dir_, so a test that
// needs a file to be absent must use a name that no other test creates.
class ImagingBufferTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Loads path into a buffer that holds a marker picture; the error must leave it in place.
    RuntimeError failingLoad(const QString& file) {
        // The marker makes a half-finished load visible: the buffer must still hold it after the
        // exception. The checks call qFail() directly because the QVERIFY macros return without a
        // value, which a function returning an error cannot do.
        ImagingBuffer buffer;
        const QImage marker = paletteImage(3, 2);
        buffer.setPicture(marker);
        buffer.setFileName(file);
        try {
            buffer.load();
        } catch (const RuntimeError& e) {
            if (buffer.picture() != marker)
                QTest::qFail("a failed load changed the picture", __FILE__, __LINE__);
            return e;
        }
        QTest::qFail("the load did not fail", __FILE__, __LINE__);
        // qFail() only records the failure and does not leave the function, so something still has
        // to be returned.
        return RuntimeError(0, QString());
    }

private slots:
    // Runs once before the first test. QTemporaryDir creates its folder for the owner alone, which
    // would stop another user at the outer folder. Execute permission without read permission lets
    // others reach a file by name but not list the folder.
    void initTestCase() {
        // Others may pass through, so that permission tests meet the permissions they set.
        QVERIFY(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ExeOther));
    }

    // The option goes to setSaveOption(), and the tolerance is the largest difference allowed in
    // any channel. Zero demands identical pixels, which every row but the JPEG one does.
    void roundTripThroughEveryFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("option");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("bmp") << "a.bmp" << 0 << colourful(23, 17) << QByteArray("BM") << 0;
        // A DIB begins with its info header instead of "BM", so the expected bytes are that
        // header's length, 0x28 = 40, in little-endian order. The explicit 4 keeps the zero bytes
        // in the comparison.
        QTest::newRow("dib") << "a.dib" << 0 << colourful(23, 17) << QByteArray("\x28\0\0\0", 4)
                             << 0;
        QTest::newRow("pcx") << "a.pcx" << 0 << colourful(23, 17) << QByteArray("\x0a") << 0;
        QTest::newRow("tif plain")
            << "a.tif" << 0 << colourful(23, 17) << QByteArray("II*\0", 4) << 0;
        QTest::newRow("tif lzw") << "a.tif" << 1 << colourful(23, 17) << QByteArray("II*\0", 4)
                                 << 0;
        // TARGA has no signature at its start, so the expected prefix is empty and matches any
        // file.
        QTest::newRow("tga") << "a.tga" << 0 << colourful(23, 17) << QByteArray() << 0;
        // GIF holds at most 256 colours, so only the palette picture can come back unchanged;
        // colourful(23, 17) has 391.
        QTest::newRow("gif") << "a.gif" << 0 << paletteImage(23, 17) << QByteArray("GIF8") << 0;
        QTest::newRow("png") << "a.png" << 0 << colourful(23, 17) << QByteArray("\x89PNG") << 0;
        QTest::newRow("PNG in capitals")
            << "B.PNG" << 0 << colourful(5, 3) << QByteArray("\x89PNG") << 0;
        QTest::newRow("two colours bmp")
            << "bw.bmp" << 0 << withColours(1) << QByteArray("BM") << 0;
        // JPEG loses detail, so this row uses the smooth ramps and accepts a difference of up to
        // 24 per channel.
        QTest::newRow("jpg") << "a.jpg" << 75 << smooth(24, 16) << QByteArray("\xff\xd8\xff") << 24;
    }
    // Saves with one buffer and loads with another, so the result can only come from the file. The
    // signature check in between shows that the extension chose the format written, which a load
    // recognising the content could not reveal.
    void roundTripThroughEveryFormat() {
        QFETCH(QString, name);
        QFETCH(int, option);
        QFETCH(QImage, image);
        QFETCH(QByteArray, signature);
        QFETCH(int, tolerance);
        ImagingBuffer out;
        out.setPicture(image);
        out.setFileName(path(name));
        out.setSaveOption(option);
        out.save();
        QVERIFY(fileBytes(path(name)).startsWith(signature));

        ImagingBuffer in;
        in.setFileName(path(name));
        in.load();
        const QImage back = in.picture();
        // Whatever depth the file has, a loaded picture is RGB32 with every alpha byte set.
        // Opacity has its own check because the channel comparison ignores alpha.
        QCOMPARE(back.format(), QImage::Format_RGB32);
        QCOMPARE(back.size(), image.size());
        QVERIFY(allOpaque(back));
        QVERIFY2(maxChannelDifference(back, image) <= tolerance,
                 qPrintable(QString::number(maxChannelDifference(back, image))));
        if (tolerance == 0)
            QCOMPARE(back, image);
    }

    // Measures the effect of the option through file sizes: LZW against plain TIFF, and a lower
    // against a higher JPEG quality.
    void saveOptionChoosesCompressionAndQuality() {
        ImagingBuffer buffer;
        // The first five rows get 320 different colours and the rest stays one flat red. That is
        // too many for a 256-entry table, yet the picture still compresses well.
        QImage flat(64, 64, QImage::Format_RGB32);
        flat.fill(qRgb(200, 10, 10));
        // More colours than a table holds, so both files are 24-bit.
        for (int i = 0; i < 5 * 64; ++i)
            flat.setPixel(i % 64, i / 64, qRgb(i % 256, i / 256, 0));
        buffer.setPicture(flat);
        // Saves the current picture under the given name and option and returns the length of the
        // file. It uses whatever picture the buffer holds at the time of the call, so the order of
        // the setPicture() calls around it matters.
        const auto sizeWith = [&](const QString& name, int option) {
            buffer.setFileName(path(name));
            buffer.setSaveOption(option);
            buffer.save();
            return fileBytes(path(name)).size();
        };
        // The pixels alone take 64 * 64 * 3 = 12288 bytes uncompressed, so the LZW file must stay
        // near 3 KB or below.
        QVERIFY(sizeWith("lzw.tif", 1) * 4 < sizeWith("plain.tif", 0));
        buffer.setPicture(colourful(64, 64));
        const qsizetype at75 = sizeWith("q75.jpg", 75);
        QVERIFY(sizeWith("q20.jpg", 20) < at75);
        // Option 0 stands for the default quality of 75 in a JPEG. The byte comparison that
        // follows proves it, where equal sizes alone could be chance.
        QCOMPARE(sizeWith("q0.jpg", 0), at75);
        QCOMPARE(fileBytes(path("q0.jpg")), fileBytes(path("q75.jpg")));
    }

    // A PNG carrying a .bmp name must load as a PNG. QFile::copy() does not overwrite, so the
    // target name must be unused.
    void signatureDecidesOverExtension() {
        ImagingBuffer png;
        png.setPicture(colourful(6, 4));
        png.setFileName(path("source.png"));
        png.save();
        QVERIFY(QFile::copy(path("source.png"), path("really-png.bmp")));
        ImagingBuffer in;
        in.setFileName(path("really-png.bmp"));
        in.load();
        QCOMPARE(in.picture(), colourful(6, 4));
    }

    void readsQtsOneBitFilesAsOneBit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("bmp") << "mono.bmp" << QByteArray("BMP");
        QTest::newRow("png") << "mono.png" << QByteArray("PNG");
    }
    // The files are written by Qt rather than by the buffer, so that reading is tested on foreign
    // output. A width of 13 is not a multiple of eight, so each row ends in a partly used byte,
    // and the black diagonal, which wraps after seven rows, puts marks in that part as well.
    void readsQtsOneBitFilesAsOneBit() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QImage mono(13, 7, QImage::Format_Mono);
        mono.setColor(0, Black);
        mono.setColor(1, White);
        mono.fill(1);
        for (int x = 0; x < 13; ++x)
            mono.setPixel(x, x % 7, 0);
        QVERIFY(mono.save(path(name), format.constData()));
        ImagingBuffer buffer;
        buffer.setFileName(path(name));
        buffer.load();
        QCOMPARE(buffer.bitsPerPixel(), 1);
        QCOMPARE(buffer.picture(), mono.convertToFormat(QImage::Format_RGB32));
    }

    // The first pixel has channels between two 8-bit steps. 0x8000 / 257 is about 127.5, so
    // rounding and cutting off differ by one, hence the margin of 1. Black and white have exact
    // counterparts and must come out exactly.
    void sixteenBitFilesAreReadAtEightBits() {
        QImage deep(3, 1, QImage::Format_RGBX64);
        deep.setPixelColor(0, 0, QColor(QRgba64::fromRgba64(0x1234, 0x8000, 0xffff, 0xffff)));
        deep.setPixelColor(1, 0, QColor(QRgba64::fromRgba64(0, 0, 0, 0xffff)));
        deep.setPixelColor(2, 0, QColor(QRgba64::fromRgba64(0xffff, 0xffff, 0xffff, 0xffff)));
        QVERIFY(deep.save(path("deep.png")));
        // Guards the test itself: if Qt wrote 8 bits, the rest would pass without testing
        // anything. In a PNG the depth follows the 8-byte signature, the chunk's length and type,
        // and the width and height: 8 + 4 + 4 + 4 + 4 = 24.
        QCOMPARE(fileBytes(path("deep.png")).at(24), char(16)); // bit depth in the header
        ImagingBuffer buffer;
        buffer.setFileName(path("deep.png"));
        buffer.load();
        const QRgb first = buffer.picture().pixel(0, 0);
        QVERIFY(std::abs(qRed(first) - 0x12) <= 1);
        QVERIFY(std::abs(qGreen(first) - 0x80) <= 1);
        QCOMPARE(qBlue(first), 0xff);
        QCOMPARE(buffer.picture().pixel(1, 0), Black);
        QCOMPARE(buffer.picture().pixel(2, 0), White);
    }

    // Qt::transparent is black with zero alpha, so merely dropping the alpha would turn the page
    // black and swallow the mark at (2, 3). Flattened onto white, two colours remain, which gives
    // a depth of 1.
    void transparentPicturesAreFlattenedOntoWhite() {
        QImage clear(8, 8, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        clear.setPixel(2, 3, Black);
        QVERIFY(clear.save(path("clear.png")));
        ImagingBuffer buffer;
        buffer.setFileName(path("clear.png"));
        buffer.load();
        QCOMPARE(buffer.picture().pixel(0, 0), White);
        QCOMPARE(buffer.picture().pixel(2, 3), Black);
        QCOMPARE(buffer.bitsPerPixel(), 1);
    }

    // Full black ink gives black whatever the other inks are, and full cyan removes only red,
    // leaving (0, 255, 255).
    void cmykFilesAreShownInRgb() {
        writeBytes(path("cmyk.tif"), cmykTiff());
        ImagingBuffer buffer;
        buffer.setFileName(path("cmyk.tif"));
        buffer.load();
        QCOMPARE(buffer.picture().pixel(0, 0), Black);
        QCOMPARE(buffer.picture().pixel(1, 0), qRgb(0, 255, 255));
    }

    // The expected description is a prefix of the real one, so a row may leave out the end of a
    // long message.
    void badFilesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QByteArray noise;
        // The noise is computed, so each run sees the same bytes: 13, 151, 38 and so on, with none
        // above 250.
        for (int i = 0; i < 3000; ++i)
            noise += char((i * 7919 + 13) % 251);
        const QByteArray text("These are notes, not a picture.\n");
        QTest::newRow("empty") << "empty.bmp" << QByteArray() << 481
                               << "empty.bmp: The file is empty";
        QTest::newRow("noise .png") << "noise.png" << noise << 481
                                    << "noise.png: Not a supported image file (BMP, DIB, PCX, "
                                       "TIFF, TARGA, GIF, JPEG, PNG or PDF)";
        // TARGA and DIB have no signature to look for, so the name alone selects the reader and
        // the message names the format. The same noise called .png fails earlier, as an
        // unsupported file.
        QTest::newRow("noise .tga")
            << "noise.tga" << noise << 481 << "noise.tga: Not a readable TARGA image";
        QTest::newRow("noise .dib")
            << "noise.dib" << noise << 481 << "noise.dib: Not a readable DIB image";
        // The right signature gets the file past recognition, so here it is the BMP reader itself
        // that has to fail on the content.
        QTest::newRow("noise behind a BMP signature")
            << "noise.bmp"
            << "BM" + noise << 481 << "noise.bmp: Not a readable BMP image";
        QTest::newRow("noise behind a PNG signature")
            << "noise2.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) + noise << 481
            << "noise2.png: Not a readable PNG image";
        QTest::newRow("noise behind a TIFF signature")
            << "noise.tif" << QByteArray("II*\0", 4) + noise << 481
            << "noise.tif: Not a readable TIFF image";
        QTest::newRow("text named .bmp")
            << "notes.bmp" << text << 481 << "notes.bmp: Not a supported image file";
        QTest::newRow("text named .txt")
            << "notes.txt" << text << 481 << "notes.txt: Not a supported image file";
        // Content the library would otherwise recognise and hand to other programs or readers.
        QTest::newRow("PostScript named .tga")
            << "page.tga" << QByteArray("%!PS-Adobe-3.0\n/x 1 def\nshowpage\n") << 481
            << "page.tga: Not a readable TARGA image";
        QTest::newRow("SVG named .tga")
            << "drawing.tga"
            << QByteArray("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>")
            << 481 << "drawing.tga: Not a readable TARGA image";
    }
    void badFilesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        QFETCH(QString, description);
        writeBytes(path(name), bytes);
        const RuntimeError e = failingLoad(path(name));
        QCOMPARE(e.number(), number);
        QVERIFY2(e.description().startsWith(description), qPrintable(e.description()));
    }

    void truncatedFilesAreRefused_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"t.bmp", "t.dib", "t.pcx", "t.tif", "t.tga", "t.gif", "t.jpg", "t.png"})
            QTest::newRow(name) << QString(name);
    }
    // Saves a valid file and writes back its first half. The beginning survives, so the format is
    // still recognised and the error must come from the reader noticing the missing data, not from
    // a picture that is partly filled.
    void truncatedFilesAreRefused() {
        QFETCH(QString, name);
        ImagingBuffer buffer;
        buffer.setPicture(name.endsWith("gif") ? paletteImage(40, 30) : colourful(40, 30));
        buffer.setFileName(path(name));
        buffer.setSaveOption(name.endsWith("jpg") ? 75 : 0);
        buffer.save();
        const QByteArray whole = fileBytes(path(name));
        writeBytes(path(name), whole.left(whole.size() / 2));
        const RuntimeError e = failingLoad(path(name));
        QCOMPARE(e.number(), imaging::InvalidPicture);
        QVERIFY2(e.description().startsWith(name + ": Not a readable "),
                 qPrintable(e.description()));
    }

    // Each row pairs the claimed size with the size expected in the message. 60000 x 60000 would
    // need 14.4 GB at four bytes per pixel, so a reader must not allocate first and check later.
    void filesClaimingGiganticPicturesAreRefusedUnread_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("size");
        QTest::newRow("bmp") << "huge.bmp" << fileClaiming("bmp", 60000, 60000) << "60000 x 60000";
        // A negative height marks a BMP stored from the top row down; the message must show it as
        // 60000, without the sign.
        QTest::newRow("bmp top-down")
            << "down.bmp" << fileClaiming("bmp", 60000, -60000) << "60000 x 60000";
        QTest::newRow("tga") << "huge.tga" << fileClaiming("tga", 60000, 60000) << "60000 x 60000";
        QTest::newRow("pcx") << "huge.pcx" << fileClaiming("pcx", 60000, 60000) << "60000 x 60000";
        QTest::newRow("png") << "huge.png" << fileClaiming("png", 60000, 60000) << "60000 x 60000";
        QTest::newRow("gif") << "huge.gif" << fileClaiming("gif", 60000, 60000) << "60000 x 60000";
        // Only 400,000 pixels, so the length of the side alone must lead to the refusal. The next
        // row is the opposite case: 20000 x 20000 is refused for its 400 million pixels.
        QTest::newRow("png wide") << "wide.png" << fileClaiming("png", 40000, 10) << "40000 x 10";
        QTest::newRow("png within the side, too many pixels")
            << "many.png" << fileClaiming("png", 20000, 20000) << "20000 x 20000";
    }
    void filesClaimingGiganticPicturesAreRefusedUnread() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, size);
        writeBytes(path(name), bytes);
        const RuntimeError e = failingLoad(path(name));
        QCOMPARE(e.number(), imaging::InvalidPicture);
        QVERIFY2(
            e.description().startsWith(name + ": Image too large (" + size + " pixels; at most "),
            qPrintable(e.description()));
    }

    // The message starts with the bare file name, without its folder. A folder with an image's
    // name must count as a file access error rather than as an unreadable picture.
    void missingFilesAndFoldersAreFileErrors() {
        RuntimeError missing = failingLoad(path("absent.bmp"));
        QCOMPARE(missing.number(), ErrorNumber::FileNotFound);
        QCOMPARE(missing.description(), QStringLiteral("absent.bmp: File not found"));
        QVERIFY(QDir(dir_.path()).mkpath("folder.bmp"));
        RuntimeError folder = failingLoad(path("folder.bmp"));
        QCOMPARE(folder.number(), ErrorNumber::PathFileAccess);
    }

    // The file is saved and made unreadable while the test still has its normal rights; asUser
    // comes after that and lasts until the test ends. Root passes over permission bits, so without
    // it the load could succeed.
    void unreadableFilesAreRefused() {
        ImagingBuffer buffer;
        buffer.setPicture(colourful(4, 4));
        buffer.setFileName(path("secret.png"));
        buffer.save();
        QVERIFY(QFile::setPermissions(path("secret.png"), QFile::WriteOwner));
        UnprivilegedFiles asUser;
        QCOMPARE(failingLoad(path("secret.png")).number(), imaging::PermissionDenied);
    }

    // Each row makes the save fail in another way. The folder name also selects the preparation in
    // the test, so the two must be changed together.
    void failedSaveKeepsOldFileWhole_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("read-only folder") << "locked"
                                          << "plot.png" << imaging::PermissionDenied;
        QTest::newRow("file size limit") << "limited"
                                         << "plot.bmp" << imaging::DiskFull;
        QTest::newRow("target is a folder") << "shots"
                                            << "plot.tif" << ErrorNumber::PathFileAccess;
        QTest::newRow("missing folder") << "absent"
                                        << "plot.png" << imaging::PathNotFound;
    }
    // A failed save must leave the old file's bytes and the folder's list of names as they were.
    // The method prepares the target, records both, provokes the failure and compares.
    void failedSaveKeepsOldFileWhole() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(int, number);
        const QString where = path(folder);
        const QString target = where + '/' + name;
        ImagingBuffer buffer;
        buffer.setPicture(colourful(8, 8));
        buffer.setFileName(target);
        // Here the target itself is a folder, and not an empty one, so it cannot simply be
        // replaced by a renamed file. "absent" is left uncreated; the other two rows first save a
        // small picture as the old file.
        if (folder == "shots")
            QVERIFY(QDir().mkpath(target + "/inside"));
        else if (folder != "absent") {
            QVERIFY(QDir().mkpath(where));
            buffer.save();
        }
        const QByteArray old = fileBytes(target);
        // The hidden entries are included so that a leftover temporary file shows up in the
        // comparison, even under a name starting with a dot.
        const QStringList before = QDir(where).entryList(QDir::AllEntries | QDir::Hidden);
        // The new picture must differ from the old one, or an overwritten file would look
        // untouched. Its 200 * 200 * 3 = 120000 bytes also go far beyond the 4096-byte limit of
        // the "limited" row.
        buffer.setPicture(colourful(200, 200));
        if (folder == "locked")
            QVERIFY(QFile::setPermissions(where, QFile::ReadOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
        try {
            // The two guards live in optionals so that only the matching row sets them up, while
            // they still last until the end of the try block. The exception destroys them before
            // the catch block runs, so the checks and the restoring of permissions happen with
            // normal rights.
            std::optional<UnprivilegedFiles> asUser;
            if (folder == "locked")
                asUser.emplace();
            std::optional<FileSizeLimit> limit;
            if (folder == "limited")
                limit.emplace(4096);
            buffer.save();
            QFAIL("the save did not fail");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().startsWith(name + ": "), qPrintable(e.description()));
        }
        // The owner needs write permission again, or the temporary folder could not be emptied at
        // the end.
        if (folder == "locked")
            QVERIFY(QFile::setPermissions(where,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(fileBytes(target), old);
        QCOMPARE(QDir(where).entryList(QDir::AllEntries | QDir::Hidden), before);
        if (folder == "shots")
            QVERIFY(QFileInfo(target + "/inside").isDir());
    }

    // A save killed while it writes (a crash, a power cut) leaves no temporary file beside the
    // target, and the next save leaves none either.
    void interruptedSaveLeavesNothingBehind() {
        // The save that dies runs in a child process, so neither its signal nor its size limit
        // touches the test program. The folder is used by this test alone, which makes the exact
        // list of its files meaningful.
        const QString folder = path("interrupted");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/k.bmp";
        ImagingBuffer buffer;
        buffer.setPicture(colourful(300, 300));
        buffer.setFileName(target);
        // The default action of SIGXFSZ ends the process at the write that crosses the limit, so
        // no destructor or error path of the save gets to clean up. The picture needs 300 * 300 *
        // 3 = 270000 bytes and the limit is 50000.
        const int status = statusOfChild([&] {
            // The size limit kills the child a fifth of the way through the file.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{50000, 50000};
            setrlimit(RLIMIT_FSIZE, &limit);
            buffer.save();
        });
        // The child must have been killed or have reported an error. A normal exit with 0 would
        // mean that the save was never interrupted and the test had shown nothing.
        QVERIFY2(!WIFEXITED(status) || WEXITSTATUS(status) != 0,
                 qPrintable(QString::number(status)));
        QVERIFY(!QFile::exists(target));
        // The parent has no size limit, so this save succeeds. The folder must then contain k.bmp
        // and nothing else, hidden names included.
        buffer.save();
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"k.bmp"});
        ImagingBuffer in;
        in.setFileName(target);
        in.load();
        QCOMPARE(in.picture(), colourful(300, 300));
    }

    // Bitmaps are written from the picture's own rows: saving needs hardly more memory than the
    // picture already takes, so a picture that only just fits in memory can still be saved, and
    // the file reads back identically.
    void bitmapsSaveWithoutASecondCopy_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << "large.bmp";
        QTest::newRow("dib") << "large.dib";
    }
    // Saves in a child process and compares its peak memory with the level just before. The child
    // can report only through its exit status, so it throws instead of using the QVERIFY macros.
    void bitmapsSaveWithoutASecondCopy() {
        QFETCH(QString, name);
        // A file row is 2001 * 3 = 6003 bytes and is padded to 6004, so the writer has to add a
        // byte to each row without building a padded copy of the whole picture.
        const QImage picture = colourful(2001, 1500); // 12 MB; odd rows need padding
        ImagingBuffer buffer;
        buffer.setPicture(picture);
        buffer.setFileName(path(name));
        const int status = statusOfChild([&] {
            // Memory freed before is handed back, so whatever the save touches counts, and the
            // peak is measured from here.
            malloc_trim(0);
            // On Linux, writing 5 to clear_refs sets the peak, VmHWM, back to the current resident
            // size. Without that, an earlier peak could hide the memory used by the save or be
            // counted against it.
            QFile peak("/proc/self/clear_refs");
            if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1)
                throw std::runtime_error("the peak memory cannot be reset");
            // QFile buffers the write, so the reset reaches the kernel at the latest here. It must
            // come before the baseline is read.
            peak.close();
            // The baseline is the current size and the later reading is the peak, so a copy that
            // the save makes and frees again still counts. The allowance is 4096 KB against
            // roughly 12000 KB for a full copy.
            const qint64 before = residentKilobytes("VmRSS:");
            buffer.save();
            // Far less than the 12 MB of the picture.
            if (residentKilobytes("VmHWM:") - before > 4096)
                throw std::runtime_error("the save took a copy of the picture");
        });
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 qPrintable(QString::number(status)));
        ImagingBuffer in;
        in.setFileName(path(name));
        in.load();
        QCOMPARE(in.picture(), picture);
    }

    // The second picture is much smaller than the first, so a save that wrote over the old file
    // without shortening it would leave old bytes at the end.
    void saveReplacesOldFileWhole() {
        const QString target = path("again.png");
        ImagingBuffer buffer;
        buffer.setPicture(colourful(40, 40));
        buffer.setFileName(target);
        buffer.save();
        buffer.setPicture(paletteImage(3, 3));
        buffer.save();
        ImagingBuffer in;
        in.setFileName(target);
        in.load();
        QCOMPARE(in.picture(), paletteImage(3, 3));
    }

    // The two refusals have different numbers: saving without a picture is an invalid call, while
    // an unknown extension is a picture error that names the file. Neither may leave a file
    // behind.
    void saveNeedsAPictureAndAKnownType() {
        ImagingBuffer empty;
        empty.setFileName(path("nothing.png"));
        try {
            empty.save();
            QFAIL("saved an empty buffer");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::InvalidCall);
        }
        ImagingBuffer buffer;
        buffer.setPicture(colourful(3, 3));
        buffer.setFileName(path("plot.xyz"));
        try {
            buffer.save();
            QFAIL("saved an unknown type");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), imaging::InvalidPicture);
            QVERIFY(e.description().startsWith("plot.xyz: "));
        }
        QVERIFY(!QFile::exists(path("nothing.png")));
        QVERIFY(!QFile::exists(path("plot.xyz")));
    }

    // Whatever format goes in, picture() gives opaque RGB32 with transparency laid over white. A
    // null picture empties the buffer just as release() does, and an empty buffer reports a depth
    // of 0.
    void pictureInAndOut() {
        ImagingBuffer buffer;
        QVERIFY(buffer.isNull());
        QImage indexed = paletteImage(5, 4).convertToFormat(QImage::Format_Indexed8);
        buffer.setPicture(indexed);
        QCOMPARE(buffer.picture().format(), QImage::Format_RGB32);
        QCOMPARE(buffer.picture(), paletteImage(5, 4));
        QCOMPARE(buffer.width(), 5);
        QCOMPARE(buffer.height(), 4);
        QImage pasted(2, 1, QImage::Format_ARGB32);
        pasted.setPixel(0, 0, qRgba(0, 0, 0, 0));
        pasted.setPixel(1, 0, qRgba(0, 0, 200, 255));
        buffer.setPicture(pasted);
        QVERIFY(allOpaque(buffer.picture()));
        QCOMPARE(buffer.picture().pixel(0, 0), White); // not the black it hid
        QCOMPARE(buffer.picture().pixel(1, 0), qRgb(0, 0, 200));
        buffer.setPicture(QImage());
        QVERIFY(buffer.isNull());
        buffer.setPicture(colourful(2, 2));
        buffer.release();
        QVERIFY(buffer.isNull());
        QCOMPARE(buffer.bitsPerPixel(), 0);
    }

    // MaxSide itself is still accepted; one pixel more throws and must leave the previous picture
    // in place.
    void picturesLongerThan16BitPositionsAreRefused() {
        ImagingBuffer buffer;
        buffer.setPicture(colourful(2, 2));
        QImage wide(ImagingBuffer::MaxSide + 1, 1, QImage::Format_RGB32);
        wide.fill(White);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.setPicture(wide));
        QCOMPARE(buffer.picture(), colourful(2, 2));
        QImage longest(ImagingBuffer::MaxSide, 1, QImage::Format_RGB32);
        longest.fill(White);
        buffer.setPicture(longest);
        QCOMPARE(buffer.width(), ImagingBuffer::MaxSide);
    }

    // The depth is the smallest that can number the colours: up to 2 give 1 bit, up to 4 give 2,
    // up to 16 give 4, up to 256 give 8, and more give 24. The rows sit on both sides of each
    // limit.
    void bitsPerPixelFollowsTheColourCount_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("bits");
        QImage grey(256, 2, QImage::Format_RGB32);
        for (int x = 0; x < 256; ++x)
            grey.setPixel(x, 0, qRgb(x, x, x)), grey.setPixel(x, 1, qRgb(x, x, x));
        // The third colour is on the very last pixel, so a count that stops early, or skips the
        // end of the data, would report 1 bit instead of 2.
        QImage lateThird(50, 50, QImage::Format_RGB32);
        lateThird.fill(White);
        lateThird.setPixel(3, 3, Black);
        lateThird.setPixel(49, 49, qRgb(255, 0, 0));
        QImage leadingBlack(16, 16, QImage::Format_RGB32); // whole blocks of eight pixels
        leadingBlack.fill(White);
        for (int x = 0; x < 16; ++x)
            leadingBlack.setPixel(x, 0, Black);
        // Pixel (7, 7) has index 7 * 16 + 7 = 119, the last place in its block of eight, so a
        // count that tests only the start of each block would miss the red.
        leadingBlack.setPixel(7, 7, qRgb(255, 0, 0));
        QTest::newRow("one colour") << withColours(1) << 1;
        QTest::newRow("a run of black first") << leadingBlack << 2;
        QTest::newRow("2 colours") << withColours(2) << 1;
        QTest::newRow("3 colours") << withColours(3) << 2;
        QTest::newRow("4 colours") << withColours(4) << 2;
        QTest::newRow("5 colours") << withColours(5) << 4;
        QTest::newRow("16 colours") << withColours(16) << 4;
        QTest::newRow("17 colours") << withColours(17) << 8;
        QTest::newRow("256 colours") << withColours(256) << 8;
        QTest::newRow("257 colours") << withColours(257) << 24;
        QTest::newRow("256 greys") << grey << 8;
        QTest::newRow("colour photograph") << colourful(64, 64) << 24;
        QTest::newRow("third colour on the last pixel") << lateThird << 2;
    }
    void bitsPerPixelFollowsTheColourCount() {
        QFETCH(QImage, image);
        QFETCH(int, bits);
        ImagingBuffer buffer;
        buffer.setPicture(image);
        QCOMPARE(buffer.bitsPerPixel(), bits);
    }

    // A greater depth changes only the reported number, not the pixels. The 400 colours of
    // colourful(20, 20) do not fit into 8 bits, so that request is refused, as is the unsupported
    // depth 7 and any depth for an empty buffer.
    void raisingTheDepthKeepsThePixels() {
        ImagingBuffer buffer;
        buffer.setPicture(withColours(2));
        buffer.setColorDepth(8);
        QCOMPARE(buffer.bitsPerPixel(), 8);
        QCOMPARE(buffer.picture(), withColours(2));
        buffer.setColorDepth(24);
        QCOMPARE(buffer.bitsPerPixel(), 24);
        buffer.setPicture(colourful(20, 20));
        QCOMPARE(buffer.bitsPerPixel(), 24);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.setColorDepth(8));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.setColorDepth(7));
        ImagingBuffer empty;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, empty.setColorDepth(8));
    }

    // The ramp contains each grey once per row, so the column of the first white pixel is the
    // threshold the reduction chose. It must lie near the middle, from 101 to 155, with every
    // pixel beyond it white.
    void twoColourReductionOfAGreyGradient() {
        QImage ramp(256, 4, QImage::Format_RGB32);
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 4; ++y)
                ramp.setPixel(x, y, qRgb(x, x, x));
        ImagingBuffer buffer;
        buffer.setPicture(ramp);
        buffer.reduceToTwoColors();
        const QImage bw = buffer.picture();
        QVERIFY(onlyBlackAndWhite(bw));
        QVERIFY(allOpaque(bw));
        QCOMPARE(buffer.bitsPerPixel(), 1);
        int firstWhite = 0;
        // The bound is tested before the pixel is read. An entirely black result ends the loop at
        // 256, which then fails the range check.
        while (firstWhite < 256 && bw.pixel(firstWhite, 0) == Black)
            ++firstWhite;
        QVERIFY2(firstWhite > 100 && firstWhite < 156, qPrintable(QString::number(firstWhite)));
        for (int x = firstWhite; x < 256; ++x)
            QCOMPARE(bw.pixel(x, 2), White);
    }

    void twoColourReductionOfAScan() {
        // Greyish paper, darker towards one edge, with noise; a dark grey curve and grid line.
        QImage scan(120, 80, QImage::Format_RGB32);
        // The ink mask serves twice: it decides where the scan is drawn dark, and it is the
        // expected result. Index 1 means ink. The curve is two pixels thick and stays within rows
        // 20 to 61, inside the picture.
        QImage ink(120, 80, QImage::Format_Mono);
        ink.fill(0);
        for (int x = 0; x < 120; ++x) {
            ink.setPixel(x, 40 + int(20 * std::sin(x / 15.0)), 1);
            ink.setPixel(x, 41 + int(20 * std::sin(x / 15.0)), 1);
        }
        for (int y = 0; y < 80; ++y)
            ink.setPixel(30, y, 1);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                // Noise runs from -8 to 8, which puts paper between 198 and 243 and ink between 54
                // and 86. The gap is wide enough for one threshold to separate every pixel. The
                // tint of 6 stays within 0 to 255, so no channel wraps.
                const int noise = (x * 37 + y * 91) % 17 - 8;
                const int paper = 235 - x / 4 + noise;
                const int dark = 70 + noise * 2;
                const int v = ink.pixelIndex(x, y) ? dark : paper;
                scan.setPixel(x, y, qRgb(v + 6, v, v - 6));
            }
        ImagingBuffer buffer;
        buffer.setPicture(scan);
        buffer.reduceToTwoColors();
        const QImage bw = buffer.picture();
        QVERIFY(onlyBlackAndWhite(bw));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                QCOMPARE(bw.pixel(x, y), ink.pixelIndex(x, y) ? Black : White);
    }

    // A page with a single tone offers no contrast to split, so its own brightness decides: 200
    // becomes white and 30 becomes black. On coloured pages the darker colour has to become the
    // mark, as blue does on yellow.
    void twoColourReductionOfColoursAndBlankPages_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("mark");
        // The pen touches only pixel (4, 5), and the test reads (0, 0) as background. Passing the
        // same colour twice gives a blank page.
        const auto page = [](QRgb paper, QRgb pen) {
            QImage image(10, 10, QImage::Format_RGB32);
            image.fill(paper);
            image.setPixel(4, 5, pen);
            return image;
        };
        QTest::newRow("red curve on white") << page(White, qRgb(255, 0, 0)) << White << Black;
        QTest::newRow("blue curve on yellow")
            << page(qRgb(255, 255, 0), qRgb(0, 0, 255)) << White << Black;
        QTest::newRow("blank white page") << page(White, White) << White << White;
        QTest::newRow("blank light grey page")
            << page(qRgb(200, 200, 200), qRgb(200, 200, 200)) << White << White;
        QTest::newRow("blank dark page")
            << page(qRgb(30, 30, 30), qRgb(30, 30, 30)) << Black << Black;
    }
    void twoColourReductionOfColoursAndBlankPages() {
        QFETCH(QImage, image);
        QFETCH(QRgb, background);
        QFETCH(QRgb, mark);
        ImagingBuffer buffer;
        buffer.setPicture(image);
        buffer.reduceToTwoColors();
        QCOMPARE(buffer.picture().pixel(0, 0), background);
        QCOMPARE(buffer.picture().pixel(4, 5), mark);
        QVERIFY(onlyBlackAndWhite(buffer.picture()));
    }

    // QImage copies share their pixels until one of them is written, so a picture handed out
    // earlier must not change when the buffer reduces its own. The comparison uses a freshly made
    // picture, which cannot share those pixels.
    void reductionLeavesSharedCopiesAlone() {
        ImagingBuffer buffer;
        buffer.setPicture(colourful(16, 16));
        const QImage before = buffer.picture();
        buffer.reduceToTwoColors();
        QCOMPARE(before, colourful(16, 16));
        ImagingBuffer empty;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, empty.reduceToTwoColors());
    }

    // Code 0 means no image type. The match goes by the end of the name in either case and needs
    // no dot, which is why "motif" counts as TIFF. The option is the default for saving: 1 for
    // TIFF, 75 for JPEG and 0 otherwise.
    void fileFormatFromName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("option");
        QTest::newRow("tif") << "c:/plots/x.tif" << 1 << 1;
        QTest::newRow("tga") << "x.tga" << 2 << 0;
        QTest::newRow("PLOT.BMP") << "PLOT.BMP" << 3 << 0;
        QTest::newRow("gif") << "x.gif" << 4 << 0;
        QTest::newRow("dib") << "x.dib" << 5 << 0;
        QTest::newRow("pcx") << "x.pcx" << 6 << 0;
        QTest::newRow("jpg") << "x.JPG" << 7 << 75;
        QTest::newRow("png") << "x.png" << 8 << 0;
        QTest::newRow("tiff") << "x.TIFF" << 1 << 1;
        QTest::newRow("jpeg") << "x.jpeg" << 7 << 75;
        QTest::newRow("pdf: no image type") << "paper.pdf" << 0 << 0;
        QTest::newRow("no dot, ends in tif") << "motif" << 1 << 1;
        QTest::newRow("short") << "if" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void fileFormatFromName() {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(int, option);
        const FileFormat format = GetFileFormat(name);
        QCOMPARE(int(format.formatCode), code);
        QCOMPARE(int(format.formatOption), option);
    }

    // The position of an entry in the save filter must equal its format code, so reordering one
    // without the other breaks the choice of format.
    void saveFilterEntriesMatchFormatCodes() {
        const QStringList parts = QString(SaveImageFilter).split('|');
        QCOMPARE(parts.last(), QString());
        // Eight pairs of description and patterns make 16 parts, and the bar at the end adds an
        // empty one. The patterns for a code are at 2 * code - 1: part 1 for TIFF, part 15 for
        // PNG. Dropping the star of "*.tif" and putting "x" in front gives the name "x.tif" to
        // test.
        QCOMPARE(parts.size(), 2 * 8 + 1);
        for (int code = 1; code <= 8; ++code)
            for (const QString& pattern : parts[2 * code - 1].split(';'))
                QCOMPARE(int(GetFileFormat("x" + pattern.mid(1)).formatCode), code);
        // Unlike the save filter, this one has no bar at the end, so its last four parts are the
        // PNG entry and the entry for all files.
        const QStringList open = openImageFilter().split('|');
        QCOMPARE(open.mid(open.size() - 4),
                 (QStringList{"PNG Files (*.png)", "*.png", "All Files (*.*)", "*.*"}));
    }
};

GRAPHIZE_TEST_MAIN(ImagingBufferTest)
#include "test_imaging_buffer.moc"
