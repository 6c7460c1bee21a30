// The area scan's core alone (over a plain image, no window) on a 4000 x 4000 rectangle at steps
// 1/1: a blank page and a sparse one (0.1 % black, every black pixel found and added) scanned to
// the end, and a speckled one (10 % black) that stops when the found list is full. The host and
// its images are made and destroyed outside the timing.
#include "../tests/fake_window.h"
#include "capture/scan_area.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

namespace {

QImage speckledImage(int side, double blackShare) {
    QImage image = testing::whiteImage(side, side);
    if (blackShare <= 0)
        return image;
    std::mt19937 random(7);
    std::bernoulli_distribution black(blackShare);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            if (black(random))
                line[x] = qRgb(0, 0, 0);
    }
    return image;
}

void scanCore(benchmark::State& state, double blackShare) {
    const QImage image = speckledImage(4000, blackShare);
    capture::ScanSettings settings;
    settings.xStep = 1;
    settings.yStep = 1;
    std::optional<testing::FakeWindow> host;
    std::size_t points = 0;
    int yields = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.reset();
        host.emplace(image);
        host->realPoints.reserve(32000);
        state.ResumeTiming();
        app::ScanArea(host->hosts(), {0, 0, 3999, 3999}, settings);
        points = host->realPoints.size();
        yields = host->yields;
    }
    state.counters["points"] = double(points);
    state.counters["yields"] = yields;
}

void BM_ScanAreaCore_4000x4000_Blank(benchmark::State& state) {
    scanCore(state, 0);
}
void BM_ScanAreaCore_4000x4000_Sparse(benchmark::State& state) {
    scanCore(state, 0.001);
}
void BM_ScanAreaCore_4000x4000_10Percent_UntilListFull(benchmark::State& state) {
    scanCore(state, 0.10);
}
BENCHMARK(BM_ScanAreaCore_4000x4000_Blank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_4000x4000_Sparse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_4000x4000_10Percent_UntilListFull)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
