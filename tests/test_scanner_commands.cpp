// The scanner commands of the main window against SANE's own test backend: the commands shown,
// a colour page becoming the plot, a cancelled scan changing nothing, failed and cancelled scans
// keeping the image, its edits and its undo copy, a machine without scanners.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"
#include "platform/sane_library.h"
#include "platform/scanner_dialogs.h"
#include "platform/twain.h"
#include "support/picture_files.h"
#include "support/test_support.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>

using platform::Msg::Question;

namespace {

// Has to match the program's question to the letter, line breaks included, because the scripted
// messages compare against it.
const QString BlackWhiteQuestion =
    QStringLiteral("Image is not Black & White !\r\nAuto-Trace works best on BW images\r\n\r\nDo "
                   "you want to reduce colors to BW ?");

// Answers the scan settings dialog with fixed values, so no dialog waits for a user. The values
// are captured by copy and outlive the argument.
platform::ScannerResponder scanWith(platform::ScanValues values) {
    platform::ScannerResponder r;
    r.scanSettings = [values](const platform::ScanSettingsRequest&) { return values; };
    return r;
}

// Writes a plot file through the imaging buffer, as another program would have made it.
QString writePlot(const QTemporaryDir& dir, const QImage& image) {
    ImagingBuffer buffer;
    buffer.setPicture(image);
    buffer.setFileName(dir.filePath(QStringLiteral("plot.bmp")));
    buffer.save();
    return buffer.fileName();
}

// A white plot with a black axis line: two colours, so opening it asks nothing.
QImage axisPlot(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The line lies five rows above the bottom edge, row 35 of a 60 x 40 plot, which is exactly
    // where a later test draws its erasing stroke.
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, size.height() - 5, qRgb(0, 0, 0));
    return image;
}

// Points SANE at a configuration folder of its own while it lives.
class ScopedSaneConfig {
public:
    // The current value is saved in the initializer, before the body overwrites it.
    explicit ScopedSaneConfig(const QString& dir) : previous_(qgetenv("SANE_CONFIG_DIR")) {
        qputenv("SANE_CONFIG_DIR", dir.toLocal8Bit());
    }
    // Gives back the folder set in initTestCase, so tests that run later find the test backend
    // again. Copying is ruled out because a second object would restore the variable twice.
    ~ScopedSaneConfig() { qputenv("SANE_CONFIG_DIR", previous_); }
    ScopedSaneConfig(const ScopedSaneConfig&) = delete;
    ScopedSaneConfig& operator=(const ScopedSaneConfig&) = delete;

private:
    QByteArray previous_;
};

// Marks every axis as defined without giving real axis values, and enables the button by hand so
// that a test can trigger it.
void calibrate(Graphize& w) {
    w.document().changeCalibration([](Calibration& c) {
        for (bool& defined : c.AxisDefined)
            defined = true;
    });
    w.toolbarButton("graphize")->setEnabled(true);
}

} // namespace

class ScannerCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other tests. SANE reads the names of its backends from
    // dll.conf, so a file with the single line "test" keeps real scanners out of the run.
    void initTestCase() {
        QVERIFY(configDir_.isValid());
        QFile conf(configDir_.filePath(QStringLiteral("dll.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("test\n");
        // Closing writes the line to disk before SANE looks for it.
        conf.close();
        qputenv("SANE_CONFIG_DIR", configDir_.path().toLocal8Bit());
        // A skip in initTestCase skips the whole class, including the test that needs no SANE.
        if (!platform::SaneLibrary().isAvailable())
            QSKIP("libsane.so.1 cannot be loaded on this machine");
    }

    void withoutSaneTheCommandsStayHidden() {
        // A library name that cannot be loaded stands in for a machine without SANE, so this works
        // even where SANE is installed.
        Graphize w(nullptr, QStringLiteral("libsane-missing.so.1"));
        w.startUp();
        QVERIFY(!w.toolbarButton("aquire")->isVisible());
        QVERIFY(!w.findChild<QAction*>("MNU_FILE_Aquire")->isEnabled());
        QVERIFY(!w.findChild<QAction*>("MNU_FILE_SelectSource")->isEnabled());
    }

    void withSaneTheCommandsAreOffered() {
        Graphize w;
        w.startUp();
        QVERIFY(w.toolbarButton("aquire")->isVisible());
        QVERIFY(w.findChild<QAction*>("MNU_FILE_Aquire")->isEnabled());
        QVERIFY(w.findChild<QAction*>("MNU_FILE_SelectSource")->isEnabled());

        QStringList listed;
        platform::ScannerResponder r;
        // Takes the place of the source dialog: it notes the devices offered and picks one. The
        // list is captured by reference, so it must outlive the responder.
        r.selectSource = [&](const platform::SourceRequest& request) {
            for (const platform::SaneDeviceInfo& d : request.devices)
                listed << d.name;
            return QStringLiteral("test:0");
        };
        // Must be in place before the command is triggered and stay alive until it returns.
        platform::ScopedScannerResponder seam(r);
        w.findChild<QAction*>("MNU_FILE_SelectSource")->trigger();
        QVERIFY(listed.contains(QStringLiteral("test:0")));
        QCOMPARE(w.twain().selectedSource(), QStringLiteral("test:0"));
    }

    void colourPageBecomesThePlot() {
        Graphize w;
        w.startUp();
        // A colour pattern has more than two colours, which is what brings up the black and white
        // question; answering No keeps the colours.
        platform::ScopedScannerResponder seam(
            scanWith({{"mode", "Color"}, {"test-picture", "Color pattern"}, {"resolution", "50"}}));
        testing::ScriptedMessages messages;
        messages.expect(BlackWhiteQuestion, testing::ColourQuestionStyle, platform::Msg::No);
        w.findChild<QAction*>("MNU_FILE_Aquire")->trigger();
        QVERIFY(messages.allShown());
        // The page size comes from the backend, so it is read from the plot and then used to check
        // the title and the buffer.
        const QSize size = w.plot()->size();
        QVERIFY(size.width() > 50 && size.height() > 50);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - Scanned Plot (%1x%2)")
                                      .arg(size.width())
                                      .arg(size.height()));
        // A scanned page counts as a picture from the clipboard and not from a file, so the
        // document is untitled.
        QVERIFY(w.document().ImageFromClipboard());
        QVERIFY(!w.document().ImageFromFile());
        QCOMPARE(w.document().DocName(), QStringLiteral("untitled.dat"));
        QCOMPARE(w.twain().liveImages(), 0); // released exactly once
        QCOMPARE(w.imagingBuffer().width(), size.width());
        QVERIFY(w.toolbarButton("axisdef")->isEnabled());

        testing::ScriptedFileDialogs files;
        // The dialog is cancelled, so nothing is written; the test only looks at the name and
        // filter that were offered.
        files.cancel();
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        QCOMPARE(files.requests().first().fileName, QStringLiteral("untitled.tif"));
        QCOMPARE(files.requests().first().filterIndex, 1);
    }

    void cancelledScanAfterNoChangesNothing() {
        Graphize w;
        w.startUp();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("plot.bmp"));
        // Only the first flag is set here; the clipboard flag is passed back as it was.
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        calibrate(w);
        // One point and a complete calibration give the program something to lose, which is why it
        // asks before scanning.
        w.AddPointXY(false, 1, 2);
        w.toolbarButton("graphize")->trigger();
        const QString caption = w.windowTitle();

        platform::ScannerResponder r;
        // An empty optional is the dialog's cancel, as opposed to an empty set of values.
        r.scanSettings = [](const platform::ScanSettingsRequest&) {
            return std::optional<platform::ScanValues>();
        };
        platform::ScopedScannerResponder seam(r);
        testing::ScriptedMessages messages;
        // No declines only the clearing of the data. The command goes on to the settings dialog,
        // and the cancel comes from there.
        messages.expect("Clear data and reset axis definisions ?", platform::Msg::YesNo | Question,
                        platform::Msg::No);
        w.toolbarClick("aquire");
        QCOMPARE(int(w.document().points().DataCount()), 1);
        QVERIFY(w.document().calibration().complete());
        // The graphize button was pressed before the scan, and it is the one thing that does
        // change: the mode is released even though the scan is cancelled.
        QVERIFY(w.pressedMode().isEmpty());
        QCOMPARE(w.plot()->size(), QSize(40, 30));
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.imagingBuffer().width(), 40); // the buffer holds the shown image again
    }

    void failedOrCancelledScanKeepsImageEditsAndUndo_data() {
        QTest::addColumn<QString>("readStatus");
        QTest::addColumn<bool>("cancelInDialog");
        QTest::addColumn<bool>("cancelWhileReading");
        QTest::addColumn<QString>("message");
        // Each row ends the scan at a different stage. Only the device error has a message; an
        // empty one means that nothing may be shown.
        QTest::newRow("i/o error") << "SANE_STATUS_IO_ERROR" << false << false
                                   << "Error while scanning: Reading from the scanner failed: "
                                      "Error during device I/O";
        QTest::newRow("cancelled in the dialog") << "Default" << true << false << "";
        QTest::newRow("cancelled while reading") << "Default" << false << true << "";
    }
    void failedOrCancelledScanKeepsImageEditsAndUndo() {
        QFETCH(QString, readStatus);
        QFETCH(bool, cancelInDialog);
        QFETCH(bool, cancelWhileReading);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QImage original = axisPlot({60, 40});
        const QString path = writePlot(dir, original);
        Graphize w;
        w.startUp();
        w.OpenImageFile(path);
        const QString caption = w.windowTitle();
        QCOMPARE(caption, QStringLiteral("Graphize-Pro - plot.bmp (60x40)"));
        // An erasing stroke of the user's, not yet undone.
        w.plot()->surface().setPersistentDrawing(true);
        // A white line three pixels wide along row 35 covers the black axis line, so the shown
        // picture now differs from the file.
        w.plot()->surface().drawLine({0, 35}, {59, 35}, Qt::white, 3);
        const QImage edited = w.plot()->surface().persistent();
        // If the stroke changed nothing, the comparisons below could not tell a kept edit from a
        // lost one.
        QVERIFY(edited != original);

        // With at most 1000 bytes for each read the page arrives in pieces, so a scan can be
        // cancelled after some data has come in.
        platform::ScannerResponder r =
            scanWith({{"resolution", "50"}, {"read-limit", "yes"}, {"read-limit-size", "1000"}});
        // Replaces the whole responder, so it has to come before the two cancel cases, which
        // change single members of it.
        if (readStatus != u"Default")
            r = scanWith({{"resolution", "50"}, {"read-return-value", readStatus}});
        if (cancelInDialog)
            r.scanSettings = [](const platform::ScanSettingsRequest&) {
                return std::optional<platform::ScanValues>();
            };
        // Lets the scan start while nothing has been read and stops it at the first report of
        // data.
        if (cancelWhileReading)
            r.progress = [](qint64 done, qint64) { return done == 0; };
        platform::ScopedScannerResponder seam(r);
        testing::ScriptedMessages messages;
        if (!message.isEmpty())
            messages.expect(message, platform::Msg::Critical, platform::Msg::Ok);
        w.findChild<QAction*>("MNU_FILE_Aquire")->trigger();
        QVERIFY(messages.allShown());
        if (!message.isEmpty())
            QCOMPARE(messages.shown().first().title, QStringLiteral("Graphize-Pro Error"));

        // The surface keeps the stroke while the buffer keeps the picture without it. Both are
        // checked, because a scan that touched either one would break saving or undo.
        QCOMPARE(w.plot()->surface().persistent(), edited);
        QCOMPARE(w.imagingBuffer().picture(), original);
        QCOMPARE(w.windowTitle(), caption);
        QVERIFY(w.document().ImageFromFile());
        QVERIFY(w.toolbarButton("refresh")->isEnabled());
        QCOMPARE(w.twain().liveImages(), 0);

        // Undo gives back the file's picture, and saving it writes the file's pixels.
        w.findChild<QAction*>("MNU_Edit_UndoErase")->trigger();
        QCOMPARE(w.plot()->surface().persistent(), original);
        // The test does not open the menu, so the signal is sent by hand before the state of its
        // Save command is read.
        emit w.findChild<QMenu*>("MNU_File")->aboutToShow();
        QVERIFY(w.findChild<QAction*>("MNU_FILE_SaveImage")->isEnabled());
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath(QStringLiteral("saved.bmp")), 3);
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        // A fresh buffer reads the file back, so the comparison is with what is on disk and not
        // with a picture still in memory.
        ImagingBuffer saved;
        saved.setFileName(dir.filePath(QStringLiteral("saved.bmp")));
        saved.load();
        QCOMPARE(saved.picture(), original);
    }

    void noScannerIsANoticeThatKeepsTheImage() {
        // The usual desktop: SANE is there, but no backend finds a device.
        QTemporaryDir empty;
        QFile conf(empty.filePath(QStringLiteral("dll.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The file exists but names no backend, so SANE loads and finds no device, unlike the
        // missing library in withoutSaneTheCommandsStayHidden.
        conf.close();
        // Declared after the folder and before the window, so it is destroyed between them: the
        // window goes first, then the variable is restored, and the folder is removed last.
        const ScopedSaneConfig config(empty.path());

        QTemporaryDir dir;
        // Larger than the 640 x 480 window, so that the scroll bars have a range to move in.
        const QImage original = axisPlot({1600, 1200});
        Graphize w;
        w.startUp();
        w.resize(640, 480);
        w.show();
        w.OpenImageFile(writePlot(dir, original));
        const QString caption = w.windowTitle();
        testing::ScriptedMessages messages;
        messages.expect("No scanner or camera was found.", platform::Msg::Information,
                        platform::Msg::Ok);
        w.findChild<QAction*>("MNU_FILE_Aquire")->trigger();
        QVERIFY(messages.allShown());
        // The plain title marks this as a notice; the failed scan above uses "Graphize-Pro Error".
        QCOMPARE(messages.shown().first().title, QStringLiteral("Graphize-Pro"));

        QCOMPARE(w.windowTitle(), caption);
        QVERIFY(w.document().ImageFromFile());
        QVERIFY(w.toolbarButton("refresh")->isEnabled());
        QVERIFY(w.findChild<QAction*>("MNU_FileReload")->isEnabled());
        QCOMPARE(w.imagingBuffer().picture(), original);
        QCOMPARE(w.plot()->surface().persistent(), original);
        // The scroll bars still move the picture.
        auto* h = w.findChild<QScrollBar*>(QStringLiteral("HPScroll"));
        // Without a range the next step would move nothing. Scrolling to the far right shifts the
        // plot widget left, so its x becomes negative.
        QVERIFY(h->maximum() > 0);
        h->setValue(h->maximum());
        QVERIFY(w.plot()->x() < 0);
    }

private:
    // A member, so that the folder with dll.conf exists until the last test has run.
    QTemporaryDir configDir_;
};

GRAPHIZE_TEST_MAIN(ScannerCommandsTest)
#include "test_scanner_commands.moc"
