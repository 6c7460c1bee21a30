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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The library reports every syntax error it repairs on the terminal; the user gets our own
// message when a file cannot be read, and nothing when it was repaired.
void silenceLibrary() {
    static const bool silenced = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    (void)silenced;
}

QString text(const char* source) {
    return QCoreApplication::translate("platform::PdfDocument", source);
}

bool fits(QSize size) {
    return size.width() <= ImagingBuffer::MaxSide && size.height() <= ImagingBuffer::MaxSide &&
           qint64(size.width()) * size.height() <= ImagingBuffer::MaxPixels;
}

} // namespace

PdfDocument::PdfDocument(const QString& path) : path_(path) {
    silenceLibrary();
    // The library gets the file by its descriptor path: any name reaches it, valid UTF-8 or
    // not. O_NONBLOCK keeps a named pipe from waiting for a writer.
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw imaging::fileNotFound(path);
        throw imaging::systemError(path, error);
    }
    struct stat status {};
    const bool isFile = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (isFile && status.st_size > 0)
        document_ = Poppler::Document::load(QStringLiteral("/proc/self/fd/%1").arg(fd));
    // The library holds a descriptor of its own.
    ::close(fd);
    if (!isFile)
        throw imaging::pathAccessError(path, "not a file");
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

PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const {
    return document_->numPages();
}

QSizeF PdfDocument::pageSize(int page) const {
    const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
    return shown != nullptr ? shown->pageSizeF() : QSizeF();
}

QImage PdfDocument::render(int page, int dpi) const {
    const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
    if (shown == nullptr)
        throw imaging::invalidPicture(path_, text("The PDF document has no page %1").arg(page));
    const QSize size = pdfPixelSize(shown->pageSizeF(), dpi);
    imaging::checkPictureSize(path_, size.width(), size.height());
    imaging::checkPictureMemory(path_, size.width(), size.height());
    QImage picture = shown->renderToImage(dpi, dpi);
    if (picture.isNull())
        throw imaging::invalidPicture(
            path_, text("Not a readable PDF document (page %1 cannot be drawn)").arg(page));
    // On opaque paper every pixel is opaque: the alpha byte is already what RGB32 holds.
    if (picture.format() == QImage::Format_ARGB32 ||
        picture.format() == QImage::Format_ARGB32_Premultiplied)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

QSize pdfPixelSize(QSizeF points, int dpi) {
    // The library rounds the page's size in pixels to the nearest.
    return {int(std::floor(points.width() * dpi / 72.0 + 0.5)),
            int(std::floor(points.height() * dpi / 72.0 + 0.5))};
}

int pdfMaxDpi(QSizeF points) {
    if (points.isEmpty())
        return 0;
    const double side = ImagingBuffer::MaxSide * 72.0 / std::max(points.width(), points.height());
    const double area =
        std::sqrt(double(ImagingBuffer::MaxPixels) / (points.width() * points.height())) * 72.0;
    int dpi = int(std::min(side, area));
    while (dpi > 0 && !fits(pdfPixelSize(points, dpi)))
        --dpi;
    return dpi;
}

bool isPdfFile(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return true;
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status {};
    char head[5] = {};
    const bool pdf = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                     ::read(fd, head, sizeof head) == sizeof head &&
                     QByteArray(head, sizeof head) == QByteArrayLiteral("%PDF-");
    ::close(fd);
    return pdf;
}

} // namespace platform
