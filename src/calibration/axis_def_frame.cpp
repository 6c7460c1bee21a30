/*
 * Builds the group box of the three-click axis calibration and joins its widgets to the
 * calibration record and the workflow functions. A step copies the widgets into an AxisDefControls
 * value, lets a workflow function change that copy and the calibration, writes the copy back to
 * the widgets and then carries out the focus, message and signals asked for. Clicks, Redefine and
 * the log boxes go through step(), so that a recorder can wrap them; restarting and entering the
 * mode do not. An event filter on the entry boxes tracks the focus and passes on undo keys.
 */
#include "calibration/axis_def_frame.h"

#include "platform/message_box.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The object name identifies the label in code, while the accessible name is what a screen reader
// announces, since the label itself shows no more than a bare number.
QLabel* pixelLabel(const QString& name, const QString& accessible, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(56);
    label->setAccessibleName(accessible);
    return label;
}

} // namespace

AxisDefFrame::AxisDefFrame(CalibrationOwner& calibration, QWidget* parent)
    : QGroupBox(QStringLiteral("Axis Definitions"), parent), cal_(calibration) {
    setObjectName(QStringLiteral("FRM_AxisDef"));
    auto* grid = new QGridLayout(this);
    const QString columns[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X-Pixel"),
                               QStringLiteral("Y-Pixel")};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(columns[c], this), 0, c + 1);
    const QString rows[] = {QStringLiteral("Origin:"), QStringLiteral("X Axis:"),
                            QStringLiteral("Y Axis:")};
    const QString pointNames[] = {tr("origin"), tr("X axis point"), tr("Y axis point")};
    // Row k + 1 of the grid holds point k: 0 the origin, 1 the X axis point, 2 the Y axis point.
    // The same k indexes the widget arrays here and the arrays of AxisDefControls, so the order
    // must stay the same in both.
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(rows[k], this), k + 1, 0);
        xPos_[k] = new QLineEdit(this);
        xPos_[k]->setObjectName(QStringLiteral("TXT_XPos(%1)").arg(k));
        yPos_[k] = new QLineEdit(this);
        yPos_[k]->setObjectName(QStringLiteral("TXT_YPos(%1)").arg(k));
        xPos_[k]->setAccessibleName(tr("X value of the %1").arg(pointNames[k]));
        yPos_[k]->setAccessibleName(tr("Y value of the %1").arg(pointNames[k]));
        xPixel_[k] = pixelLabel(QStringLiteral("LBL_Xpixel(%1)").arg(k),
                                tr("Pixel column of the %1").arg(pointNames[k]), this);
        yPixel_[k] = pixelLabel(QStringLiteral("LBL_Ypixel(%1)").arg(k),
                                tr("Pixel row of the %1").arg(pointNames[k]), this);
        reDefine_[k] = new QPushButton(QStringLiteral("Redefine"), this);
        reDefine_[k]->setObjectName(QStringLiteral("CMD_ReDefine(%1)").arg(k));
        // k is captured by value: the loop variable is gone by the time the button is clicked.
        connect(reDefine_[k], &QPushButton::clicked, this, [this, k] { reDefine(k); });
        // The filter must sit on each box, because focus and shortcut events go to the line edit
        // and not to this frame.
        for (QLineEdit* e : {xPos_[k], yPos_[k]})
            e->installEventFilter(this);
        grid->addWidget(xPos_[k], k + 1, 1);
        grid->addWidget(yPos_[k], k + 1, 2);
        grid->addWidget(xPixel_[k], k + 1, 3);
        grid->addWidget(yPixel_[k], k + 1, 4);
        grid->addWidget(reDefine_[k], k + 1, 5);
    }
    xPos_[0]->setToolTip(QStringLiteral("X origin"));
    xPos_[1]->setToolTip(QStringLiteral("X Axis "));
    yPos_[0]->setToolTip(QStringLiteral("Y origin"));
    yPos_[2]->setToolTip(QStringLiteral("Y axis"));
    // Filled from the origin: the X axis point lies at the origin's Y, the Y axis point at its X.
    for (QLineEdit* filled : {yPos_[1], xPos_[2]}) {
        filled->setReadOnly(true);
        filled->setBackgroundRole(QPalette::Button);
        QPalette p = filled->palette();
        // The base colour is what a line edit paints behind its text, so it takes the button
        // colour to make these two boxes look closed to typing.
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        filled->setPalette(p);
    }

    auto* side = new QGridLayout;
    xLog_ = new QCheckBox(QStringLiteral("X Log"), this);
    xLog_->setObjectName(QStringLiteral("CHK_XLog"));
    xLog_->setToolTip(QStringLiteral("Log X axis"));
    yLog_ = new QCheckBox(QStringLiteral("Y Log"), this);
    yLog_->setObjectName(QStringLiteral("CHK_Ylog"));
    yLog_->setToolTip(QStringLiteral("Log Y Axis"));
    // toggled, not clicked: the keyboard, a screen reader or the program may tick the box too.
    connect(xLog_, &QCheckBox::toggled, this, [this](bool on) {
        step(CalibrationStep::XLog,
             [this, on] { cal_.changeCalibration([on](Calibration& c) { c.XLog = on; }); });
    });
    connect(yLog_, &QCheckBox::toggled, this, [this](bool on) {
        step(CalibrationStep::YLog,
             [this, on] { cal_.changeCalibration([on](Calibration& c) { c.YLog = on; }); });
    });
    angle_ = pixelLabel(QStringLiteral("LBL_Angle"), tr("Axis rotation in degrees"), this);
    // No X-axis point yet: the axes are taken as upright.
    angle_->setText(QStringLiteral("0"));
    xRTPixel_ =
        pixelLabel(QStringLiteral("LBL_XRTPixel"), tr("Pixel column under the pointer"), this);
    yRTPixel_ = pixelLabel(QStringLiteral("LBL_YRTPixel"), tr("Pixel row under the pointer"), this);
    side->addWidget(xLog_, 0, 0);
    side->addWidget(yLog_, 0, 1);
    side->addWidget(new QLabel(QStringLiteral("Rotation:"), this), 1, 0);
    side->addWidget(angle_, 1, 1);
    side->addWidget(new QLabel(QStringLiteral("X="), this), 2, 0);
    side->addWidget(xRTPixel_, 2, 1);
    side->addWidget(new QLabel(QStringLiteral("Y="), this), 3, 0);
    side->addWidget(yRTPixel_, 3, 1);
    grid->addLayout(side, 0, 6, 4, 1);

    tips_ = new QLabel(this);
    tips_->setObjectName(QStringLiteral("LBL_Tips"));
    tips_->setWordWrap(true);
    tips_->setMinimumWidth(200);
    tips_->setAccessibleName(tr("Calibration tip"));
    grid->addWidget(tips_, 0, 7, 4, 1);
    grid->setColumnStretch(7, 1);
}

