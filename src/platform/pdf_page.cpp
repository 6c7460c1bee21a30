// Pages of PDF documents through Poppler's Qt binding.
#include "platform/pdf_page.h"

#include "platform/imaging_buffer.h"
#include "platform/imaging_errors.h"
#include "platform/local_file_name.h"
#include "platform/picture_memory.h"

#include <poppler-qt6.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The library reports every syntax error it repairs on the terminal; the user gets our own
// message when a file cannot be read, and nothing when it was repaired.
void silenceLibrary() {
    // The handler belongs to the whole library, so the static initialiser installs it once per
    // process, even when several threads open their first document together.
    static const bool silenced = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    (void)silenced;
}

// Every message here shares one translation context, the free functions' too; changing that string
// would orphan the existing translations.
QString text(const char* source) {
    return QCoreApplication::translate("platform::PdfDocument", source);
}

// The product is widened to 64 bits first, as two int sides could overflow when multiplied.
bool fits(QSize size) {
    return size.width() <= ImagingBuffer::MaxSide && size.height() <= ImagingBuffer::MaxSide &&
           qint64(size.width()) * size.height() <= ImagingBuffer::MaxPixels;
}

// A page about to be drawn: checked against the limits, not drawn yet.
struct PageToDraw {
    QString path;
    int page = 0;
    int dpi = 0;
    // Usable only while its document lives, so whoever keeps a PageToDraw must keep the document
    // too.
    std::unique_ptr<Poppler::Page> shown;
};

// Both PdfDocument::render() and PdfPageDrawing come through here, so they refuse the same pages
// before any drawing starts. Pages count from 1 here and from 0 in the library: page 1 is index 0.
PageToDraw checkedPage(const Poppler::Document& document, const QString& path, int page, int dpi) {
    std::unique_ptr<Poppler::Page> shown = document.page(page - 1);
    if (shown == nullptr)
        throw imaging::invalidPicture(path, text("The PDF document has no page %1").arg(page));
    const QSize size = pdfPixelSize(shown->pageSizeF(), dpi);
    // The library would still make a picture of one pixel.
    if (size.isEmpty())
        throw imaging::invalidPicture(
            path, text("Page %1 of the PDF document is too small to be drawn at %2 dpi")
                      .arg(page)
                      .arg(dpi));
    imaging::checkPictureSize(path, size.width(), size.height());
    imaging::checkPictureMemory(path, size.width(), size.height());
    return {path, page, dpi, std::move(shown)};
}

// What the library's question whether to stop looks at, on the drawing's thread.
struct StopWhen {
    std::chrono::steady_clock::time_point deadline;
    // Null when the caller offers no way to cancel; then only the deadline stops the drawing.
    const std::atomic<bool>* cancelled;
    // Whether the library was told to stop: what it returns then is no whole page.
    bool told = false;

    bool cancelledNow() const { return cancelled != nullptr && cancelled->load(); }
    // The answer latches: once true it stays true, so draw() can tell afterwards that the picture
    // is partial. A drawing that ends before the library asks again leaves told false, and its
    // complete picture is kept even if the deadline has just passed.
    bool now() {
        told = told || cancelledNow() || std::chrono::steady_clock::now() >= deadline;
        return told;
    }
};

// The payload carries the address of draw()'s local StopWhen as an integer. That holds because
// renderToImage() runs to its end before draw() returns.
bool shouldStop(const QVariant& payload) {
    return reinterpret_cast<StopWhen*>(payload.value<quintptr>())->now();
}

QImage draw(const PageToDraw& page, std::chrono::milliseconds limit,
            const std::atomic<bool>* cancelled) {
    StopWhen stop{std::chrono::steady_clock::now() + limit, cancelled};
    QImage picture = page.shown->renderToImage(
        page.dpi, page.dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr, shouldStop,
        QVariant::fromValue(reinterpret_cast<quintptr>(&stop)));
    // Cancellation is tested before the time limit, so when both apply the user's request is what
    // gets reported.
    if (stop.told && stop.cancelledNow())
        throw pdfDrawingCancelled(page.path, page.page);
    if (stop.told)
        throw pdfDrawingTooLong(page.path, page.page, limit);
    if (picture.isNull())
        throw imaging::invalidPicture(
            page.path,
            text("Not a readable PDF document (page %1 cannot be drawn)").arg(page.page));
    // On opaque paper every pixel is opaque: the alpha byte is already what RGB32 holds.
    if (picture.format() == QImage::Format_ARGB32 ||
        picture.format() == QImage::Format_ARGB32_Premultiplied)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

} // namespace

