// Edit > Undo and Redo of a trace of 31999 points through the real window: the menu entry
// triggered and the window painted, with the overlay of the points off (argument 0) or on (1).
#include "window_bench_main.h"

#include "app/graphize.h"

#include <QAction>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// A window showing a 1-pixel curve across a 32000 x 400 image, calibrated one unit per pixel,
// and the trace along it done (one step in the history).
struct TracedWindow {
    Graphize w;

    explicit TracedWindow(bool overlay) {
        w.startUp();
        QImage image(32000, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, 200, qRgb(0, 0, 0));
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("curve.png"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        w.document().changeCalibration([](Calibration& c) {
            c.AxisPixX[1] = 1000, c.AxisPixY[2] = 1000;
            c.AxisValX[1] = 1000, c.AxisValY[2] = 1000;
            c.CosAngle = 1, c.XAxisLen = 1000, c.YAxisLen = 1000;
            c.AxisDefined[0] = c.AxisDefined[1] = c.AxisDefined[2] = true;
        });
        w.state().settings.RefreshList = 0;
        w.state().settings.ZoomWindow = 0;
        w.ApplyTraceType(0);
        w.toolbarButton("graphize")->setEnabled(true);
        w.toolbarButton("graphize")->trigger();
        w.findChild<QAction*>("MNU_OPT_Overlay")->setChecked(overlay);
        w.plotButtonDown(2, 0, 0, 200);
        w.plotButtonUp(2, 0, 0, 200);
        QCoreApplication::processEvents();
    }

    void run(const char* entry) {
        w.findChild<QAction*>(QLatin1String(entry))->trigger();
        QCoreApplication::processEvents();
    }
};

void BM_UndoTraceThroughTheWindow(benchmark::State& state) {
    TracedWindow win(state.range(0) != 0);
    const int traced = win.w.document().points().DataCount();
    for (auto _ : state) {
        win.run("MNU_EDIT_UndoPoints");
        state.PauseTiming();
        win.run("MNU_EDIT_RedoPoints");
        state.ResumeTiming();
    }
    state.counters["points"] = traced;
}
BENCHMARK(BM_UndoTraceThroughTheWindow)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void BM_RedoTraceThroughTheWindow(benchmark::State& state) {
    TracedWindow win(state.range(0) != 0);
    const int traced = win.w.document().points().DataCount();
    for (auto _ : state) {
        state.PauseTiming();
        win.run("MNU_EDIT_UndoPoints");
        state.ResumeTiming();
        win.run("MNU_EDIT_RedoPoints");
    }
    state.counters["points"] = traced;
}
BENCHMARK(BM_RedoTraceThroughTheWindow)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
