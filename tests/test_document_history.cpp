// The undo history of the document without a window: one step per recording, nested recordings
// joining the outer one, nothing for a change that changed nothing, the steps of one plot
// gesture merged, no undo while a command records, and the step limit.
#include "document/document.h"
#include "document/document_history.h"
#include "support/test_support.h"

#include <QSignalSpy>

namespace {

void appendPoints(Document& d, int count) {
    for (int i = 0; i < count; ++i)
        d.appendPoint(float(d.points().DataCount()), float(i) * 0.5f);
}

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
};

GRAPHIZE_TEST_MAIN(DocumentHistoryTest)
#include "test_document_history.moc"
