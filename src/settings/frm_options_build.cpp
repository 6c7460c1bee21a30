// Construction of the settings dialog's six pages and of the buttons below them.
#include "settings/frm_options.h"

#include "document/graphize1.h"
#include "platform/up_down.h"
#include "settings/frm_options_widgets.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A control array element's name, "NAME(i)".
QString element(const char* name, int index) {
    // The second arg fills the marker that the first one left, so element("Opt_Snap", 2) gives
    // "Opt_Snap(2)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The parent may be null. The page builders pass nullptr for a box that page() will adopt, and a
// real parent for a box nested in something that already exists.
QGroupBox* frame(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QRadioButton* option(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* label(const QString& caption, QWidget* parent) {
    return new QLabel(caption, parent);
}

// A read-out label with its up-down control beside it.
QLabel* valueLabel(const QString& name, const QString& accessibleName, QWidget* parent) {
    // The "1" is only a starting text; the up-down control that gets this label as its buddy
    // writes the later values.
    auto* value = new QLabel(QStringLiteral("1"), parent);
    value->setObjectName(name);
    value->setAccessibleName(accessibleName);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(36);
    return value;
}

// A text box for a value that may be typed as well as stepped.
QLineEdit* valueBox(const QString& name, const QString& accessibleName, const QString& tip,
                    QWidget* parent) {
    auto* value = new QLineEdit(QStringLiteral("1"), parent);
    value->setObjectName(name);
    value->setAccessibleName(accessibleName);
    value->setToolTip(tip);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMaximumWidth(60);
    return value;
}

// Buddy: the QLabel or QLineEdit the arrows write into.
template <typename Buddy>
platform::UpDown* upDown(const QString& name, Buddy* buddy, const QString& accessibleName,
                         QWidget* parent) {
    // The control keeps working on the buddy it is given here, so the label or text box has to be
    // created before its arrows.
    auto* arrows = new platform::UpDown(buddy, parent);
    arrows->setObjectName(name);
    arrows->setAccessibleName(accessibleName);
    return arrows;
}

// The returned layout has no parent until the caller passes it to addLayout, which takes
// ownership. The stretch at the end takes up spare width, so the arrows stay next to their value.
QHBoxLayout* valueWithArrows(QWidget* value, platform::UpDown* arrows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(value);
    row->addWidget(arrows);
    row->addStretch();
    return row;
}

// Wraps one group box in a page widget. The page's layout holds the box at index 0 and a stretch
// at index 1, which keeps the box at the top; buildSnapPage relies on these positions. The widget
// is returned without a parent, so the caller has to give it one.
QWidget* page(QGroupBox* content) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    content->setParent(widget);
    layout->addWidget(content);
    layout->addStretch();
    return widget;
}

} // namespace

// Shows the pattern shared by the pages with one outer box: create the box without a parent, fill
// it, and let page() adopt it. The radio buttons exclude each other because they have the same
// parent, so no button group is needed.
QWidget* frmOptions::buildTracePage() {
    auto* frame1 = frame("Frame1", QStringLiteral("Trace Algorithm"), nullptr);
    auto* layout = new QVBoxLayout(frame1);
    const QString captions[] = {QStringLiteral("Peaks, Edges, smooth"), QStringLiteral("Smooth"),
                                QStringLiteral("Scan (all black points)")};
    // The index of a button is the value of Settings::TraceType that it stands for, so the
    // captions must stay in this order.
    for (int i = 0; i < 3; ++i) {
        OPT_TraceType_[i] = option(element("OPT_TraceType", i), captions[i], frame1);
        layout->addWidget(OPT_TraceType_[i]);
    }
    return page(frame1);
}

QWidget* frmOptions::buildSnapPage() {
    auto* frame10 = frame("Frame10", QStringLiteral("Select snap mode"), nullptr);
    auto* layout = new QVBoxLayout(frame10);
    const QString captions[] = {QStringLiteral("no Snap"), QStringLiteral("Snap to X"),
                                QStringLiteral("Snap to Y"), QStringLiteral("Snap Center")};
    // The position is again the stored value, here Settings::SnapMode: element 3, "Snap Center",
    // is mode 3.
    for (int i = 0; i < 4; ++i) {
        Opt_Snap_[i] = option(element("Opt_Snap", i), captions[i], frame10);
        layout->addWidget(Opt_Snap_[i]);
    }
    QWidget* result = page(frame10);
    auto* distance = new QHBoxLayout;
    auto* caption = label(QStringLiteral("Snap distance:"), result);
    TXT_SnapDistance_ = new QLineEdit(result);
    TXT_SnapDistance_->setObjectName(QStringLiteral("TXT_SnapDistance"));
    TXT_SnapDistance_->setAccessibleName(QStringLiteral("Snap distance"));
    TXT_SnapDistance_->setToolTip(QStringLiteral("Pixels searched around the pointer, 0 to 999"));
    TXT_SnapDistance_->setMaximumWidth(60);
    caption->setBuddy(TXT_SnapDistance_);
    distance->addWidget(caption);
    distance->addWidget(TXT_SnapDistance_);
    distance->addStretch();
    // Index 1 lies between the group box and the stretch that page() added, so the distance row
    // sits directly under the box; appended instead, it would drop to the bottom of the page. The
    // cast holds because page() always installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(result->layout())->insertLayout(1, distance);
    return result;
}

// Two boxes stand side by side here, so the page is laid out by hand instead of through page(),
// which takes a single box. Both boxes get the page widget as their parent from the start.
QWidget* frmOptions::buildGeneralPage() {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);

    auto* frame9 = frame("Frame9", QStringLiteral("Options"), widget);
    auto* options = new QVBoxLayout(frame9);
    CHK_RefreshList_ = new QCheckBox(QStringLiteral("Refresh List"), frame9);
    CHK_RefreshList_->setObjectName(QStringLiteral("CHK_RefreshList"));
    CHK_ZoomWindow_ = new QCheckBox(QStringLiteral("Zoom Window"), frame9);
    CHK_ZoomWindow_->setObjectName(QStringLiteral("CHK_ZoomWindow"));
    options->addWidget(CHK_RefreshList_);
    options->addWidget(CHK_ZoomWindow_);

    auto* frame2 = frame("Frame2", QStringLiteral("Scroll Jumps"), widget);
    auto* jumps = new QGridLayout(frame2);
    const QString tip = tr("Pixels the view scrolls by when a trace reaches its edge: type a "
                           "whole number up to a third of the picture, or use the arrows");
    LBL_XJump_ = valueBox(QStringLiteral("LBL_XJump"), QStringLiteral("X jump"), tip, frame2);
    LBL_YJump_ = valueBox(QStringLiteral("LBL_YJump"), QStringLiteral("Y jump"), tip, frame2);
    XUpDown_ = upDown(QStringLiteral("XUpDown"), LBL_XJump_, QStringLiteral("X jump"), frame2);
    YUpDown_ = upDown(QStringLiteral("YUpDown"), LBL_YJump_, QStringLiteral("Y jump"), frame2);
    jumps->addWidget(label(QStringLiteral("X Jump"), frame2), 0, 0);
    jumps->addLayout(valueWithArrows(LBL_XJump_, XUpDown_), 0, 1);
    jumps->addWidget(label(QStringLiteral("Y Jump"), frame2), 1, 0);
    jumps->addLayout(valueWithArrows(LBL_YJump_, YUpDown_), 1, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(frame9);
    row->addWidget(frame2);
    layout->addLayout(row);
    layout->addStretch();
    return widget;
}

QWidget* frmOptions::buildColorsPage() {
    auto* frame3 = frame("Frame3", QStringLiteral("Select Trace and Block Colors"), nullptr);
    auto* layout = new QHBoxLayout(frame3);

    auto* which = new QVBoxLayout;
    const QString captions[] = {QStringLiteral("Trace"), QStringLiteral("Block")};
    for (int i = 0; i < 2; ++i) {
        // Element 0 stands for the trace colour and element 1 for the block colour. Sharing frame3
        // as parent makes the two exclusive, so one of them at a time is the target of a palette
        // click.
        OPT_Color_[i] = option(element("OPT_Color", i), captions[i], frame3);
        // Buttons fill with the button colour by default; these show the chosen colour.
        OPT_Color_[i]->setBackgroundRole(QPalette::Window);
        OPT_Color_[i]->setAutoFillBackground(true);
        OPT_Color_[i]->setMinimumWidth(90);
        which->addWidget(OPT_Color_[i]);
    }
    which->addStretch();
    layout->addLayout(which);

    auto* palette = new QVBoxLayout;
    auto* boxes = new QGridLayout;
    boxes->setSpacing(3);
    // The boxes offer palette indexes 1 to 15, always one more than their own element number:
    // ColorPic(0) shows colour 1 and ColorPic(14) colour 15. Index 0 has no box.
    for (int i = 0; i < 15; ++i) {
        auto* box = new ClickLabel(frame3);
        box->setObjectName(element("ColorPic", i));
        box->setFixedSize(22, 22);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setAutoFillBackground(true);
        // A widget's palette can only be read as a constant reference, so a copy is changed and
        // set back. The colour shows because the background fill was switched on above.
        QPalette colours = box->palette();
        colours.setColor(QPalette::Window, classicPaletteColor(i + 1));
        box->setPalette(colours);
        box->setAccessibleName(QStringLiteral("Colour %1").arg(i + 1));
        box->setToolTip(box->accessibleName());
        // The index is captured by value because the loop variable is gone by the time of a click.
        // ColorPic_Click receives the element number 0 to 14, not the palette index, which is one
        // higher.
        box->onClick = [this, i] { ColorPic_Click(i); };
        ColorPic_[i] = box;
        // The first row holds elements 0..9; 10..14 sit below elements 1..5.
        if (i <= 9)
            boxes->addWidget(box, 0, i);
        else
            boxes->addWidget(box, 1, i - 9);
    }
    palette->addLayout(boxes);
    auto* command1 = new QPushButton(QStringLiteral("&Defualt Colors"), frame3);
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
    auto* defaults = new QHBoxLayout;
    defaults->addStretch();
    defaults->addWidget(command1);
    palette->addLayout(defaults);
    palette->addStretch();
    layout->addLayout(palette);
    return page(frame3);
}

QWidget* frmOptions::buildCursorPage() {
    auto* frame4 = frame("Frame4", QStringLiteral("Select cursor type"), nullptr);
    auto* layout = new QVBoxLayout(frame4);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(14);
    BTN_DefaultCursor_ = new QPushButton(QStringLiteral("Default"), frame4);
    BTN_DefaultCursor_->setObjectName(QStringLiteral("BTN_DefaultCursor"));
    // In a dialog, a focused auto-default button takes over the Return key; switching this off
    // leaves Return to the dialog's default button.
    BTN_DefaultCursor_->setAutoDefault(false);
    connect(BTN_DefaultCursor_, &QPushButton::clicked, this, [this] {
        // The choice is stored at the click itself, and ShowCursorChoice is then given the stored
        // value. Value 0 is the system cross-hair; the pictures below store 1 to 3 in the same
        // way.
        state_.settings.CursorType = 0;
        ShowCursorChoice(state_.settings.CursorType);
    });
    choices->addWidget(BTN_DefaultCursor_);
    for (int i = 0; i < 3; ++i) {
        auto* picture = new ClickLabel(frame4);
        picture->setObjectName(element("IMG_RevCursor", i));
        // i + 1 serves both as the PlotCursor enumerator and as the CursorType value: for i = 0 it
        // is PlotCursor::Image0 and cursor setting 1. Reordering the enumerators would make the
        // pictures disagree with the setting they store.
        picture->setPixmap(QIcon(plotCursorPicture(PlotCursor(i + 1)).resource).pixmap(32, 32));
        // Leaves a margin of two pixels on each side of a 32 by 32 picture.
        picture->setFixedSize(36, 36);
        picture->setAlignment(Qt::AlignCenter);
        picture->setAccessibleName(QStringLiteral("Cursor %1").arg(i + 1));
        picture->setToolTip(picture->accessibleName());
        picture->onClick = [this, i] {
            state_.settings.CursorType = std::int16_t(i + 1);
            ShowCursorChoice(state_.settings.CursorType);
        };
        // The dialog sees the events of this picture before the picture does. The Default button
        // gets the same filter after the loop, so all four cursor choices are covered.
        picture->installEventFilter(this);
        IMG_RevCursor_[i] = picture;
        choices->addWidget(picture);
    }
    BTN_DefaultCursor_->installEventFilter(this);
    choices->addStretch();
    layout->addLayout(choices);

    // Shape1 lies over the page, outside its layout, and lets clicks through to what it frames.
    Shape1_ = new QFrame(frame4);
    // Siblings are stacked in order of creation, so this frame, made after the button and the
    // pictures, is drawn over them. Creating it earlier would put it behind them.
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setFrameShape(QFrame::Box);
    Shape1_->setFrameShadow(QFrame::Plain);
    Shape1_->setLineWidth(2);
    Shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    layout->addWidget(label(QStringLiteral("Test the cursor here:"), frame4));
    Picture3_ = new CursorTestArea(frame4);
    Picture3_->setObjectName(QStringLiteral("Picture3"));
    Picture3_->setAccessibleName(QStringLiteral("Cursor test area"));
    // The stretch factor gives the test area whatever spare height the box has, while the choices
    // and the caption keep their own.
    layout->addWidget(Picture3_, 1);
    return page(frame4);
}

QWidget* frmOptions::buildFormatPage() {
    auto* frame5 = frame("Frame5", QStringLiteral("Data Format"), nullptr);
    auto* layout = new QGridLayout(frame5);

    auto* frame8 = frame("Frame8", QStringLiteral("Format"), frame5);
    // Row 0 holds the headings, row 1 the X axis and row 2 the Y axis. Column 0 names the axis,
    // columns 1 and 2 take digits and decimals, and column 3 the exponent box.
    auto* format = new QGridLayout(frame8);
    format->addWidget(label(QStringLiteral("Digits:"), frame8), 0, 1);
    format->addWidget(label(QStringLiteral("Decimals:"), frame8), 0, 2);
    const QString names[] = {QStringLiteral("X digits"), QStringLiteral("X decimals"),
                             QStringLiteral("Y digits"), QStringLiteral("Y decimals")};
    for (int i = 0; i < 4; ++i) {
        LBL_FMT_[i] = valueLabel(element("LBL_FMT", i), names[i], frame8);
        UpDown_[i] = upDown(element("UpDown", i), LBL_FMT_[i], names[i], frame8);
        // Set before the connection is made, so a value change caused by the new range cannot call
        // UpDown_Change while later controls of this page do not exist yet.
        UpDown_[i]->setRange(1, 5);
        connect(UpDown_[i], &platform::UpDown::valueChanged, this, [this, i] { UpDown_Change(i); });
        // i / 2 selects the axis and i % 2 digits or decimals. For i = 2, "Y digits", this gives
        // row 2, column 1; for i = 3, "Y decimals", row 2, column 2.
        format->addLayout(valueWithArrows(LBL_FMT_[i], UpDown_[i]), 1 + i / 2, 1 + i % 2);
    }
    for (int axis = 0; axis < 2; ++axis) {
        format->addWidget(label(axis == 0 ? QStringLiteral("X") : QStringLiteral("Y"), frame8),
                          1 + axis, 0);
        CHK_Exp_[axis] = new QCheckBox(QStringLiteral("Exponent"), frame8);
        CHK_Exp_[axis]->setObjectName(element("CHK_Exp", axis));
        // toggled is also emitted when code changes the check mark, so filling in the page from
        // stored values runs CHK_Exp_Click too, not just a click by the user.
        connect(CHK_Exp_[axis], &QCheckBox::toggled, this, [this, axis] { CHK_Exp_Click(axis); });
        format->addWidget(CHK_Exp_[axis], 1 + axis, 3);
    }

    auto* frame7 = frame("Frame7", QStringLiteral("Decimal Point"), frame5);
    auto* point = new QVBoxLayout(frame7);
    // Only this button of the pair is connected. The two are exclusive within frame7, so choosing
    // Comma unchecks Point, and setDecimalPoint is called with false.
    OPT_Point_ = option(QStringLiteral("OPT_Point"), QStringLiteral("Point"), frame7);
    OPT_Comma_ = option(QStringLiteral("OPT_Comma"), QStringLiteral("Comma"), frame7);
    // Toggled, not clicked: a screen reader's toggle chooses as a click does.
    connect(OPT_Point_, &QRadioButton::toggled, this,
            [this](bool point) { setDecimalPoint(point); });
    point->addWidget(OPT_Point_);
    point->addWidget(OPT_Comma_);

    auto* frame6 = frame("Frame6", QStringLiteral("Delimiter"), frame5);
    auto* delimiter = new QVBoxLayout(frame6);
    const QString captions[] = {QStringLiteral("TAB"), QStringLiteral("Comma"),
                                QStringLiteral("Space"), QStringLiteral("Semicolon")};
    for (int i = 0; i < 4; ++i) {
        CHK_Delimiter_[i] = option(element("CHK_Delimiter", i), captions[i], frame6);
        // One change of delimiter emits toggled twice, with false from the button that loses the
        // mark and with true from the one that gains it. The test on chosen passes only the
        // second, so CHK_Delimiter_Click runs once, for the new choice.
        connect(CHK_Delimiter_[i], &QRadioButton::toggled, this, [this, i](bool chosen) {
            if (chosen)
                CHK_Delimiter_Click(i);
        });
        delimiter->addWidget(CHK_Delimiter_[i]);
    }

    auto* example = new QHBoxLayout;
    auto* caption = label(QStringLiteral("Example:"), frame5);
    Text1_ = new QLineEdit(frame5);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setAccessibleName(QStringLiteral("Example"));
    caption->setBuddy(Text1_);
    example->addWidget(caption);
    example->addWidget(Text1_, 1);

    layout->addWidget(frame8, 0, 0, 1, 2);
    layout->addWidget(frame7, 1, 0);
    layout->addWidget(frame6, 1, 1);
    layout->addLayout(example, 2, 0, 1, 2);
    return page(frame5);
}

// Unlike the pages, the row has the dialog as its parent from the start. Its margins are zero so
// that the buttons line up with the edges of whatever layout holds it.
QWidget* frmOptions::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto button = [row](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, row);
        b->setObjectName(QLatin1String(name));
        // Keeps the Return key with OK, the one button made the default below, even while another
        // button of this row has the focus.
        b->setAutoDefault(false);
        return b;
    };
    // The order of creation is also the default order of the Tab key: OK, Cancel, Apply, Save,
    // Load, Default. It differs from the order on screen, which the two loops below set.
    QPushButton* ok = button("cmdOK", QStringLiteral("&OK"));
    ok->setDefault(true);
    QPushButton* cancel = button("cmdCancel", QStringLiteral("&Cancel"));
    QPushButton* apply = button("Command5", QStringLiteral("&Apply"));
    QPushButton* save = button("Command4", QStringLiteral("&Save"));
    QPushButton* load = button("Command3", QStringLiteral("&Load"));
    QPushButton* defaults = button("Command2", QStringLiteral("&Default"));
    connect(ok, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmOptions::reject);
    connect(apply, &QPushButton::clicked, this, &frmOptions::Command5_Click);
    connect(save, &QPushButton::clicked, this, &frmOptions::Command4_Click);
    connect(load, &QPushButton::clicked, this, &frmOptions::Command3_Click);
    connect(defaults, &QPushButton::clicked, this, &frmOptions::Command2_Click);
    for (QPushButton* b : {defaults, load, save})
        layout->addWidget(b);
    // Separates the buttons for stored and default settings on the left from OK, Cancel and Apply
    // on the right.
    layout->addStretch();
    for (QPushButton* b : {ok, cancel, apply})
        layout->addWidget(b);
    return row;
}
