// The scanner library over SANE: availability, the source choice, acquisitions of colour, grey
// and line-art pictures from SANE's own test backend, cancelling, errors and the release of
// acquired images; the assembly of frames from raw bytes; the real dialogs.
#include "platform/sane_image_assembler.h"
#include "platform/scanner_dialogs.h"
#include "platform/twain.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>

using platform::ScanValues;
using platform::Twain;

namespace {

constexpr double MmPerInch = 25.4;
// The test backend's default scan area.
constexpr double AreaWidthMm = 80;
// At 50 dpi, the resolution acceptWith fills in, this area comes to 157 by 196 pixels.
constexpr double AreaHeightMm = 100;

// Width or height in pixels of a length in mm at a resolution, as the backend truncates it.
int pixelsFor(double mm, int dpi) {
    // The cast drops the fraction instead of rounding. 100 mm at 50 dpi is 196.85, which must give
    // 196 here; rounding to 197 would fail the exact size checks of the scans.
    return int(mm / MmPerInch * dpi);
}

// A pixel goes into exactly one of these counters, so the six add up to width times height.
// lineArtGridMatchesGreyGrid relies on this when it demands that black and white together cover
// the picture.
struct Counts {
    int black = 0;
    int white = 0;
    int reddish = 0;
    int greenish = 0;
    int blueish = 0;
    int other = 0;
};

Counts countColours(const QImage& image) {
    Counts c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Black and white must match exactly and are tested first. A pixel of 1,1,1 is
            // therefore not black but falls through to other, as does mid grey, where no channel
            // stands out. The three colour tests exclude one another because each wants its own
            // channel above 128 and the two others below 64.
            if (p == qRgb(0, 0, 0))
                ++c.black;
            else if (p == qRgb(255, 255, 255))
                ++c.white;
            else if (r > 128 && g < 64 && b < 64)
                ++c.reddish;
            else if (g > 128 && r < 64 && b < 64)
                ++c.greenish;
            else if (b > 128 && r < 64 && g < 64)
                ++c.blueish;
            else
                ++c.other;
        }
    }
    return c;
}

// Answers the acquisition dialog with values and lets the scan run. The test backend starts at a
// resolution of a tiny fraction of a dpi (one pixel), so a resolution is added when none is given.
platform::ScannerResponder acceptWith(ScanValues values) {
    const bool hasResolution = std::any_of(values.begin(), values.end(),
                                           [](const auto& v) { return v.first == u"resolution"; });
    // A resolution given by the caller is kept as it is, even an unusable one such as "high" in
    // badSettingsAreErrors. Otherwise 50 goes at the end of the list, which is why solidPictures
    // can expect the size at 50 dpi without naming a resolution.
    if (!hasResolution)
        values.append({QStringLiteral("resolution"), QStringLiteral("50")});
    platform::ScannerResponder r;
    // The lambda holds its own copy of the values, because the responder is called after this
    // function has returned.
    r.scanSettings = [values](const platform::ScanSettingsRequest&) { return values; };
    return r;
}

// A raw frame description for the assembler.
SANE_Parameters frame(SANE_Frame format, int depth, int pixels, int bytesPerLine, int lines,
                      bool last = true) {
    SANE_Parameters p{};
    p.format = format;
    p.last_frame = last ? SANE_TRUE : SANE_FALSE;
    // The row length in bytes is given apart from the pixel count, so that a test can describe
    // padded rows (10 one-bit pixels in 3 bytes) or rows too short for their pixels (10 RGB pixels
    // in 29 bytes).
    p.bytes_per_line = bytesPerLine;
    p.pixels_per_line = pixels;
    p.lines = lines;
    p.depth = depth;
    return p;
}

// Feeds bytes to the assembler in pieces of the given size, so rows arrive split.
void feed(platform::SaneImageAssembler& a, const QByteArray& bytes, int piece) {
    // The piece must be positive or the loop would not advance. The last piece is shortened to
    // what is left: 16 bytes in pieces of 5 arrive as 5, 5, 5 and 1.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const qsizetype n = qMin<qsizetype>(piece, bytes.size() - at);
        a.addBytes(reinterpret_cast<const unsigned char*>(bytes.constData() + at), std::size_t(n));
    }
}

void appendSample16(QByteArray& bytes, std::uint16_t value) {
    char raw[2];
    // SANE delivers 16-bit samples in the byte order of the machine, so copying the value as it
    // lies in memory gives the right bytes on either kind of host and the expected colours need no
    // variant.
    std::memcpy(raw, &value, 2);
    bytes.append(raw, 2);
}

// Runs check on the application's modal dialog as soon as it is shown.
void onModalDialog(std::function<void(QWidget*)> check) {
    // The timer lives on the heap because this function returns before the dialog exists. Call it
    // before the function that shows the dialog: that call blocks, and its event loop is what lets
    // the timer fire. Polling goes on every 10 ms until some modal widget is active.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer stops before check runs, since check may spin the event loop again by
            // clicking or changing fields and must not be entered twice. Deletion is deferred
            // because this code runs inside the timer's own signal, and deleting it here would
            // destroy the running lambda with its captured check.
            timer->stop();
            timer->deleteLater();
            check(modal);
        }
    });
    timer->start();
}

// The stand-in SANE library of the tests and its controls: its reads can be held as a hung
// scanner holds them.
class FakeSane {
public:
    // Opening a library that is already loaded gives the same instance with one more reference.
    // The controls here therefore act on the very library that a Twain object given the same path
    // uses.
    FakeSane() : handle_(dlopen(FAKE_SANE_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_)
            return;
        // dlsym gives null for a missing name, and nothing is reported here; loaded() is where an
        // incomplete library shows up.
        hold_ = reinterpret_cast<void (*)(bool)>(dlsym(handle_, "fake_sane_hold_reads"));
        release_ = reinterpret_cast<void (*)()>(dlsym(handle_, "fake_sane_release"));
        held_ = reinterpret_cast<bool (*)()>(dlsym(handle_, "fake_sane_read_held"));
        log_ = reinterpret_cast<void (*)(char*, size_t)>(dlsym(handle_, "fake_sane_log"));
    }
    ~FakeSane() {
        // This drops one reference. The library stays in memory while another user, such as a scan
        // thread that is still ending, holds its own.
        if (handle_)
            dlclose(handle_);
    }
    // A copy would close the same handle a second time in its destructor.
    FakeSane(const FakeSane&) = delete;
    FakeSane& operator=(const FakeSane&) = delete;

