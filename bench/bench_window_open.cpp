// Opening an A4 page at 600 dpi (4960 x 7016) through the real window, from the start of the
// open to the painted plot, against GraphicsMagick's decode of the same file, in the forms
// scanned pages come in: a 1-bit PNG, an 8-bit colour PNG, a G4 TIFF, an uncompressed colour
// TIFF and a colour JPEG. Two ways:
// - in a fresh process, as when the program opens the page named on its command line: every
//   page of memory is new to the process (each timing is one child process of this program,
//   which reports the time of the open alone);
// - File > Open over a page already shown: two pages of the format opened in turn, so that each
//   opens while the other is still held, as the user's second page does; also with the memory
//   scattered between the opens as other work of a session does (half a gigabyte of small pages
//   touched, every other one given back), so the memory the last page gave back is no longer
//   at hand in large pieces.
// Colour pages answer the black-and-white question No. The files are written once per run,
// outside every timing.
#include "window_bench_main.h"

#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"

#include <Magick++.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include <sys/mman.h>

namespace {

constexpr int PageWidth = 4960;
constexpr int PageHeight = 7016;

enum PageForm { Png1, Png8, TiffG4, TiffPlain, Jpeg, FormCount };
const std::array<const char*, FormCount> FormNames = {"1-bit PNG", "8-bit PNG", "G4 TIFF",
                                                      "uncompressed TIFF", "JPEG"};
const std::array<const char*, FormCount> FormFiles = {"bw.png", "colour.png", "g4.tif", "plain.tif",
                                                      "colour.jpg"};

// A scanned plot: a grid, a curve shifted by `shift` so the two pages of a form differ, and
// specks; in colour on off-white paper with grain, or in black and white.
QImage scannedPlot(bool colour, int shift) {
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    std::uint32_t seed = 12345u + std::uint32_t(shift);
    for (int y = 0; y < PageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < PageWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int v = colour ? 226 + int(seed >> 28) : (seed >> 22) == 0 ? 0 : 255;
            row[x] = qRgb(v, v, colour ? v - 4 : v);
        }
    }
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 5));
    for (int x = 200; x < PageWidth; x += 400)
        painter.drawLine(x, 0, x, PageHeight);
    for (int y = 200; y < PageHeight; y += 400)
        painter.drawLine(0, y, PageWidth, y);
    painter.setPen(QPen(colour ? QColor(20, 40, 160) : QColor(Qt::black), 9));
    for (int x = 0; x + 8 < PageWidth; x += 8)
        painter.drawLine(x, 3500 + shift - (x * 7) % 2000, x + 8,
                         3500 + shift - ((x + 8) * 7) % 2000);
    return page;
}

void writePage(const QImage& page, PageForm form, const std::string& path) {
    Magick::Image image(PageWidth, PageHeight, "BGRP", Magick::CharPixel, page.constBits());
    image.depth(8);
    switch (form) {
    case Png1:
        image.type(Magick::BilevelType);
        image.depth(1);
        image.write("PNG:" + path);
        break;
    case Png8:
        image.write("PNG24:" + path);
        break;
    case TiffG4:
        image.type(Magick::BilevelType);
        image.compressType(Magick::Group4Compression);
        image.write("TIFF:" + path);
        break;
    case TiffPlain:
        image.compressType(Magick::NoCompression);
        image.write("TIFF:" + path);
        break;
    case Jpeg:
        image.quality(90);
        image.write("JPEG:" + path);
        break;
    case FormCount:
        break;
    }
}

// Two pages of every form, in a folder that lives as long as the run.
struct PageFiles {
    QTemporaryDir dir;

    PageFiles() {
        Magick::InitializeMagick(nullptr);
        for (const int shift : {0, 300}) {
            const QImage bw = scannedPlot(false, shift);
            const QImage colour = scannedPlot(true, shift);
            for (int form = 0; form < FormCount; ++form)
                writePage(form == Png1 || form == TiffG4 ? bw : colour, PageForm(form),
                          path(PageForm(form), shift != 0));
        }
    }

    std::string path(PageForm form, bool second) const {
        return dir
            .filePath(QString::fromLatin1(second ? "b-" : "a-") +
                      QString::fromLatin1(FormFiles[std::size_t(form)]))
            .toStdString();
    }
};

const PageFiles& pageFiles() {
    static const PageFiles files;
    return files;
}

// A shown main window whose black-and-white question is answered No.
struct Window {
    Graphize w;
    platform::ScopedMsgResponder answers{[](const platform::MsgRequest& r) {
        return r.text.startsWith(QLatin1String("Image is not Black & White")) ? platform::Msg::No
                                                                              : platform::Msg::Ok;
    }};

    Window() { w.startUp(); }

    // Opens file as the Open command does and waits for the plot to be painted; false when
    // the page was not opened.
    bool open(const std::string& file) {
        w.OpenImageFile(QString::fromStdString(file));
        w.plot()->repaint();
        QCoreApplication::processEvents();
        return w.imagingBuffer().picture().size() == QSize(PageWidth, PageHeight) &&
               w.document().DocName() == QFileInfo(QString::fromStdString(file)).fileName();
    }
};

