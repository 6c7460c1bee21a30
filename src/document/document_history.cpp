#include "document/document_history.h"

#include "document/document.h"

#include <QUndoCommand>
#include <algorithm>

namespace {

// One recorded change: the document before and after it. The change itself has already run
// when the step is pushed, so the first redo, which the stack runs on push, does nothing.
class SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(Document& document, ChangeKind kind, quint64 gesture, DocumentSnapshot before,
                    DocumentSnapshot after)
        : QUndoCommand(DocumentHistory::caption(kind, before, after)), document_(document),
          kind_(kind), gesture_(gesture), before_(std::move(before)), after_(std::move(after)) {}

    // Steps of one gesture merge; the others never do.
    int id() const override { return gesture_ != 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* later = static_cast<const SnapshotCommand*>(other);
        if (later->gesture_ != gesture_)
            return false;
        after_ = later->after_;
        setText(DocumentHistory::caption(kind_, before_, after_));
        return true;
    }

    void undo() override { document_.restore(before_); }
    void redo() override {
        if (pushed_)
            document_.restore(after_);
        pushed_ = true;
    }

private:
    Document& document_;
    ChangeKind kind_;
    quint64 gesture_;
    DocumentSnapshot before_, after_;
    bool pushed_ = false;
};

int addedPoints(const DocumentSnapshot& before, const DocumentSnapshot& after) {
    return std::max(0, after.points.DataCount() - before.points.DataCount());
}

} // namespace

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
    before_ = document_.snapshot();
}

void DocumentHistory::end() {
    if (--depth_ > 0)
        return;
    DocumentSnapshot after = document_.snapshot();
    if (after.sameAs(before_))
        return;
    stack_.push(new SnapshotCommand(document_, kind_, recordedGesture_, std::move(before_),
                                    std::move(after)));
    before_ = {};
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
    }
    return {};
}
