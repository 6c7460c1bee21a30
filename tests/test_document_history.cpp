// The undo history of the document without a window: one step per recording, nested recordings
// joining the outer one, nothing for a change that changed nothing, the steps of one plot
// gesture merged, no undo while a command records, the step limit and the picture's budget.
#include "document/document.h"
#include "document/document_history.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <memory>
#include <utility>

namespace {

void appendPoints(Document& d, int count) {
    for (int i = 0; i < count; ++i)
        d.appendPoint(float(d.points().DataCount()), float(i) * 0.5f);
}

// A picture change of a given size that counts how often it is swapped.
class CountedChange final : public PictureChange {
public:
    CountedChange(qint64 bytes, int& swaps) : bytes_(bytes), swaps_(swaps) {}
    void swap() override { ++swaps_; }
    qint64 bytes() const override { return bytes_; }

private:
    qint64 bytes_;
    int& swaps_;
};

// Hands the history the changes made since its recording started.
class FakePictureLayer final : public PictureLayer {
public:
    void startRecording() override {}
    PictureChanges takeChanges() override { return std::exchange(changes_, {}); }
    void change(qint64 bytes) { changes_.push_back(std::make_shared<CountedChange>(bytes, swaps)); }

    int swaps = 0;

private:
    PictureChanges changes_;
};

constexpr qint64 Page = 1000;

} // namespace

class DocumentHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void nestedRecordingsAreOneStep() {
        Document d;
        DocumentHistory h(d);
        appendPoints(d, 3);
        const DocumentSnapshot before = d.snapshot();
        {
            const DocumentHistory::Recording outer(h, ChangeKind::ClearAll);
            {
                const DocumentHistory::Recording inner(h, ChangeKind::SwapXY);
                d.clearList();
            }
            d.dimensionPoints();
        }
        QCOMPARE(h.count(), 1);
        QCOMPARE(h.undoText(), QStringLiteral("Clear All Data"));
        QSignalSpy restored(&h, &DocumentHistory::restored);
        h.undo();
        QCOMPARE(restored.count(), 1);
        QVERIFY(d.snapshot().sameAs(before));
    }

    // A calibration step keeps the record and the window's face of it: undo puts both back;
    // a step of the points alone leaves the face to the window; the live pixel labels, which
    // follow the pointer, make no step.
    void calibrationStepsKeepTheFace() {
        Document d;
        DocumentHistory h(d);
        CalibrationFace face;
        QList<CalibrationFace> shown;
        h.setCalibrationFace([&face] { return face; },
                             [&shown](const CalibrationFace& f) { shown.append(f); });
        const Calibration before = d.calibration();
        const CalibrationFace faceBefore = face;
        {
            const DocumentHistory::Recording r(h, ChangeKind::XLog);
            d.changeCalibration([](Calibration& c) { c.XLog = true; });
            face.controls.tips = QStringLiteral("changed");
            face.captureTool = true;
        }
        QCOMPARE(h.undoText(), QStringLiteral("X Log On"));
        {
            const DocumentHistory::Recording r(h, ChangeKind::CalibrationPoint);
            face.controls.xRTPixel = QStringLiteral("12");
        }
        QCOMPARE(h.count(), 1);
        {
            const DocumentHistory::Recording r(h, ChangeKind::CapturePoint);
            d.appendPoint(1, 2);
        }
        h.undo();
        QVERIFY(shown.isEmpty());
        h.undo();
        QVERIFY(d.calibration() == before);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].sameAs(faceBefore));
        h.redo();
        QVERIFY(d.calibration().XLog);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].controls.tips, QStringLiteral("changed"));
        QVERIFY(shown[1].captureTool);
    }

    void aChangeThatChangesNothingIsNoStep() {
        Document d;
        DocumentHistory h(d);
        appendPoints(d, 2);
        {
            const DocumentHistory::Recording r(h, ChangeKind::SortAscending);
            d.sortListAscending();
        }
        QCOMPARE(h.count(), 0);
        QVERIFY(!h.canUndo());
    }

    void noUndoWhileACommandRecords() {
        Document d;
        DocumentHistory h(d);
        {
            const DocumentHistory::Recording r(h, ChangeKind::CapturePoint);
            d.appendPoint(1, 2);
        }
        {
            const DocumentHistory::Recording r(h, ChangeKind::Trace);
            appendPoints(d, 4);
            // A trace lets events run: an undo asked meanwhile does nothing.
            QVERIFY(!h.canUndo());
            h.undo();
            QCOMPARE(int(d.points().DataCount()), 5);
        }
        QCOMPARE(h.undoText(), QStringLiteral("Trace (4 points)"));
        h.undo();
        QCOMPARE(int(d.points().DataCount()), 1);
        QCOMPARE(h.redoText(), QStringLiteral("Trace (4 points)"));
        // A new step drops the steps that were undone.
        {
            const DocumentHistory::Recording r(h, ChangeKind::SwapXY);
            d.swapListXY();
        }
        QVERIFY(!h.canRedo());
        QCOMPARE(h.count(), 2);
    }

    void theStepsOfOneGestureMerge() {
        Document d;
        DocumentHistory h(d);
        const auto record = [&](ChangeKind kind, DocumentHistory::Gesture gesture, int points) {
            const DocumentHistory::Recording r(h, kind, gesture);
            appendPoints(d, points);
        };
        using G = DocumentHistory::Gesture;
        h.gestureStarts();
        record(ChangeKind::Trace, G::Joins, 6);
        record(ChangeKind::CapturePoint, G::Joins, 1);
        h.gestureEnds();
        QCOMPARE(h.count(), 1);
        QCOMPARE(h.undoText(), QStringLiteral("Trace (7 points)"));
        // Enter clicks without a gesture; a menu command never joins one.
        record(ChangeKind::CapturePoint, G::Joins, 1);
        h.gestureStarts();
        record(ChangeKind::AreaScan, G::Joins, 2);
        record(ChangeKind::SwapXY, G::Alone, 0);
        d.swapListXY();
        QCOMPARE(h.count(), 3);
        h.undo();
        h.undo();
        h.undo();
        QCOMPARE(int(d.points().DataCount()), 0);
    }

    void oldStepsAreDroppedPastTheLimit() {
        Document d;
        DocumentHistory h(d);
        for (int i = 0; i < DocumentHistory::StepLimit + 5; ++i) {
            const DocumentHistory::Recording r(h, ChangeKind::CapturePoint);
            appendPoints(d, 1);
        }
        QCOMPARE(h.count(), DocumentHistory::StepLimit);
        while (h.canUndo())
            h.undo();
        QCOMPARE(int(d.points().DataCount()), 5);
    }

    // Trimming to the budget keeps the saved state where it was, or forgets it with its step,
    // and the newest step still joins the rest of its gesture.
    void theBudgetKeepsTheSavedStateAndTheGesture_data() {
        QTest::addColumn<int>("savedAfter");
        // How many undos bring back the saved state, -1 for none.
        QTest::addColumn<int>("savedAtUndo");
        QTest::newRow("saved state kept") << 3 << 2;
        QTest::newRow("saved at the newest") << 4 << 1;
        QTest::newRow("saved state forgotten") << 1 << -1;
        QTest::newRow("never saved") << -1 << -1;
    }
    void theBudgetKeepsTheSavedStateAndTheGesture() {
        QFETCH(int, savedAfter);
        QFETCH(int, savedAtUndo);
        Document d;
        DocumentHistory h(d);
        FakePictureLayer picture;
        h.setPictureLayer(&picture);
        h.setPictureBudget(2 * Page);
        // Four picture steps of a page each: the oldest two go.
        for (int i = 1; i <= 4; ++i) {
            {
                const DocumentHistory::Recording r(h, ChangeKind::ImageTool);
                picture.change(Page);
            }
            if (i == savedAfter)
                h.setClean();
        }
        QCOMPARE(h.count(), 2);
        QCOMPARE(h.pictureBytes(), 2 * Page);
        QCOMPARE(h.isClean(), savedAfter == 4);
        // The trace's own push trims the stack; the click that ends its gesture still joins it.
        h.gestureStarts();
        {
            const DocumentHistory::Recording r(h, ChangeKind::Trace,
                                               DocumentHistory::Gesture::Joins);
            picture.change(Page);
            appendPoints(d, 3);
        }
        {
            const DocumentHistory::Recording r(h, ChangeKind::CapturePoint,
                                               DocumentHistory::Gesture::Joins);
            appendPoints(d, 1);
        }
        h.gestureEnds();
        QCOMPARE(h.count(), 2);
        QCOMPARE(h.undoText(), QStringLiteral("Trace (4 points)"));
        int savedAt = -1;
        for (int undos = 1; h.canUndo(); ++undos) {
            h.undo();
            if (h.isClean() && savedAt < 0)
                savedAt = undos;
        }
        QCOMPARE(savedAt, savedAtUndo);
        QCOMPARE(picture.swaps, 2);
        QCOMPARE(int(d.points().DataCount()), 0);
    }
};

GRAPHIZE_TEST_MAIN(DocumentHistoryTest)
#include "test_document_history.moc"
