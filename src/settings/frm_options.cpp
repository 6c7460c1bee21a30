// The settings dialog: loading and applying its pages, its buttons and its live changes.
#include "settings/frm_options.h"

#include "document/graphize1.h"
#include "document/main_view.h"
#include "image/plot_widget.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/up_down.h"
#include "settings/frm_options_widgets.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// The largest snap distance the dialog accepts: the search window grows with its square.
constexpr int MaxSnapDistance = 999;

// The index of the first checked button, or -1 when none is.
template <std::size_t N> int firstChecked(const std::array<QRadioButton*, N>& buttons) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return int(i);
    // On -1 the page procedures keep the setting in use, so an index that checkElement() could not
    // show survives an Apply.
    return -1;
}

// Checks button index of an array; an index outside it (only from a hand-edited settings file)
// checks none.
template <std::size_t N> void checkElement(const std::array<QRadioButton*, N>& buttons, int index) {
    if (index >= 0 && index < int(N))
        buttons[std::size_t(index)]->setChecked(true);
}

// Sets an up-down and its label to a setting; the label keeps the setting even when it lies
// outside the up-down's range, so that loading and applying the page changes nothing.
// Buddy: the QLabel or QLineEdit beside the arrows.
template <typename Buddy> void showValue(platform::UpDown* arrows, Buddy* buddy, int value) {
    // With signals on, a handler for the arrows could run while the buddy still holds the old
    // text.
    const QSignalBlocker quiet(arrows);
    arrows->setValue(value);
    buddy->setText(QString::number(value));
}

// Reads the text beside the arrows, not the arrows' own value: the two differ when showValue() was
// given a setting outside the range, and the text is the one that holds the setting.
template <typename Buddy> std::int16_t labelValue(const Buddy* buddy) {
    return numbers::toInt16(numbers::val(buddy->text()));
}

// A snap distance as typed: a whole number of 0..MaxSnapDistance, blanks around it allowed.
std::optional<std::int16_t> snapDistanceFrom(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern sets no limit on length: 99999999999 overflows an int, which ok reports, and
    // 1000 fails the range test. A sign or a decimal point, as in "-5" or "2.5", has already
    // failed the pattern.
    const int value = trimmed.toInt(&ok);
    if (!ok || value > MaxSnapDistance)
        return std::nullopt;
    return std::int16_t(value);
}

} // namespace

frmOptions::frmOptions(MainView& main)
    : QDialog(main.dialogParent()), view_(main), main_(main.settingsTarget()),
      state_(main.state()) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Graphize-Pro settings"));
    setModal(true);

    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    SSTab1_->addTab(buildTracePage(), QStringLiteral("Trace"));
    SSTab1_->addTab(buildSnapPage(), QStringLiteral("Snap"));
    SSTab1_->addTab(buildGeneralPage(), QStringLiteral("General"));
    SSTab1_->addTab(buildColorsPage(), QStringLiteral("Colors"));
    SSTab1_->addTab(buildCursorPage(), QStringLiteral("Cursor"));
    SSTab1_->addTab(buildFormatPage(), QStringLiteral("Format"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1_);
    layout->addWidget(buildButtons());

    adjustSize();
    // Centred only after adjustSize(), when the width and height are final. A dialog 400 wide on a
    // screen 1920 wide starts 760 from that screen's left edge; s.left() and s.top() matter when
    // the screen is not the first one.
    if (const QScreen* screen = main.dialogParent()->screen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }

    // The pages are loaded after all of them are built, because the procedures write to controls
    // that the build functions create. This Load also takes the copies that reject() later
    // restores.
    General(Load);
    Colors(Load);
    SetCursor(Load);
    DataFormat(Load);
    SetOptions(Load);
    SetTraceType(Load);
    SetSnaps(Load);
}

// A procedure without a branch for the mode does nothing: Colors(), for one, ignores Apply, since
// its clicks have already changed the settings.
void frmOptions::allPages(std::int16_t mode) {
    General(mode);
    Colors(mode);
    SetCursor(mode);
    DataFormat(mode);
    SetOptions(mode);
    SetTraceType(mode);
    SetSnaps(mode);
}