    // Check this before any other member: the functions below call their pointers without testing
    // them, and these are null when the library or one of its symbols was not found.
    bool loaded() const { return hold_ && release_ && held_ && log_; }
    void holdReads(bool hold) { hold_(hold); }
    void release() { release_(); }
    bool readHeld() { return held_(); }
    // Returns the events so far, one per line of the fake's text, oldest first. Reading does not
    // clear them: in hungReadCancelsAtOnceAndTheDeviceWaitsForIt the second comparison still
    // begins with the events of the first.
    QStringList log() {
        char text[4096];
        log_(text, sizeof text);
        return QString::fromLatin1(text).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void* handle_;
    void (*hold_)(bool) = nullptr;
    void (*release_)() = nullptr;
    bool (*held_)() = nullptr;
    void (*log_)(char*, size_t) = nullptr;
};

} // namespace

// The scan tests put a ScannerResponder in place of the dialogs and drive a Twain object through
// the real library with SANE's test backend. Tests whose names start with "hung" use the fake
// library, those with "assembler" feed raw bytes directly, and those with "dialog" mostly open
// real windows. The prefixes matter, because init() decides by them what to skip.
class TwainSaneTest : public QObject {
    Q_OBJECT

private:
    // A member, so that the folder outlasts all the tests: QTemporaryDir deletes it on
    // destruction, and SANE_CONFIG_DIR points to it from initTestCase on.
    QTemporaryDir configDir_;
    bool saneLoads_ = false;

    // Acquires with the given settings and returns the picture; the handle is released.
    QImage scan(Twain& twain, const ScanValues& values) {
        // The responder is in force for this function alone, so a test can scan several times with
        // different settings. An acquisition error leaves here as a RuntimeError.
        platform::ScopedScannerResponder seam(acceptWith(values));
        const std::int32_t handle = twain.TWAIN_AcquireNative(nullptr, 0);
        // Handle 0 means a cancelled acquisition. It becomes a null image, which the callers check
        // for before they compare anything.
        if (handle == 0)
            return {};
        const QImage* image = twain.nativeImage(handle);
        // The copy is taken before the handle is released, since the pointer belongs to the Twain
        // object. QImage shares its pixels by reference count, so they outlive the release without
        // being duplicated here.
        const QImage copy = image ? *image : QImage();
        twain.TWAIN_FreeNative(handle);
        return copy;
    }