PdfDocument::PdfDocument(const QString& path) : path_(path) {
    silenceLibrary();
    // The library gets the file by its descriptor path: any name reaches it, valid UTF-8 or
    // not. O_NONBLOCK keeps a named pipe from waiting for a writer.
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Kept at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw imaging::fileNotFound(path);
        throw imaging::systemError(path, error);
    }
    struct stat status {};
    // The open descriptor is examined, not the path, so the file checked is the very one that gets
    // loaded.
    const bool isFile = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (isFile && status.st_size > 0)
        document_ = Poppler::Document::load(QStringLiteral("/proc/self/fd/%1").arg(fd));
    // The library holds a descriptor of its own.
    ::close(fd);
    if (!isFile)
        throw imaging::pathAccessError(path, "not a file");
    // Must precede the null test below: an empty file is never loaded, so it would otherwise be
    // called damaged.
    if (status.st_size == 0)
        throw imaging::invalidPicture(path, text("The file is empty"));
    if (document_ == nullptr)
        throw imaging::invalidPicture(path, text("Not a readable PDF document (it is damaged)"));
    if (document_->isLocked())
        throw imaging::invalidPicture(
            path, text("The PDF document is protected by a password and cannot be opened"));
    if (document_->numPages() <= 0)
        throw imaging::invalidPicture(path, text("The PDF document has no pages"));
    document_->setRenderBackend(Poppler::Document::SplashBackend);
    document_->setPaperColor(Qt::white);
    document_->setRenderHint(Poppler::Document::Antialiasing, false);
    document_->setRenderHint(Poppler::Document::TextAntialiasing, false);
}

// Drops only this object's share of the document; a drawing still running holds its own.
PdfDocument::~PdfDocument() = default;

// The constructor throws unless a document was loaded, so document_ is not null here.
int PdfDocument::pageCount() const {
    return document_->numPages();
}

QSizeF PdfDocument::pageSize(int page) const {
    const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
    // A page that does not exist gives an invalid size, which counts as empty, and pdfMaxDpi()
    // answers 0 for it.
    return shown != nullptr ? shown->pageSizeF() : QSizeF();
}

QImage PdfDocument::render(int page, int dpi, std::chrono::milliseconds limit,
                           const std::atomic<bool>* cancelled) const {
    return draw(checkedPage(*document_, path_, page, dpi), limit, cancelled);
}

// Owned jointly by the PdfPageDrawing and its thread, so it stays valid for a detached thread. The
// document, page and limit are set before the thread starts; the mutex guards whenFinished,
// finished, picture and error from then on.
struct PdfPageDrawing::State {
    std::shared_ptr<Poppler::Document> document; // outlives the page
    // Declared after document because members are destroyed in reverse order: the page goes first.
    PageToDraw page;
    std::chrono::milliseconds limit{};
    // Atomic because the drawing's thread reads it without taking the mutex.
    std::atomic<bool> cancelled = false;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> whenFinished;
    bool finished = false;
    QImage picture;
    std::exception_ptr error;
};

PdfPageDrawing::PdfPageDrawing(const PdfDocument& document, int page, int dpi,
                               std::function<void()> whenFinished, std::chrono::milliseconds limit)
    : state_(std::make_shared<State>()) {
    state_->document = document.document_;
    // May throw, which is harmless as no thread exists yet.
    state_->page = checkedPage(*document.document_, document.path_, page, dpi);
    state_->limit = limit;
    state_->whenFinished = std::move(whenFinished);
    // Captures the shared state and not this, since the thread may outlive the object.
    thread_ = std::thread([state = state_] {
        QImage picture;
        std::exception_ptr error;
        // An exception leaving a thread's function would end the program, so it is stored for
        // takeResult() to rethrow.
        try {
            picture = draw(state->page, state->limit, &state->cancelled);
        } catch (...) {
            error = std::current_exception();
        }
        // Held through the callback as well, so the destructor cannot finish while whenFinished
        // runs. The callback must therefore not call finished() or takeResult() itself, nor
        // destroy the object: the mutex is not recursive and the thread would block on itself.
        const std::lock_guard lock(state->mutex);
        state->picture = std::move(picture);
        state->error = error;
        state->finished = true;
        state->changed.notify_all();
        if (state->whenFinished)
            state->whenFinished();
    });
}

