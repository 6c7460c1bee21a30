// The memory a long session holds: the image saved and opened hundreds of times, the store
// filled to its limit again and again. Reports the resident size after the first rounds (images,
// store and caches in place), at the end, and the peak, in MB.
#include "long_session.h"
#include "process_memory.h"
#include "window_bench_main.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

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
                warm = bench::statusMB("VmRSS");
        }
        const double end = bench::statusMB("VmRSS");
        state.counters["rss_warm_MB"] = warm;
        state.counters["rss_end_MB"] = end;
        state.counters["growth_per_100_rounds_MB"] = (end - warm) * 100.0 / (rounds - WarmRounds);
        state.counters["peak_MB"] = bench::statusMB("VmHWM");
        state.counters["fills"] = fills;
        state.counters["unexpected_messages"] = double(session.unexpectedMessages().size());
    }
}
BENCHMARK(BM_LongSession)->Arg(300)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
