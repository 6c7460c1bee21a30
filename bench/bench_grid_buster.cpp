// The Grid Buster in auto mode over an A4 page at 600 dpi (4960 x 7016) with 40 vertical and
// 40 horizontal one-pixel grid lines and three curves crossing them, both directions; and over
// the A4 plot with its 6-pixel grid, with the curve pixels it keeps and the grid pixels it
// removes, and how the trace after it keeps to the curve.
#include "capture/grid_buster.h"
#include "a4_plot.h"
#include "capture/tracer.h"
#include "surface_capture_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int PageW = 4960;
constexpr int PageH = 7016;
constexpr int Lines = 40;
constexpr int FirstX = 200;
constexpr int StepX = 115;
constexpr int FirstY = 300;
constexpr int StepY = 168;

QImage gridPage() {
    QImage image = testing::whiteImage(PageW, PageH);
    for (int k = 0; k < Lines; ++k) {
        testing::blackColumn(image, FirstX + k * StepX, 0, PageH - 1);
        testing::blackRow(image, FirstY + k * StepY, 0, PageW - 1);
    }
    // Three curves two pixels thick, each column joined to the last so they have no breaks.
    for (int c = 0; c < 3; ++c) {
        int previous = -1;
        for (int x = 0; x < PageW; ++x) {
            const int y =
                int(std::lround(3500 + (1200 + 600 * c) * std::sin(x / (600.0 + 150 * c) + c)));
            const int from = previous < 0 ? y : std::min(previous, y);
            const int to = previous < 0 ? y : std::max(previous, y);
            testing::blackColumn(image, x, from, to + 1);
            previous = y;
        }
    }
    return image;
}

void bust(benchmark::State& state, bool surface) {
    const QImage page = gridPage();
    Calibration calibration;
    calibration.AxisDefined[1] = true;
    calibration.CosAngle = 1;
    int statuses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<testing::FakeCaptureHost> host;
        if (surface)
            host = std::make_unique<bench::SurfaceCaptureHost>(page, true);
        else
            host = std::make_unique<testing::FakeCaptureHost>(page);
        host->persistentDrawing = true;
        capture::GridCrossings crossings;
        state.ResumeTiming();
        // Shift-clicks above and left of the grid: left for the lines of constant X, right for
        // those of constant Y.
        capture::GridBusterButtonDown(*host, *host, crossings, calibration, 1, 1, 150, 250);
        capture::GridBusterButtonDown(*host, *host, crossings, calibration, 2, 1, 150, 250);
        statuses = int(host->statusTexts.size());
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    // One status per click plus one per line erased.
    state.counters["linesErased"] = double(statuses - 2);
}

void BM_CoreGridBusterAuto_BothDirections(benchmark::State& state) {
    bust(state, false);
}
void BM_CoreGridBusterAuto_BothDirections_PlotSurface(benchmark::State& state) {
    bust(state, true);
}

// Shift-clicks as a user makes them to clear the whole grid: left of the frame on its outer
// top row for the vertical lines, above the frame on its outer left column for the horizontal
// ones.
void BM_CoreGridBusterAuto_A4PlotWithGrid(benchmark::State& state) {
    const testing::PlotFixture& plot = bench::a4Plot();
    const QRect f = plot.layout().frame;
    const int w = plot.layout().lineWidth;
    Calibration calibration;
    calibration.AxisDefined[1] = true;
    calibration.CosAngle = 1;
    QImage after;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<testing::FakeCaptureHost>(plot.plot());
        host->persistentDrawing = true;
        capture::GridCrossings crossings;
        state.ResumeTiming();
        capture::GridBusterButtonDown(*host, *host, crossings, calibration, 1, 1,
                                      float(f.left() - w - 4), float(f.top() - w));
        capture::GridBusterButtonDown(*host, *host, crossings, calibration, 2, 1,
                                      float(f.left() - w), float(f.top() - w - 4));
        state.PauseTiming();
        after = host->display();
        host.reset();
        state.ResumeTiming();
    }
    const testing::BustFigures bust = testing::measureBust(plot, after);
    state.counters["curveKeptPercent"] = 100 * bust.curveKept;
    state.counters["gridRemovedPercent"] = 100 * bust.gridRemoved;
    testing::FakeCaptureHost traced(after);
    const QPoint press = bench::a4Press();
    capture::TraceNew(traced.targets(), float(press.x()), float(press.y()),
                      capture::TracerControl{}, capture::TraceSettings{}, true);
    bench::countTrace(state, traced.points, "traceAfter_");
}

} // namespace

BENCHMARK(BM_CoreGridBusterAuto_A4PlotWithGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CoreGridBusterAuto_BothDirections)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreGridBusterAuto_BothDirections_PlotSurface)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
