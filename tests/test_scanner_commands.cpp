// The scanner commands of the main window against SANE's own test backend: the commands shown,
// a colour page becoming the plot, a cancelled scan changing nothing, a failed scan.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "platform/sane_library.h"
#include "platform/scanner_dialogs.h"
#include "platform/twain.h"
#include "support/test_support.h"

#include <QAction>
#include <QTemporaryDir>

using platform::Msg::Question;

namespace {

const QString BlackWhiteQuestion =
    QStringLiteral("Image is not Black & White !\r\nAuto-Trace works best on BW images\r\n\r\nDo "
                   "you want to reduce colors to BW ?");

platform::ScannerResponder scanWith(platform::ScanValues values) {
    platform::ScannerResponder r;
    r.scanSettings = [values](const platform::ScanSettingsRequest&) { return values; };
    return r;
}

void calibrate(Graphize& w) {
    for (bool& defined : w.state().calibration.AxisDefined)
        defined = true;
    w.toolbarButton("graphize")->setEnabled(true);
}

} // namespace

class ScannerCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(configDir_.isValid());
        QFile conf(configDir_.filePath(QStringLiteral("dll.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("test\n");
        conf.close();
        qputenv("SANE_CONFIG_DIR", configDir_.path().toLocal8Bit());
        if (!platform::SaneLibrary().isAvailable())
            QSKIP("libsane.so.1 cannot be loaded on this machine");
    }

    void withoutSaneTheCommandsStayHidden() {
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
        r.selectSource = [&](const platform::SourceRequest& request) {
            for (const platform::SaneDeviceInfo& d : request.devices)
                listed << d.name;
            return QStringLiteral("test:0");
        };
        platform::ScopedScannerResponder seam(r);
        w.findChild<QAction*>("MNU_FILE_SelectSource")->trigger();
        QVERIFY(listed.contains(QStringLiteral("test:0")));
        QCOMPARE(w.twain().selectedSource(), QStringLiteral("test:0"));
    }

    void colourPageBecomesThePlot() {
        Graphize w;
        w.startUp();
        platform::ScopedScannerResponder seam(
            scanWith({{"mode", "Color"}, {"test-picture", "Color pattern"}, {"resolution", "50"}}));
        testing::ScriptedMessages messages;
        messages.expect(BlackWhiteQuestion, platform::Msg::YesNo | Question, platform::Msg::No);
        w.findChild<QAction*>("MNU_FILE_Aquire")->trigger();
        QVERIFY(messages.allShown());
        const QSize size = w.plot()->size();
        QVERIFY(size.width() > 50 && size.height() > 50);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - Scanned Plot (%1x%2)")
                                      .arg(size.width())
                                      .arg(size.height()));
        QVERIFY(w.state().ImageFromClipboard);
        QVERIFY(!w.state().ImageFromFile);
        QCOMPARE(w.state().DocName, QStringLiteral("untitled.dat"));
        QCOMPARE(w.twain().liveImages(), 0); // released exactly once
        QCOMPARE(w.imagingBuffer().width(), size.width());
        QVERIFY(w.toolbarButton("axisdef")->isEnabled());

        testing::ScriptedFileDialogs files;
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
        w.state().ImageFromFile = true;
        calibrate(w);
        w.AddPointXY(false, 1, 2);
        w.toolbarButton("graphize")->trigger();
        const QString caption = w.windowTitle();

        platform::ScannerResponder r;
        r.scanSettings = [](const platform::ScanSettingsRequest&) {
            return std::optional<platform::ScanValues>();
        };
        platform::ScopedScannerResponder seam(r);
        testing::ScriptedMessages messages;
        messages.expect("Clear data and reset axis definisions ?", platform::Msg::YesNo | Question,
                        platform::Msg::No);
        w.toolbarClick("aquire");
        QCOMPARE(int(w.state().points.DataCount), 1);
        QVERIFY(w.state().calibration.complete());
        QVERIFY(w.pressedMode().isEmpty());
        QCOMPARE(w.plot()->size(), QSize(40, 30));
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.imagingBuffer().width(), 40); // the buffer holds the shown image again
    }

    void failedScanLeavesNoImageShown() {
        Graphize w;
        w.startUp();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("plot.bmp"));
        w.state().ImageFromFile = true;
        platform::ScopedScannerResponder seam(
            scanWith({{"resolution", "50"}, {"read-return-value", "SANE_STATUS_IO_ERROR"}}));
        testing::ScriptedMessages messages;
        messages.expect("Error while scanning: Reading from the scanner failed: Error during "
                        "device I/O",
                        platform::Msg::Critical, platform::Msg::Ok);
        w.Aquire();
        QVERIFY(messages.allShown());
        QCOMPARE(messages.shown().first().title, QStringLiteral("Graphize-Pro Error"));
        QVERIFY(!w.state().ImageFromFile);
        QVERIFY(!w.state().ImageFromClipboard);
        QVERIFY(!w.toolbarButton("refresh")->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro"));
        QCOMPARE(w.twain().liveImages(), 0);
    }

private:
    QTemporaryDir configDir_;
};

GRAPHIZE_TEST_MAIN(ScannerCommandsTest)
#include "test_scanner_commands.moc"
