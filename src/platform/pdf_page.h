#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
} // namespace Poppler

namespace platform {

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

    int pageCount() const;
    // The size of page (from 1) in points, 1/72 inch, as it is shown (its rotation applied).
    QSizeF pageSize(int page) const;
    // page (from 1) drawn on white paper at dpi, without anti-aliasing so that lines keep the
    // solid colours the tracers follow. A picture beyond the imaging buffer's limits is
    // refused before it is drawn.
    QImage render(int page, int dpi) const;

private:
    QString path_;
    std::unique_ptr<Poppler::Document> document_;
};

// The picture size of a page of points (1/72 inch) drawn at dpi.
QSize pdfPixelSize(QSizeF points, int dpi);
// The highest resolution at which a page of points fits the imaging buffer's limits; 0 when
// not even 1 dpi does.
int pdfMaxDpi(QSizeF points);
// Whether path is to be read as a PDF: its name ends in .pdf or it starts with "%PDF-".
bool isPdfFile(const QString& path);

} // namespace platform
