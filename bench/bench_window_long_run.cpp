// The memory a long session holds: the image saved and opened hundreds of times, the store
// filled to its limit again and again. Reports the resident size after the first rounds (images,
// store and caches in place), at the end, and the peak, in MB.
#include "long_session.h"
#include "window_bench_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void BM_LongSession(benchmark::State& state) {
    const int rounds = int(state.range(0));
    constexpr int WarmRounds = 25;
    for (auto _ : state) {
        QTemporaryDir dir;
        testing::LongSession session(dir.path());
        double warm = 0;
        int fills = 0;
        for (int i = 0; i < rounds; ++i) {
            fills += session.round(i).filled ? 1 : 0;
            if (i + 1 == WarmRounds)
                warm = statusMB("VmRSS");
        }
        const double end = statusMB("VmRSS");
        state.counters["rss_warm_MB"] = warm;
        state.counters["rss_end_MB"] = end;
        state.counters["growth_per_100_rounds_MB"] = (end - warm) * 100.0 / (rounds - WarmRounds);
        state.counters["peak_MB"] = statusMB("VmHWM");
        state.counters["fills"] = fills;
        state.counters["unexpected_messages"] = double(session.unexpectedMessages().size());
    }
}
BENCHMARK(BM_LongSession)->Arg(300)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