void frmOptions::General(std::int16_t mode) {
    Settings& s = state_.settings;
    if (mode == Load) {
        const PlotWidget* plot = view_.plot();
        // Without a picture the plot has no size to bound the jumps by: the arrows may lower
        // them but not turn them into 1.
        const auto bound = [](int extent, int jump) {
            // A plot 900 wide allows jumps of 1 to 300. With a width of 0 and a jump of 5 the
            // range is 1 to 5.
            const int third = numbers::toInt32(extent / 3.0);
            return third > 0 ? third : jump;
        };
        XUpDown_->setRange(1, bound(plot->width(), s.XJump));
        YUpDown_->setRange(1, bound(plot->height(), s.YJump));
        showValue(XUpDown_, LBL_XJump_, s.XJump);
        showValue(YUpDown_, LBL_YJump_, s.YJump);
    } else if (mode == Apply) {
        s.XJump = labelValue(LBL_XJump_);
        s.YJump = labelValue(LBL_YJump_);
    }
}

void frmOptions::Colors(std::int16_t mode) {
    Settings& s = state_.settings;
    if (mode == Load) {
        // Copied before any click can change them, as the colour clicks write straight into the
        // settings.
        savedTraceColor_ = s.TraceColor;
        savedBlockColor_ = s.BlockColor;
        OPT_Color_[0]->setChecked(true);
        recolorOptions();
    } else if (mode == Undo) {
        s.TraceColor = savedTraceColor_;
        s.BlockColor = savedBlockColor_;
        recolorOptions();
    }
}

void frmOptions::SetCursor(std::int16_t mode) {
    Settings& s = state_.settings;
    if (mode == Load) {
        Picture3_->prepare();
        // Must be read before ShowCursorChoice(), which paints the frame in this colour.
        HiliteColor = QApplication::palette().color(QPalette::Highlight);
        savedCursorType_ = s.CursorType;
        ShowCursorChoice(s.CursorType);
    } else if (mode == Apply) {
        ApplyCursor(s.CursorType, main_);
    } else if (mode == Undo) {
        s.CursorType = savedCursorType_;
        ShowCursorChoice(s.CursorType);
        // An applied choice is undone on the plot as well, so that the plot shows the setting.
        ApplyCursor(s.CursorType, main_);
    }
}

void frmOptions::DataFormat(std::int16_t mode) {
    NumFormat& f = state_.format;
    if (mode == Load) {
        // f refers to the format in use, which the handlers of this page change directly, so Undo
        // needs this copy by value.
        savedFormat_ = f;
        showValue(UpDown_[0], LBL_FMT_[0], f.XDigits);
        showValue(UpDown_[1], LBL_FMT_[1], f.XDecimals);
        showValue(UpDown_[2], LBL_FMT_[2], f.YDigits);
        showValue(UpDown_[3], LBL_FMT_[3], f.YDecimals);
        CHK_Exp_[0]->setChecked(f.XExp != 0);
        CHK_Exp_[1]->setChecked(f.YExp != 0);
        // Digit places are used in the exponent form alone, so these arrows follow the boxes here
        // just as they do in CHK_Exp_Click().
        UpDown_[0]->setEnabled(f.XExp != 0);
        UpDown_[2]->setEnabled(f.YExp != 0);
        checkElement(CHK_Delimiter_, f.Delimiter);
        (f.DecimalPoint != 0 ? OPT_Point_ : OPT_Comma_)->setChecked(true);
        Text1_->setReadOnly(true);
        UpdateExample();
    } else if (mode == Apply) {
        BuildFormats(f, state_.DelimStr);
        main_.RedrawLines();
    } else if (mode == Undo) {
        // The copy covers the format fields but not DelimStr, which lies outside NumFormat;
        // BuildFormats() is therefore given both again after the fields are back.
        f = savedFormat_;
        BuildFormats(f, state_.DelimStr);
        // After "&Apply" the list shows the applied format; it must show the restored one.
        main_.RedrawLines();
    }
}

void frmOptions::SetOptions(std::int16_t mode) {
    Settings& s = state_.settings;
    if (mode == Load) {
        // Only 1 ticks this box: a 2 from the settings file shows as unticked and becomes 0 on
        // Apply, whereas any value but 0 ticks the box below.
        CHK_ZoomWindow_->setChecked(s.ZoomWindow == 1);
        CHK_RefreshList_->setChecked(s.RefreshList != 0);
    } else if (mode == Apply) {
        s.ZoomWindow = CHK_ZoomWindow_->isChecked() ? 1 : 0;
        s.RefreshList = CHK_RefreshList_->isChecked() ? 1 : 0;
        ApplyZoomWindow(s.ZoomWindow, main_);
    }
}

