// The image pipeline through the real window on an A4 page at 600 dpi (4960 x 7016): opening and
// showing a colour PNG and an uncompressed RGBA TIFF (to the black-and-white question and after
// it), each image tool with its copy, refresh and repaint, and the resident memory of a session
// of such pages. The GraphicsMagick decode of the same files runs in the same process as the
// reference the opening is compared with.
#include "process_memory.h"
#include "window_bench_main.h"

#include "app/graphize.h"
#include "image/frm_image_tools.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"

#include <Magick++.h>

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int PageWidth = 4960;
constexpr int PageHeight = 7016;
constexpr double PageMB = PageWidth * double(PageHeight) * 4 / (1024.0 * 1024.0);

// A scanned colour plot: off-white paper with grain, a black grid, a blue curve. With alpha, the
// margins are half transparent and a band across the page fully so.
QImage scannedPage(bool alpha) {
    QImage page(PageWidth, PageHeight, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < PageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        const bool band = alpha && y >= 3000 && y < 3100;
        for (int x = 0; x < PageWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int v = 226 + int(seed >> 28);
            const bool margin = alpha && (x < 300 || x >= PageWidth - 300);
            row[x] = qRgba(v, v, v - 4, band ? 0 : margin ? 128 : 255);
        }
    }
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 3));
    for (int x = 200; x < PageWidth; x += 400)
        painter.drawLine(x, 0, x, PageHeight);
    for (int y = 200; y < PageHeight; y += 400)
        painter.drawLine(0, y, PageWidth, y);
    painter.setPen(QPen(QColor(20, 40, 160), 9));
    for (int x = 0; x + 8 < PageWidth; x += 8)
        painter.drawLine(x, 3500 - (x * 7) % 2000, x + 8, 3500 - ((x + 8) * 7) % 2000);
    return page;
}

// The two A4 files, written once per process outside every timing.
struct PageFiles {
    QTemporaryDir dir;
    std::string png;
    std::string tiff;
    std::string small;

    PageFiles() {
        Magick::InitializeMagick(nullptr);
        png = dir.filePath(QStringLiteral("page.png")).toStdString();
        tiff = dir.filePath(QStringLiteral("page.tif")).toStdString();
        const QImage colour = scannedPage(false);
        Magick::Image pngImage(PageWidth, PageHeight, "BGRP", Magick::CharPixel,
                               colour.constBits());
        pngImage.depth(8);
        pngImage.write("PNG:" + png);
        const QImage transparent = scannedPage(true);
        Magick::Image tiffImage(PageWidth, PageHeight, "BGRA", Magick::CharPixel,
                                transparent.constBits());
        tiffImage.depth(8);
        tiffImage.compressType(Magick::NoCompression);
        tiffImage.write("TIFF:" + tiff);
        small = dir.filePath(QStringLiteral("small.png")).toStdString();
        colour.copy(0, 0, 64, 64).save(QString::fromStdString(small));
    }
};

const PageFiles& pageFiles() {
    static const PageFiles files;
    return files;
}

const std::string& pageFile(int which) {
    return which == 0 ? pageFiles().png : pageFiles().tiff;
}

// The reference: GraphicsMagick's own decode of the file into its memory, as its reader does it.
void BM_GraphicsMagickDecode(benchmark::State& state) {
    const std::string file = pageFile(int(state.range(0)));
    for (auto _ : state) {
        Magick::Image image;
        image.ping(file);
        image.read(file);
        benchmark::DoNotOptimize(image.columns());
        state.PauseTiming();
        image = Magick::Image();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "colour PNG" : "RGBA TIFF");
}

// A shown main window whose questions are answered: the black-and-white one by `reduce`.
struct Window {
    Graphize w;
    bool reduce = false;
    qint64 question = -1;
    QElapsedTimer clock;
    platform::ScopedMsgResponder answers{[this](const platform::MsgRequest& r) {
        if (r.text.startsWith(QLatin1String("Image is not Black & White"))) {
            question = clock.nsecsElapsed();
            return reduce ? platform::Msg::Yes : platform::Msg::No;
        }
        return platform::Msg::Ok;
    }};

    Window() { w.startUp(); }

    // Opens file as the Open command does and waits for the plot to be painted.
    void open(const std::string& file) {
        clock.start();
        w.OpenImageFile(QString::fromStdString(file));
        w.plot()->repaint();
        QCoreApplication::processEvents();
    }
};

// Open and show: the file read, the black-and-white question asked (answered No, or Yes and the
// page reduced), the page shown and painted. The counter is the time to the question.
void BM_OpenAndShow(benchmark::State& state) {
    const std::string file = pageFile(int(state.range(0)));
    Window win;
    win.reduce = state.range(1) != 0;
    double toQuestion = 0;
    for (auto _ : state) {
        win.open(file);
        toQuestion += double(win.question) / 1e6;
        state.PauseTiming();
        win.w.imagingBuffer().release();
        win.w.plot()->setImage(QImage());
        state.ResumeTiming();
    }
    state.counters["to_question_ms"] =
        benchmark::Counter(toQuestion, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(state.range(0) == 0 ? "colour PNG" : "RGBA TIFF") +
                   (win.reduce ? ", reduced to BW" : ", kept in colour"));
}

