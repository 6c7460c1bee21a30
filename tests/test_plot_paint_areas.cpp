// What the window paints after a pointer move, a capture click and capture marks, read from the
// screen itself (the offscreen platform's window contents): the read-outs wait for the next
// paint of the window, and the plot repaints the places that changed, not the whole view.
#include "app/graphize.h"
#include "app/plot_capture_host.h"
#include "capture/classic_palette.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QPaintEvent>
#include <QScreen>

#include <map>

using testing::clickAt;
using testing::moveTo;

namespace {

// A window showing image as an opened file would, calibrated one unit per pixel, on screen.
void prepare(Graphize& w, const QImage& image) {
    w.startUp();
    w.imagingBuffer().setPicture(image);
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.toolbarButton("graphize")->trigger();
    QCoreApplication::processEvents();
}

// The paint events a set of widgets receive, and the union of their areas.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(const QList<QWidget*>& widgets) {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    std::map<QObject*, int> count;
    QRect area;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count[watched];
            area |= static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }
};

// What the screen shows of the plot (away from the magnifier in its top-left corner) around a
// plot pixel (a square of radius reach): how many of
// its pixels have the colour.
int onScreen(Graphize& w, QPoint centre, int reach, QRgb colour) {
    const QImage screen = w.screen()->grabWindow(w.winId()).toImage();
    int n = 0;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x)
            n +=
                (screen.pixel(w.plot()->mapTo(&w, QPoint(x, y))) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Whether every plot pixel in view (but under the magnifier) shows on screen as the display
// layer has it: no mark missing, none left over.
bool screenShowsDisplay(Graphize& w) {
    const QImage screen = w.screen()->grabWindow(w.winId()).toImage();
    const QImage& display = w.plot()->surface().display();
    const QRect zoom = w.findChild<QWidget*>("Zoom")->geometry();
    const QWidget* viewport = w.plot()->parentWidget();
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x) {
            const QPoint inViewport = w.plot()->mapTo(viewport, QPoint(x, y));
            if (zoom.contains(inViewport) || !viewport->rect().contains(inViewport))
                continue;
            if ((screen.pixel(w.plot()->mapTo(&w, QPoint(x, y))) & 0xFFFFFF) !=
                (display.pixel(x, y) & 0xFFFFFF))
                return false;
        }
    return true;
}

QRgb traceColour(const Graphize& w) {
    return capture::classicColor(int(w.state().settings.TraceColor));
}

} // namespace

class PlotPaintAreasTest : public QObject {
    Q_OBJECT
private slots:
    void theReadoutsArePaintedTogetherWhenEventsRunNext() {
        Graphize w;
        prepare(w, testing::axesImage());
        QList<QWidget*> readouts;
        for (const char* name : {"XValue", "YValue", "XPOS", "YPos"})
            readouts.append(w.findChild<QWidget*>(name));
        PaintSpy spy(readouts);
        moveTo(w, {120, 99});
        // Their texts are exact at once; their paint waits for the event loop, once each.
        QCOMPARE(w.findChild<QLineEdit*>("XValue")->text(), QStringLiteral("1.00000E+2"));
        QCOMPARE(w.findChild<QLineEdit*>("YValue")->text(), QStringLiteral("5.00000E+1"));
        QVERIFY(spy.count.empty());
        QCoreApplication::processEvents();
        for (QWidget* readout : readouts)
            QCOMPARE(spy.count[readout], 1);
    }

    void aCaptureClickRepaintsTheOldAndTheNewMarkerOnly() {
        Graphize w;
        prepare(w, testing::axesImage());
        w.setShowLastPointChecked(true);
        w.setOverlayChecked(true);
        clickAt(w, {130, 30});
        QCoreApplication::processEvents();
        QVERIFY(screenShowsDisplay(w));
        PaintSpy spy({w.plot()});
        clickAt(w, {200, 110});
        QCoreApplication::processEvents();
        // The marker moved on screen: round the second point, and at the first only the
        // overlay's dot is left.
        QVERIFY(screenShowsDisplay(w));
        QCOMPARE(onScreen(w, {130, 30}, 7, traceColour(w)), 1);
        QVERIFY(onScreen(w, {200, 110}, 7, traceColour(w)) > 1);
        QVERIFY(spy.area.contains(QRect(193, 103, 15, 15)));
        // Far from both, nothing was painted again.
        QVERIFY(!spy.area.contains(QPoint(230, 10)));
        QVERIFY(!spy.area.contains(QPoint(5, 150)));
    }

    void theCaptureMarksAreRepaintedTogetherWhereTheyAre() {
        Graphize w;
        prepare(w, testing::axesImage());
        PaintSpy spy({w.plot()});
        // The tracers' and the scan's marks, made between two runs of the event loop.
        PlotCaptureHost host(w);
        host.paintPixel(140, 50, 14);
        host.paintDot({152, 58}, 3, 14);
        host.paintPixel(145, 70, 14);
        QVERIFY(spy.count.empty());
        QCoreApplication::processEvents();
        QCOMPARE(spy.count[w.plot()], 1);
        QVERIFY(spy.area.contains(QRect(140, 50, 15, 21)));
        QVERIFY(QRect(138, 48, 19, 25).contains(spy.area));
        QVERIFY(screenShowsDisplay(w));
    }
};

GRAPHIZE_TEST_MAIN(PlotPaintAreasTest)
#include "test_plot_paint_areas.moc"