void frmOptions::SetTraceType(std::int16_t mode) {
    Settings& s = state_.settings;
    if (mode == Load) {
        // An index outside the three buttons, such as 5, checks none; Apply then finds no choice,
        // leaves the 5 in the settings and still hands it to the main window.
        checkElement(OPT_TraceType_, s.TraceType);
    } else if (mode == Apply) {
        const int chosen = firstChecked(OPT_TraceType_);
        if (chosen >= 0)
            s.TraceType = std::int16_t(chosen);
        main_.ApplyTraceType(s.TraceType);
    }
}

void frmOptions::SetSnaps(std::int16_t mode) {
    Settings& s = state_.settings;
    if (mode == Load) {
        checkElement(Opt_Snap_, s.SnapMode);
        TXT_SnapDistance_->setText(QString::number(s.SnapDistance));
    } else if (mode == Apply) {
        const int chosen = firstChecked(Opt_Snap_);
        if (chosen >= 0)
            s.SnapMode = std::int16_t(chosen);
        // Anything but a whole number in range keeps the distance in use, shown again.
        if (const std::optional<std::int16_t> distance =
                snapDistanceFrom(TXT_SnapDistance_->text()))
            s.SnapDistance = *distance;
        // Written back on success too, so that " 025 " turns into the plain 25 that was stored.
        TXT_SnapDistance_->setText(QString::number(s.SnapDistance));
    }
}

void frmOptions::UpdateExample() {
    NumFormat& f = state_.format;
    // The handlers change single fields only, while FormatValue() reads the formats built from
    // them, so the build has to come first.
    BuildFormats(f, state_.DelimStr);
    // A tab is shown as two blanks in the example alone; DelimStr keeps the tab.
    const QString separator =
        state_.DelimStr == QLatin1String("\t") ? QStringLiteral("  ") : state_.DelimStr;
    Text1_->setText(FormatValue(12.4567f, f.XFormat, f.DecimalPoint) + separator +
                    FormatValue(54.9876f, f.YFormat, f.DecimalPoint));
}

void frmOptions::ShowCursorChoice(std::int16_t cursorSetting) {
    if (cursorSetting < 1) {
        Picture3_->setCursor(Qt::CrossCursor);
        shapeTarget_ = BTN_DefaultCursor_;
    } else {
        QPalette colours = Shape1_->palette();
        colours.setColor(QPalette::WindowText, HiliteColor);
        Shape1_->setPalette(colours);
        // A setting above 3 (a hand-edited file) has no picture; the plot shows the cross-hair.
        const int element = std::min<int>(cursorSetting, 3) - 1;
        // Settings 1 to 3 frame pictures 0 to 2. A setting of 5 frames the default button, while
        // the test area's pointer still comes from plotCursorFor(5).
        shapeTarget_ = cursorSetting <= 3 ? static_cast<QWidget*>(IMG_RevCursor_[element])
                                          : static_cast<QWidget*>(BTN_DefaultCursor_);
        Picture3_->setCursor(cursorFor(plotCursorFor(cursorSetting)));
    }
    placeShape();
}

// Makes the frame 4 pixels larger than its control on each side: a control of 32 by 32 at (10, 10)
// gets a frame of 40 by 40 at (6, 6). geometry() counts from the parent widget, so the frame and
// the controls it can surround need the same parent. Until a cursor choice has been shown there is
// no target and nothing happens.
void frmOptions::placeShape() {
    if (shapeTarget_ == nullptr)
        return;
    Shape1_->setGeometry(shapeTarget_->geometry().adjusted(-4, -4, 4, 4));
    Shape1_->raise();
    Shape1_->show();
}

// placeShape() copies the control's geometry once, so the frame must be placed anew whenever the
// control moves or changes size. Events of controls that are not framed at the moment are ignored,
// and the event goes on to the base class in either case.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == shapeTarget_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeShape();
    return QDialog::eventFilter(watched, event);
}

// Chooses the caption colour by the lightness of the background, on a scale of 0 to 255: navy (0,
// 0, 128) has 64 and gets a white caption, pure yellow (255, 255, 0) has about 127 and keeps the
// standard one.
void frmOptions::recolorOptions() {
    const std::int32_t colours[] = {state_.settings.TraceColor, state_.settings.BlockColor};
    for (int i = 0; i < 2; ++i) {
        QPalette p = OPT_Color_[i]->palette();
        const QColor background = classicPaletteColor(colours[i]);
        // Taken from the parent because the button's own palette may still carry the colours of an
        // earlier call.
        const QPalette standard = OPT_Color_[i]->parentWidget()->palette();
        p.setColor(QPalette::Window,
                   background.isValid() ? background : standard.color(QPalette::Window));
        // The caption stays readable on the dark colours.
        p.setColor(QPalette::WindowText, background.isValid() && background.lightness() < 110
                                             ? QColor(Qt::white)
                                             : standard.color(QPalette::WindowText));
        OPT_Color_[i]->setPalette(p);
    }
}

