// A user's whole journey through the real window: open a plot image file, calibrate with three
// clicks, capture points by clicking (with snapping), save them as a .dat file.
#include "app/graphize.h"
#include "data/list_panel.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using testing::clickAt;

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void openCalibrateCaptureSave_data() {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QString>("separator");
        QTest::newRow("tab") << 0 << "\t";
        QTest::newRow("comma") << 1 << ",";
        QTest::newRow("space") << 2 << " ";
        QTest::newRow("semicolon") << 3 << ";";
    }
    void openCalibrateCaptureSave() {
        QFETCH(int, delimiter);
        QFETCH(QString, separator);
        QTemporaryDir dir;
        // A plot with its axes and a black curve point at (70, 120) from the top.
        QImage image = testing::axesImage();
        image.setPixel(70, 120, qRgb(0, 0, 0));
        ImagingBuffer file;
        file.setPicture(image);
        file.setFileName(dir.filePath("curve.png"));
        file.save();

        Graphize w;
        w.startUp();
        w.state().format.Delimiter = std::int16_t(delimiter);
        BuildFormats(w.state().format, w.state().DelimStr);
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath("curve.png"));
        w.toolbarClick("open");
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - curve.png (240x160)"));

        // One unit per pixel: the origin (0, 0) at column 20 and row 149 from the top.
        testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                                   {"", "100", {20, 49}});
        QVERIFY(w.toolbarButton("graphize")->isEnabled());
        w.toolbarButton("graphize")->trigger();

        w.state().settings.SnapMode = 0;
        clickAt(w, {120, 99}); // (100, 50) exactly
        w.state().settings.SnapMode = 3;
        w.state().settings.SnapDistance = 5;
        clickAt(w, {68, 118}); // snapped onto the curve point (50, 29)
        w.state().settings.SnapMode = 2;
        clickAt(w, {150, 146}); // snapped down onto the X axis (130, 0)
        QCOMPARE(int(w.document().points().DataCount()), 3);
        QCOMPARE(w.listPanel()->line(1)->text(),
                 QStringLiteral("5.00000E+01") +
                     (delimiter == 0 ? QStringLiteral("  ") : separator) +
                     QStringLiteral("2.90000E+01"));

        testing::ScriptedMessages messages;
        messages.expectInput("Enter file title line (press Enter to Skip)", "Curve 1");
        files.choose(dir.filePath("Curve.dat"));
        w.toolbarClick("save");
        QCOMPARE(files.requests().last().fileName, QStringLiteral("curve.dat"));
        QCOMPARE(files.requests().last().title, QStringLiteral("Save Points As..."));
        QFile saved(dir.filePath("Curve.dat"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray expected = QStringLiteral("Curve 1\r\n"
                                                   "1.00000E+02|5.00000E+01\r\n"
                                                   "5.00000E+01|2.90000E+01\r\n"
                                                   "1.30000E+02|0.00000E+00\r\n")
                                        .replace(u'|', separator)
                                        .toLatin1();
        QCOMPARE(saved.readAll(), expected);
    }
};

GRAPHIZE_TEST_MAIN(EndToEndTest)
#include "test_end_to_end.moc"
