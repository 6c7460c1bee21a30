#pragma once

// The main() of the window benchmarks: a private configuration folder (no benchmark reads or
// writes the user's settings), the offscreen platform unless another was chosen, and the
// application the window needs.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace bench {

// The environment of a window benchmark, for as long as it lives.
struct WindowBenchEnvironment {
    QTemporaryDir config;
    WindowBenchEnvironment() {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

inline int runWindowBenchmarks(int argc, char** argv) {
    const WindowBenchEnvironment environment;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

#define GRAPHIZE_WINDOW_BENCHMARK_MAIN()                                                           \
    int main(int argc, char** argv) {                                                              \
        return bench::runWindowBenchmarks(argc, argv);                                             \
    }
