/*
 * Lets the user choose one curve's colour, by a click on the plot or from a list, previews what
 * would be kept, and replaces the working image with that curve in black on white. Opening has to
 * go through Open, which loads the saved choice and takes the colour census the later steps read.
 * Changes go through setCurveColour or setTolerance into choice_, and updatePreview isolates the
 * visible part of the picture from it. Applying isolates the whole picture, records the change in
 * the history, saves the choice and closes. The plot's mouse events are intercepted only while the
 * dialog is shown.
 */
#include "image/curve_colour_dialog.h"

#include "document/document_history.h"
#include "document/image_view.h"
#include "document/main_view.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "settings/curve_colour_settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int ListedColours = 8;
const QSize PreviewSize(360, 240);

QPixmap swatch(QRgb colour, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor::fromRgb(colour));
    return pixmap;
}

// Upper-case "#RRGGBB" without the alpha: qRgb(255, 128, 0) gives "#FF8000".
QString colourName(QRgb colour) {
    return QColor::fromRgb(colour).name(QColor::HexRgb).toUpper();
}

} // namespace

// Builds and connects the widgets only; the colours, the tolerance and the preview are filled in
// by Open. main and image are held by reference, so both must outlive the dialog.
CurveColourDialog::CurveColourDialog(MainView& main, ImageView& image)
    : QDialog(main.dialogParent()), main_(main), image_(image), plot_(main.plot()) {
    setObjectName(QStringLiteral("CurveColourDialog"));
    setWindowTitle(tr("Select Curve Colour"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(tr("Click a pixel of the curve on the plot, or choose one of the "
                               "image's main colours."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    colours_ = new QListWidget(this);
    colours_->setObjectName(QStringLiteral("MainColours"));
    colours_->setIconSize(QSize(24, 16));
    auto* coloursLabel = new QLabel(tr("Main &colours:"), this);
    coloursLabel->setBuddy(colours_);
    left->addRow(coloursLabel);
    left->addRow(colours_);
    swatch_ = new QLabel(this);
    swatch_->setObjectName(QStringLiteral("CurveSwatch"));
    left->addRow(tr("Curve colour:"), swatch_);
    background_ = new QLabel(this);
    background_->setObjectName(QStringLiteral("BackgroundSwatch"));
    left->addRow(tr("Background:"), background_);

    auto* toleranceRow = new QHBoxLayout;
    toleranceSlider_ = new QSlider(Qt::Horizontal, this);
    // The same range as the spin box, so that neither control clips a value the other passes to
    // it.
    toleranceSlider_->setRange(0, colour::MaxTolerance);
    toleranceSlider_->setAccessibleName(tr("Tolerance"));
    tolerance_ = new QSpinBox(this);
    tolerance_->setObjectName(QStringLiteral("Tolerance"));
    tolerance_->setRange(0, colour::MaxTolerance);
    tolerance_->setToolTip(tr("Colour distance up to which a pixel counts as the curve"));
    toleranceRow->addWidget(toleranceSlider_);
    toleranceRow->addWidget(tolerance_);
    auto* toleranceLabel = new QLabel(tr("&Tolerance:"), this);
    toleranceLabel->setBuddy(tolerance_);
    left->addRow(toleranceLabel, toleranceRow);
    columns->addLayout(left);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Preview"));
    // A fixed size keeps the layout still while previews of different shapes come and go.
    preview_->setFixedSize(PreviewSize);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAccessibleName(tr("Preview of what is kept"));
    columns->addWidget(preview_);
    layout->addLayout(columns);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("Notice"));
    notice_->setWordWrap(true);
    layout->addWidget(notice_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    apply_ = buttons->button(QDialogButtonBox::Apply);
    apply_->setDefault(true);
    connect(apply_, &QPushButton::clicked, this, &CurveColourDialog::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The slider and the box set each other; the loop ends because valueChanged is emitted only
    // when the value really changes. Only the box is connected to setTolerance, so a slider move
    // arrives there once, through the box.
    connect(toleranceSlider_, &QSlider::valueChanged, tolerance_, &QSpinBox::setValue);
    connect(tolerance_, &QSpinBox::valueChanged, toleranceSlider_, &QSlider::setValue);
    connect(tolerance_, &QSpinBox::valueChanged, this, &CurveColourDialog::setTolerance);
    // Scrolling the plot shows another part of it: the preview follows.
    for (const char* name : {"HPScroll", "VpScroll"})
        if (auto* bar = main.dialogParent()->findChild<QScrollBar*>(QLatin1String(name)))
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                // A hidden dialog skips the work, as Open makes a new preview anyway.
                if (isVisible())
                    updatePreview();
            });
    // The selection, not the current row: the list makes its first row current when it gets
    // the focus, which is no choice of the user's.
    connect(colours_, &QListWidget::itemSelectionChanged, this, [this] {
        // Deselecting a row leaves the list with no selection; the curve colour then stays as it
        // was.
        const QList<QListWidgetItem*> chosen = colours_->selectedItems();
        if (!chosen.isEmpty())
            setCurveColour(QRgb(chosen.first()->data(Qt::UserRole).toUInt()));
    });
}

const QImage& CurveColourDialog::workingImage() const {
    return main_.plot()->surface().persistent();
}

void CurveColourDialog::Open() {
    choice_ = readCurveColour(platform::IniFile::load(platform::settingsFilePath()));
    census_ = colour::colourCensus(workingImage());
    // The census lists the paper first, so the background comes from the present picture and
    // replaces whatever the settings gave. A null picture has an empty census and falls back to
    // white.
    choice_.background = census_.isEmpty() ? qRgb(255, 255, 255) : census_.first().colour;
    background_->setPixmap(swatch(choice_.background, QSize(48, 16)));
    background_->setToolTip(colourName(choice_.background));
    {
        // With signals on, setting these values would run setTolerance, and so a preview, before
        // the curve colour is shown. Blocked controls do not pass values to each other, so both
        // are set.
        const QSignalBlocker slider(toleranceSlider_);
        const QSignalBlocker box(tolerance_);
        toleranceSlider_->setValue(choice_.tolerance);
        tolerance_->setValue(choice_.tolerance);
    }
    {
        // A new opening starts with no row chosen.
        const QSignalBlocker blocker(colours_);
        // Must come before listColours, which would otherwise carry the last opening's selection
        // over.
        colours_->clear();
    }
    listColours();
    setCurveColour(choice_.curve);
    // The size has to be settled before placeBesidePicture measures the dialog.
    adjustSize();
    if (placed_)
        move(*placed_);
    else
        placeBesidePicture();
    show();
    raise();
    activateWindow();
}

// Merges the stored census again at the current tolerance, without reading the picture, so it is
// cheap enough to run at each tolerance step.
void CurveColourDialog::listColours() {
    // The chosen colour is copied out before clear() deletes the items that hold it.
    const QList<QListWidgetItem*> chosen = colours_->selectedItems();
    // The chosen colour stays chosen while it is listed.
    const QVariant kept = chosen.isEmpty() ? QVariant() : chosen.first()->data(Qt::UserRole);
    // Rebuilding the list must not look like a choice by the user, which would call
    // setCurveColour.
    const QSignalBlocker blocker(colours_);
    colours_->clear();
    for (const colour::MainColour& c :
         colour::mergeNearColours(census_, choice_.tolerance, ListedColours)) {
        auto* item = new QListWidgetItem(
            QIcon(swatch(c.colour, QSize(24, 16))),
            tr("%1  (%2 % of the pixels)").arg(colourName(c.colour)).arg(100 * c.share, 0, 'f', 1),
            colours_);
        // Kept as a plain uint so that the selection handler and the comparison below read the
        // same value back. If a larger tolerance merges the chosen colour into a more common one,
        // no row matches and none is selected, but choice_.curve stays.
        item->setData(Qt::UserRole, uint(c.colour));
        if (kept.isValid() && kept.toUInt() == uint(c.colour))
            item->setSelected(true);
    }
}

// Tries each pairing of the x and y positions, moved onto the screen where needed, and takes the
// one that covers the smallest area of the visible picture.
void CurveColourDialog::placeBesidePicture() {
    const QWidget* viewport = image_.viewport();
    const QRect picture =
        QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size())
            .intersected(QRect(main_.plot()->mapToGlobal(QPoint(0, 0)), main_.plot()->size()));
    const QScreen* screen = main_.dialogParent()->screen();
    const QRect room = screen ? screen->availableGeometry() : picture;
    const QSize size = frameGeometry().size();
    constexpr int Gap = 8;
    // Beside the picture on the right, then on the left, then against the screen's edges: the
    // place on the screen that hides the least of the picture, the first such in this order.
    const int xs[] = {picture.right() + 1 + Gap, picture.left() - Gap - size.width(), room.left(),
                      room.right() + 1 - size.width()};
    const int ys[] = {picture.top(), room.top(), room.bottom() + 1 - size.height(),
                      picture.bottom() + 1 + Gap};
    QRect best;
    qint64 hidden = -1;
    for (const int y : ys)
        for (const int x : xs) {
            // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a
            // dialog 700 wide may start at 1220 at most, so x = 1500 becomes 1220. The std::max
            // keeps the upper limit from falling below the lower one, which std::clamp forbids,
            // when the dialog is larger than the screen; it then starts at the left or top edge.
            const QRect place(
                std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width())),
                std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - size.height())),
                size.width(), size.height());
            const QRect covered = place.intersected(picture);
            const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
            // hidden is -1 until a first place is taken; the strict comparison lets the earlier
            // place win a tie.
            if (hidden < 0 || area < hidden) {
                best = place;
                hidden = area;
            }
        }
    move(best.topLeft());
}