    // A fresh Twain has no remembered source, so this scans from the first device, whatever an
    // earlier test selected.
    QImage scan(const ScanValues& values) {
        Twain twain;
        return scan(twain, values);
    }

private slots:
    void initTestCase() {
        QVERIFY(configDir_.isValid());
        QFile conf(configDir_.filePath(QStringLiteral("dll.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // dll.conf lists the backends SANE's loader may use, one name per line. With this single
        // entry a real scanner on the machine cannot get into the device lists that the tests
        // compare exactly.
        conf.write("test\n");
        conf.close();
        // Only this folder: SANE reads no other configuration and offers only the test backend.
        qputenv("SANE_CONFIG_DIR", configDir_.path().toLocal8Bit());
        // Asked once the environment is set, so that the library does not start with the machine's
        // own configuration. The answer is kept for init().
        saneLoads_ = platform::SaneLibrary().isAvailable();
    }

    void init() {
        const QByteArray name = QTest::currentTestFunction();
        // QTest runs init() before each test function and each of its data rows. A new test that
        // can do without the real library needs one of these prefixes, or it is skipped wherever
        // libsane is absent.
        const bool needsSane = !name.startsWith("assembler") && !name.startsWith("dialog") &&
                               !name.startsWith("hung") && name != "missingLibraryIsUnavailable";
        if (needsSane && !saneLoads_)
            QSKIP("libsane.so.1 cannot be loaded on this machine");
    }

    void missingLibraryIsUnavailable() {
        Twain twain(QStringLiteral("libsane-not-there.so.1"));
        // Asking for availability reports the missing library as 0, whereas the two commands below
        // raise an error that names the library.
        QCOMPARE(twain.TWAIN_IsAvailable(), 0);
        for (int command = 0; command < 2; ++command) {
            try {
                if (command == 0)
                    twain.TWAIN_SelectImageSource(nullptr);
                else
                    twain.TWAIN_AcquireNative(nullptr, 0);
                // Reached only when the command returned normally; the failure is recorded and the
                // test function left, so the catch below plays no part in it.
                QFAIL("a command without the library did not fail");
            } catch (const RuntimeError& e) {
                QCOMPARE(e.number(), platform::ScannerErrorNumber);
                QVERIFY2(e.description().contains(u"libsane-not-there.so.1"),
                         qPrintable(e.description()));
            }
        }
    }

    void saneIsAvailable() {
        Twain twain;
        QCOMPARE(twain.TWAIN_IsAvailable(), 1);
        // Asked a second time to see that the first question did not change the answer.
        QCOMPARE(twain.TWAIN_IsAvailable(), 1);
    }

    void sourceDialogListsAndRemembersTheChoice() {
        Twain twain;
        QList<platform::SourceRequest> requests;
        // The responder refers to this variable, so changing it later changes what the next dialog
        // answers. An empty answer stands for Cancel.
        QString answer = QStringLiteral("test:1");
        platform::ScannerResponder r;
        r.selectSource = [&](const platform::SourceRequest& request) {
            requests.append(request);
            return answer;
        };
        platform::ScopedScannerResponder seam(r);

        QCOMPARE(twain.TWAIN_SelectImageSource(nullptr), 1);
        QCOMPARE(requests.size(), 1);
        QStringList names;
        for (const platform::SaneDeviceInfo& d : requests[0].devices)
            names << d.name;
        QCOMPARE(names, (QStringList{"test:0", "test:1"}));
        QCOMPARE(requests[0].devices[0].vendor, QStringLiteral("Noname"));
        QCOMPARE(requests[0].devices[0].model, QStringLiteral("frontend-tester"));
        // Nothing has been chosen yet, so the dialog is told of no current source, although an
        // acquisition at this point would take the first device.
        QVERIFY(requests[0].current.isEmpty());
        QCOMPARE(twain.selectedSource(), QStringLiteral("test:1"));

        // The next dialog starts on the remembered source; cancelling keeps it.
        answer.clear();
        QCOMPARE(twain.TWAIN_SelectImageSource(nullptr), 0);
        QCOMPARE(requests[1].current, QStringLiteral("test:1"));
        QCOMPARE(twain.selectedSource(), QStringLiteral("test:1"));
    }

    void acquisitionUsesTheChosenSource() {
        platform::ScannerResponder r;
        QString scannedFrom;
        r.selectSource = [](const platform::SourceRequest&) { return QStringLiteral("test:1"); };
        r.scanSettings = [&](const platform::ScanSettingsRequest& request) {
            scannedFrom = request.device.name;
            // An empty optional is Cancel in the settings dialog. The request has already named
            // the device by then, so the test learns the source without reading a picture.
            return std::optional<ScanValues>();
        };
        platform::ScopedScannerResponder seam(r);
        Twain twain;
        QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
        QCOMPARE(scannedFrom, QStringLiteral("test:0")); // nothing chosen: the first device
        twain.TWAIN_SelectImageSource(nullptr);
        QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
        QCOMPARE(scannedFrom, QStringLiteral("test:1"));
    }

    void acquisitionDialogOffersModeDepthResolution() {
        Twain twain;
        QList<platform::SaneSetting> offered;
        platform::ScannerResponder r;
        r.scanSettings = [&](const platform::ScanSettingsRequest& request) {
            offered = request.settings;
            return std::optional<ScanValues>();
        };
        platform::ScopedScannerResponder seam(r);
        QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
        // The count is checked first because QCOMPARE leaves the test on failure, which keeps the
        // indexed accesses below within the list.
        QCOMPARE(offered.size(), 3);
        QCOMPARE(offered[0].name, QStringLiteral("mode"));
        QCOMPARE(offered[0].choices, (QStringList{"Gray", "Color"}));
        QCOMPARE(offered[0].value, QStringLiteral("Gray"));
        QCOMPARE(offered[1].name, QStringLiteral("depth"));
        QCOMPARE(offered[1].choices, (QStringList{"1", "8", "16"}));
        QCOMPARE(offered[2].name, QStringLiteral("resolution"));
        // The resolution is offered as a range with limits, not as a list of choices, which
        // decides the kind of field the settings dialog shows for it.
        QVERIFY(offered[2].isRange);
        QCOMPARE(offered[2].minimum, 1.0);
        QCOMPARE(offered[2].maximum, 1200.0);
        QCOMPARE(offered[2].unit, QStringLiteral("dpi"));
        QCOMPARE(twain.liveImages(), 0);
    }

    void colourFrame_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("passes");
        QTest::newRow("50 dpi") << 50 << "no";
        QTest::newRow("127 dpi") << 127 << "no";
        QTest::newRow("50 dpi in three passes") << 50 << "yes";
    }
    void colourFrame() {
        QFETCH(int, dpi);
        QFETCH(QString, passes);
        // The mode stands before three-pass because that setting cannot be changed while the
        // scanner is in its default mode Gray, as the "inactive" row of badSettingsAreErrors
        // shows.
        const QImage image = scan({{"mode", "Color"},
                                   {"three-pass", passes},
                                   {"resolution", QString::number(dpi)},
                                   {"test-picture", "Color pattern"}});
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.width(), pixelsFor(AreaWidthMm, dpi));
        QCOMPARE(image.height(), pixelsFor(AreaHeightMm, dpi));
        // QImage keeps its resolution in whole dots per metre, with 0.0254 m to the inch: 50 dpi
        // is 1968.5 and becomes 1969, 127 dpi is 5000.
        QCOMPARE(image.dotsPerMeterX(), qRound(dpi / 0.0254));
        // The pattern has bands of red, green and blue under a black and white grid: the
        // channels arrived in their places.
        const Counts c = countColours(image);
        QVERIFY2(
            c.reddish > 0 && c.greenish > 0 && c.blueish > 0,
            qPrintable(
                QStringLiteral("r %1 g %2 b %3").arg(c.reddish).arg(c.greenish).arg(c.blueish)));
    }

    void threePassesGiveTheSamePicture() {
        const ScanValues colour{{"mode", "Color"}, {"test-picture", "Color pattern"}};
        ScanValues threePass = colour;
        // Appending keeps the mode in front, which three-pass needs in order to be changeable.
        threePass += ScanValues{{"three-pass", "yes"}};
        const QImage single = scan(colour);
        // Two null images compare equal, so without this check two cancelled scans would pass as
        // the same picture.
        QVERIFY(!single.isNull());
        QCOMPARE(scan(threePass), single);
    }

    void greyFrame_data() {
        QTest::addColumn<int>("depth");
        QTest::newRow("8 bits") << 8;
        QTest::newRow("16 bits scaled to 8") << 16;
    }
    void greyFrame() {
        QFETCH(int, depth);
        const ScanValues values{{"mode", "Gray"},
                                {"depth", QString::number(depth)},
                                {"resolution", "60"},
                                {"test-picture", "Color pattern"}};
        const QImage image = scan(values);
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(image.width(), pixelsFor(AreaWidthMm, 60));
        QCOMPARE(image.height(), pixelsFor(AreaHeightMm, 60));
        QSet<int> levels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                levels.insert(qGray(image.pixel(x, y)));
        // The 16-bit pattern is a gradient of its own that stops short of white.
        QVERIFY2(levels.size() >= 3, qPrintable(QString::number(levels.size())));
        QVERIFY(levels.contains(0));
        QCOMPARE(levels.contains(255), depth == 8);
    }

    void solidPictures_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRgb>("colour");
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        const auto grey8 = QImage::Format_Grayscale8, rgb = QImage::Format_RGB32;
        // One-bit grey stays a one-bit image, while one-bit colour is widened to RGB32, so the
        // expected format depends on mode and depth together. The solid pictures also fix the
        // polarity: inverted bits would swap black and white.
        QTest::newRow("grey 1 bit black")
            << "Gray" << 1 << "Solid black" << QImage::Format_Mono << black;
        QTest::newRow("grey 1 bit white")
            << "Gray" << 1 << "Solid white" << QImage::Format_Mono << white;
        QTest::newRow("grey 16 bits black") << "Gray" << 16 << "Solid black" << grey8 << black;
        QTest::newRow("grey 16 bits white") << "Gray" << 16 << "Solid white" << grey8 << white;
        QTest::newRow("colour 1 bit black") << "Color" << 1 << "Solid black" << rgb << black;
        QTest::newRow("colour 1 bit white") << "Color" << 1 << "Solid white" << rgb << white;
        QTest::newRow("colour 16 bits white") << "Color" << 16 << "Solid white" << rgb << white;
    }
    void solidPictures() {
        QFETCH(QString, mode);
        QFETCH(int, depth);
        QFETCH(QString, picture);
        QFETCH(QImage::Format, format);
        QFETCH(QRgb, colour);
        const QImage image =
            scan({{"mode", mode}, {"depth", QString::number(depth)}, {"test-picture", picture}});
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), format);
        // No resolution is given above, so acceptWith's 50 dpi applies and the picture is 157 by
        // 196.
        QCOMPARE(image.size(), QSize(pixelsFor(AreaWidthMm, 50), pixelsFor(AreaHeightMm, 50)));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != colour)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.pixel(x, y), 0, 16)));
    }

    void lineArtGridMatchesGreyGrid() {
        // The same grid scanned at 1 and at 8 bits: black where the grey scan is black. At 75
        // dpi a row has 236 pixels, so the last byte of each 1-bit row is partly padding.
        const ScanValues grey{
            {"mode", "Gray"}, {"depth", "8"}, {"resolution", "75"}, {"test-picture", "Grid"}};
        ScanValues mono = grey;
        // Index 1 is the depth entry of the list above; the two must stay in step if that list is
        // reordered.
        mono[1].second = QStringLiteral("1");
        const QImage g = scan(grey);
        QVERIFY(!g.isNull());
        const Counts c = countColours(g);
        QVERIFY(c.black > 0 && c.white > 0);
        // The grey scan must be pure black and white. Any level between could not come back from
        // one bit, and the final comparison would fail for a reason unrelated to the bit order.
        QCOMPARE(c.black + c.white, g.width() * g.height());
        const QImage m = scan(mono);
        QCOMPARE(m.format(), QImage::Format_Mono);
        // Both images are brought to one format so that equality compares pixels. 236 pixels fill
        // 29.5 bytes, so the last 4 bits of the 30th byte are padding and must not appear as
        // pixels or shift the next row.
        QCOMPARE(m.convertToFormat(QImage::Format_Grayscale8), g);
    }

    void rowsSplitAcrossReadsAndPaddedRows() {
        const ScanValues plain{{"mode", "Color"}, {"test-picture", "Color pattern"}};
        const QImage reference = scan(plain);
        QVERIFY(!reference.isNull());

        // Reads of 100 bytes cut the rows anywhere.
        ScanValues limited = plain;
        // A colour row at 50 dpi has 157 x 3 = 471 bytes. The fifth read of 100 bytes therefore
        // holds the last 71 bytes of the first row and the first 29 of the second.
        limited += ScanValues{{"read-limit", "yes"}, {"read-limit-size", "100"}};
        QCOMPARE(scan(limited), reference);

        // Rows with 3 unused pixels at their ends: each row is taken from its own start.
        ScanValues lossy = plain;
        lossy += ScanValues{{"ppl-loss", "3"}};
        const QImage cut = scan(lossy);
        QCOMPARE(cut.width(), reference.width() - 3);
        // The picture is 154 pixels wide instead of 157 and equals the left part of the reference.
        // Were the unused pixels taken as data, each row would start 9 bytes further off than the
        // one before and the picture would shear.
        QCOMPARE(cut, reference.copy(0, 0, reference.width() - 3, reference.height()));
    }

    void unknownNumberOfLines() {
        // A hand scanner does not know its height: the scan is read to its end.
        const QImage image = scan({{"mode", "Gray"},
                                   {"hand-scanner", "yes"},
                                   {"resolution", "100"},
                                   {"test-picture", "Grid"}});
        QVERIFY(!image.isNull());
        // 110 mm at 100 dpi is 433.07, so 433 pixels. Only the width can be predicted here; the
        // height depends on how long the backend goes on sending.
        QCOMPARE(image.width(), pixelsFor(110, 100)); // fixed width of 11 cm
        QVERIFY(image.height() > 0);
        const Counts c = countColours(image);
        QVERIFY(c.black > 0 && c.white > 0);
    }

    void cancelInTheAcquisitionDialogGivesZero() {
        Twain twain;
        int progressCalls = 0;
        platform::ScannerResponder r;
        r.scanSettings = [](const platform::ScanSettingsRequest&) {
            return std::optional<ScanValues>();
        };
        // The comma expression counts the call and then returns true, which would let a scan go
        // on. A count of 0 afterwards thus shows that no reading began, not that it was stopped.
        r.progress = [&](qint64, qint64) { return ++progressCalls, true; };
        platform::ScopedScannerResponder seam(r);
        QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
        QCOMPARE(progressCalls, 0);
        QCOMPARE(twain.liveImages(), 0);
    }

    void cancelWhileReadingGivesZero() {
        Twain twain;
        QList<qint64> done;
        qint64 total = 0;
        {
            // Reads of 1000 bytes, so the scan is cancelled half way.
            platform::ScannerResponder r =
                acceptWith({{"mode", "Color"}, {"read-limit", "yes"}, {"read-limit-size", "1000"}});
            r.progress = [&](qint64 d, qint64 t) {
                done.append(d);
                total = t;
                // Returning false cancels. The total is 157 x 196 x 3 = 92316 bytes, so the first
                // report of 46158 or more ends the scan.
                return d < t / 2;
            };
            // The inner block removes this responder before the last check of the test, where
            // scan() installs one that lets the next acquisition run to its end.
            platform::ScopedScannerResponder seam(r);
            QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
        }
        QCOMPARE(twain.liveImages(), 0);
        // At least two reports show that the scan was under way when it was cancelled, and the
        // last one below the total shows that it had not finished.
        QVERIFY(done.size() >= 2);
        QVERIFY(total > 0);
        QVERIFY(done.last() < total);
        // The device was left ready: the next acquisition works.
        QVERIFY(!scan(twain, {}).isNull());
    }

    void progressCountsTheWholePicture() {
        Twain twain;
        qint64 lastDone = 0;
        QSet<qint64> totals;
        platform::ScannerResponder r = acceptWith({{"mode", "Color"}, {"three-pass", "yes"}});
        r.progress = [&](qint64 d, qint64 t) {
            // The lambda must return a bool, so QFAIL with its plain return cannot be used here.
            // qFail records the failure and lets the scan run on. Equal reports in a row are
            // allowed; only a step back fails.
            if (d < lastDone)
                QTest::qFail("progress went back", __FILE__, __LINE__);
            lastDone = d;
            totals.insert(t);
            return true;
        };
        platform::ScopedScannerResponder seam(r);
        const std::int32_t handle = twain.TWAIN_AcquireNative(nullptr, 0);
        QVERIFY(handle != 0);
        // One single total means that the three passes were announced as one job, not as three
        // that each start again.
        QCOMPARE(totals.size(), 1);
        QCOMPARE(lastDone, *totals.begin());
        const QImage* image = twain.nativeImage(handle);
        // Each of the three passes brings one byte per pixel, 157 x 196 = 30772, so the reports
        // must end at 92316, the same number as for a scan in one pass.
        QCOMPARE(lastDone, qint64(image->width()) * image->height() * 3);
        twain.TWAIN_FreeNative(handle);
    }

    void deviceFailures_data() {
        QTest::addColumn<QString>("readStatus");
        QTest::addColumn<QString>("text");
        QTest::newRow("i/o error") << "SANE_STATUS_IO_ERROR"
                                   << "Error during device I/O";
        QTest::newRow("jammed") << "SANE_STATUS_JAMMED"
                                << "Document feeder jammed";
        QTest::newRow("no memory") << "SANE_STATUS_NO_MEM"
                                   << "Out of memory";
    }
    void deviceFailures() {
        QFETCH(QString, readStatus);
        QFETCH(QString, text);
        Twain twain;
        // This option of the test backend makes its read return the named status, so the failure
        // comes after the device was opened and the scan started.
        platform::ScopedScannerResponder seam(acceptWith({{"read-return-value", readStatus}}));
        try {
            twain.TWAIN_AcquireNative(nullptr, 0);
            QFAIL("the failing scan returned");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), platform::ScannerErrorNumber);
            // The fixed words come from the program and the rest is SANE's own text for the
            // status.
            QCOMPARE(e.description(), QStringLiteral("Reading from the scanner failed: ") + text);
        }
        // A failed scan leaves no image behind that someone would have to release, and no handle
        // was returned to release it with.
        QCOMPARE(twain.liveImages(), 0);
    }

    void hungReadCancelsAtOnceAndTheDeviceWaitsForIt() {
        FakeSane fake;
        QVERIFY(fake.loaded());
        fake.holdReads(true);
        Twain twain(QStringLiteral(FAKE_SANE_LIBRARY));
        {
            // The user presses Cancel while the read hangs: the acquisition returns at once.
            platform::ScannerResponder r;
            // This is asked again while a read is pending; true means keep waiting and false means
            // Cancel. It turns false once the read is really stuck, so the cancel cannot come too
            // early. With no scanSettings given, the settings are accepted as offered.
            r.waiting = [&] { return !fake.readHeld(); };
            platform::ScopedScannerResponder seam(r);
            QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
        }
        QVERIFY(fake.readHeld());
        QVERIFY(twain.scanStillEnding());
        // Neither cancel nor close is in the log: the thread is still inside the read, and the
        // device is left alone until it returns.
        QCOMPARE(fake.log(), (QStringList{"open", "start", "read held"}));

        // The next acquisition waits for the hung read to come back and the device to be closed
        // before it opens the device again.
        fake.holdReads(false);
        // The hold is lifted before this acquisition so that its own read runs through. The old
        // read comes back when the waiting callback calls release(), which proves that the
        // acquisition really waits for it.
        platform::ScannerResponder r;
        r.waiting = [&] {
            fake.release();
            return true;
        };
        platform::ScopedScannerResponder seam(r);
        const std::int32_t handle = twain.TWAIN_AcquireNative(nullptr, 0);
        QVERIFY(handle != 0);
        QVERIFY(!twain.scanStillEnding());
        QCOMPARE(twain.nativeImage(handle)->size(), QSize(4, 2));
        QCOMPARE(qGray(twain.nativeImage(handle)->pixel(3, 0)), 255);
        // The order is what counts: the first scan's cancel and close come before the second open,
        // so the device is not opened twice at once. The second scan then reads to its end and
        // closes as usual.
        QCOMPARE(fake.log(), (QStringList{"open", "start", "read held", "read", "cancel", "close",
                                          "open", "start", "read", "read end", "cancel", "close"}));
        twain.TWAIN_FreeNative(handle);
    }

    void hungReadLetsTheOwnerClose() {
        // Closing the program while a cancelled read still hangs neither waits for ever nor
        // frees what the hung thread still uses: the thread ends the scan, closes the device and
        // lets the library go once the read comes back.
        FakeSane fake;
        QVERIFY(fake.loaded());
        fake.holdReads(true);
        {
            Twain twain(QStringLiteral(FAKE_SANE_LIBRARY));
            platform::ScannerResponder r;
            r.waiting = [&] { return !fake.readHeld(); };
            platform::ScopedScannerResponder seam(r);
            QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
            // The Twain object is destroyed at the end of this block with the read still held. A
            // destructor that waited for the thread would hang the test here, because the release
            // comes later.
            QVERIFY(twain.scanStillEnding());
        }
        // The log is unchanged after the owner is gone: nothing was cancelled, closed or shut down
        // behind the back of the hung read.
        QCOMPARE(fake.log(), (QStringList{"open", "start", "read held"}));
        fake.holdReads(false);
        fake.release();
        // The comparison is repeated until it holds or times out, since the thread finishes by
        // itself with nobody left to wait on. "exit" must come last, after the device is closed.
        // The test's own handle keeps the library loaded so that the log can still be read.
        QTRY_COMPARE(fake.log(), (QStringList{"open", "start", "read held", "read", "cancel",
                                              "close", "exit"}));
    }

    void deviceCancelGivesZero() {
        Twain twain;
        platform::ScopedScannerResponder seam(
            acceptWith({{"read-return-value", "SANE_STATUS_CANCELLED"}}));
        // A cancel reported by the device counts like one by the user and gives 0, unlike the
        // statuses in deviceFailures, which raise errors.
        QCOMPARE(twain.TWAIN_AcquireNative(nullptr, 0), 0);
    }

    void badSettingsAreErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << "colour"
                                 << "yes"
                                 << "The scanner has no setting \"colour\".";
        // This relies on the default mode Gray, in which the option exists but is inactive.
        QTest::newRow("inactive") << "three-pass"
                                  << "yes"
                                  << "The scanner setting \"three-pass\" cannot be changed now.";
        QTest::newRow("not a number") << "resolution"
                                      << "high"
                                      << "\"high\" is not a value for the scanner setting "
                                         "\"resolution\".";
        QTest::newRow("refused") << "mode"
                                 << "Sepia"
                                 << "The scanner refused mode \"Sepia\": Invalid argument";
    }
    void badSettingsAreErrors() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, text);
        Twain twain;
        // acceptWith adds its resolution of 50 behind the bad entry, except in the row "not a
        // number", where the bad entry is the resolution itself.
        platform::ScopedScannerResponder seam(acceptWith({{name, value}}));
        try {
            twain.TWAIN_AcquireNative(nullptr, 0);
            QFAIL("a bad setting was accepted");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.description(), text);
        }
    }

    void missingSourceIsAnError() {
        Twain twain;
        platform::ScannerResponder r;
        r.selectSource = [](const platform::SourceRequest&) { return QStringLiteral("test:9"); };
        platform::ScopedScannerResponder seam(r);
        // The answer is remembered without being compared with the offered devices, so the
        // selection succeeds. The wrong name shows only when the acquisition tries to open it.
        QCOMPARE(twain.TWAIN_SelectImageSource(nullptr), 1);
        try {
            twain.TWAIN_AcquireNative(nullptr, 0);
            QFAIL("a missing source scanned");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("The scanner test:9 could not be opened: Invalid argument"));
        }
    }

    void freeNativeReleasesOnce() {
        Twain twain;
        platform::ScopedScannerResponder seam(acceptWith({{"resolution", "20"}}));
        const std::int32_t first = twain.TWAIN_AcquireNative(nullptr, 0);
        QVERIFY(first > 0);
        QVERIFY(twain.nativeImage(first));
        // 80 mm at 20 dpi is 62.99, so 62 pixels.
        QCOMPARE(twain.nativeImage(first)->width(), pixelsFor(AreaWidthMm, 20));
        QCOMPARE(twain.liveImages(), 1);

        const std::int32_t second = twain.TWAIN_AcquireNative(nullptr, 0);
        QVERIFY(second > 0 && second != first);
        QCOMPARE(twain.liveImages(), 2);

        twain.TWAIN_FreeNative(first);
        // A released handle gives a null pointer, not the image of another handle.
        QVERIFY(!twain.nativeImage(first));
        QVERIFY(twain.nativeImage(second));
        QCOMPARE(twain.liveImages(), 1);
        // A second release of the same handle, and a release of 0, leave the other image alone.
        twain.TWAIN_FreeNative(first);
        twain.TWAIN_FreeNative(0);
        QVERIFY(twain.nativeImage(second));
        QCOMPARE(twain.liveImages(), 1);

        // Handles are not reused, so a stale handle never releases a newer image.
        twain.TWAIN_FreeNative(second);
        const std::int32_t third = twain.TWAIN_AcquireNative(nullptr, 0);
        // Both earlier handles are free by now, which is when a reused number would show. The two
        // stale releases that follow would then take away this image.
        QVERIFY(third != first && third != second);
        twain.TWAIN_FreeNative(first);
        twain.TWAIN_FreeNative(second);
        QVERIFY(twain.nativeImage(third));
        twain.TWAIN_FreeNative(third);
        QCOMPARE(twain.liveImages(), 0);
    }

    // The assembler over bytes made here: the row layouts SANE allows.

    void assemblerLineArtBitOneIsBlack() {
        // 10 pixels a row in 3 bytes (one byte of padding), fed one byte at a time.
        platform::SaneImageAssembler a;
        // Ten one-bit pixels need two bytes, so the third is padding, and so are the last six bits
        // of the second.
        a.beginFrame(frame(SANE_FRAME_GRAY, 1, 10, 3, 2));
        QByteArray bytes;
        // The highest bit is the leftmost pixel: 0b10000000 is pixel 0 and 0b01000000 in the
        // second byte is pixel 9. The padding is 0xFF in this row and 0x00 in the next, the
        // opposite of most of the row's pixels, so padding read as pixels would change the result.
        bytes.append(char(0b10000000)).append(char(0b01000000)).append(char(0xFF)); // row 0
        bytes.append(char(0b01111111)).append(char(0b11111111)).append(char(0x00)); // row 1
        feed(a, bytes, 1);
        a.endFrame();
        const QImage image = a.takeImage();
        QCOMPARE(image.size(), QSize(10, 2));
        const auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
        QVERIFY(black(0, 0));
        for (int x = 1; x < 10; ++x)
            QCOMPARE(black(x, 0), x == 9);
        QVERIFY(!black(0, 1));
        for (int x = 1; x < 10; ++x)
            QVERIFY(black(x, 1));
        QCOMPARE(image.pixel(1, 0), qRgb(255, 255, 255));
    }

    void assemblerScalesSixteenBitColour() {
        // Two pixels a row, 16 bits a sample, 4 bytes of padding; the rows split at odd places.
        platform::SaneImageAssembler a;
        // Two pixels of three 2-byte samples take 12 bytes, and 4 of padding make 16. Fed in
        // pieces of 5, the first cut falls between the two bytes of the third sample.
        a.beginFrame(frame(SANE_FRAME_RGB, 16, 2, 16, 1));
        QByteArray bytes;
        // The high byte alone gives the 8-bit value: 0x8000 becomes 0x80 and 0x1234 becomes 0x12.
        // 0x00FF tells this apart from rounding, which would give 1 instead of 0.
        for (std::uint16_t v : {0xFFFF, 0x8000, 0x00FF, 0x1234, 0x0000, 0xABCD})
            appendSample16(bytes, v);
        bytes.append(4, '\x7F');
        feed(a, bytes, 5);
        a.endFrame();
        const QImage image = a.takeImage();
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.pixel(0, 0), qRgb(0xFF, 0x80, 0x00));
        QCOMPARE(image.pixel(1, 0), qRgb(0x12, 0x00, 0xAB));
    }

    void assemblerGrowsForUnknownLines() {
        // 600 rows of 3 grey pixels without a line count; a last, incomplete row is dropped.
        platform::SaneImageAssembler a;
        a.beginFrame(frame(SANE_FRAME_GRAY, 8, 3, 3, -1));
        // Without a line count the size of the frame cannot be known, and -1 says so. It is the
        // same mark of an unknown total that the progress window takes.
        QCOMPARE(a.frameBytes(), qint64(-1));
        QByteArray bytes;
        for (int y = 0; y < 600; ++y)
            bytes.append(char(y % 256)).append(char(255 - y % 256)).append(char(7));
        // Two of the three bytes of a 601st row; the picture must still end at row 600.
        bytes.append(2, '\0');
        feed(a, bytes, 1000);
        a.endFrame();
        const QImage image = a.takeImage();
        QCOMPARE(image.size(), QSize(3, 600));
        // The first and last rows, and the two around 256, where the byte pattern starts again at
        // 0. A row lost or doubled while the image grows would shift the later ones.
        for (int y : {0, 255, 256, 599}) {
            QCOMPARE(qGray(image.pixel(0, y)), y % 256);
            QCOMPARE(qGray(image.pixel(1, y)), 255 - y % 256);
        }
    }

    void assemblerCombinesColourFrames() {
        platform::SaneImageAssembler a;
        // The frames come in neither RGB nor BGR order, so the assembler must go by the format of
        // a frame and not by its position.
        const SANE_Frame order[] = {SANE_FRAME_BLUE, SANE_FRAME_RED, SANE_FRAME_GREEN};
        const char values[] = {'\x10', '\x20', '\x30'};
        for (int f = 0; f < 3; ++f) {
            // Only the third frame is marked as the last; the picture is taken after that one has
            // ended.
            a.beginFrame(frame(order[f], 8, 2, 2, 1, f == 2));
            feed(a, QByteArray(2, values[f]), 2);
            a.endFrame();
        }
        const QImage image = a.takeImage();
        // Red came second with 0x20, green third with 0x30 and blue first with 0x10.
        QCOMPARE(image.pixel(1, 0), qRgb(0x20, 0x30, 0x10));
    }

    void assemblerRejectsUnusableFrames_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("bytesPerLine");
        // Each row breaks one rule. Ten RGB pixels need 30 bytes and have 29, while ten 4-bit
        // pixels do fit into 5 bytes, so there it is the depth alone that is refused.
        QTest::newRow("rows too short") << int(SANE_FRAME_RGB) << 8 << 10 << 29;
        QTest::newRow("4 bits") << int(SANE_FRAME_GRAY) << 4 << 10 << 5;
        QTest::newRow("no pixels") << int(SANE_FRAME_GRAY) << 8 << 0 << 0;
        // The format travels as an int because 9 is not one of SANE's frame types; it is cast just
        // before the call.
        QTest::newRow("unknown format") << 9 << 8 << 10 << 10;
    }
    void assemblerRejectsUnusableFrames() {
        QFETCH(int, format);
        QFETCH(int, depth);
        QFETCH(int, pixels);
        QFETCH(int, bytesPerLine);
        platform::SaneImageAssembler a;
        QVERIFY_THROWS_EXCEPTION(
            RuntimeError, a.beginFrame(frame(SANE_Frame(format), depth, pixels, bytesPerLine, 1)));
    }

    void assemblerRejectsAFrameThatDoesNotFit() {
        platform::SaneImageAssembler a;
        // The red frame fixes a width of 4 and leaves the picture open for more colours. After it
        // a green frame of width 5 is refused, and so is a grey frame of the right size, since
        // grey is no part of a colour picture.
        a.beginFrame(frame(SANE_FRAME_RED, 8, 4, 4, 1, false));
        a.endFrame();
        QVERIFY_THROWS_EXCEPTION(RuntimeError, a.beginFrame(frame(SANE_FRAME_GREEN, 8, 5, 5, 1)));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, a.beginFrame(frame(SANE_FRAME_GRAY, 8, 4, 4, 1)));
    }

    void assemblerWithoutRowsGivesNoImage() {
        platform::SaneImageAssembler a;
        a.beginFrame(frame(SANE_FRAME_GRAY, 8, 4, 4, 10));
        // Three of the four bytes of the first row: no row is complete, so the result is a null
        // image, not ten blank rows.
        feed(a, QByteArray(3, '\0'), 3);
        a.endFrame();
        QVERIFY(a.takeImage().isNull());
    }

    // The real dialogs, operated as a user would.

    void dialogSourceReturnsTheClickedSource() {
        const platform::SourceRequest request{
            {{"cam:0", "Acme", "Eye", "camera"}, {"scan:1", "Acme", "Flat", "flatbed scanner"}},
            "scan:1"};
        QString startedOn;
        // Installed before the dialog is shown, because ShowSourceDialog returns only when the
        // dialog closes. What the lambda saw is compared after that.
        onModalDialog([&](QWidget* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("sources"));
            startedOn = tree->currentItem()->text(2);
            QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Acme"));
            QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("Eye"));
            // The choice is moved away from the source the dialog started on, so that the result
            // cannot come from the request's current source.
            tree->setCurrentItem(tree->topLevelItem(0));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(platform::ShowSourceDialog(nullptr, request), QStringLiteral("cam:0"));
        QCOMPARE(startedOn, QStringLiteral("scan:1"));

        // Closing without a choice gives an empty name, which is also how a responder reports
        // Cancel.
        onModalDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        QVERIFY(platform::ShowSourceDialog(nullptr, request).isEmpty());
    }

    void dialogSettingsReturnsTheFields() {
        // A setting with choices becomes a combo box and one with a range a spin box. Both widgets
        // carry the setting's name as object name, and the lambda below finds them by it.
        platform::SaneSetting mode{"mode", "Scan mode", {}, "Gray", {"Gray", "Color"}};
        platform::SaneSetting resolution{
            "resolution", "Scan resolution", "dpi", "50", {}, true, 1, 1200, 1};
        const platform::ScanSettingsRequest request{{"test:0", "Noname", "frontend-tester", ""},
                                                    {mode, resolution}};
        onModalDialog([](QWidget* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("mode"))->setCurrentText("Color");
            auto* dpi = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("resolution"));
            QCOMPARE(dpi->value(), 50.0);
            dpi->setValue(300);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        const std::optional<ScanValues> values = platform::ShowScanSettingsDialog(nullptr, request);
        QVERIFY(values);
        // The values come back in the order of the settings and as text: the spin box holds 300.0
        // but gives "300" without decimals.
        QCOMPARE(*values, (ScanValues{{"mode", "Color"}, {"resolution", "300"}}));

        onModalDialog([](QWidget* dialog) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        // Cancel gives an empty optional, which differs from a list with no values in it.
        QVERIFY(!platform::ShowScanSettingsDialog(nullptr, request));
    }

    void dialogSeamAcceptsAsTheDialogOpens() {
        // Device values the fields cannot show: a mode not listed, a resolution below the range.
        platform::SaneSetting mode{"mode", "Scan mode", {}, "Lineart", {"Gray", "Color"}};
        platform::SaneSetting resolution{
            "resolution", "Scan resolution", "dpi", "0.0007", {}, true, 1, 1200, 1};
        const platform::ScanSettingsRequest request{{"test:0", "", "", ""}, {mode, resolution}};
        // The unlisted mode falls back to the first choice, and 0.0007 is raised to the minimum of
        // 1.
        const ScanValues expected{{"mode", "Gray"}, {"resolution", "1"}};

        onModalDialog([](QWidget* dialog) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(platform::ShowScanSettingsDialog(nullptr, request), expected);

        // A responder with no functions set answers as if OK were pressed at once, without a
        // window. The result must equal that of the real dialog above, so tests that leave
        // scanSettings out get the settings a user would accept unchanged.
        platform::ScopedScannerResponder seam{platform::ScannerResponder()};
        QCOMPARE(platform::ShowScanSettingsDialog(nullptr, request), expected);
        const platform::SourceRequest sources{{{"a:0", "", "", ""}, {"b:0", "", "", ""}}, "b:0"};
        // The current source is taken, not the first in the list.
        QCOMPARE(platform::ShowSourceDialog(nullptr, sources), QStringLiteral("b:0"));
    }

    void dialogProgressWindowCancels() {
        QWidget owner;
        owner.show();
        platform::ScanProgressWindow progress(&owner);
        QVERIFY(progress.update(10, 100));
        auto* window = owner.findChild<QProgressDialog*>(QStringLiteral("ScanProgress"));
        QVERIFY(window);
        // The bar has a scale of its own: 10 of 100 puts it at 100, not at 10.
        QCOMPARE(window->value(), 100);
        QVERIFY(progress.update(20, -1));
        // A total of -1 means unknown. With a maximum of 0 a QProgressDialog shows a busy
        // indicator in place of a share.
        QCOMPARE(window->maximum(), 0);
        window->cancel();
        // A false return is how the cancel reaches the reading loop: the click itself stops
        // nothing until the next update is asked.
        QVERIFY(!progress.update(30, 100));
    }
};

GRAPHIZE_TEST_MAIN(TwainSaneTest)
#include "test_twain_sane.moc"
