#pragma once

#include "platform/runtime_error.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace Poppler {
class Document;
} // namespace Poppler

namespace platform {

// How long a page may take to draw before it is given up: a few kilobytes of nested drawings can
// keep the library busy for ever. An ordinary page takes well under a second.
inline constexpr std::chrono::milliseconds PdfDrawingLimit{std::chrono::seconds(60)};
// The error number of a drawing stopped on request, as the old runtime's "User interrupt
// occurred".
inline constexpr int PdfDrawingCancelled = 18;

// A PDF document opened to render its pages as pictures for the imaging buffer. Every failure
// is a RuntimeError whose description starts with the file's name, as the image files' do.
class PdfDocument {
public:
    // Opens path. A missing file, a damaged one, one that needs a password and one without
    // pages are refused with a message that says which.
    explicit PdfDocument(const QString& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The document's file, with its folder.
    const QString& path() const { return path_; }
    int pageCount() const;
    // The size of page (from 1) in points, 1/72 inch, as it is shown (its rotation applied).
    QSizeF pageSize(int page) const;
    // page (from 1) drawn on white paper at dpi, without anti-aliasing so that lines keep the
    // solid colours the tracers follow. A picture beyond the imaging buffer's limits, or of no
    // pixel, is refused before it is drawn. The drawing is given up after limit, and when
    // cancelled (read while it goes on, from any thread) becomes true: a RuntimeError numbered
    // PdfDrawingCancelled then.
    QImage render(int page, int dpi, std::chrono::milliseconds limit = PdfDrawingLimit,
                  const std::atomic<bool>* cancelled = nullptr) const;

private:
    friend class PdfPageDrawing;

    QString path_;
    // Shared with a drawing that may outlive this object.
    std::shared_ptr<Poppler::Document> document_;
};

// A page of a PDF document drawn on a thread of its own, so that the window stays responsive and
// the drawing can be stopped. The thread keeps the document alive while it runs, so a drawing
// left to end on its own (one the library never stops) does no harm.
class PdfPageDrawing {
public:
    // Starts drawing page (from 1) of document at dpi, as PdfDocument::render() draws it. A page
    // that does not fit is refused here, before any thread starts. whenFinished is called on the
    // drawing's thread once it has ended, never after this object is gone.
    PdfPageDrawing(const PdfDocument& document, int page, int dpi,
                   std::function<void()> whenFinished,
                   std::chrono::milliseconds limit = PdfDrawingLimit);
    // Cancels a drawing still going on and waits a moment for it; one that does not stop is left
    // to end on its own.
    ~PdfPageDrawing();
    PdfPageDrawing(const PdfPageDrawing&) = delete;
    PdfPageDrawing& operator=(const PdfPageDrawing&) = delete;

    bool finished() const;
    // Asks the drawing to stop at the library's next look.
    void cancel();
    // Once finished: the picture, or the RuntimeError that ended the drawing is thrown.
    QImage takeResult();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// The errors that end a drawing: stopped on request (PdfDrawingCancelled), and given up after
// limit. Their descriptions start with the name of the file at path.
RuntimeError pdfDrawingCancelled(const QString& path, int page);
RuntimeError pdfDrawingTooLong(const QString& path, int page, std::chrono::milliseconds limit);

// The picture size of a page of points (1/72 inch) drawn at dpi.
QSize pdfPixelSize(QSizeF points, int dpi);
// The highest resolution at which a page of points fits the imaging buffer's limits; 0 when
// not even 1 dpi does.
int pdfMaxDpi(QSizeF points);
// Whether path is to be read as a PDF: its name ends in .pdf or it starts with "%PDF-".
bool isPdfFile(const QString& path);

} // namespace platform
