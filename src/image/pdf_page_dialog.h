#pragma once

#include <QDialog>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QSpinBox;

// What the page dialog of a PDF document is asked.
struct PdfPageRequest {
    // The document's file name, without folder.
    QString fileName;
    int pageCount = 1;
    // The size of page n (from 1) in points, 1/72 inch.
    std::function<QSizeF(int)> pageSize;
    int page = 1;
    int dpi = 300;
};

// The page (from 1) and the resolution it is drawn at.
struct PdfPageChoice {
    int page = 1;
    int dpi = 300;
};

// Asks which page of a PDF document becomes the image, and at which resolution; nothing when
// the user cancels.
std::optional<PdfPageChoice> AskPdfPage(const PdfPageRequest& request, QWidget* parent);

using PdfPageResponder = std::function<std::optional<PdfPageChoice>(const PdfPageRequest&)>;

// While one lives, the page dialog is answered by the responder (the tests' seam).
class ScopedPdfPageResponder {
public:
    explicit ScopedPdfPageResponder(PdfPageResponder responder);
    ~ScopedPdfPageResponder();
    ScopedPdfPageResponder(const ScopedPdfPageResponder&) = delete;
    ScopedPdfPageResponder& operator=(const ScopedPdfPageResponder&) = delete;

private:
    PdfPageResponder previous_;
};

// The page dialog: the page (fixed for a one-page document), the resolution and the size of
// the image they give, the resolution kept within the imaging buffer's limits for the page.
class PdfPageDialog : public QDialog {
    Q_OBJECT
public:
    // The lowest resolution offered, unless the page is too large even for it.
    static constexpr int MinDpi = 10;

    PdfPageDialog(const PdfPageRequest& request, QWidget* parent = nullptr);
    PdfPageChoice choice() const;

private:
    void pageChanged();
    void showSize();

    std::function<QSizeF(int)> pageSize_;
    QSpinBox* page_;
    QSpinBox* dpi_;
    QLabel* size_;
    QDialogButtonBox* buttons_;
};