// The texts are taken as they stand, unchecked; judging them is left to the workflow functions.
// The log boxes are not part of the copy, as the calibration holds their flags.
AxisDefControls AxisDefFrame::readControls() const {
    AxisDefControls c;
    for (int k = 0; k < 3; ++k) {
        c.xPosText[k] = xPos_[k]->text();
        c.yPosText[k] = yPos_[k]->text();
        c.xPosEnabled[k] = xPos_[k]->isEnabled();
        c.yPosEnabled[k] = yPos_[k]->isEnabled();
        c.xPixel[k] = xPixel_[k]->text();
        c.yPixel[k] = yPixel_[k]->text();
        c.reDefineEnabled[k] = reDefine_[k]->isEnabled();
    }
    c.tips = tips_->text();
    c.angle = angle_->text();
    c.xRTPixel = xRTPixel_->text();
    c.yRTPixel = yRTPixel_->text();
    return c;
}

// Setting a line edit's text also clears its undo history and its selection. After a step the
// boxes therefore have no typing to take back, and handsUndoToTheWindow passes the next Undo to
// the window. The selection comes back when a box gains the focus.
void AxisDefFrame::showControls(const AxisDefControls& c) {
    for (int k = 0; k < 3; ++k) {
        xPos_[k]->setText(c.xPosText[k]);
        yPos_[k]->setText(c.yPosText[k]);
        xPos_[k]->setEnabled(c.xPosEnabled[k]);
        yPos_[k]->setEnabled(c.yPosEnabled[k]);
        xPixel_[k]->setText(c.xPixel[k]);
        yPixel_[k]->setText(c.yPixel[k]);
        reDefine_[k]->setEnabled(c.reDefineEnabled[k]);
    }
    tips_->setText(c.tips);
    angle_->setText(c.angle);
    xRTPixel_->setText(c.xRTPixel);
    yRTPixel_->setText(c.yRTPixel);
}

// A disabled widget cannot take the focus, so the enabled states must be shown before this is
// called. Gaining the focus runs eventFilter, which selects the text and tells the calibration.
void AxisDefFrame::focusBox(AxisBox b) {
    QLineEdit* e = box(b);
    if (!e->isEnabled())
        return;
    e->setFocus();
    e->repaint();
}

// Call this after showControls, which may only just have enabled the box to be focused. The parts
// of the result are independent of each other: a refused point, for example, brings a message but
// no focus and no signal.
void AxisDefFrame::apply(const AxisStepResult& result) {
    if (result.focus)
        focusBox(*result.focus);
    if (result.message)
        platform::MsgBox(result.message->text, result.message->style);
    if (result.enableCaptureTools)
        emit captureToolsAvailable();
    if (result.disableGraphize)
        emit captureUnavailable();
}

void AxisDefFrame::InitAxisDefFrame() {
    AxisDefControls c = readControls();
    // The leading :: is needed, since inside the class the plain name means this method and not
    // the workflow function.
    cal_.changeCalibration([&c](Calibration& cal) { ::InitAxisDefFrame(cal, c); });
    showControls(c);
}

