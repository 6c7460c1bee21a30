#include "document/document_history.h"

#include "document/document.h"

#include <QSignalBlocker>
#include <QUndoCommand>
#include <algorithm>
#include <memory>

namespace {

// One recorded change: the document before and after it, and what it changed in the picture.
struct Step {
    ChangeKind kind;
    quint64 gesture;
    DocumentSnapshot before, after;
    PictureChanges picture;

    qint64 pictureBytes() const {
        qint64 total = 0;
        for (const auto& change : picture)
            total += change->bytes();
        return total;
    }
};

// A step on the stack. The change itself has already run when the step is pushed, so the first
// redo, which the stack runs on push, does nothing. The step is shared so that the stack can be
// built again without its oldest steps.
class SnapshotCommand : public QUndoCommand {
public:
    // A step that cannot join stays alone though a later step has its gesture.
    SnapshotCommand(DocumentHistory& history, std::shared_ptr<Step> step, bool canJoin = true)
        : QUndoCommand(DocumentHistory::caption(step->kind, step->before, step->after)),
          history_(history), step_(std::move(step)), canJoin_(canJoin) {}

    const std::shared_ptr<Step>& step() const { return step_; }

    // Steps of one gesture merge; the others never do.
    int id() const override { return canJoin_ && step_->gesture != 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const Step& later = *static_cast<const SnapshotCommand*>(other)->step_;
        if (later.gesture != step_->gesture)
            return false;
        step_->after = later.after;
        step_->picture.insert(step_->picture.end(), later.picture.begin(), later.picture.end());
        setText(DocumentHistory::caption(step_->kind, step_->before, step_->after));
        return true;
    }

    // The picture's changes are taken back in the reverse order and done again in theirs.
    void undo() override {
        for (auto change = step_->picture.rbegin(); change != step_->picture.rend(); ++change)
            (*change)->swap();
        history_.putBack(step_->before, step_->before.calibrationDiffers(step_->after));
    }
    void redo() override {
        if (pushed_) {
            for (const auto& change : step_->picture)
                change->swap();
            history_.putBack(step_->after, step_->before.calibrationDiffers(step_->after));
        }
        pushed_ = true;
    }

private:
    DocumentHistory& history_;
    std::shared_ptr<Step> step_;
    bool canJoin_;
    bool pushed_ = false;
};

const std::shared_ptr<Step>& stepAt(const QUndoStack& stack, int index) {
    return static_cast<const SnapshotCommand*>(stack.command(index))->step();
}

int addedPoints(const DocumentSnapshot& before, const DocumentSnapshot& after) {
    // A step that leaves fewer points than it found counts as 0, not as a negative number.
    return std::max(0, after.points.DataCount() - before.points.DataCount());
}

} // namespace

QString DocumentHistory::axisPointName(int index) {
    switch (index) {
    case 0:
        return tr("Origin");
    case 1:
        return tr("X Axis");
    default:
        return tr("Y Axis");
    }
}

DocumentHistory::DocumentHistory(Document& document, QObject* parent)
    : QObject(parent), document_(document) {
    // QUndoStack accepts a limit only while it is empty, so this comes before any push.
    stack_.setUndoLimit(StepLimit);
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack_, signal, this, &DocumentHistory::changed);
    // A separate loop, because these signals carry a QString and the two above a bool, and a
    // braced list needs one pointer type.
    for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&stack_, signal, this, &DocumentHistory::changed);
}

DocumentHistory::~DocumentHistory() {
    // The stack empties itself as it goes: its owner, half destroyed, hears nothing of it.
    stack_.disconnect(this);
}

DocumentHistory::Recording::Recording(DocumentHistory& history, ChangeKind kind, Gesture gesture)
    : history_(history) {
    history_.begin(kind, gesture);
}

DocumentHistory::Recording::~Recording() {
    history_.end();
}

void DocumentHistory::begin(ChangeKind kind, Gesture gesture) {
    if (depth_++ > 0)
        return;
    kind_ = kind;
    recordedGesture_ = gesture == Gesture::Joins ? gesture_ : 0;
    before_ = state();
    if (picture_)
        picture_->startRecording();
}

DocumentSnapshot DocumentHistory::state() const {
    DocumentSnapshot now = document_.snapshot();
    if (readFace_)
        now.face = readFace_();
    return now;
}

void DocumentHistory::setCalibrationFace(std::function<CalibrationFace()> read,
                                         std::function<void(const CalibrationFace&)> show) {
    readFace_ = std::move(read);
    showFace_ = std::move(show);
}

void DocumentHistory::putBack(const DocumentSnapshot& state, bool calibrationToo) {
    // Restored for every step; the calibration and its face follow only when the step's two states
    // differ in them.
    document_.restore(state);
    if (!calibrationToo)
        return;
    document_.restoreCalibration(state.calibration);
    if (showFace_)
        showFace_(state.face);
}

