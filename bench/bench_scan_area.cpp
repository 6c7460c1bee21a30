// The area scan's core alone (over a plain image, no window) at steps 1/1: on a 4000 x 4000
// rectangle a blank page and a sparse one (0.1 % black, every black pixel found and added)
// scanned to the end, and a speckled one (10 % black) that stops when the found list is full;
// a blank A4 page at 600 dpi and a blank 8000 x 8000 page, whose progress positions pass 2^24,
// and the same 500-column strip at the left and at the right of the 8000 x 8000 page. The host
// and its images are made and destroyed outside the timing; "per_pixel" is the time per
// sampled pixel.
#include "../tests/fake_window.h"
#include "capture/scan_area.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

namespace {

QImage speckledImage(int width, int height, double blackShare) {
    QImage image = testing::whiteImage(width, height);
    if (blackShare <= 0)
        return image;
    std::mt19937 random(7);
    std::bernoulli_distribution black(blackShare);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (black(random))
                line[x] = qRgb(0, 0, 0);
    }
    return image;
}

// Scans columns left..right of the whole height of a width x height page.
void scanCore(benchmark::State& state, int width, int height, double blackShare, int left,
              int right) {
    const QImage image = speckledImage(width, height, blackShare);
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
        app::ScanArea(host->hosts(), {left, 0, right, height - 1}, settings);
        points = host->realPoints.size();
        yields = host->yields;
    }
    state.counters["points"] = double(points);
    state.counters["yields"] = yields;
    const double sampled = double(right - left - 3) * (height - 4);
    state.counters["per_pixel"] = benchmark::Counter(
        sampled, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScanAreaCore_4000x4000_Blank(benchmark::State& state) {
    scanCore(state, 4000, 4000, 0, 0, 3999);
}
void BM_ScanAreaCore_4000x4000_Sparse(benchmark::State& state) {
    scanCore(state, 4000, 4000, 0.001, 0, 3999);
}
void BM_ScanAreaCore_4000x4000_10Percent_UntilListFull(benchmark::State& state) {
    scanCore(state, 4000, 4000, 0.10, 0, 3999);
}
void BM_ScanAreaCore_A4_600dpi_Blank(benchmark::State& state) {
    scanCore(state, 4960, 7016, 0, 0, 4959);
}
void BM_ScanAreaCore_8000x8000_Blank(benchmark::State& state) {
    scanCore(state, 8000, 8000, 0, 0, 7999);
}
void BM_ScanAreaCore_8000x8000_LeftStrip(benchmark::State& state) {
    scanCore(state, 8000, 8000, 0, 0, 499);
}
void BM_ScanAreaCore_8000x8000_RightStrip(benchmark::State& state) {
    scanCore(state, 8000, 8000, 0, 7500, 7999);
}
BENCHMARK(BM_ScanAreaCore_4000x4000_Blank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_4000x4000_Sparse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_4000x4000_10Percent_UntilListFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_A4_600dpi_Blank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_8000x8000_Blank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_8000x8000_LeftStrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAreaCore_8000x8000_RightStrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
