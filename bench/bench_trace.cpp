// The tracers over long generated curves: a 20000-column curve, and the 30000 x 3000 image of
// the speed target, capturing the centre of every column; and the A4 plot with its grid, traced
// from the curve, with how closely the trace kept to it.
#include "a4_plot.h"
#include "surface_capture_host.h"
#include "capture/tracer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A curve 3 pixels thick winding across the whole width; neighbouring columns overlap, so it
// has no breaks.
QImage curveImage(int width, int height) {
    QImage image = testing::whiteImage(width, height);
    const double middle = height / 2.0;
    // The curve stays clear of the edges: a height of 1000 gives rows 200 to 800, and 3000 gives
    // 600 to 2400.
    const double amplitude = height * 0.3;
    for (int x = 0; x < width; ++x) {
        // At a height of 3000 the slope reaches 900 / 800, about 1.1 rows per column, so the
        // rounded row moves by at most 2 and neighbouring three-pixel columns still share a row. A
        // much larger amplitude or a shorter period would break the curve.
        const int y = int(std::lround(middle + amplitude * std::sin(x / 800.0)));
        testing::blackColumn(image, x, y - 1, y + 1);
    }
    return image;
}

// Both kinds of host come back through the base pointer, so the callers run the same code for
// either.
std::unique_ptr<testing::FakeCaptureHost> makeHost(const QImage& image, bool surface) {
    std::unique_ptr<testing::FakeCaptureHost> host;
    if (surface)
        host = std::make_unique<bench::SurfaceCaptureHost>(image, false);
    else
        host = std::make_unique<testing::FakeCaptureHost>(image);
    // The view is smaller than the images traced here, so a long trace runs beyond it. The last
    // number of each bar is the image size less the view: for 20000 x 1000 that is 18800 and 200.
    host->viewW = 1200;
    host->viewH = 800;
    host->hBar = {0, 0, image.width() - host->viewW};
    host->vBar = {0, 0, image.height() - host->viewH};
    return host;
}

void runTrace(benchmark::State& state, int width, int height, bool smooth, bool surface) {
    const QImage image = curveImage(width, height);
    // The sine is 0 at column 0, so the curve starts at half the height; this must agree with
    // curveImage or the trace would not start on the line.
    const int y0 = int(std::lround(height / 2.0));
    std::size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = makeHost(image, surface);
        // Room for one entry per column, so that growing the lists is not timed.
        host->moves.reserve(std::size_t(width));
        host->points.reserve(std::size_t(width));
        state.ResumeTiming();
        if (smooth)
            capture::TraceSmooth(host->targets(), 0, float(y0), capture::TracerControl{},
                                 capture::TraceSettings{}, true);
        else
            capture::TraceNew(host->targets(), 0, float(y0), capture::TracerControl{},
                              capture::TraceSettings{}, true);
        points = host->points.size();
        state.PauseTiming();
        // Destroys the host, with its image and lists, while the timer is stopped. Timing must run
        // again before the round ends.
        host.reset();
        state.ResumeTiming();
    }
    // The count from the last round; a value far below the width shows that the trace stopped
    // early and its time is not comparable.
    state.counters["points"] = double(points);
}

void BM_CoreTraceNew_20000Columns(benchmark::State& state) {
    runTrace(state, 20000, 1000, false, false);
}
void BM_CoreTraceSmooth_20000Columns(benchmark::State& state) {
    runTrace(state, 20000, 1000, true, false);
}
// The same image and tracer as BM_CoreTraceNew_20000Columns, so the difference in time comes from
// the host.
void BM_CoreTraceNew_20000Columns_PlotSurface(benchmark::State& state) {
    runTrace(state, 20000, 1000, false, true);
}
void BM_CoreTraceNew_30000x3000(benchmark::State& state) {
    runTrace(state, 30000, 3000, false, false);
}
void BM_CoreTraceSmooth_30000x3000(benchmark::State& state) {
    runTrace(state, 30000, 3000, true, false);
}

// The core trace of the A4 plot, through its 6-pixel grid lines, with the default increments.
void traceA4(benchmark::State& state, bool smooth) {
    // The plot is built on first use and then shared, so fetching it here keeps that work out of
    // the timed loop.
    const testing::PlotFixture& plot = bench::a4Plot();
    const QPoint press = bench::a4Press();
    std::vector<QPointF> points;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = makeHost(plot.plot(), false);
        state.ResumeTiming();
        if (smooth)
            capture::TraceSmooth(host->targets(), float(press.x()), float(press.y()),
                                 capture::TracerControl{}, capture::TraceSettings{}, true);
        else
            capture::TraceNew(host->targets(), float(press.x()), float(press.y()),
                              capture::TracerControl{}, capture::TraceSettings{}, true);
        state.PauseTiming();
        // Copies the points out before the host that owns them is destroyed; the last round's copy
        // is measured below.
        points = host->points;
        host.reset();
        state.ResumeTiming();
    }
    // Runs after the loop, so measuring the accuracy does not add to the time.
    bench::countTrace(state, points);
    // The same trace of the curve drawn alone: what the drawing itself allows.
    auto alone = makeHost(plot.curve(0), false);
    // Must use the same tracer, press point and settings as the timed trace, so that the two sets
    // of figures differ only by what else is drawn on the page.
    if (smooth)
        capture::TraceSmooth(alone->targets(), float(press.x()), float(press.y()),
                             capture::TracerControl{}, capture::TraceSettings{}, true);
    else
        capture::TraceNew(alone->targets(), float(press.x()), float(press.y()),
                          capture::TracerControl{}, capture::TraceSettings{}, true);
    // The prefix keeps these figures from overwriting those of the trace with the grid. The drawn_
    // counters carry no prefix and are simply set again to the same values.
    bench::countTrace(state, alone->points, "alone_");
}
void BM_CoreTraceNew_A4PlotWithGrid(benchmark::State& state) {
    traceA4(state, false);
}
void BM_CoreTraceSmooth_A4PlotWithGrid(benchmark::State& state) {
    traceA4(state, true);
}

} // namespace

// Runs exactly five rounds instead of letting the library choose a number; the benchmarks below
// instead repeat the whole measurement five times and report only the aggregates.
BENCHMARK(BM_CoreTraceNew_A4PlotWithGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CoreTraceSmooth_A4PlotWithGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CoreTraceNew_20000Columns)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreTraceSmooth_20000Columns)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreTraceNew_20000Columns_PlotSurface)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreTraceNew_30000x3000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreTraceSmooth_30000x3000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
