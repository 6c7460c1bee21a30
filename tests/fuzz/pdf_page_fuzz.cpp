// PDF documents through the page reader: the bytes are written as a .pdf file, opened, and the
// first pages drawn at a resolution small enough to keep each run short (and given up after a
// few seconds). Opening either gives a document with pages or fails with a message; a drawn page
// is RGB32 of the size foretold, within the imaging buffer's limits.
#include "fuzz_target.h"

#include "platform/imaging_buffer.h"
#include "platform/pdf_page.h"
#include "platform/runtime_error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryDir folder;
    fuzzCheck(folder.isValid(), "a temporary folder can be made");
    const QString path = folder.filePath(QStringLiteral("input.pdf"));
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly), "the input file can be written");
    fuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
              "the input file is written whole");
    file.close();

    std::unique_ptr<platform::PdfDocument> pdf;
    try {
        pdf = std::make_unique<platform::PdfDocument>(path);
    } catch (const RuntimeError& e) {
        fuzzCheck(!e.description().isEmpty(), "a refused document says why");
        return 0;
    }
    fuzzCheck(pdf->pageCount() > 0, "an opened document has pages");
    for (int page = 1; page <= std::min(pdf->pageCount(), 2); ++page) {
        const QSizeF points = pdf->pageSize(page);
        // About a million pixels at most, whatever the page's size.
        const double area = std::max(points.width() * points.height(), 1.0);
        const int dpi = std::clamp(int(72 * std::sqrt(1e6 / area)), 1, 72);
        try {
            // Well within the fuzzer's own time limit per input: a page that never ends is
            // given up with a message, as in the window.
            const QImage picture = pdf->render(page, dpi, std::chrono::seconds(10));
            fuzzCheck(picture.format() == QImage::Format_RGB32, "a drawn page is RGB32");
            fuzzCheck(picture.size() == platform::pdfPixelSize(points, dpi),
                      "a drawn page has the size foretold");
            fuzzCheck(picture.width() <= ImagingBuffer::MaxSide &&
                          picture.height() <= ImagingBuffer::MaxSide,
                      "a drawn page is within the limits");
        } catch (const RuntimeError& e) {
            fuzzCheck(!e.description().isEmpty(), "a page that cannot be drawn says why");
        }
    }
    return 0;
}