PdfPageDrawing::~PdfPageDrawing() {
    cancel();
    std::unique_lock lock(state_->mutex);
    // Cleared under the mutex, so a drawing that ends from now on finds no callback to call.
    state_->whenFinished = nullptr;
    // The library looks whether to stop many times a second.
    const bool ended = state_->changed.wait_for(lock, std::chrono::seconds(2),
                                                [this] { return state_->finished; });
    lock.unlock();
    // A std::thread destroyed while still joinable ends the program, so one of the two must
    // happen. Once finished was seen, the thread has released the mutex and the join is brief.
    if (ended)
        thread_.join();
    else
        thread_.detach();
}

bool PdfPageDrawing::finished() const {
    const std::lock_guard lock(state_->mutex);
    return state_->finished;
}

void PdfPageDrawing::cancel() {
    state_->cancelled = true;
}

// Before the drawing has finished this gives a null picture and no error, so finished() must be
// true first. The picture is moved out: a second call gives a null one, whereas an error is thrown
// again each time.
QImage PdfPageDrawing::takeResult() {
    const std::lock_guard lock(state_->mutex);
    if (state_->error)
        std::rethrow_exception(state_->error);
    return std::move(state_->picture);
}

RuntimeError pdfDrawingCancelled(const QString& path, int page) {
    return RuntimeError(PdfDrawingCancelled,
                        QFileInfo(path).fileName() +
                            text(": The drawing of page %1 was cancelled").arg(page));
}

RuntimeError pdfDrawingTooLong(const QString& path, int page, std::chrono::milliseconds limit) {
    // Whole seconds, rounded down: a limit of 2500 ms is shown as 2.
    return imaging::invalidPicture(
        path, text("Page %1 takes too long to draw (more than %2 seconds): the PDF document may "
                   "be damaged")
                  .arg(page)
                  .arg(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
}

// A page of 595 x 842 points at 150 dpi gives 1239.58 x 1754.17, hence 1240 x 1754 pixels. The
// limits are checked on this result before drawing, so it must agree with the library's own
// rounding.
QSize pdfPixelSize(QSizeF points, int dpi) {
    // The library rounds the page's size in pixels to the nearest.
    return {int(std::floor(points.width() * dpi / 72.0 + 0.5)),
            int(std::floor(points.height() * dpi / 72.0 + 0.5))};
}

int pdfMaxDpi(QSizeF points) {
    if (points.isEmpty())
        return 0;
    // The resolution at which the longer side reaches MaxSide pixels: for 144 points, half of
    // MaxSide. The next value does the same for the area, where the resolution counts twice, hence
    // the square root.
    const double side = ImagingBuffer::MaxSide * 72.0 / std::max(points.width(), points.height());
    const double area =
        std::sqrt(double(ImagingBuffer::MaxPixels) / (points.width() * points.height())) * 72.0;
    int dpi = int(std::min(side, area));
    // Rounding to the nearest pixel can lift a side just past the estimate, so the resolution is
    // lowered until the rounded size fits.
    while (dpi > 0 && !fits(pdfPixelSize(points, dpi)))
        --dpi;
    return dpi;
}

bool isPdfFile(const QString& path) {
    // The name alone decides, without opening the file, so a missing or damaged .pdf is left for
    // PdfDocument to report.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return true;
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status {};
    char head[5] = {};
    // The order matters: only a regular file is read. A file shorter than five bytes, or a failed
    // read, does not match the size and counts as no PDF.
    const bool pdf = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                     ::read(fd, head, sizeof head) == sizeof head &&
                     QByteArray(head, sizeof head) == QByteArrayLiteral("%PDF-");
    ::close(fd);
    return pdf;
}

} // namespace platform
