// The imaging buffer alone on an A4 page scanned at 600 dpi (4960 x 7016): file loading, colour
// depth, two-colour reduction and every filter, without the window (bench_window_image times
// the same steps as the user waits for them).
#include "platform/imaging_buffer.h"

#include <QPainter>
#include <QPainterPath>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Each benchmark draws the same synthetic page, gives it to an ImagingBuffer and times one
// operation on it. The filters go through runOnPage, which refills the buffer off the clock before
// every pass, while loading and saving work on a file in a temporary directory. The registrations
// at the end share one macro, and their Arg values come back as state.range(0).
constexpr int PageWidth = 4960;
constexpr int PageHeight = 7016;

// A scanned plot: off-white paper with grain, a black grid, a thick blue curve.
QImage scannedPage() {
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    // A fixed seed gives every run the same grain, so timings and file sizes can be compared.
    std::uint32_t seed = 12345;
    for (int y = 0; y < PageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < PageWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so grey runs from 226 to 241 and blue from 222 to
            // 237, with no channel leaving 0..255.
            const int v = 226 + int(seed >> 28);
            row[x] = qRgb(v, v, v - 4);
        }
    }
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 3));
    for (int x = 200; x < PageWidth; x += 400)
        painter.drawLine(x, 0, x, PageHeight);
    for (int y = 200; y < PageHeight; y += 400)
        painter.drawLine(0, y, PageWidth, y);
    QPainterPath curve;
    curve.moveTo(0, PageHeight / 2.0);
    // The swing fades from 2500 px at the left to about 1094 px at the right around row 3508, so
    // the curve stays on the page.
    for (int x = 0; x < PageWidth; x += 8)
        curve.lineTo(x, PageHeight / 2.0 - 2500 * std::sin(x / 700.0) * std::exp(-x / 6000.0));
    painter.setPen(QPen(QColor(20, 40, 160), 9));
    painter.drawPath(curve);
    return page;
}

// A buffer holding its own copy of page, so the filter under test is not timed copying it.
void fill(ImagingBuffer& buffer, const QImage& page) {
    // QImage shares pixels until one holder writes. Without this deep copy the first write would
    // duplicate 4960 x 7016 x 4 bytes, about 139 MB, inside the timed part.
    QImage own = page.copy();
    buffer.setPicture(own);
}

// The refill on every pass matters because a filter changes the buffer it is given: otherwise the
// second pass would blur a blurred page or negate a negated one.
template <typename Filter>
void runOnPage(benchmark::State& state, const QImage& page, Filter filter) {
    ImagingBuffer buffer;
    for (auto _ : state) {
        state.PauseTiming();
        fill(buffer, page);
        state.ResumeTiming();
        filter(buffer);
        benchmark::DoNotOptimize(buffer.width());
    }
}

// The file is written once before the loop. Each pass loads into a new buffer, so nothing carries
// over from the last load; making and destroying that buffer is timed too.
void loadFile(benchmark::State& state, const char* name, int option) {
    QTemporaryDir dir;
    ImagingBuffer buffer;
    buffer.setPicture(scannedPage());
    buffer.setFileName(dir.filePath(name));
    buffer.setSaveOption(option);
    buffer.save();
    for (auto _ : state) {
        ImagingBuffer loaded;
        loaded.setFileName(dir.filePath(name));
        loaded.load();
        benchmark::DoNotOptimize(loaded.width());
    }
}

void BM_CoreLoadPng(benchmark::State& state) {
    loadFile(state, "page.png", 0);
}

void BM_CoreLoadTiffUncompressed(benchmark::State& state) {
    loadFile(state, "page.tif", 0);
}

void BM_CoreBitsPerPixelColourPage(benchmark::State& state) {
    ImagingBuffer buffer;
    buffer.setPicture(scannedPage());
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.bitsPerPixel());
}

void BM_CoreBitsPerPixelBlackAndWhitePage(benchmark::State& state) {
    ImagingBuffer buffer;
    buffer.setPicture(scannedPage());
    buffer.reduceToTwoColors();
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.bitsPerPixel());
}

void BM_CoreReduceToTwoColors(benchmark::State& state) {
    // The temporary page is drawn before the loop and lives until runOnPage returns, so the
    // reference it takes stays valid.
    runOnPage(state, scannedPage(), [](ImagingBuffer& b) { b.reduceToTwoColors(); });
}

void BM_CoreBlur(benchmark::State& state) {
    runOnPage(state, scannedPage(), [](ImagingBuffer& b) { b.blur(); });
}

