// The capture tools through the real window: a right-button trace, blockers, the scan
// rectangle, Grid Buster and draw/erase with its undo, all on small generated plots.
#include "app/graphize.h"
#include "capture/classic_palette.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>

#include <cmath>
#include <functional>
#include <map>

using testing::clickAt;
using testing::moveTo;
using testing::rightDrag;

namespace {

// The axes plot of the driver with a horizontal black curve on row 80, columns 40..139.
QImage curveImage() {
    QImage image = testing::axesImage();
    for (int x = 40; x < 140; ++x)
        image.setPixel(x, 80, qRgb(0, 0, 0));
    return image;
}

// The axes plot with a curve `thickness` pixels thick, its top edge through (x, row(x)) for
// x = 40..139, each column joined to the next so that the curve has no holes.
QImage curveThrough(const std::function<int(int)>& row, int thickness) {
    QImage image = testing::axesImage();
    for (int x = 40; x < 140; ++x) {
        const int from = row(x);
        const int to = x + 1 < 140 ? row(x + 1) : from;
        for (int y = std::min(from, to); y < std::max(from, to) + thickness; ++y)
            image.setPixel(x, y, qRgb(0, 0, 0));
    }
    return image;
}

// A window showing image as an opened file would, calibrated one unit per pixel.
void prepare(Graphize& w, const QImage& image) {
    w.startUp();
    w.imagingBuffer().setPicture(image);
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
}

// Counts the context-menu requests that reach a window (its own menu of toolbars opens on them).
class ContextMenuRequests : public QObject {
public:
    explicit ContextMenuRequests(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu)
            ++count;
        return false;
    }
};

} // namespace

class CaptureWindowTest : public QObject {
    Q_OBJECT
private slots:
    void rightButtonTracesTheCurve() {
        Graphize w;
        prepare(w, curveImage());
        w.state().settings.TraceType = 0;
        w.ApplyTraceType(0);
        w.toolbarButton("graphize")->trigger();
        clickAt(w, {40, 80}, Qt::RightButton);
        // One point per column but the curve's last, then the click that follows the release.
        QCOMPARE(int(w.document().points().DataCount()), 99 + 1);
        QCOMPARE(w.document().points().DataX()[1], 20.0f);
        QCOMPARE(w.document().points().DataY()[1], 69.0f);
        QCOMPARE(w.document().points().DataX()[99], 118.0f);
        QVERIFY(!w.state().Tracing);
        // The read-outs, held back while tracing, show the last traced point afterwards.
        QCOMPARE(w.findChild<QLineEdit*>("XValue")->text(), QStringLiteral("1.18000E+2"));
        QCOMPARE(w.findChild<QLineEdit*>("YValue")->text(), QStringLiteral("6.90000E+1"));
    }

