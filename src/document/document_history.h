#pragma once

#include "document/document_snapshot.h"
#include "document/picture_change.h"

#include <QObject>
#include <QUndoStack>
#include <functional>

class Document;

// What a recorded change did, for the caption of its undo and redo.
enum class ChangeKind {
    CapturePoint,
    Trace,
    AreaScan,
    ClearSelected,
    ClearAll,
    SortAscending,
    SortDescending,
    SwapXY,
    Resample,
    CurveLength,
    RestoreList,
    NewCurve,
    RenameCurve,
    DeleteCurve,
    CurveColour,
    CalibrationPoint,
    RedefineAxis,
    XLog,
    YLog,
    DrawErase,
    GridBuster,
    IsolateCurveColour,
    ImageTool,
    UndoEdits,
};

// The undo history of the document's changes, one step per user command: a trace of thousands
// of points is one step. Each step keeps the document as it was before and after, shared until
// written, so undoing the largest trace costs no copy, and what the command changed in the
// picture (the tiles it changed, see PictureLayer).
// Both the count of steps and the memory kept for the picture's pixels are bounded: past either
// bound the oldest steps are forgotten whole, so Undo stops at the oldest step kept and every
// step kept takes back all that its caption names.
class DocumentHistory : public QObject {
    Q_OBJECT
public:
    // The steps kept; older ones are dropped. At most four 32000-point arrays each.
    static constexpr int StepLimit = 100;
    // The memory the steps may keep for the picture's pixels: a filter on a 300 dpi A4 page keeps
    // about 70 MB (the page's changed tiles and the imaging buffer's page), so some seven of
    // those. The newest step is kept even when it alone is larger.
    static constexpr qint64 DefaultPictureBudget = qint64(512) << 20;

    explicit DocumentHistory(Document& document, QObject* parent = nullptr);
    ~DocumentHistory() override;

    // Whether a recording belongs to the plot gesture under way: the steps of one gesture (a
    // trace on the button-down and the point of the click that follows) become one step.
    enum class Gesture { Alone, Joins };

    // Held for the length of one user command: what the command changed in the document becomes
    // one step. Recordings inside a recording join the outer one (a Clear All that empties the
    // list first is one step).
    class Recording {
    public:
        Recording(DocumentHistory& history, ChangeKind kind, Gesture gesture = Gesture::Alone);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        DocumentHistory& history_;
    };

    // Whether a command is being recorded now.
    bool recording() const { return depth_ > 0; }
    bool canUndo() const;
    bool canRedo() const;
    // What the next undo or redo takes back or does again ("Trace (342 points)"), empty when
    // there is none.
    QString undoText() const { return stack_.undoText(); }
    QString redoText() const { return stack_.redoText(); }
    int count() const { return stack_.count(); }
    // The memory the steps keep for the picture's pixels.
    qint64 pictureBytes() const;
    // Sets the bound on pictureBytes(), kept from the next step on.
    void setPictureBudget(qint64 bytes) { pictureBudget_ = bytes; }
    qint64 pictureBudget() const { return pictureBudget_; }
    // Both refused while a command is being recorded (a trace lets events run).
    void undo();
    void redo();
    // Forgets every step, as for a new image.
    void clear();
    // The document as it is now is saved / whether it still is (no step done or undone since).
    void setClean() { stack_.setClean(); }
    bool isClean() const { return stack_.isClean(); }
    // The document as it is now differs from the saved one, though no step made it differ (a
    // moved picture found again): it stays unsaved until the next setClean().
    void markUnsaved() { stack_.resetClean(); }
    // A button went down on the plot / its click was handled: the gesture's recordings that join
    // it become one step.
    void gestureStarts() { gesture_ = ++lastGesture_; }
    void gestureEnds() { gesture_ = 0; }

    // What the window shows of the calibration: read into every state kept, and shown again
    // after a step that changed the calibration is undone or redone.
    void setCalibrationFace(std::function<CalibrationFace()> read,
                            std::function<void(const CalibrationFace&)> show);
    // Where the picture's changes are recorded; none, as in tests of the points alone, keeps
    // steps of the document only.
    void setPictureLayer(PictureLayer* layer) { picture_ = layer; }
    // Puts a kept state back: the points, and the calibration with its face when the step
    // changed them (a step of the points alone leaves the frame as it is now).
    void putBack(const DocumentSnapshot& state, bool calibrationToo);

    // The caption of a step of kind that turned before into after.
    static QString caption(ChangeKind kind, const DocumentSnapshot& before,
                           const DocumentSnapshot& after);

signals:
    // An undo or redo put a state back; the views show it afresh.
    void restored();
    // The undo or redo captions or their availability changed.
    void changed();

private:
    void begin(ChangeKind kind, Gesture gesture);
    void end();
    DocumentSnapshot state() const;
    // After a step is pushed: forgets the oldest steps, never the newest, until the picture's
    // steps fit the budget.
    void trimToBudget();
    // The calibration point of that index as the captions name it.
    static QString axisPointName(int index);

    Document& document_;
    QUndoStack stack_;
    int depth_ = 0;
    ChangeKind kind_ = ChangeKind::CapturePoint;
    // The gesture under way (0 for none), the last one given out, and the one recorded now.
    quint64 gesture_ = 0;
    quint64 lastGesture_ = 0;
    quint64 recordedGesture_ = 0;
    DocumentSnapshot before_;
    std::function<CalibrationFace()> readFace_;
    std::function<void(const CalibrationFace&)> showFace_;
    PictureLayer* picture_ = nullptr;
    qint64 pictureBudget_ = DefaultPictureBudget;
};