void BM_CoreSoften(benchmark::State& state) {
    runOnPage(state, scannedPage(), [&](ImagingBuffer& b) { b.soften(int(state.range(0))); });
}

void BM_CoreSharpen(benchmark::State& state) {
    runOnPage(state, scannedPage(), [&](ImagingBuffer& b) { b.sharpen(int(state.range(0))); });
}

void BM_CoreDetectEdges(benchmark::State& state) {
    runOnPage(state, scannedPage(), [&](ImagingBuffer& b) { b.detectEdges(int(state.range(0))); });
}

void BM_CoreNegate(benchmark::State& state) {
    runOnPage(state, scannedPage(), [](ImagingBuffer& b) { b.negate(); });
}

void BM_CoreRotate(benchmark::State& state) {
    runOnPage(state, scannedPage(), [&](ImagingBuffer& b) { b.rotate(double(state.range(0))); });
}

// Resize as the image tools do it: a new white image of the scaled size, the page drawn into it.
void BM_CoreResizePercent(benchmark::State& state) {
    const QImage page = scannedPage();
    ImagingBuffer source;
    source.setPicture(page);
    ImagingBuffer target;
    const int percent = int(state.range(0));
    for (auto _ : state) {
        // Multiplying before dividing keeps the integer arithmetic right: 50 gives 2480 x 3508,
        // whereas 50 / 100 first would give 0. Making the white target is part of the time.
        target.newImage(24, PageWidth * percent / 100, PageHeight * percent / 100,
                        qRgb(255, 255, 255));
        target.drawScaled(source);
        benchmark::DoNotOptimize(target.width());
    }
}

void BM_CoreRaiseBlurReduceOneBitPage(benchmark::State& state) {
    QImage page = scannedPage();
    {
        ImagingBuffer reduce;
        reduce.setPicture(page);
        reduce.reduceToTwoColors();
        page = reduce.picture();
    }
    runOnPage(state, page, [](ImagingBuffer& b) {
        // Blurring yields greys that one bit a pixel cannot hold, so the depth goes up first and
        // the reduction comes last.
        b.setColorDepth(8);
        b.blur();
        b.reduceToTwoColors();
    });
}

// Saving the page as a bitmap: the black-and-white page at 1 bit a pixel with its table of two
// colours, the colour page at 24 bits. The file's size is reported as "bytes".
void BM_CoreSaveBitmap(benchmark::State& state) {
    QTemporaryDir dir;
    ImagingBuffer buffer;
    buffer.setPicture(scannedPage());
    if (state.range(0) == 1)
        buffer.reduceToTwoColors();
    buffer.setFileName(dir.filePath("page.bmp"));
    for (auto _ : state)
        buffer.save();
    // Every pass writes the same path, so this is the size of one page: 620 x 7016 bytes of pixels
    // at 1 bit, 14880 x 7016 at 24, plus headers.
    state.counters["bytes"] = double(QFileInfo(buffer.fileName()).size());
}

} // namespace

// Real time counts waiting for the disk and work on other threads, which CPU time of the main
// thread would miss. The macro ends without a semicolon so that Arg calls can be chained on.
#define PAGE_BENCHMARK(name)                                                                       \
    BENCHMARK(name)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

PAGE_BENCHMARK(BM_CoreLoadPng);
PAGE_BENCHMARK(BM_CoreLoadTiffUncompressed);
PAGE_BENCHMARK(BM_CoreBitsPerPixelColourPage);
PAGE_BENCHMARK(BM_CoreBitsPerPixelBlackAndWhitePage);
PAGE_BENCHMARK(BM_CoreReduceToTwoColors);
PAGE_BENCHMARK(BM_CoreBlur);
PAGE_BENCHMARK(BM_CoreSoften)->Arg(0)->Arg(10);
PAGE_BENCHMARK(BM_CoreSharpen)->Arg(0)->Arg(10);
PAGE_BENCHMARK(BM_CoreDetectEdges)->Arg(5);
PAGE_BENCHMARK(BM_CoreNegate);
PAGE_BENCHMARK(BM_CoreRotate)->Arg(90)->Arg(10);
PAGE_BENCHMARK(BM_CoreResizePercent)->Arg(50)->Arg(150);
PAGE_BENCHMARK(BM_CoreRaiseBlurReduceOneBitPage);
PAGE_BENCHMARK(BM_CoreSaveBitmap)->ArgName("bits")->Arg(1)->Arg(24);

BENCHMARK_MAIN();
