#include "document/document_history.h"

#include "document/document.h"

#include <QUndoCommand>
#include <algorithm>

namespace {

// One recorded change: the document before and after it. The change itself has already run
// when the step is pushed, so the first redo, which the stack runs on push, does nothing.
class SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(DocumentHistory& history, ChangeKind kind, quint64 gesture,
                    DocumentSnapshot before, DocumentSnapshot after, PictureChanges picture)
        : QUndoCommand(DocumentHistory::caption(kind, before, after)), history_(history),
          kind_(kind), gesture_(gesture), before_(std::move(before)), after_(std::move(after)),
          picture_(std::move(picture)) {}

    // Steps of one gesture merge; the others never do.
    int id() const override { return gesture_ != 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* later = static_cast<const SnapshotCommand*>(other);
        if (later->gesture_ != gesture_)
            return false;
        after_ = later->after_;
        picture_.insert(picture_.end(), later->picture_.begin(), later->picture_.end());
        setText(DocumentHistory::caption(kind_, before_, after_));
        return true;
    }

    // The picture's changes are taken back in the reverse order and done again in theirs.
    qint64 pictureBytes() const {
        qint64 total = 0;
        for (const auto& change : picture_)
            total += change->bytes();
        return total;
    }

    void undo() override {
        for (auto change = picture_.rbegin(); change != picture_.rend(); ++change)
            (*change)->swap();
        history_.putBack(before_, before_.calibrationDiffers(after_));
    }
    void redo() override {
        if (pushed_) {
            for (const auto& change : picture_)
                change->swap();
            history_.putBack(after_, before_.calibrationDiffers(after_));
        }
        pushed_ = true;
    }

private:
    DocumentHistory& history_;
    ChangeKind kind_;
    quint64 gesture_;
    DocumentSnapshot before_, after_;
    PictureChanges picture_;
    bool pushed_ = false;
};

int addedPoints(const DocumentSnapshot& before, const DocumentSnapshot& after) {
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
    stack_.setUndoLimit(StepLimit);
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack_, signal, this, &DocumentHistory::changed);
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
    stack_.push(new SnapshotCommand(*this, kind_, recordedGesture_, std::move(before_),
                                    std::move(after), std::move(picture)));
    before_ = {};
}

qint64 DocumentHistory::pictureBytes() const {
    qint64 total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += static_cast<const SnapshotCommand*>(stack_.command(i))->pictureBytes();
    return total;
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