// pixel is in the plot widget's coordinates, used directly as image coordinates; a click outside
// the image changes nothing.
void CurveColourDialog::pickAt(QPoint pixel) {
    const QImage& image = workingImage();
    if (!image.valid(pixel))
        return;
    {
        const QSignalBlocker blocker(colours_);
        // A row left selected would be kept by listColours at the next tolerance change, although
        // the colour now comes from the plot.
        colours_->clearSelection();
    }
    setCurveColour(colour::pickCurveColour(image, pixel, choice_.background));
}

void CurveColourDialog::setCurveColour(QRgb colour) {
    // Made opaque, the form in which the census gives its colours.
    choice_.curve = colour | 0xFF000000u;
    swatch_->setPixmap(swatch(choice_.curve, QSize(48, 16)));
    swatch_->setToolTip(colourName(choice_.curve));
    swatch_->setAccessibleName(tr("Curve colour %1").arg(colourName(choice_.curve)));
    updatePreview();
}

void CurveColourDialog::setTolerance(int tolerance) {
    // Stored first, because both the list and the preview read it from choice_.
    choice_.tolerance = tolerance;
    // Already equal when the spin box made the call. For another caller, setValue comes back here
    // through valueChanged, and that inner call finds the values equal and goes no deeper.
    if (tolerance_->value() != tolerance)
        tolerance_->setValue(tolerance);
    listColours();
    updatePreview();
}

