// The area scan over a 4000 x 4000 rectangle at steps 1/1 with 10 % of its pixels black:
// collecting until the found list is full, then adding the points the store takes, with every
// yield the scan makes.
#include "../tests/fake_capture_host.h"
#include "capture/scan_area.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

QImage speckledImage(int side, double blackShare) {
    QImage image = testing::whiteImage(side, side);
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

void BM_ScanArea_4000x4000_10Percent(benchmark::State& state) {
    const QImage image = speckledImage(4000, 0.10);
    capture::ScanSettings settings;
    settings.xStep = 1;
    settings.yStep = 1;
    std::size_t points = 0;
    int yields = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::FakeCaptureHost host(image);
        host.realPoints.reserve(32000);
        state.ResumeTiming();
        capture::ScanArea(host, {0, 0, 3999, 3999}, settings);
        points = host.realPoints.size();
        yields = host.yields;
    }
    state.counters["points"] = double(points);
    state.counters["yields"] = yields;
}
BENCHMARK(BM_ScanArea_4000x4000_10Percent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