// Reads the calibration without changing it; only the enabled boxes and the focus follow from
// where the definition stands.
void AxisDefFrame::enterMode() {
    AxisDefControls c = readControls();
    const AxisStepResult result = EnterAxisDefMode(cal_.calibration(), c);
    showControls(c);
    apply(result);
}

void AxisDefFrame::calibrationClick() {
    // The controls are read inside the step, so they are those of the moment it runs. The
    // exception is caught in there too and does not pass through the recorder; showControls is
    // then skipped, and the widgets keep what they showed.
    step(CalibrationStep::Point, [this] {
        AxisDefControls c = readControls();
        try {
            AxisStepResult result;
            cal_.changeCalibration([&](Calibration& cal) { result = CalibrationClick(cal, c); });
            showControls(c);
            apply(result);
        } catch (const RuntimeError& e) {
            const CalibrationMessage m = errorMessage(e);
            platform::MsgBox(m.text, m.style);
        }
    });
}

// k must be 0 to 2, as it indexes the three-element arrays. An unfinished later point is not kept:
// the workflow function marks point k and those after it as unrecorded.
void AxisDefFrame::reDefine(int k) {
    step(CalibrationStep::Redefine, [this, k] {
        AxisDefControls c = readControls();
        AxisStepResult result;
        cal_.changeCalibration([&](Calibration& cal) { result = ReDefine(cal, c, k); });
        showControls(c);
        apply(result);
    });
}

// The recorder receives the work not yet run, so the call is in its hands and it can look at the
// state before and after.
void AxisDefFrame::step(CalibrationStep kind, const std::function<void()>& run) {
    if (recorder_)
        recorder_(kind, run);
    else
        run();
}

void AxisDefFrame::showAgain(const AxisDefControls& controls, bool xLog, bool yLog) {
    // The stored live position belongs to an earlier moment. It is replaced by the labels' present
    // texts because calibrationClick records from them.
    AxisDefControls shown = controls;
    shown.xRTPixel = xRTPixel_->text();
    shown.yRTPixel = yRTPixel_->text();
    showControls(shown);
    // The calibration already holds the flags: ticking the boxes must not change it again.
    const QSignalBlocker quietX(xLog_);
    // With the signals blocked, no new step is recorded while an old one is being shown. Both
    // blockers last until the function returns, so they must stay ahead of the setChecked calls.
    const QSignalBlocker quietY(yLog_);
    xLog_->setChecked(xLog);
    yLog_->setChecked(yLog);
}

// The controls are passed along because a box that is closed must not be chosen. If the awaited
// box already has the focus, setFocus changes nothing, so moving the pointer does not select
// half-typed text again.
void AxisDefFrame::FocusAxisBox() {
    if (const std::optional<AxisBox> b = ::FocusAxisBox(cal_.calibration(), readControls()))
        focusBox(*b);
}

// Unlike showAgain, this leaves the signals on: a box that changes runs its toggled handler and so
// a step of its own, while one already in the wanted state emits nothing.
void AxisDefFrame::setLogScales(bool xLog, bool yLog) {
    xLog_->setChecked(xLog);
    yLog_->setChecked(yLog);
}

// These labels are more than a display: calibrationClick takes the point's pixel position from
// their texts. The position must be set before the click is handled, or the previous one is
// recorded.
void AxisDefFrame::setLivePixel(int column, int row) {
    xRTPixel_->setText(QString::number(column));
    yRTPixel_->setText(QString::number(row));
}

// Only the undo case is swallowed. A focus event goes on to the line edit after the work here, as
// the edit needs it to show its cursor and accept typing.
bool AxisDefFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && handsUndoToTheWindow(watched, event))
        return true;
    if (event->type() == QEvent::FocusIn) {
        for (int k = 0; k < 3; ++k) {
            for (const AxisBox b : {AxisBox::x(k), AxisBox::y(k)}) {
                if (watched != box(b))
                    continue;
                // Typing replaces the value.
                box(b)->selectAll();
                cal_.changeCalibration([b](Calibration& cal) { AxisBoxGotFocus(cal, b); });
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

bool AxisDefFrame::handsUndoToTheWindow(QObject* watched, QEvent* event) const {
    const auto* edit = qobject_cast<const QLineEdit*>(watched);
    if (edit == nullptr)
        return false;
    // The cast relies on the caller having checked for ShortcutOverride, which Qt delivers as a
    // QKeyEvent.
    const auto* key = static_cast<QKeyEvent*>(event);
    // The focus stays in the boxes all through the axis definition: once a box has no typing
    // of its own to take back, Undo and Redo go to the window's history.
    const bool undo = key->matches(QKeySequence::Undo) && !edit->isUndoAvailable();
    // Ctrl+Y is tested by itself because it is not the standard Redo key on every platform.
    const bool redo = (key->matches(QKeySequence::Redo) ||
                       key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) &&
                      !edit->isRedoAvailable();
    if (!undo && !redo)
        return false;
    // An accepted ShortcutOverride would claim the key for the box. Ignoring it, and returning
    // true so that the line edit cannot accept it, lets the window's shortcut fire.
    event->ignore();
    return true;
}