void CurveColourDialog::updatePreview() {
    // The paper's own colour would keep the whole page.
    const bool paper = colour::isCurveColour(choice_.background, choice_);
    // The background is tested as a pixel on paper of its own colour, a distance of 0, so it
    // passes only if the curve's colour has the same 8-bit Lab value as the background. Applying
    // is then barred.
    apply_->setEnabled(!paper);
    notice_->setText(paper ? tr("This colour is the background's: click a pixel of the curve.")
                           : QString());
    PlotWidget* plot = main_.plot();
    // Scrolling moves the plot widget to negative positions: at (-200, -50) with an 800 by 600
    // viewport, the visible part starts at pixel (200, 50) and ends at (999, 649), then is clipped
    // to the image.
    const QRect visible =
        QRect(-plot->pos(), image_.viewport()->size()).intersected(workingImage().rect());
    // The curve's thickness is measured near this part alone, so bridged gaps and dropped specks
    // can differ a little from the result for the whole picture.
    const QImage kept = colour::isolateCurve(workingImage(), visible, choice_);
    if (kept.isNull()) {
        preview_->clear();
        return;
    }
    // Shrunk smoothly, so a thin kept line still shows as grey rather than vanishing.
    const QImage shown =
        kept.width() > PreviewSize.width() || kept.height() > PreviewSize.height()
            ? kept.scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : kept;
    preview_->setPixmap(QPixmap::fromImage(shown));
    // Paints at once instead of waiting for the event loop, so the preview keeps up with a dragged
    // slider.
    preview_->repaint();
}

void CurveColourDialog::apply() {
    platform::ScopedHourglass hourglass;
    const QImage kept = colour::isolateCurve(workingImage(), choice_);
    if (kept.isNull()) {
        // The normal cursor comes back before the message box waits for the user. The picture is
        // unchanged and the dialog stays open, so another choice can be tried.
        hourglass.restore();
        platform::MsgBox(tr("Can't edit this image (reduce image size)"),
                         platform::Msg::Information);
        return;
    }
    {
        // The recording must exist before the image is replaced; its scope ends before the redraw.
        const DocumentHistory::Recording recording(main_.history(), ChangeKind::IsolateCurveColour);
        main_.plot()->surface().replaceImage(kept);
    }
    main_.RedrawPlotView();
    main_.plot()->repaint();
    // A failed save only shows a message: the picture is already changed, so the signal and the
    // closing still follow.
    saveChoice();
    emit curveIsolated(choice_.curve);
    accept();
}

void CurveColourDialog::saveChoice() {
    const QString path = platform::settingsFilePath();
    // Loaded afresh and then altered, so that the choice is added to the file's present contents.
    platform::IniFile ini = platform::IniFile::load(path);
    writeCurveColour(ini, choice_);
    QString failure;
    if (!ini.save(path, &failure))
        platform::MsgBox(
            tr("The curve colour could not be saved to \"%1\".\r\n%2").arg(path, failure),
            platform::Msg::Exclamation);
}

bool CurveColourDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                pickAt(mouse->position().toPoint());
                // Consumes the press, so the plot's own tools do not act on a picking click. Other
                // buttons pass through.
                return true;
            }
        }
        // The release of a picking click would otherwise reach the plot's tools.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CurveColourDialog::showEvent(QShowEvent* event) {
    // Installed on showing and removed on hiding, so a closed dialog leaves the plot's clicks to
    // its tools.
    if (plot_)
        plot_->installEventFilter(this);
    QDialog::showEvent(event);
}

void CurveColourDialog::hideEvent(QHideEvent* event) {
    if (plot_)
        plot_->removeEventFilter(this);
    // Open moves the dialog back here next time; placeBesidePicture therefore serves only until
    // the dialog has been hidden once.
    placed_ = pos();
    QDialog::hideEvent(event);
}
