// The window's per-event costs, each with the paint that shows it: a pointer move (read-outs
// and magnifier), a scroll step with 32000 points dotted, a trace, an area scan and the automatic
// Grid Buster through the real window. The pointer move, the capture click and the trace come
// as real input (support/real_input.h: through the X server under X, through the window's
// event delivery elsewhere) and are timed until the window has painted the result.
#include "a4_plot.h"
#include "calibrated_window.h"
#include "window_bench_main.h"

#include "../tests/fake_window.h"

#include "app/graphize.h"
#include "capture/scan_area.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "platform/up_down.h"
#include "support/real_input.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <optional>
#include <random>

namespace {

// A window showing an A4 page at 600 dpi, calibrated one unit per pixel.
struct Window {
    Graphize w;

    explicit Window(QSize page = {4960, 7016}) {
        w.startUp();
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::white);
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("page.png"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        calibrate();
        w.toolbarButton("graphize")->setEnabled(true);
        w.toolbarButton("graphize")->trigger();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the window was not shown");
    }

    void calibrate() { bench::calibrateUnitPixels(w, 100, 100, 4000, 6000); }
};

// One pointer move over the plot as the user waits for it: the pointer moved, the four read-outs
// and the magnifier, and the paint that shows them. "cpu_us" is the program's CPU time per move,
// every thread counted.
void BM_PointerMoveThroughTheWindow(benchmark::State& state) {
    Window win;
    win.w.state().settings.ZoomWindow = 1;
    PlotWidget* plot = win.w.viewport()->plot();
    QCoreApplication::processEvents();
    bench::enterWindow(plot);
    int x = 20;
    const double cpuBefore = bench::processCpuMicroseconds();
    for (auto _ : state) {
        // Both coordinates change, as in most moves: all four read-outs get new texts.
        if (!bench::movePointer(plot, QPoint(x, 300 - x / 2))) {
            state.SkipWithError("the move was not painted");
            break;
        }
        x = x < 400 ? x + 3 : 20;
    }
    state.counters["cpu_us"] = benchmark::Counter(bench::processCpuMicroseconds() - cpuBefore,
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointerMoveThroughTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One step of the horizontal scroll bar with 32000 points dotted as the overlay: the plot moved,
// the overlay drawn and the view painted.
void BM_ScrollStepWithOverlay_32000Points(benchmark::State& state) {
    Window win;
    for (int i = 0; i < 32000; ++i)
        win.w.AddPointXY(false, float(i % 4000), float((i * 7) % 6000));
    win.w.findChild<QAction*>("MNU_OPT_Overlay")->setChecked(true);
    QScrollBar* bar = win.w.findChild<QScrollBar*>("HPScroll");
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bar->setValue(bar->value() < bar->maximum() - 20 ? bar->value() + 10 : 0);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollStepWithOverlay_32000Points)->Unit(benchmark::kMillisecond);

// One manual capture on the A4 page where the user sees it: pointer move, left press and
// release, and the repaint that follows (the last-point marker drawn after the clear of the
// click, the list panel and the count).
void BM_CaptureClickThroughTheWindow(benchmark::State& state) {
    Window win;
    PlotWidget* plot = win.w.viewport()->plot();
    bench::enterWindow(plot);
    auto click = [plot](int x) {
        const QPoint at(x, 300);
        return bench::movePointer(plot, at) &&
               bench::pressButton(plot, at, Qt::LeftButton, false) &&
               bench::releaseButton(plot, at, Qt::LeftButton);
    };
    // The first mark on a new page gives the display its own pixels (a copy of the page, timed
    // in the trace benchmark); the clicks timed here are the ones that follow.
    click(100);
    int x = 200;
    for (auto _ : state) {
        if (win.w.document().points().DataCount() >= 30000) {
            state.PauseTiming();
            win.w.ClearAllData(false);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        if (!click(x)) {
            state.SkipWithError("the click was not painted");
            break;
        }
        x = x < 500 ? x + 7 : 200;
    }
    state.counters["points"] = win.w.document().points().DataCount();
}
BENCHMARK(BM_CaptureClickThroughTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 3-pixel-thick curve across a 30000 x 3000 image traced through the window, capturing the
// centre of every column (RefreshList 0), with the magnifier off (argument 0) or on (1): the
// right press on the curve at the left edge of the view, the trace and the paint of its marks.
// The points and marks are cleared between traces, outside the timing; the first trace after
// loading, which pays for the marked copy of the image, is not timed.
void BM_TraceNewThroughTheWindow(benchmark::State& state) {
    constexpr int CurveRow = 300;
    Window win({30000, 3000});
    QImage image(30000, 3000, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 30000; ++x)
        for (int y = CurveRow - 1; y <= CurveRow + 1; ++y)
            image.setPixel(x, y, qRgb(0, 0, 0));
    win.w.imagingBuffer().setPicture(image);
    win.w.LoadImage(QStringLiteral("curve.png"));
    win.w.state().settings.RefreshList = 0;
    win.w.state().settings.ZoomWindow = int(state.range(0));
    win.w.ApplyTraceType(0);
    win.w.toolbarButton("graphize")->trigger();
    PlotWidget* plot = win.w.viewport()->plot();
    const QPoint start(0, CurveRow);
    auto trace = [&] {
        return bench::movePointer(plot, start) && bench::pressButton(plot, start, Qt::RightButton);
    };
    // The view goes back to the start of the curve, which the trace scrolled away from, and the
    // pointer leaves the start, so that the next trace's move to it is a move.
    QScrollBar* bar = win.w.findChild<QScrollBar*>("HPScroll");
    auto clear = [&] {
        bench::releaseButton(plot, start, Qt::RightButton, false);
        win.w.ClearAllData(false);
        bar->setValue(0);
        bench::movePointer(plot, start + QPoint(40, 40));
    };
    bench::enterWindow(plot);
    trace();
    clear();
    std::size_t points = 0;
    for (auto _ : state) {
        if (!trace()) {
            state.SkipWithError("the trace was not painted");
            break;
        }
        state.PauseTiming();
        points = std::size_t(win.w.document().points().DataCount());
        clear();
        state.ResumeTiming();
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_TraceNewThroughTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(0)
    ->Arg(1);

// A 4000 x 4000 page, blank (argument 0), sparse (1: 0.1 % black pixels, all found and added)
// or speckled (2: 10 % black, the scan stops when its found list is full).
QImage scanPage(int kind) {
    QImage image(4000, 4000, QImage::Format_RGB32);
    image.fill(Qt::white);
    const double share = kind == 0 ? 0.0 : kind == 1 ? 0.001 : 0.10;
    if (share <= 0)
        return image;
    std::mt19937 random(7);
    std::bernoulli_distribution black(share);
    for (int y = 0; y < 4000; ++y)
        for (int x = 0; x < 4000; ++x)
            if (black(random))
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

const char* scanPageLabel(int kind) {
    return kind == 0 ? "blank" : kind == 1 ? "sparse, all added" : "10 %, until the list is full";
}

// The area scan of the whole 4000 x 4000 page at steps 1/1, dragged through the window, paint
// and window events included (the store's limit message, if any, answered at once).
void BM_ScanAreaThroughTheWindow(benchmark::State& state) {
    Window win({4000, 4000});
    win.w.imagingBuffer().setPicture(scanPage(int(state.range(0))));
    win.w.LoadImage(QStringLiteral("speckles.png"));
    win.w.state().settings.TraceType = 2;
    win.w.ApplyTraceType(2);
    win.w.findChild<platform::UpDown*>("XrangeSel")->setValue(1);
    win.w.findChild<platform::UpDown*>("YrangeSel")->setValue(1);
    win.w.toolbarButton("graphize")->trigger();
    platform::ScopedMsgResponder answer(
        [](const platform::MsgRequest&) { return platform::Msg::Ok; });
    for (auto _ : state) {
        state.PauseTiming();
        win.w.ClearAllData(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        win.w.plotButtonDown(2, 0, 0, 0);
        win.w.plotPointerMoved(2, 0, 3999, 3999);
        win.w.plotButtonUp(2, 0, 3999, 3999);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(win.w.document().points().DataCount());
    }
    state.counters["points"] = win.w.document().points().DataCount();
    state.SetLabel(scanPageLabel(int(state.range(0))));
}
BENCHMARK(BM_ScanAreaThroughTheWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same scans by the core alone over a plain image in this process, the reference the
// window's overhead is measured against.
void BM_ScanAreaCoreReference(benchmark::State& state) {
    const QImage page = scanPage(int(state.range(0)));
    capture::ScanSettings settings;
    settings.xStep = 1;
    settings.yStep = 1;
    std::optional<testing::FakeWindow> host;
    for (auto _ : state) {
        state.PauseTiming();
        host.reset();
        host.emplace(page);
        state.ResumeTiming();
        app::ScanArea(host->hosts(), {0, 0, 3999, 3999}, settings);
    }
    state.counters["points"] = double(host->realPoints.size());
    state.SetLabel(scanPageLabel(int(state.range(0))));
}
BENCHMARK(BM_ScanAreaCoreReference)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The automatic Grid Buster on the A4 plot with its 6-pixel grid, as the user waits for it:
// a Shift left click left of the frame on its outer top row for the vertical lines and a Shift
// right click above it on its outer left column for the horizontal ones, each with the repaint
// that shows the result.
void BM_GridBusterThroughTheWindow(benchmark::State& state) {
    Window win;
    const testing::PlotFixture& plot = bench::a4Plot();
    const QRect f = plot.layout().frame;
    const int w = plot.layout().lineWidth;
    QImage after;
    for (auto _ : state) {
        state.PauseTiming();
        win.w.imagingBuffer().setPicture(plot.plot());
        win.w.LoadImage(QStringLiteral("plot.png"));
        win.w.document().setImageSource(true, win.w.document().ImageFromClipboard());
        win.calibrate();
        win.w.toolbarButton("gridbuster")->setEnabled(true);
        win.w.toolbarButton("gridbuster")->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
        win.w.plotButtonDown(1, 1, float(f.left() - w - 4), float(f.top() - w));
        QApplication::processEvents();
        win.w.plotButtonDown(2, 1, float(f.left() - w), float(f.top() - w - 4));
        QApplication::processEvents();
        state.PauseTiming();
        after = win.w.viewport()->plot()->surface().display().copy();
        state.ResumeTiming();
    }
    const testing::BustFigures bust = testing::measureBust(plot, after);
    state.counters["curveKeptPercent"] = 100 * bust.curveKept;
    state.counters["gridRemovedPercent"] = 100 * bust.gridRemoved;
}
BENCHMARK(BM_GridBusterThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
