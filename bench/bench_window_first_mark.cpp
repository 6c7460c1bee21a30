// The first mark on a newly opened page, as the user waits for it: a capture click (pointer
// move, press, release and the paint that shows the point) on a page just shown, beside the
// clicks that follow it on the same page. The open is outside the timing.
#include "calibrated_window.h"
#include "window_bench_main.h"

#include "app/graphize.h"
#include "image/plot_widget.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

// A window in capture mode, calibrated one unit per pixel.
struct Window {
    Graphize w;

    Window() {
        w.startUp();
        open(QSize(640, 480));
        bench::calibrateUnitPixels(w, 0, 0, 100, 100);
        w.toolbarButton("graphize")->setEnabled(true);
        w.toolbarButton("graphize")->trigger();
    }

    // A new white page shown as an open shows it, the points kept.
    void open(QSize page) {
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::white);
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("page.png"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        QCoreApplication::processEvents();
    }

    // A left click at (x, 300) through the plot's mouse events, and the paint after it.
    void click(int x) {
        PlotWidget* plot = w.plot();
        const QPointF at(x, 300);
        const QPointF global = plot->mapToGlobal(at);
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &move);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &release);
        QCoreApplication::processEvents();
        // The paint that shows the point, now: the offscreen platform may put it off.
        plot->repaint();
    }
};

// The first click on a page of side x side pixels just opened.
void BM_FirstClickOnANewPage(benchmark::State& state) {
    Window win;
    const QSize page(int(state.range(0)), int(state.range(0)));
    int x = 200;
    // The points stay from page to page, as when the user keeps them: the first point of an
    // empty list enables the data commands, which is not what is timed here.
    win.open(page);
    win.click(100);
    for (auto _ : state) {
        state.PauseTiming();
        if (win.w.document().points().DataCount() >= 30000)
            win.w.ClearAllData(false);
        win.open(page);
        state.ResumeTiming();
        win.click(x);
        x = x < 500 ? x + 7 : 200;
    }
}
BENCHMARK(BM_FirstClickOnANewPage)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A click on the same page after its first: what the first should cost too.
void BM_LaterClickOnThePage(benchmark::State& state) {
    Window win;
    win.open(QSize(int(state.range(0)), int(state.range(0))));
    win.click(100);
    int x = 200;
    for (auto _ : state) {
        if (win.w.document().points().DataCount() >= 30000) {
            state.PauseTiming();
            win.w.ClearAllData(false);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        win.click(x);
        x = x < 500 ? x + 7 : 200;
    }
}
BENCHMARK(BM_LaterClickOnThePage)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