FRM_ImageTools* openTools(Graphize& w) {
    w.findChild<QAction*>(QStringLiteral("MNU_IMAGE_ImageTools"))->trigger();
    return w.findChild<FRM_ImageTools*>(QStringLiteral("FRM_ImageTools"));
}

void click(QWidget* dialog, const QString& name) {
    dialog->findChild<QAbstractButton*>(name)->click();
}

// One tool as the user runs it on the opened colour page: Process clicked (the plot's picture
// copied into the buffer, the filter, the plot refreshed) and the window repainted. Undo, which
// brings the page back for the next round, is not timed.
void BM_ImageTool(benchmark::State& state) {
    const int tool = int(state.range(0));
    const int amount = int(state.range(1));
    Window win;
    win.open(pageFiles().png);
    FRM_ImageTools* tools = openTools(win.w);
    tools->findChild<QRadioButton*>(QStringLiteral("ToolOption(%1)").arg(tool))->click();
    tools->findChild<QScrollBar*>(QStringLiteral("ToolAmount"))->setValue(amount);
    for (auto _ : state) {
        click(tools, QStringLiteral("Preview"));
        win.w.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        click(tools, QStringLiteral("BTN_Undo"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    static const char* const names[] = {"Blure",  "Edge Detect", "Negate",  "Sharpen",
                                        "Soften", "Resize",      "Stretch", "Rotate"};
    state.SetLabel(names[tool]);
}

// A session on A4 pages: the colour PNG and the RGBA TIFF opened in turn (kept in colour, or
// reduced to black and white), each followed by the image tools. Reports, in copies of the page
// above the resident memory of the window after a small picture went through the same steps,
// what stays resident with a page open and the peaks while opening and during a tool, the worst of
// all rounds.
void BM_A4SessionMemory(benchmark::State& state) {
    const int rounds = int(state.range(0));
    const bool reduce = state.range(1) != 0;
    for (auto _ : state) {
        Window win;
        win.reduce = reduce;
        // The base: the window with a small picture opened and run through the tools, so what
        // the first opening and the first tool set up once (the readers, the filters' threads)
        // is not counted as the page's.
        win.open(pageFiles().small);
        FRM_ImageTools* warm = openTools(win.w);
        for (const int tool : {0, 1, 3, 4, 7}) {
            warm->findChild<QRadioButton*>(QStringLiteral("ToolOption(%1)").arg(tool))->click();
            click(warm, QStringLiteral("Preview"));
            click(warm, QStringLiteral("BTN_Undo"));
        }
        click(warm, QStringLiteral("BTN_Accept"));
        QCoreApplication::processEvents();
        const double base = bench::statusMB("VmRSS");
        double open = 0;
        double peakOpen = 0;
        double peakTool = 0;
        for (int round = 0; round < rounds; ++round) {
            // Each page is opened into an empty window, as the first page of a session is.
            win.w.imagingBuffer().release();
            win.w.plot()->setImage(QImage());
            bench::resetPeak();
            win.open(pageFile(round % 2));
            peakOpen = std::max(peakOpen, bench::statusMB("VmHWM"));
            open = std::max(open, bench::statusMB("VmRSS"));
            FRM_ImageTools* tools = openTools(win.w);
            for (const int tool : {0, 1, 3, 4, 7}) {
                tools->findChild<QRadioButton*>(QStringLiteral("ToolOption(%1)").arg(tool))
                    ->click();
                bench::resetPeak();
                click(tools, QStringLiteral("Preview"));
                win.w.repaint();
                QCoreApplication::processEvents();
                peakTool = std::max(peakTool, bench::statusMB("VmHWM"));
                click(tools, QStringLiteral("BTN_Undo"));
            }
            click(tools, QStringLiteral("BTN_Accept"));
        }
        state.counters["base_MB"] = base;
        state.counters["open_copies"] = (open - base) / PageMB;
        state.counters["peak_open_copies"] = (peakOpen - base) / PageMB;
        state.counters["peak_tool_copies"] = (peakTool - base) / PageMB;
    }
    state.SetLabel(reduce ? "reduced to BW" : "kept in colour");
}

} // namespace

BENCHMARK(BM_GraphicsMagickDecode)
    ->ArgName("tiff")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenAndShow)
    ->ArgNames({"tiff", "reduce"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImageTool)
    ->ArgNames({"tool", "amount"})
    ->Args({0, 0})
    ->Args({1, 5})
    ->Args({2, 0})
    ->Args({3, 5})
    ->Args({4, 5})
    ->Args({5, 50})
    ->Args({5, 150})
    ->Args({6, 150})
    ->Args({7, 90})
    ->Args({7, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_A4SessionMemory)
    ->ArgNames({"rounds", "reduce"})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

GRAPHIZE_WINDOW_BENCHMARK_MAIN()
