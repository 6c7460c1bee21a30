/*
 * Runs the resample window: it gathers the widgets' contents into a SampleBoxes, hands that to the
 * free functions that do the arithmetic, and writes their answers back. Losing the focus drives
 * the coupling of the two spacing boxes: leaving Steps rewrites dXBox, leaving dXBox rewrites
 * Steps. Resampling first computes a separate result from the captured points; only an accepted
 * one is applied to the document, inside a history recording, and then the window closes. A
 * refused one brings the same window back with its texts intact.
 */
#include "data/sample_dialog.h"

#include "document/graphize1.h"
#include "data/list_panel.h"
#include "document/document.h"
#include "document/document_history.h"
#include "document/main_view.h"
#include "data/picture_format.h"
#include "platform/cursors.h"
#include "platform/message_box.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void showMessage(const DataMessage& message) {
    platform::MsgBox(message.text, message.style);
}

QLabel* captionFor(QLineEdit* box, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(box);
    // Screen readers get the caption without its punctuation: "Min X:" is announced as "Min X" and
    // "Steps n=" as "Steps n".
    box->setAccessibleName(QString(caption).remove(u':').remove(u'=').trimmed());
    return label;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a box
    // would then click one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Sample::Sample(MainView& window)
    : QDialog(window.dialogParent(), Qt::Dialog | Qt::WindowStaysOnTopHint), window_(window) {
    setObjectName(QStringLiteral("Sample"));
    setWindowTitle(QStringLiteral("Sample"));
    // close() therefore ends the object's life, so it must be created with new. hide() does not,
    // which ReSample relies on when it has to show the window again.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* frame1 = new QGroupBox(QStringLiteral("Min Max values"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bounds = new QGridLayout(frame1);
    MinXBox_ = addBox(QStringLiteral("MinXBox"));
    MaxXBox_ = addBox(QStringLiteral("MaxXBox"));
    MinYBox_ = addBox(QStringLiteral("MinYBox"));
    MaxYBox_ = addBox(QStringLiteral("MaxYBox"));
    // The Y range is shown only: nothing typed there is kept.
    MinYBox_->setReadOnly(true);
    MaxYBox_->setReadOnly(true);
    bounds->addWidget(captionFor(MinXBox_, QStringLiteral("Min X:"), frame1), 0, 0);
    bounds->addWidget(MinXBox_, 0, 1);
    bounds->addWidget(captionFor(MaxXBox_, QStringLiteral("Max X:"), frame1), 1, 0);
    bounds->addWidget(MaxXBox_, 1, 1);
    bounds->addWidget(captionFor(MinYBox_, QStringLiteral("Min Y:"), frame1), 0, 2);
    bounds->addWidget(MinYBox_, 0, 3);
    bounds->addWidget(captionFor(MaxYBox_, QStringLiteral("Max Y:"), frame1), 1, 2);
    bounds->addWidget(MaxYBox_, 1, 3);
    SampleXLog_ = new QCheckBox(QStringLiteral("X - Log"), frame1);
    SampleXLog_->setObjectName(QStringLiteral("SampleXLog"));
    SampleYLog_ = new QCheckBox(QStringLiteral("Y - Log"), frame1);
    SampleYLog_->setObjectName(QStringLiteral("SampleYLog"));
    bounds->addWidget(SampleXLog_, 2, 1);
    bounds->addWidget(SampleYLog_, 2, 3);

    auto* frame2 = new QGroupBox(QStringLiteral("New X Spacing"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* spacing = new QGridLayout(frame2);
    Steps_ = addBox(QStringLiteral("Steps"));
    Steps_->setToolTip(QStringLiteral("Enter new no. of X values"));
    dXBox_ = addBox(QStringLiteral("dXBox"));
    dXBox_->setToolTip(QStringLiteral("Enter new X spacing"));
    auto* command3 = button(QStringLiteral("Command3"), QStringLiteral("&Calculate dX"), frame2);
    spacing->addWidget(captionFor(Steps_, QStringLiteral("Steps n="), frame2), 0, 0);
    spacing->addWidget(Steps_, 0, 1);
    spacing->addWidget(captionFor(dXBox_, QStringLiteral("dX="), frame2), 1, 0);
    spacing->addWidget(dXBox_, 1, 1);
    spacing->addWidget(command3, 0, 2, 2, 1);

    auto* label7 = new QLabel(
        QStringLiteral(
            "Use ReSample to decrease or increase the number of points by interpolation"),
        this);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->setWordWrap(true);
    auto* command2 = button(QStringLiteral("Command2"), QStringLiteral("&ReSample"), this);
    auto* command1 = button(QStringLiteral("Command1"), QStringLiteral("&Cancel"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command2);
    buttons->addWidget(command1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame1);
    column->addWidget(frame2);
    column->addWidget(label7);
    column->addLayout(buttons);

    // "&Calculate dX" does nothing itself: taking the focus makes the box it leaves recompute.
    connect(SampleXLog_, &QCheckBox::toggled, dXBox_, [this](bool on) { dXBox_->setEnabled(!on); });
    connect(command2, &QPushButton::clicked, this, &Sample::ReSample);
    connect(command1, &QPushButton::clicked, this, &QDialog::close);

    adjustSize();
}

// ReSample hides the window and may show it again after a refusal; placed_ then keeps it where the
// user moved it.
void Sample::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    // Centred once its frame is known: the first time it shows.
    placed_ = true;
    const QRect screen = this->screen()->geometry();
    const QRect frame = frameGeometry();
    move((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
}

// Every box is created through here so that the event filter sees its focus changes. The dialog is
// only the first parent: adding the box to a frame's layout moves it into that frame.
QLineEdit* Sample::addBox(const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->installEventFilter(this);
    return box;
}

QString Sample::boxText(double value, const QString& pattern) {
    return picture::formatNumber(value, pattern, u'.');
}

void Sample::fill(const SampleOpening& opening) {
    const SampleBoxes& b = opening.boxes;
    MinXBox_->setText(b.MinXBox);
    MaxXBox_->setText(b.MaxXBox);
    MinYBox_->setText(b.MinYBox);
    MaxYBox_->setText(b.MaxYBox);
    Steps_->setText(b.Steps);
    dXBox_->setText(b.dXBox);
    SampleXLog_->setChecked(b.SampleXLog);
    SampleYLog_->setChecked(b.SampleYLog);
    // Must stay last: setChecked above may emit toggled, whose handler also sets this state, and
    // it emits nothing when the check box already had the value. Setting it here makes the
    // opening's choice hold in both cases.
    dXBox_->setEnabled(opening.dXBoxEnabled);
}

SampleBoxes Sample::boxes() const {
    SampleBoxes b;
    b.MinXBox = MinXBox_->text();
    b.MaxXBox = MaxXBox_->text();
    b.MinYBox = MinYBox_->text();
    b.MaxYBox = MaxYBox_->text();
    b.Steps = Steps_->text();
    b.dXBox = dXBox_->text();
    b.SampleXLog = SampleXLog_->isChecked();
    b.SampleYLog = SampleYLog_->isChecked();
    return b;
}

// Reacts to focus changes but consumes nothing itself: the event goes on to the base class, so the
// box still handles its own focus and caret.
bool Sample::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr)
        return QDialog::eventFilter(watched, event);
    // The timer is bound to the box, so a selection still pending is dropped if the box is
    // destroyed first.
    if (event->type() == QEvent::FocusIn && box != MinYBox_ && box != MaxYBox_) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a menu is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Leaving MinXBox or MaxXBox recomputes nothing. A new bound takes effect the next
            // time Steps or dXBox is left, or when resampling starts.
            if (box == Steps_)
                leaveSteps();
            else if (box == dXBox_)
                leavedXBox();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The scope operator reaches the free function that this member hides. A corrected count is
// written before the message, so with "1" typed the box already reads 2 while the message explains
// it; the new spacing follows afterwards.
void Sample::leaveSteps() {
    const SampleLeave leave = ::leaveSteps(boxes(), &Sample::boxText);
    if (leave.Steps)
        Steps_->setText(*leave.Steps);
    if (leave.message)
        showMessage(*leave.message);
    if (leave.dXBox)
        dXBox_->setText(*leave.dXBox);
}

// dXBox keeps what was typed even when the division is not exact: a range of 10 with dX 0.3 gives
// 33.3, so Steps becomes 33 beside an unchanged 0.3.
void Sample::leavedXBox() {
    const SampleLeave leave = ::leavedXBox(boxes());
    if (leave.Steps)
        Steps_->setText(*leave.Steps);
    if (leave.message)
        showMessage(*leave.message);
}

void Sample::ReSample() {
    platform::ScopedHourglass hourglass;
    // The window goes first and pending events are processed, so what it covered can be repainted
    // before the computation occupies this thread.
    hide();
    QCoreApplication::processEvents();
    Graphize1& state = window_.state();
    const PointStore& points = window_.document().points();
    const bool refreshList = state.settings.RefreshList != 0;
    // The spans refer to the document's own arrays, so the document must not change until this
    // returns. The progress callback only updates the displayed count.
    const ResampleResult result =
        resample(points.DataX(), points.DataY(), points.DataCount(), boxes(), PointStore::MaxPoints,
                 &Sample::boxText, [this, refreshList](int count) {
                     if (refreshList)
                         window_.setNpts(count);
                 });
    // Handled before the recording starts, so a refusal leaves no trace in the history. This
    // outcome has to carry a message, as it is dereferenced without a test.
    if (result.outcome == ResampleOutcome::ParameterError) {
        // The list is kept and the dialog comes back, so the parameters can be corrected.
        hourglass.restore();
        showMessage(*result.message);
        QDialog::show();
        return;
    }
    // Opened before the list is first touched and kept until the function ends, so clearing and
    // replacing the list belong to one recorded change.
    const DocumentHistory::Recording recording(window_.history(), ChangeKind::Resample);
    window_.listPanel()->ClearList();
    window_.document().applyResample(result);
    if (result.dXBox)
        dXBox_->setText(*result.dXBox);
    // TooManyPoints and ResampleError also get here and have already replaced the list, with an
    // empty or a partial one; they only skip these two display steps.
    if (result.outcome == ResampleOutcome::Resampled) {
        window_.listPanel()->ShowLastLines();
        window_.RefreshPlot();
    }
    // The normal cursor has to be back before a message waits for the user.
    hourglass.restore();
    if (result.message)
        showMessage(*result.message);
    // Schedules the deletion of this object, so nothing after it may use the members.
    close();
}