    void rightPressOnAScrollingTraceOpensNoMenu_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("trace test") << "blocktest";
        QTest::newRow("capture") << "graphize";
    }
    void rightPressOnAScrollingTraceOpensNoMenu() {
        QFETCH(QString, mode);
        // A curve far wider than the window: the trace scrolls the view as it goes.
        QImage image = testing::axesImage({2500, 160});
        for (int x = 40; x < 2480; ++x)
            image.setPixel(x, 80, qRgb(0, 0, 0));
        Graphize w;
        prepare(w, image);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ApplyTraceType(0);
        w.toolbarButton(mode)->trigger();
        ContextMenuRequests requests(w);
        moveTo(w, {150, 80});
        // Through the window, as the desktop delivers a press: it follows with the menu request.
        const QPoint onWindow = w.plot()->mapTo(&w, QPoint(150, 80));
        QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, onWindow);
        QVERIFY(w.findChild<QScrollBar*>("HPScroll")->value() > 0);
        QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, onWindow);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(requests.count, 0);
    }

    void blockerStopsATrace() {
        Graphize w;
        prepare(w, curveImage());
        w.ApplyTraceType(0);
        w.findChild<QSlider*>("BlockSize")->setValue(8);
        w.toolbarButton("blocktest")->trigger();
        clickAt(w, {90, 80}); // a blocker on the curve
        QCOMPARE(int(w.document().blockers().BlockCount), 1);
        QVERIFY(w.toolbarButton("undo")->isEnabled());
        // A test trace captures nothing and stops at the blocker.
        clickAt(w, {40, 80}, Qt::RightButton);
        QCOMPARE(int(w.document().points().DataCount()), 0);
        w.toolbarClick("undo");
        QCOMPARE(int(w.document().blockers().BlockCount), 0);
        QVERIFY(!w.toolbarButton("undo")->isEnabled());
    }

    // A blocker of the default size clicked on the peak of a curve cuts the curve there: the
    // trace from the left stops before it and captures nothing beyond it.
    void defaultBlockerOnAPeakStopsTheTrace_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("thickness");
        // The row clicked, counted down from the curve's top edge at the peak.
        QTest::addColumn<int>("clickedRow");
        QTest::newRow("sharp, 1 px") << "sharp" << 1 << 0;
        QTest::newRow("round, 1 px") << "round" << 1 << 0;
        QTest::newRow("sine, 1 px") << "sine" << 1 << 0;
        QTest::newRow("round, 2 px, top row") << "round" << 2 << 0;
        QTest::newRow("round, 2 px, bottom row") << "round" << 2 << 1;
        QTest::newRow("round, 3 px, middle row") << "round" << 3 << 1;
        QTest::newRow("round, 3 px, bottom row") << "round" << 3 << 2;
        QTest::newRow("sine, 3 px, bottom row") << "sine" << 3 << 2;
    }
    void defaultBlockerOnAPeakStopsTheTrace() {
        QFETCH(QString, shape);
        QFETCH(int, thickness);
        QFETCH(int, clickedRow);
        // Each peaks on row 40 at column 90.
        const std::map<QString, std::function<int(int)>> rows = {
            {"sharp", [](int x) { return 40 + std::abs(x - 90); }},
            {"round", [](int x) { return 40 + int(std::lround((x - 90) * (x - 90) / 40.0)); }},
            {"sine", [](int x) { return 70 - int(std::lround(30 * std::cos((x - 90) / 12.0))); }},
        };
        const std::function<int(int)> row = rows.at(shape);
        Graphize w;
        prepare(w, curveThrough(row, thickness));
        QCOMPARE(w.findChild<QSlider*>("BlockSize")->value(), 4);
        w.state().settings.TraceType = 0;
        w.ApplyTraceType(0);
        w.toolbarButton("blocktest")->trigger();
        clickAt(w, {90, 40 + clickedRow});
        QCOMPARE(int(w.document().blockers().BlockCount), 1);
        w.toolbarButton("graphize")->trigger();
        clickAt(w, {40, row(40)}, Qt::RightButton);
        // The points of the trace (the click that follows the release adds one more), all left
        // of the peak at real X 90 - 20.
        const QList<QPointF> points = testing::capturedPoints(w);
        QVERIFY(points.size() > 30);
        for (const QPointF& p : points.mid(0, points.size() - 1))
            QVERIFY2(p.x() < 70, qPrintable(QStringLiteral("a point at X=%1").arg(p.x())));
    }

    void scanRectangleCapturesTheBlackPixels() {
        Graphize w;
        prepare(w, curveImage());
        w.state().settings.TraceType = 2;
        w.ApplyTraceType(2);
        w.toolbarButton("graphize")->trigger();
        rightDrag(w, {45, 70}, {65, 90}); // steps 2/2 inside a 2-pixel border
        // Columns 47, 49, ..., 63 on row 80 (row 80 is on the grid from 72).
        QCOMPARE(int(w.document().points().DataCount()), 9);
        QCOMPARE(w.document().points().DataX()[1], 27.0f);
        QVERIFY(w.state().scan.ScanBand == false); // the click that follows swallowed
    }

    // A log axis whose origin value is not above 0 converts no pixel: the scan marks what it
    // finds, adds no point for it, and shows the conversion's message once (none with both axes
    // logarithmic).
    void scanOnAnUnusableLogAxisAddsNothing_data() {
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        QTest::addColumn<QString>("xOrigin");
        QTest::addColumn<QString>("yOrigin");
        QTest::addColumn<QString>("message");
        QTest::newRow("log X, origin 0") << true << false << "0"
                                         << "0"
                                         << "X origin must be positive for Log Axis";
        QTest::newRow("log Y, origin -5") << false << true << "0"
                                          << "-5"
                                          << "Y origin must be positive for Log Axis";
        QTest::newRow("both log, origin 0") << true << true << "0"
                                            << "0"
                                            << "";
    }
    void scanOnAnUnusableLogAxisAddsNothing() {
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        QFETCH(QString, xOrigin);
        QFETCH(QString, yOrigin);
        QFETCH(QString, message);
        Graphize w;
        w.startUp();
        w.imagingBuffer().setPicture(curveImage());
        w.LoadImage(QStringLiteral("plot.bmp"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        testing::calibrateByClicks(w, {xOrigin, yOrigin, {20, 149}}, {"200", "", {220, 149}},
                                   {"", "100", {20, 49}});
        w.state().settings.TraceType = 2;
        w.ApplyTraceType(2);
        w.toolbarButton("graphize")->trigger();
        // The rectangle is dragged on linear axes; the log boxes are ticked before the release,
        // so the only conversions on a log axis are the scan's.
        const QPoint from(45, 70);
        const QPoint to(65, 90);
        moveTo(w, from);
        QTest::mousePress(w.plot(), Qt::RightButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), w.plot()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(w.plot(), &move);
        if (xLog)
            w.findChild<QCheckBox*>("CHK_XLog")->click();
        if (yLog)
            w.findChild<QCheckBox*>("CHK_Ylog")->click();
        testing::ScriptedMessages messages;
        if (!message.isEmpty())
            messages.expect(message, platform::Msg::Critical, platform::Msg::Ok);
        QTest::mouseRelease(w.plot(), Qt::RightButton, {}, to);
        QCOMPARE(messages.shown().size(), message.isEmpty() ? 0 : 1);
        QCOMPARE(int(w.document().points().DataCount()), 0);
        // The scan did run: the black pixels it found carry the trace colour.
        QCOMPARE(w.plot()->surface().display().pixel(47, 80), capture::classicColor(14));
    }

    void gridBusterErasesAVerticalLine() {
        QImage image = testing::axesImage();
        for (int y = 0; y < 150; ++y)
            image.setPixel(120, y, qRgb(0, 0, 0)); // a vertical grid line
        Graphize w;
        prepare(w, image);
        w.toolbarButton("gridbuster")->trigger();
        QVERIFY(w.plot()->surface().persistentDrawing());
        clickAt(w, {118, 60});
        const QImage& shown = w.plot()->surface().display();
        QCOMPARE(shown.pixel(120, 100), qRgb(255, 255, 255));
        // The edit is in the image; the buffer still holds the original.
        QCOMPARE(w.plot()->surface().persistent().pixel(120, 100), qRgb(255, 255, 255));
        QCOMPARE(w.imagingBuffer().picture().pixel(120, 100), qRgb(0, 0, 0));
        w.findChild<QAction*>("MNU_Edit_UndoErase")->trigger();
        QCOMPARE(w.plot()->surface().display().pixel(120, 100), qRgb(0, 0, 0));
        QVERIFY(w.plot()->surface().persistentDrawing());
    }

    void drawStrokeBecomesPartOfTheImage() {
        Graphize w;
        prepare(w, testing::axesImage());
        w.findChild<QSlider*>("BlockSize")->setValue(4);
        w.toolbarButton("drawerase")->trigger();
        moveTo(w, {60, 40});
        QTest::mousePress(w.plot(), Qt::LeftButton, {}, QPoint(60, 40));
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 40),
                         w.plot()->mapToGlobal(QPointF(100, 40)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.plot(), &move);
        QTest::mouseRelease(w.plot(), Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(w.plot()->surface().persistent().pixel(80, 40), qRgb(0, 0, 0));
        // Back in capture mode the stroke stays and the tracer follows it.
        w.toolbarButton("graphize")->trigger();
        QCOMPARE(w.plot()->surface().display().pixel(80, 40), qRgb(0, 0, 0));
        w.ApplyTraceType(0);
        clickAt(w, {60, 40}, Qt::RightButton);
        QVERIFY(w.document().points().DataCount() >= 30);
    }
};

GRAPHIZE_TEST_MAIN(CaptureWindowTest)
#include "test_capture_window.moc"
