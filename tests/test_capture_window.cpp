// The capture tools through the real window: a right-button trace, blockers, the scan
// rectangle, Grid Buster and draw/erase with its undo, all on small generated plots.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>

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

// A window showing image as an opened file would, calibrated one unit per pixel.
void prepare(Graphize& w, const QImage& image) {
    w.startUp();
    w.imagingBuffer().setPicture(image);
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.state().ImageFromFile = true;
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
        QCOMPARE(int(w.state().points.DataCount), 99 + 1);
        QCOMPARE(w.state().points.DataX[1], 20.0f);
        QCOMPARE(w.state().points.DataY[1], 69.0f);
        QCOMPARE(w.state().points.DataX[99], 118.0f);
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
        QCOMPARE(int(w.state().blockers.BlockCount), 1);
        QVERIFY(w.toolbarButton("undo")->isEnabled());
        // A test trace captures nothing and stops at the blocker.
        clickAt(w, {40, 80}, Qt::RightButton);
        QCOMPARE(int(w.state().points.DataCount), 0);
        w.toolbarClick("undo");
        QCOMPARE(int(w.state().blockers.BlockCount), 0);
        QVERIFY(!w.toolbarButton("undo")->isEnabled());
    }

    void scanRectangleCapturesTheBlackPixels() {
        Graphize w;
        prepare(w, curveImage());
        w.state().settings.TraceType = 2;
        w.ApplyTraceType(2);
        w.toolbarButton("graphize")->trigger();
        rightDrag(w, {45, 70}, {65, 90}); // steps 2/2 inside a 2-pixel border
        // Columns 47, 49, ..., 63 on row 80 (row 80 is on the grid from 72).
        QCOMPARE(int(w.state().points.DataCount), 9);
        QCOMPARE(w.state().points.DataX[1], 27.0f);
        QVERIFY(w.state().scan.ScanBand == false); // the click that follows swallowed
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
        QVERIFY(w.state().points.DataCount >= 30);
    }
};

GRAPHIZE_TEST_MAIN(CaptureWindowTest)
#include "test_capture_window.moc"
