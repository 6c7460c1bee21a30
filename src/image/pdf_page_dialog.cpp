/*
 * Asks for the page and resolution at which a PDF document becomes an image, and shows the
 * resulting pixel size while the user chooses. AskPdfPage is the way in: an installed responder
 * answers in place of the dialog, otherwise the dialog runs modally. Inside the dialog a page
 * change first sets the allowed resolutions and then refreshes the size, while a resolution change
 * refreshes the size only.
 */
#include "image/pdf_page_dialog.h"

#include "platform/pdf_page.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The one responder shared by AskPdfPage and the scoped objects. It starts empty, which means the
// real dialog is shown.
PdfPageResponder& responder() {
    static PdfPageResponder current;
    return current;
}

} // namespace

std::optional<PdfPageChoice> AskPdfPage(const PdfPageRequest& request, QWidget* parent) {
    if (responder())
        return responder()(request);
    PdfPageDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

// Installs the new responder and keeps the one it replaces, so scopes can be nested; they must end
// in reverse order for the right one to come back.
ScopedPdfPageResponder::ScopedPdfPageResponder(PdfPageResponder responder_)
    : previous_(std::exchange(responder(), std::move(responder_))) {}

ScopedPdfPageResponder::~ScopedPdfPageResponder() {
    responder() = std::move(previous_);
}

PdfPageDialog::PdfPageDialog(const PdfPageRequest& request, QWidget* parent)
    : QDialog(parent), pageSize_(request.pageSize), page_(new QSpinBox(this)),
      dpi_(new QSpinBox(this)), size_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(tr("Open PDF Page"));
    page_->setObjectName(QStringLiteral("page"));
    page_->setRange(1, std::max(request.pageCount, 1));
    // A requested page outside the document is moved to the nearest valid one: page 9 of 4 becomes
    // 4.
    page_->setValue(std::clamp(request.page, 1, page_->maximum()));
    page_->setSuffix(tr(" of %1").arg(request.pageCount));
    // A one-page document still asks for the resolution; its page is shown, not chosen.
    page_->setEnabled(request.pageCount > 1);
    dpi_->setObjectName(QStringLiteral("dpi"));
    dpi_->setSuffix(tr(" dpi"));
    size_->setObjectName(QStringLiteral("size"));

    auto* form = new QFormLayout;
    form->addRow(tr("&Page:"), page_);
    form->addRow(tr("&Resolution:"), dpi_);
    form->addRow(tr("Image size:"), size_);
    auto* layout = new QVBoxLayout(this);
    auto* file = new QLabel(request.fileName, this);
    file->setTextFormat(Qt::PlainText);
    layout->addWidget(file);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(page_, &QSpinBox::valueChanged, this, &PdfPageDialog::pageChanged);
    connect(dpi_, &QSpinBox::valueChanged, this, &PdfPageDialog::showSize);
    const int wanted = request.dpi;
    // The resolution's range has to be set before its value: a new spin box ends at 99 and would
    // cut a wanted 300 down to that.
    pageChanged();
    dpi_->setValue(wanted);
    showSize();
    dpi_->setFocus();
    dpi_->selectAll();
}

PdfPageChoice PdfPageDialog::choice() const {
    return {page_->value(), dpi_->value()};
}

void PdfPageDialog::pageChanged() {
    // Pages may differ in size: each gets the resolutions its image can be made at.
    const int maxDpi = platform::pdfMaxDpi(pageSize_(page_->value()));
    // A limit of 600 gives 10 to 600, a limit of 6 gives 6 to 6, and 0 gives 1 to 1, so the range
    // is never empty or reversed.
    dpi_->setRange(std::min(MinDpi, std::max(maxDpi, 1)), std::max(maxDpi, 1));
    // A limit of 0 means the page cannot be made into an image at any resolution, so it cannot be
    // accepted; choosing another page enables the button again.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(maxDpi > 0);
    // Called directly because the resolution box signals only when the new range alters its value,
    // while the page size may differ anyway.
    showSize();
}

void PdfPageDialog::showSize() {
    const QSizeF points = pageSize_(page_->value());
    // Leaves before the pixel size is worked out, since the resolution box then holds only a
    // placeholder of 1.
    if (platform::pdfMaxDpi(points) == 0) {
        size_->setText(tr("The page is too large to be shown"));
        return;
    }
    const QSize pixels = platform::pdfPixelSize(points, dpi_->value());
    size_->setText(tr("%1 x %2 pixels").arg(pixels.width()).arg(pixels.height()));
}
