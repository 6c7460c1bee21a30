#include "image/frm_image_tools.h"

#include "document/document.h"
#include "document/document_history.h"
#include "document/graphize1.h"
#include "document/image_view.h"
#include "document/main_view.h"
#include "image/image_commands.h"
#include "platform/imaging_buffer.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/imaging_errors.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The values are also positions in Tools and toolOption_, so a new tool needs its place in all
// three, and the constructor's loop count must follow.
enum Tool : std::int16_t {
    Blure = 0,
    EdgeDetect = 1,
    Negate = 2,
    Sharpen = 3,
    Soften = 4,
    Resize = 5,
    Stretch = 6,
    Rotate = 7,
};

struct ToolTexts {
    const char* caption;
    // Shown while the tool runs, and when it is done (nullptr: the working text stays).
    const char* working;
    const char* completed;
};

// In the order of Tool, since SelectedTool is used as the index.
const ToolTexts Tools[] = {
    {"Blure", "Bluring image...", "Bluring completed"},
    {"Edge Detect", "Detecting Edges...", "Detect Edges completed"},
    {"Negate", "Negating...", "Negate completed"},
    {"Sharpen", "Sharpening Image...", "Sharpening completed"},
    {"Soften", "Softening Image...", "Softening completed"},
    {"Resize", "Resizing Image...", "Resize completed"},
    {"Stretch", "Stretching Image...", nullptr},
    {"Rotate", "Rotating Image...", "Rotate completed"},
};

constexpr QRgb White = 0xFFFFFF;
// The dialog's right edge stays this far inside the main window's.
constexpr int RightMarginTwips = 20;

QString errorTitle() {
    return platform::ProgramTitle + QStringLiteral(" Error");
}

} // namespace