qint64 decodeWithGraphicsMagick(const std::string& file) {
    QElapsedTimer clock;
    clock.start();
    Magick::Image image;
    image.ping(file);
    image.read(file);
    benchmark::DoNotOptimize(image.columns());
    return clock.nsecsElapsed();
}

// What a child process does: one open (or one decode) of the file, its time printed in ns.
constexpr const char* ChildOpen = "--open-once";
constexpr const char* ChildDecode = "--decode-once";

int runChild(const char* what, const char* file) {
    qint64 ns = 0;
    if (std::strcmp(what, ChildDecode) == 0) {
        Magick::InitializeMagick(nullptr);
        ns = decodeWithGraphicsMagick(file);
    } else {
        Window win;
        QElapsedTimer clock;
        clock.start();
        if (!win.open(file))
            return 1;
        ns = clock.nsecsElapsed();
    }
    std::printf("%lld\n", static_cast<long long>(ns));
    return 0;
}

// The reference, in this process: the decode of one page into the library's memory, the
// memory given back outside the timing.
void BM_GraphicsMagickDecode(benchmark::State& state) {
    const PageForm form = PageForm(state.range(0));
    const std::string file = pageFiles().path(form, false);
    for (auto _ : state) {
        state.SetIterationTime(double(decodeWithGraphicsMagick(file)) / 1e9);
    }
    state.SetLabel(FormNames[std::size_t(form)]);
}

// Half a gigabyte of memory in 4 KB pages, every other one given back, held while it lives.
class ScatteredMemory {
public:
    ScatteredMemory() {
        void* memory =
            ::mmap(nullptr, Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        memory_ = static_cast<char*>(memory);
        ::madvise(memory_, Length, MADV_NOHUGEPAGE);
        std::memset(memory_, 1, Length);
        for (size_t offset = 0; offset < Length; offset += 2 * SmallPage)
            ::madvise(memory_ + offset, SmallPage, MADV_DONTNEED);
    }
    ~ScatteredMemory() {
        if (memory_ != nullptr)
            ::munmap(memory_, Length);
    }
    ScatteredMemory(const ScatteredMemory&) = delete;
    ScatteredMemory& operator=(const ScatteredMemory&) = delete;

private:
    static constexpr size_t Length = size_t(512) << 20;
    static constexpr size_t SmallPage = 4096;
    char* memory_ = nullptr;
};

// File > Open over a shown page: the other page of the form opened and painted. Scattered, the
// memory is scattered anew after each page is shown, as other work in the session does.
void BM_OpenOverShownPage(benchmark::State& state) {
    const PageForm form = PageForm(state.range(0));
    const bool scatter = state.range(1) != 0;
    std::deque<ScatteredMemory> scattered;
    Window win;
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        const bool shown = win.open(pageFiles().path(form, second));
        second = !second;
        if (scatter) {
            scattered.emplace_back();
            if (scattered.size() > 2)
                scattered.pop_front();
        }
        state.ResumeTiming();
        if (!shown || !win.open(pageFiles().path(form, second))) {
            state.SkipWithError("the page was not opened");
            break;
        }
        second = !second;
    }
    state.SetLabel(std::string(FormNames[std::size_t(form)]) +
                   (scatter ? ", memory scattered" : ""));
}

// One child process of this program per timing, opening or decoding the page in fresh memory.
void inFreshProcess(benchmark::State& state, const char* what) {
    const PageForm form = PageForm(state.range(0));
    const QString file = QString::fromStdString(pageFiles().path(form, false));
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(what), file});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(child.readAllStandardOutput().trimmed().toDouble() / 1e9);
    }
    state.SetLabel(FormNames[std::size_t(form)]);
}

void BM_GraphicsMagickDecodeInFreshProcess(benchmark::State& state) {
    inFreshProcess(state, ChildDecode);
}
void BM_OpenInFreshProcess(benchmark::State& state) {
    inFreshProcess(state, ChildOpen);
}

void forEveryForm(benchmark::internal::Benchmark* b) {
    b->ArgName("form")->DenseRange(0, FormCount - 1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_GraphicsMagickDecode)->Apply(forEveryForm)->UseManualTime();
BENCHMARK(BM_OpenOverShownPage)
    ->ArgNames({"form", "scattered"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, FormCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GraphicsMagickDecodeInFreshProcess)
    ->Apply(forEveryForm)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_OpenInFreshProcess)->Apply(forEveryForm)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    if (argc == 3 &&
        (std::strcmp(argv[1], ChildOpen) == 0 || std::strcmp(argv[1], ChildDecode) == 0)) {
        const bench::WindowBenchEnvironment environment;
        QApplication app(argc, argv);
        return runChild(argv[1], argv[2]);
    }
    return bench::runWindowBenchmarks(argc, argv);
}