// accept() does not pass through reject(), so the live changes stay as well.
void frmOptions::cmdOK_Click() {
    allPages(Apply);
    accept();
}

void frmOptions::Command5_Click() {
    allPages(Apply);
}

// The saved copies date from the Load in the constructor, so colours, cursor and number format go
// back to their state at opening, even past an earlier Apply. The other pages have no Undo and
// keep what was applied.
void frmOptions::reject() {
    Colors(Undo);
    SetCursor(Undo);
    DataFormat(Undo);
    QDialog::reject();
}

void frmOptions::Command2_Click() {
    DefaultSettings(state_.settings, state_.format, state_.DelimStr, main_,
                    view_.screenSizeTwips());
}

void frmOptions::Command3_Click() {
    Get_INI(readSettingsFile(), state_.settings, state_.format, state_.DelimStr, main_,
            view_.screenSizeTwips());
}

void frmOptions::Command4_Click() {
    const QString path = platform::settingsFilePath();
    // The existing file is loaded first so that entries Write_INI() does not touch are still there
    // after saving.
    platform::IniFile ini = platform::IniFile::load(path);
    Write_INI(ini, state_.settings, state_.format, main_);
    QString failure;
    if (!ini.save(path, &failure)) {
        // Reading the file back would replace the settings in use with the old ones.
        platform::MsgBox(QStringLiteral("The settings could not be saved to \"%1\".\r\n%2\r\n"
                                        "The settings in use are kept until the program ends.")
                             .arg(path, failure),
                         platform::Msg::Critical);
        return;
    }
    // Reached only after a successful save: the settings in use are then those that the file gives
    // back.
    Get_INI(readSettingsFile(), state_.settings, state_.format, state_.DelimStr, main_,
            view_.screenSizeTwips());
}

// Colour numbers start at 1 and the indexes at 0: the 15 fields, 0 to 14, store 1 to 15. The
// checked option button decides which of the two colours is set.
void frmOptions::ColorPic_Click(int index) {
    Settings& s = state_.settings;
    if (OPT_Color_[0]->isChecked())
        s.TraceColor = index + 1;
    else if (OPT_Color_[1]->isChecked())
        s.BlockColor = index + 1;
    recolorOptions();
}

// The numbers are those ColorPic_Click() stores, so they match the fields with index 13 and 3. The
// change is live like a click, and Undo still restores the saved colours.
void frmOptions::Command1_Click() {
    state_.settings.TraceColor = 14;
    state_.settings.BlockColor = 4;
    recolorOptions();
}

// The order of fields must match the one DataFormat() uses for the labels and arrows: index 1 is
// XDecimals, index 2 YDigits. The value comes from the label, which must therefore hold the new
// number before this runs.
void frmOptions::UpDown_Change(int index) {
    NumFormat& f = state_.format;
    std::int16_t* const fields[] = {&f.XDigits, &f.XDecimals, &f.YDigits, &f.YDecimals};
    *fields[index] = labelValue(LBL_FMT_[index]);
    UpdateExample();
}

// Index 0 is the X box and 1 the Y box; their digit arrows are elements 0 and 2, because the
// decimals lie between them. A ticked box is stored as -1, and Load takes any value but 0 as
// ticked.
void frmOptions::CHK_Exp_Click(int index) {
    NumFormat& f = state_.format;
    const bool ticked = CHK_Exp_[index]->isChecked();
    (index == 0 ? f.XExp : f.YExp) = ticked ? -1 : 0;
    // The digit places count only in the exponent form.
    UpDown_[index == 0 ? 0 : 2]->setEnabled(ticked);
    UpdateExample();
}

void frmOptions::setDecimalPoint(bool point) {
    state_.format.DecimalPoint = point ? -1 : 0;
    UpdateExample();
}

// The index is stored unchanged and is the position in CHK_Delimiter_ that Load checks again, so
// reordering the buttons would change the meaning of saved settings.
void frmOptions::CHK_Delimiter_Click(int index) {
    state_.format.Delimiter = std::int16_t(index);
    UpdateExample();
}
