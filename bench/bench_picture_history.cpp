// The memory the undo history keeps after many full-page image steps on an A4 page, the core
// alone (no window): each step is a filter that changes every pixel, recorded as the Image Tools
// record one (the plot's changed tiles and the imaging buffer's page). Argument 0 is the page's
// resolution in dpi, argument 1 the steps done; the counters give the bytes the history keeps,
// its budget, the steps left in it and the process's resident memory then (the page and its
// negative included).
#include "document/document.h"
#include "document/document_history.h"
#include "image/picture_recorder.h"
#include "image/plot_surface.h"
#include "platform/imaging_buffer.h"
#include "process_memory.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The history with the picture it records, on a page already shown.
struct RecordedPicture {
    Document document;
    DocumentHistory history{document};
    PlotSurface surface;
    ImagingBuffer buffer;
    PictureRecorder recorder{surface, buffer};

    explicit RecordedPicture(const QImage& page) {
        history.setPictureLayer(&recorder);
        buffer.setPicture(page);
        surface.setImage(page);
    }
};

QImage a4Page(int dpi) {
    QImage page(dpi * 827 / 100, dpi * 1169 / 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (int y = page.height() / 4; y < page.height() * 3 / 4; y += 50)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(0, 0, 0));
    return page;
}

void BM_HistoryBytesAfterFullPageSteps_CoreAlone(benchmark::State& state) {
    const QImage page = a4Page(int(state.range(0)));
    QImage negated = page;
    negated.invertPixels();
    const int steps = int(state.range(1));
    qint64 kept = 0;
    int stepsKept = 0;
    double residentMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto picture = std::make_unique<RecordedPicture>(page);
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            const DocumentHistory::Recording recording(picture->history, ChangeKind::ImageTool);
            // A filter's result is a picture of its own.
            const QImage filtered = (i % 2 == 0 ? negated : page).copy();
            picture->buffer.setPicture(filtered);
            picture->surface.replaceImage(filtered);
        }
        state.PauseTiming();
        kept = picture->history.pictureBytes();
        stepsKept = picture->history.count();
        residentMB = bench::statusMB("VmRSS");
        picture.reset();
        state.ResumeTiming();
    }
    state.counters["historyBytes"] = benchmark::Counter(double(kept), benchmark::Counter::kDefaults,
                                                        benchmark::Counter::kIs1024);
    state.counters["budgetBytes"] =
        benchmark::Counter(double(DocumentHistory::DefaultPictureBudget),
                           benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["pageBytes"] = benchmark::Counter(
        double(page.sizeInBytes()), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["stepsKept"] = stepsKept;
    state.counters["residentMB"] = residentMB;
}
BENCHMARK(BM_HistoryBytesAfterFullPageSteps_CoreAlone)
    ->Unit(benchmark::kMillisecond)
    ->Args({300, 1})
    ->Args({300, 10})
    ->Args({300, 40})
    ->Args({600, 10});

} // namespace

BENCHMARK_MAIN();
