// Cost of one pixel-to-real conversion, as run on every pointer move and every scanned pixel.
#include "calibration/calibration_math.h"
#include "calibration/define_axis.h"

#include <benchmark/benchmark.h>

namespace {

// Builds the axes from three points. The last two numbers run from (100, 100) to (395, 152) and to
// (48, 395), steps of (295, 52) and (-52, 295): equally long, at right angles and turned by about
// 10 degrees, so the conversion cannot skip the rotation. The first two numbers stay above zero,
// as a logarithmic axis needs.
Calibration rotatedCalibration(bool xLog, bool yLog) {
    Calibration cal;
    cal.XLog = xLog;
    cal.YLog = yLog;
    DefineAxis(
        cal, 0,
        {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100")});
    DefineAxis(cal, 1,
               {QStringLiteral("1000"), QStringLiteral("1"), QStringLiteral("395"),
                QStringLiteral("152")});
    DefineAxis(
        cal, 2,
        {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("48"), QStringLiteral("395")});
    return cal;
}

void BM_CorePixels2Real(benchmark::State& state) {
    // Bit 0 makes X logarithmic and bit 1 makes Y so: 0 is linear in both, 3 logarithmic in both.
    const Calibration cal = rotatedCalibration(state.range(0) & 1, state.range(0) & 2);
    const bool percent = state.range(1) != 0;
    float rx = 0, ry = 0, resX = 0, resY = 0;
    float px = 0;
    for (auto _ : state) {
        // Walks px through 1 to 600, then 0, so the compiler cannot reduce the call to one
        // constant result.
        px = px < 600 ? px + 1 : 0;
        benchmark::DoNotOptimize(Pixels2Real(cal, px, 250.0f, rx, ry, resX, resY, percent));
        benchmark::DoNotOptimize(rx);
        benchmark::DoNotOptimize(ry);
    }
}
BENCHMARK(BM_CorePixels2Real)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_CorePixels2RealPlan(benchmark::State& state) {
    // Prepared once, outside the timed loop, so only the conversion itself is measured against
    // BM_CorePixels2Real.
    const ConversionPlan plan =
        PrepareConversion(rotatedCalibration(state.range(0) & 1, state.range(0) & 2));
    const bool percent = state.range(1) != 0;
    float rx = 0, ry = 0, resX = 0, resY = 0;
    float px = 0;
    for (auto _ : state) {
        px = px < 600 ? px + 1 : 0;
        benchmark::DoNotOptimize(Pixels2Real(plan, px, 250.0f, rx, ry, resX, resY, percent));
        benchmark::DoNotOptimize(rx);
        benchmark::DoNotOptimize(ry);
    }
}
BENCHMARK(BM_CorePixels2RealPlan)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_CoreReal2Pixels(benchmark::State& state) {
    const Calibration cal = rotatedCalibration(state.range(0) & 1, state.range(0) & 2);
    std::int16_t px = 0, py = 0;
    float rx = 1;
    for (auto _ : state) {
        // Grows by 1 % from 1 and restarts at 1 once it reaches 900, so it stays positive for the
        // logarithmic axes.
        rx = rx < 900 ? rx * 1.01f : 1;
        Real2Pixels(cal, rx, 20.0f, 700, px, py);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
    }
}
BENCHMARK(BM_CoreReal2Pixels)->DenseRange(0, 3);

} // namespace

BENCHMARK_MAIN();
