// A page of a PDF document opened at 300 dpi through the window, to the shown image, against
// Poppler alone loading the same file and drawing the same page with the same settings, both
// timed in this one process. The page is an A4 figure page as papers have it: a framed plot
// with a grid, three curves, tick labels and a caption, all black on white.
#include "window_bench_main.h"

#include "app/graphize.h"
#include "image/pdf_page_dialog.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"

#include <poppler-qt6.h>

#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Dpi = 300;

// Page 1 is text, page 2 the figure.
const QString& figureFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("figure.pdf"));
        QPdfWriter writer(file);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        p.drawText(QRectF(72, 72, 450, 600), Qt::TextWordWrap,
                   QStringLiteral("Results. The measured response is shown on the next page."));
        writer.newPage();
        const QRectF frame(90, 120, 430, 320);
        p.setPen(QPen(Qt::black, 0.5, Qt::DotLine));
        for (int i = 1; i < 10; ++i) {
            const double x = frame.left() + i * frame.width() / 10;
            const double y = frame.top() + i * frame.height() / 10;
            p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
            p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        }
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(frame);
        for (int i = 0; i <= 10; ++i) {
            const double x = frame.left() + i * frame.width() / 10;
            const double y = frame.bottom() - i * frame.height() / 10;
            p.drawText(QRectF(x - 15, frame.bottom() + 4, 30, 12), Qt::AlignCenter,
                       QString::number(i));
            p.drawText(QRectF(frame.left() - 34, y - 6, 30, 12), Qt::AlignRight,
                       QString::number(i * 10));
        }
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine};
        for (int c = 0; c < 3; ++c) {
            p.setPen(QPen(Qt::black, 1.2, styles[c]));
            QPainterPath curve;
            for (double t = 0; t <= 10; t += 0.02) {
                const double v = 50 + (30 - 10 * c) * std::sin(0.6 * t + c) * std::exp(-0.05 * t);
                const QPointF at(frame.left() + t * frame.width() / 10,
                                 frame.bottom() - v * frame.height() / 100);
                t == 0 ? curve.moveTo(at) : curve.lineTo(at);
            }
            p.drawPath(curve);
        }
        p.drawText(QRectF(90, 470, 430, 40), Qt::TextWordWrap,
                   QStringLiteral("Figure 2. Response of the three samples over ten seconds."));
        p.end();
        return file;
    }();
    return path;
}

// Poppler alone: the file loaded and page 2 drawn as the program has it drawn.
void BM_PdfPageCore_PopplerAlone(benchmark::State& state) {
    const QString path = figureFile();
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        document->setRenderBackend(Poppler::Document::SplashBackend);
        document->setPaperColor(Qt::white);
        document->setRenderHint(Poppler::Document::Antialiasing, false);
        document->setRenderHint(Poppler::Document::TextAntialiasing, false);
        const QImage page = document->page(1)->renderToImage(Dpi, Dpi);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_PdfPageCore_PopplerAlone)->Unit(benchmark::kMillisecond);

// File > Open of the same file with page 2 at 300 dpi chosen, until the window has painted the
// page.
void BM_PdfPageOpenThroughTheWindow(benchmark::State& state) {
    const QString path = figureFile();
    Graphize w;
    w.startUp();
    w.show();
    QApplication::processEvents();
    bool asked = false;
    const platform::ScopedMsgResponder noQuestion([&](const platform::MsgRequest&) {
        asked = true;
        return platform::Msg::No;
    });
    const ScopedPdfPageResponder page([](const PdfPageRequest&) {
        return std::optional<PdfPageChoice>({2, Dpi});
    });
    for (auto _ : state) {
        w.OpenImageFile(path);
        QApplication::processEvents();
    }
    if (asked)
        state.SkipWithError("a message was shown while opening");
    state.counters["width"] = w.imagingBuffer().width();
    state.counters["height"] = w.imagingBuffer().height();
}
BENCHMARK(BM_PdfPageOpenThroughTheWindow)->Unit(benchmark::kMillisecond);

} // namespace

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
