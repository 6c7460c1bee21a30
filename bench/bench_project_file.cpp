// A project at the documented limits, 100 curves of 32000 captured points and as long a working
// list each, saved and opened again: the file layer alone (the JSON text, the atomic write, the
// checked read), without the window. Counters: the file's size and the peak of resident memory
// above what the process held before, in MB.
#include "process_memory.h"
#include "project/project_file.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <random>

namespace {

project::Project largestProject() {
    project::Project p;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1e6f, 1e6f);
    for (int c = 0; c < project::MaxCurves; ++c) {
        QList<float> xs(project::MaxPointsPerCurve);
        QList<float> ys(project::MaxPointsPerCurve);
        for (int i = 0; i < project::MaxPointsPerCurve; ++i) {
            xs[i] = value(random);
            ys[i] = value(random);
        }
        p.curves.append(
            {QStringLiteral("Curve %1").arg(c + 1), xs, ys, xs, ys, project::ListHolds::Data, {}});
    }
    return p;
}

void reportFile(benchmark::State& state, const QString& path, double before) {
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1 << 20);
    state.counters["peak_MB"] = bench::statusMB("VmHWM") - before;
}

void BM_CoreSaveLargestProject(benchmark::State& state) {
    const project::Project p = largestProject();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.gpro"));
    const double before = bench::statusMB("VmRSS");
    bench::resetPeak();
    for (auto _ : state) {
        if (project::saveProject(path, p)) {
            state.SkipWithError("cannot save the project");
            return;
        }
    }
    reportFile(state, path, before);
}
BENCHMARK(BM_CoreSaveLargestProject)->Unit(benchmark::kMillisecond);

void BM_CoreOpenLargestProject(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.gpro"));
    if (project::saveProject(path, largestProject())) {
        state.SkipWithError("cannot save the project");
        return;
    }
    const double before = bench::statusMB("VmRSS");
    bench::resetPeak();
    for (auto _ : state) {
        const project::ReadResult read = project::loadProject(path);
        if (!std::holds_alternative<project::Project>(read)) {
            state.SkipWithError("the project was refused");
            return;
        }
        benchmark::DoNotOptimize(std::get<project::Project>(read).curves.size());
    }
    reportFile(state, path, before);
}
BENCHMARK(BM_CoreOpenLargestProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
