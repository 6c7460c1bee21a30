#pragma once

// An A4 page at 600 dpi (4960 x 7016) holding one plot drawn from a known function: a frame and
// a grid of lines 6 pixels wide and a sine curve 25 pixels wide, so the benchmarks can say how
// closely the tracers and the Grid Buster keep to the curve at that size, not only how fast.
#include "../tests/plot_fixtures.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

inline const testing::PlotFixture& a4Plot() {
    static const testing::PlotFixture plot([] {
        testing::PlotLayout layout;
        layout.size = {4960, 7016};
        layout.frame = {400, 500, 4200, 6000};
        layout.lineWidth = 6;
        for (int k = 1; k <= 9; ++k) {
            layout.gridX.push_back(k);
            layout.gridY.push_back(k);
        }
        layout.curves = {{[](double x) { return 5 + 3.2 * std::sin(x * 0.9); }, 25, false}};
        return layout;
    }());
    return plot;
}

// Where a trace of the A4 plot starts: on the curve, a little right of the frame.
inline QPoint a4Press() {
    return a4Plot().pointOn(0, a4Plot().layout().frame.left() + 40);
}

// How closely a trace of the A4 plot followed its curve, as benchmark counters named with
// prefix: against the plotted function, and against the middle of the drawn line, which is
// itself up to 4.5 px off the function where the frame cuts the 25 px pen at the curve's end.
inline void countTrace(benchmark::State& state, const std::vector<QPointF>& points,
                       const std::string& prefix = {}) {
    const testing::TraceFigures f = testing::measureTrace(a4Plot(), 0, a4Press().x(), points);
    state.counters[prefix + "capturedPercent"] = 100 * f.captured;
    state.counters[prefix + "maxErrorPx"] = f.maxError;
    state.counters[prefix + "medianErrorPx"] = f.medianError;
    state.counters[prefix + "maxFromDrawnPx"] = f.maxFromDrawn;
    static const testing::TraceFigures drawn =
        testing::measureTrace(a4Plot(), 0, a4Press().x(), a4Plot().drawnLine(0, a4Press().x()));
    state.counters["drawn_maxErrorPx"] = drawn.maxError;
    state.counters["drawn_medianErrorPx"] = drawn.medianError;
}

} // namespace bench
