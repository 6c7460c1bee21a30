// Keeping one curve of a colour plot through the window, on an A4 page at 600 dpi: Apply of
// "Select Curve Colour..." (the whole page isolated, shown and repainted), the preview's update
// as the tolerance moves (the visible part of the plot), and the core's isolation alone.
#include "window_bench_main.h"

#include "app/graphize.h"
#include "image/colour_isolation.h"
#include "image/curve_colour_dialog.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Where the red curve crosses the middle of the frame.
const QPoint RedCentre(400 + 4200 / 2, 500 + int(6000 * (1 - (5 + 3.2 * std::sin(4.5)) / 10)));

// Three anti-aliased curves 12 px wide crossing each other over a grey grid on an A4 page;
// data 0..10 on both axes fill the frame.
QImage a4ColourPage() {
    const QRect f(400, 500, 4200, 6000);
    const auto displayX = [&](double x) { return f.left() + x / 10 * f.width(); };
    const auto displayY = [&](double y) { return f.top() + (1 - y / 10) * f.height(); };
    QImage page(4960, 7016, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 1; k <= 9; ++k) {
        painter.fillRect(QRectF(displayX(k) - 2, f.top(), 4, f.height()), QColor(190, 190, 190));
        painter.fillRect(QRectF(f.left(), displayY(k) - 2, f.width(), 4), QColor(190, 190, 190));
    }
    const std::pair<QRgb, double (*)(double)> curves[] = {
        {qRgb(214, 39, 40), [](double x) { return 5 + 3.2 * std::sin(x * 0.9); }},
        {qRgb(31, 119, 180), [](double x) { return 1.5 + 0.75 * x; }},
        {qRgb(44, 160, 44), [](double x) { return 8.5 - 0.7 * x; }}};
    for (const auto& [colour, f_of] : curves) {
        painter.setPen(QPen(QColor::fromRgb(colour), 12, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path;
        path.moveTo(displayX(0), displayY(f_of(0)));
        for (double x = 0.01; x <= 10; x += 0.01)
            path.lineTo(displayX(x), displayY(f_of(x)));
        painter.drawPath(path);
    }
    return page;
}

// The window showing the page (the reduction declined), the dialog open on the red curve.
struct Window {
    Graphize w;
    CurveColourDialog* dialog = nullptr;
    platform::ScopedMsgResponder decline{
        [](const platform::MsgRequest&) { return int(platform::Msg::No); }};

    Window() {
        w.startUp();
        w.resize(1600, 1000);
        w.imagingBuffer().setPicture(a4ColourPage());
        w.LoadImage(QStringLiteral("page.png"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        QCoreApplication::processEvents();
    }

    void openOnRed() {
        w.findChild<QAction*>("MNU_IMAGE_CurveColour")->trigger();
        dialog = w.findChild<CurveColourDialog*>("CurveColourDialog");
        dialog->pickAt(RedCentre);
        QCoreApplication::processEvents();
    }
};

void BM_CurveColourApplyA4ThroughTheWindow(benchmark::State& state) {
    Window win;
    for (auto _ : state) {
        state.PauseTiming();
        win.w.findChild<QAction*>("MNU_Edit_UndoErase")->trigger();
        win.openOnRed();
        state.ResumeTiming();
        win.dialog->apply();
        QCoreApplication::processEvents();
    }
    // 1 when the red curve came out black: the figure times a real isolation.
    state.counters["curveKept"] =
        win.w.plot()->surface().persistent().pixel(RedCentre) == qRgb(0, 0, 0);
}
BENCHMARK(BM_CurveColourApplyA4ThroughTheWindow)->Unit(benchmark::kMillisecond);

void BM_CurveColourPreviewA4ThroughTheWindow(benchmark::State& state) {
    Window win;
    win.openOnRed();
    int tolerance = 40;
    for (auto _ : state) {
        win.dialog->setTolerance(tolerance);
        QCoreApplication::processEvents();
        tolerance = tolerance == 40 ? 60 : 40;
    }
}
BENCHMARK(BM_CurveColourPreviewA4ThroughTheWindow)->Unit(benchmark::kMillisecond);

// The isolation alone, without the window: what Apply spends in the core.
void BM_CurveColourIsolationCoreA4(benchmark::State& state) {
    const QImage page = a4ColourPage();
    const colour::CurveColour red{page.pixel(RedCentre), qRgb(255, 255, 255),
                                  colour::DefaultTolerance};
    for (auto _ : state)
        benchmark::DoNotOptimize(colour::isolateCurve(page, red));
}
BENCHMARK(BM_CurveColourIsolationCoreA4)->Unit(benchmark::kMillisecond);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN();