void DocumentHistory::end() {
    if (--depth_ > 0)
        return;
    DocumentSnapshot after = state();
    PictureChanges picture = picture_ ? picture_->takeChanges() : PictureChanges();
    if (after.sameAs(before_) && picture.empty())
        return;
    stack_.push(new SnapshotCommand(
        *this, std::make_shared<Step>(Step{kind_, recordedGesture_, std::move(before_),
                                           std::move(after), std::move(picture)})));
    before_ = {};
    trimToBudget();
}

qint64 DocumentHistory::pictureBytes() const {
    qint64 total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += stepAt(stack_, i)->pictureBytes();
    return total;
}

void DocumentHistory::trimToBudget() {
    qint64 total = pictureBytes();
    int dropped = 0;
    while (total > pictureBudget_ && dropped < stack_.count() - 1)
        total -= stepAt(stack_, dropped++)->pictureBytes();
    if (dropped == 0)
        return;
    // The stack cannot let go of its oldest steps, so it is built again from the ones kept, the
    // newest open to the steps of its gesture; the saved state stays where it was, or is gone
    // with its step. Only a new step trims, so none is undone now.
    std::vector<std::shared_ptr<Step>> kept;
    for (int i = dropped; i < stack_.count(); ++i)
        kept.push_back(stepAt(stack_, i));
    const int clean = stack_.cleanIndex() - dropped;
    {
        const QSignalBlocker quiet(stack_);
        stack_.clear();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (int(i) == clean)
                stack_.setClean();
            stack_.push(new SnapshotCommand(*this, kept[i], i + 1 == kept.size()));
        }
        if (clean == int(kept.size()))
            stack_.setClean();
        else if (clean < 0)
            stack_.resetClean();
    }
    emit changed();
}

bool DocumentHistory::canUndo() const {
    return depth_ == 0 && stack_.canUndo();
}

bool DocumentHistory::canRedo() const {
    return depth_ == 0 && stack_.canRedo();
}

void DocumentHistory::undo() {
    if (!canUndo())
        return;
    stack_.undo();
    emit restored();
}

void DocumentHistory::redo() {
    if (!canRedo())
        return;
    stack_.redo();
    emit restored();
}

void DocumentHistory::clear() {
    stack_.clear();
}

QString DocumentHistory::caption(ChangeKind kind, const DocumentSnapshot& before,
                                 const DocumentSnapshot& after) {
    switch (kind) {
    case ChangeKind::CapturePoint:
        return tr("Capture Point");
    case ChangeKind::Trace:
        return tr("Trace (%1 points)").arg(addedPoints(before, after));
    case ChangeKind::AreaScan:
        return tr("Area Scan (%1 points)").arg(addedPoints(before, after));
    case ChangeKind::ClearSelected:
        return tr("Clear Selected Data");
    case ChangeKind::ClearAll:
        return tr("Clear All Data");
    case ChangeKind::SortAscending:
        return tr("Sort Ascending");
    case ChangeKind::SortDescending:
        return tr("Sort Descending");
    case ChangeKind::SwapXY:
        return tr("Swap X Y");
    case ChangeKind::Resample:
        return tr("Sample (%1 points)").arg(after.points.ListCount());
    case ChangeKind::CurveLength:
        return tr("Curve Length");
    case ChangeKind::RestoreList:
        return tr("Graphized X Y");
    case ChangeKind::NewCurve:
        return tr("New Curve");
    case ChangeKind::RenameCurve:
        return tr("Rename Curve");
    case ChangeKind::DeleteCurve:
        return tr("Delete Curve");
    case ChangeKind::CurveColour:
        return tr("Curve Colour");
    case ChangeKind::CalibrationPoint:
        return tr("Calibration Point (%1)").arg(axisPointName(before.calibration.AxisIndex));
    case ChangeKind::RedefineAxis:
        return tr("Redefine %1").arg(axisPointName(after.calibration.AxisIndex));
    case ChangeKind::XLog:
        return after.calibration.XLog ? tr("X Log On") : tr("X Log Off");
    case ChangeKind::YLog:
        return after.calibration.YLog ? tr("Y Log On") : tr("Y Log Off");
    case ChangeKind::DrawErase:
        return tr("Draw/Erase");
    case ChangeKind::GridBuster:
        return tr("Grid Buster");
    case ChangeKind::IsolateCurveColour:
        return tr("Select Curve Colour");
    case ChangeKind::ImageTool:
        return tr("Image Tools");
    case ChangeKind::UndoEdits:
        return tr("Undo Erase/Grids");
    }
    return {};
}