FRM_ImageTools::FRM_ImageTools(MainView& main, ImageView& image)
    : QDialog(main.dialogParent()), main_(main), image_(image) {
    setObjectName(QStringLiteral("FRM_ImageTools"));
    setWindowTitle(QStringLiteral("Image Tools"));
    setModal(false);

    frame1_ = new QGroupBox(QStringLiteral("Select "), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QGridLayout(frame1_);
    for (int index = 0; index < 8; ++index) {
        auto* option = new QRadioButton(QLatin1String(Tools[index].caption), frame1_);
        option->setObjectName(QStringLiteral("ToolOption(%1)").arg(index));
        // Two columns of four, filled downwards: Resize, 5, lands in row 1 of column 1.
        options->addWidget(option, index % 4, index / 4);
        // Checked by a click, the arrow keys, a screen reader or the program alike.
        connect(option, &QRadioButton::toggled, this, [this, index](bool checked) {
            // toggled also comes from the option that loses the check. Acting on that one too
            // would set up the amount for the tool being left.
            if (checked)
                toolOptionClick(index);
        });
        toolOption_.append(option);
    }

    frmAmount_ = new QGroupBox(QStringLiteral("Amount"), this);
    frmAmount_->setObjectName(QStringLiteral("FRM_Amount"));
    toolAmount_ = new QScrollBar(Qt::Horizontal, frmAmount_);
    toolAmount_->setObjectName(QStringLiteral("ToolAmount"));
    toolAmount_->setAccessibleName(QStringLiteral("Amount"));
    toolAmount_->setMinimumWidth(160);
    lblMin_ = new QLabel(frmAmount_);
    lblMin_->setObjectName(QStringLiteral("LBL_Min"));
    lblMin_->setAccessibleName(QStringLiteral("Lowest amount"));
    lblMax_ = new QLabel(frmAmount_);
    lblMax_->setObjectName(QStringLiteral("LBL_Max"));
    lblMax_->setAccessibleName(QStringLiteral("Highest amount"));
    lblAmount_ = new QLabel(frmAmount_);
    lblAmount_->setObjectName(QStringLiteral("LBL_Amount"));
    lblAmount_->setAccessibleName(QStringLiteral("Current amount"));
    lblAmount_->setAlignment(Qt::AlignCenter);
    auto* amount = new QGridLayout(frmAmount_);
    amount->addWidget(lblMin_, 0, 0);
    amount->addWidget(toolAmount_, 0, 1);
    amount->addWidget(lblMax_, 0, 2);
    amount->addWidget(lblAmount_, 1, 1);
    amount->setColumnStretch(1, 1);
    connect(toolAmount_, &QScrollBar::valueChanged, this, &FRM_ImageTools::toolAmountChange);

    preview_ = new QPushButton(QStringLiteral("&Process"), this);
    preview_->setObjectName(QStringLiteral("Preview"));
    btnUndo_ = new QPushButton(QStringLiteral("&Undo"), this);
    btnUndo_->setObjectName(QStringLiteral("BTN_Undo"));
    btnAccept_ = new QPushButton(QStringLiteral("&Return"), this);
    btnAccept_->setObjectName(QStringLiteral("BTN_Accept"));
    // Buttons in a QDialog are auto-default, so Enter could press one of them. Switched off, Enter
    // does not start a tool by accident.
    for (QPushButton* button : {preview_, btnUndo_, btnAccept_})
        button->setAutoDefault(false);
    connect(preview_, &QPushButton::clicked, this, &FRM_ImageTools::previewClick);
    connect(btnUndo_, &QPushButton::clicked, this, &FRM_ImageTools::undoClick);
    connect(btnAccept_, &QPushButton::clicked, this, &FRM_ImageTools::acceptClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(preview_);
    buttons->addWidget(btnUndo_);
    buttons->addWidget(btnAccept_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame1_);
    column->addWidget(frmAmount_);
    column->addLayout(buttons);
    // The dialog always has the size its layout asks for and can't be resized by the user, so it
    // follows longer range labels.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void FRM_ImageTools::Open() {
    // When the tools are already open the dialog is only brought to the front. Loading again would
    // replace the copy Undo relies on with the processed picture.
    if (!ImageToolsOpen_)
        Load();
    show();
    raise();
    activateWindow();
}

void FRM_ImageTools::Load() {
    const platform::ScopedHourglass hourglass;
    // Changing window flags hides a visible window, so this comes before show.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    toolOption_[Blure]->setChecked(true);
    // Called directly as well, because setChecked emits nothing when the option is already
    // checked, as it can be on a second opening. The amount would then keep its last value.
    toolOptionClick(Blure);
    btnUndo_->setEnabled(false);
    placeAtMainTopRight();
    SelectedTool = Blure;
    show();
    // The window frame's size is known only once the dialog is shown.
    placeAtMainTopRight();
    SizeChanged = false;
    // Undo's picture and the one Resize and Stretch scale from. Taken from the plot, so it
    // includes edits made before the dialog was opened.
    Picbuf1_.setPicture(main_.plot()->surface().persistent());
    ImageToolsOpen_ = true;
}

void FRM_ImageTools::placeAtMainTopRight() {
    // The style sets the final size of the controls: ask for it before showing.
    ensurePolished();
    adjustSize();
    const QRect mainFrame = main_.dialogParent()->frameGeometry();
    const int margin = numbers::toInt32(double(RightMarginTwips) / TwipsPerPixel);
    // Measured with the frame, so the borders count too. For a main window at 100 that is 1000
    // wide, a dialog 300 wide and a margin of 1, the left edge is 100 + 1000 - 300 - 1 = 799.
    move(mainFrame.left() + mainFrame.width() - frameGeometry().width() - margin, mainFrame.top());
}

// The bar's range is read back from the labels' text, so what is shown and what can be chosen
// cannot differ. The new range may clamp the present value, so callers set the value afterwards.
void FRM_ImageTools::setAmountRange(const QString& caption, const QString& minimum,
                                    const QString& maximum) {
    frmAmount_->setTitle(caption);
    lblMin_->setText(minimum);
    lblMax_->setText(maximum);
    toolAmount_->setRange(numbers::toInt16(numbers::val(lblMin_->text())),
                          numbers::toInt16(numbers::val(lblMax_->text())));
}

// Starts from the common range of 0 to 10 with the value 5, which the tools measured in percent or
// degrees then replace. The value passes through intermediate steps on the way, but the amount
// label ends on the last one.
void FRM_ImageTools::toolOptionClick(int index) {
    if (toolOption_[index]->isChecked())
        SelectedTool = std::int16_t(index);
    setAmountRange(QStringLiteral("Amount"), QStringLiteral("0"), QStringLiteral("10"));
    toolAmount_->setValue(numbers::toInt16(toolAmount_->maximum() / 2.0));
    switch (index) {
    case Blure:
    case Negate:
        // These two take no amount: ProcessImage calls blur and negate without one.
        toolAmount_->setEnabled(false);
        break;
    case EdgeDetect:
    case Sharpen:
    case Soften:
        toolAmount_->setEnabled(true);
        break;
    case Resize:
    case Stretch:
        setAmountRange(QStringLiteral("Amount (%)"), QStringLiteral("0"), QStringLiteral("300"));
        // The middle of 0 to 300, which enlarges by half; 100 would keep the size.
        toolAmount_->setValue(150);
        toolAmount_->setEnabled(true);
        break;
    case Rotate:
        setAmountRange(QStringLiteral("Amount (Deg)"), QStringLiteral("-180"),
                       QStringLiteral("180"));
        toolAmount_->setValue(90);
        toolAmount_->setEnabled(true);
        break;
    }
}

void FRM_ImageTools::toolAmountChange(int value) {
    lblAmount_->setText(QString::number(value));
    // Painted at once so the number follows the bar while it is dragged.
    lblAmount_->repaint();
}

// The bars belong to the main window and are found by object name, so both must exist there under
// exactly these names.
void FRM_ImageTools::resetMainScrollBars() {
    for (const char* name : {"HPScroll", "VpScroll"})
        main_.dialogParent()->findChild<QScrollBar*>(QLatin1String(name))->setValue(0);
}

void FRM_ImageTools::previewClick() {
    {
        const DocumentHistory::Recording recording(main_.history(), ChangeKind::ImageTool);
        ProcessImage();
    }
    resetMainScrollBars();
    btnUndo_->setEnabled(true);
}

void FRM_ImageTools::ProcessImage() {
    ImagingBuffer& buffer = image_.imagingBuffer();
    platform::ScopedHourglass hourglass;
    try {
        // The plot's picture carries the pixel edits made in the main window.
        buffer.setPicture(main_.plot()->surface().persistent());
        const std::int16_t depth = numbers::toInt16(buffer.bitsPerPixel());
        bool raised = false;
        // The filters need grey levels to work with; resize and stretch keep two colours.
        if (depth == 1 && SelectedTool != Resize && SelectedTool != Stretch) {
            raised = true;
            main_.setStatusNow(QStringLiteral("Increasing color depth..."));
            buffer.setColorDepth(8);
        }
        const int amount = toolAmount_->value();
        main_.setStatusNow(QLatin1String(Tools[SelectedTool].working));
        switch (SelectedTool) {
        case Blure:
            buffer.blur();
            SizeChanged = false;
            break;
        case EdgeDetect:
            buffer.detectEdges(amount);
            SizeChanged = false;
            break;
        case Negate:
            buffer.negate();
            SizeChanged = false;
            break;
        case Sharpen:
            buffer.sharpen(amount);
            SizeChanged = false;
            break;
        case Soften:
            buffer.soften(amount);
            SizeChanged = false;
            break;
        case Resize:
        case Stretch: {
            const float factor = float(amount / 100.0);
            const std::int16_t W = numbers::toInt16(Picbuf1_.width());
            const std::int16_t H = numbers::toInt16(Picbuf1_.height());
            const std::int16_t newWidth = numbers::toInt16(W * double(factor));
            const std::int16_t newHeight =
                SelectedTool == Stretch ? H : numbers::toInt16(H * double(factor));
            if (newWidth > 5 && newHeight > 5) {
                buffer.newImage(depth, newWidth, newHeight, White);
                QCoreApplication::processEvents();
                buffer.drawScaled(Picbuf1_);
            } else {
                buffer.drawScaled(Picbuf1_);
                platform::MsgBox(QStringLiteral("Image too small !"), platform::Msg::Information,
                                 errorTitle());
            }
            SizeChanged = true;
            break;
        }
        case Rotate:
            buffer.rotate(amount, White);
            SizeChanged = true;
            break;
        }
        if (raised) {
            image_.setStatusText(QStringLiteral("Reducing color depth..."));
            buffer.reduceToTwoColors();
            image_.repaintStatusBar();
        }
        main_.dialogParent()->update();
        QCoreApplication::processEvents();
        main_.plot()->replaceImage(buffer.picture());
        ResetScrlBars();
        main_.RedrawPlotView();
        if (const char* completed = Tools[SelectedTool].completed)
            image_.setStatusText(QLatin1String(completed));
        if ((SelectedTool == Resize || SelectedTool == Rotate) &&
            main_.document().calibration().AxisDefined[0])
            platform::MsgBox(QStringLiteral("Redefine the axis before graphizing"),
                             platform::Msg::Exclamation);
        hourglass.restore();
    } catch (const RuntimeError& e) {
        platform::MsgBox(QStringLiteral("Could not complete processing, ") + e.description() +
                             imaging::reduceSizeHint(e),
                         platform::Msg::Critical, errorTitle());
    }
}

// Brings scroll ranges, caption and size panels in line with the plot's picture. Called after the
// plot has been given a new one, both by a tool and by Undo.
void FRM_ImageTools::ResetScrlBars() {
    image_.viewport()->ResetScrBars();
    image_.showSizeCaption(ImageCaptionName(main_.document(), main_.state()));
    image_.showSizePanels();
}

void FRM_ImageTools::undoClick() {
    const platform::ScopedHourglass hourglass;
    {
        const DocumentHistory::Recording recording(main_.history(), ChangeKind::ImageTool);
        image_.imagingBuffer().setPicture(Picbuf1_.picture());
        main_.plot()->replaceImage(Picbuf1_.picture());
    }
    ResetScrlBars();
    main_.RedrawPlotView();
    image_.setStatusText(QStringLiteral("Undo completed"));
    btnUndo_->setEnabled(false);
    SizeChanged = false;
}

void FRM_ImageTools::acceptClick() {
    // From here there is nothing to undo to, so the button goes off with it. Clearing
    // ImageToolsOpen_ makes the next Open call Load, which takes a new copy.
    Picbuf1_.release();
    btnUndo_->setEnabled(false);
    ImageToolsOpen_ = false;
    resetMainScrollBars();
    // The reminder matters only when an axis was already defined on the picture; without one there
    // is nothing to redefine.
    if (SizeChanged && main_.document().calibration().AxisDefined[0])
        platform::MsgBox(
            QStringLiteral(
                "Image Size Changed, You have to redefine the axis before you graphize "),
            platform::Msg::Information);
    hide();
}

// Escape and the title bar's close button arrive here, so they clean up just as Return does.
// acceptClick hides the dialog itself, so QDialog's own reject is not needed for that.
void FRM_ImageTools::reject() {
    acceptClick();
}
