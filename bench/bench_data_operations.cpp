// The Data menu's work on a full point store (32000 points): the quadratic exchange sort, the
// curve length and the resampling of 32000 captured points to 32000 positions.
#include "data/point_store.h"
#include "data/data_operations.h"
#include "data/picture_format.h"
#include "data/resample.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int Points = PointStore::MaxPoints;

// The formatter handed to openSample and resample; the fixed dot keeps the box texts independent
// of the system's locale.
QString boxText(double value, const QString& pattern) {
    return picture::formatNumber(value, pattern, u'.');
}

// A full store captured along a curve in increasing X; shuffled when asked, as a curve traced in
// pieces from both ends would be. With fewKeys, X takes only 40 values, many of them equal.
PointStore capturedCurve(bool shuffled, bool fewKeys = false) {
    PointStore store;
    for (int i = 0; i < Points; ++i) {
        // The few keys are 0 to 39, each repeated throughout the store. Otherwise X starts at 1
        // and rises by 0.25, and Y stays between 20 and 220, so both can be used on logarithmic
        // axes.
        const float x = fewKeys ? float(i % 40) : float(i) * 0.25f + 1.0f;
        store.append(x, float(std::sin(x * 0.01) * 100.0 + 120.0));
    }
    if (shuffled) {
        // The fixed seed gives the same order in every run, so timings can be compared.
        std::mt19937 random(7);
        const PointStore::ListValues list = store.listValues();
        // A Fisher-Yates shuffle over lists that count from 1: j falls in 1 to i, and index 0 is
        // left alone. X and Y swap together so each point keeps its pair, and the swaps write
        // through the list views into the store itself.
        for (int i = Points; i > 1; --i) {
            const int j = 1 + int(random() % unsigned(i));
            std::swap(list.x[i], list.x[j]);
            std::swap(list.y[i], list.y[j]);
        }
    }
    return store;
}

void BM_CoreSortAscending(benchmark::State& state) {
    // Argument 0 is ascending, 1 shuffled, and 2 shuffled with 40 distinct X.
    const PointStore original = capturedCurve(state.range(0) != 0, state.range(0) == 2);
    PointStore store = original;
    for (auto _ : state) {
        state.PauseTiming();
        // The sort leaves the store ascending, so without this copy every round after the first
        // would time sorted input. The copy is made while the timer is paused.
        store = original;
        state.ResumeTiming();
        sortAscending(store);
        benchmark::DoNotOptimize(store.ListX().data());
    }
    state.SetLabel(state.range(0) == 2 ? "shuffled, 40 distinct X"
                   : state.range(0)    ? "shuffled"
                                       : "already ascending");
}

void BM_CoreCurveLength(benchmark::State& state) {
    PointStore store = capturedCurve(false);
    bool ListIsData = true, ListIsLength = false;
    for (auto _ : state) {
        const CurveLengthTotals totals = curveLength(store, ListIsData, ListIsLength);
        benchmark::DoNotOptimize(totals.Total);
    }
    // A curve of n points has n - 1 segments, and those are the items counted.
    state.SetItemsProcessed(state.iterations() * (Points - 1));
}

void BM_CoreResample(benchmark::State& state) {
    PointStore store = capturedCurve(false);
    const bool xLog = state.range(0) & 1;
    const bool yLog = state.range(0) & 2;
    // Opened once before the loop, so the timing covers only resample and applyResample.
    SampleOpening opening =
        openSample(store.DataX(), store.DataY(), store.DataCount(), xLog, yLog, boxText);
    SampleBoxes boxes = opening.boxes;
    boxes.Steps = QString::number(Points);
    // The spacing is the X span from the first point, at index 1, to the last, divided by the
    // number of steps: for 32000 points (8000.75 - 1) / 32000, about 0.24999. It passes through
    // text, so the long pattern keeps the digits that a short one would round away.
    boxes.dXBox = boxText((double(store.DataX()[Points]) - store.DataX()[1]) / Points,
                          QStringLiteral("0.0000000000000E+00"));
    bool ListIsData = true, ListIsLength = false;
    int generated = 0;
    for (auto _ : state) {
        const ResampleResult result = resample(store.DataX(), store.DataY(), store.DataCount(),
                                               boxes, PointStore::MaxPoints, boxText);
        applyResample(result, store, ListIsData, ListIsLength);
        generated = result.count();
        benchmark::DoNotOptimize(store.ListY().data());
    }
    // Uses the count of positions the last round really produced, not the number asked for.
    state.SetItemsProcessed(state.iterations() * generated);
    state.SetLabel(QStringLiteral("%1 X, %2 Y, %3 positions")
                       .arg(xLog ? "log" : "linear", yLog ? "log" : "linear")
                       .arg(generated)
                       .toStdString());
}

} // namespace

BENCHMARK(BM_CoreSortAscending)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreCurveLength)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreResample)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
