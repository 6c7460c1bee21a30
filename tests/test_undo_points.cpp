// Undo and redo of the point changes through the real window: every command that changes the
// points is one step whose caption names it; undo puts the whole point store back as it was
// and redo as the command left it; the keys reach both; a new image forgets the steps.
#include "app/graphize.h"
#include "data/curve_selector.h"
#include "data/list_panel.h"
#include "data/list_scroll.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using Action = std::function<void(Graphize&)>;
Q_DECLARE_METATYPE(Action)

using testing::clickAt;
using testing::rightDrag;

namespace {

QAction* entry(Graphize& w, const char* name) {
    QAction* a = w.findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no menu entry %s", name);
    return a;
}

QString shownText(QAction* a) {
    return a->text().remove(u'&');
}

// A calibrated window (one unit per pixel) holding eight captured points that no step covers.
void prepare(Graphize& w) {
    testing::showCalibrated(w, testing::curveImage());
    // The calibration's clicks are steps of their own; these tests start after them.
    w.history().clear();
    testing::capturePoints(w, {{5, -1}, {1, 7}, {3, 2}, {8, 8}, {2, 9}, {7, 0}, {4, 4}, {6, 3}});
}

void captureWith(Graphize& w, int traceType) {
    w.state().settings.TraceType = std::int16_t(traceType);
    w.ApplyTraceType(std::int16_t(traceType));
    w.toolbarButton("graphize")->trigger();
}

// What the user sees of the points: the count label and the list's last line agree with the
// store.
void verifyViewsShowTheStore(Graphize& w) {
    const PointStore& p = w.document().points();
    QCOMPARE(w.findChild<QLabel*>("npts")->text(), QString::number(p.ListCount()));
    const int last = std::min(int(p.ListCount()), 5) - 1;
    for (int line = 0; line < 5; ++line)
        QCOMPARE(w.listPanel()->line(line)->text().isEmpty(), line > last);
    QCOMPARE(entry(w, "MNU_EDIT_Clear_Data")->isEnabled(), p.DataCount() > 0);
    // The curve selector shows the curves there are now.
    auto* curves = w.findChild<CurveSelector*>();
    QCOMPARE(curves->curveActions().size(), w.document().curveCount());
    QVERIFY(curves->curveActions()[w.document().currentCurve()]->isChecked());
    QCOMPARE(curves->text(), w.document().curves().entries[w.document().currentCurve()].name);
}

} // namespace

class UndoPointsTest : public QObject {
    Q_OBJECT
private slots:
    void everyPointCommandIsOneStep_data() {
        QTest::addColumn<Action>("act");
        QTest::addColumn<QString>("caption");
        QTest::newRow("capture click") << Action([](Graphize& w) {
            captureWith(w, 0);
            clickAt(w, {60, 100});
        }) << "Capture Point";
        // The point of the click that follows the trace belongs to the trace.
        QTest::newRow("trace") << Action([](Graphize& w) {
            captureWith(w, 0);
            clickAt(w, {40, 80}, Qt::RightButton);
        }) << "Trace (100 points)";
        QTest::newRow("area scan") << Action([](Graphize& w) {
            captureWith(w, 2);
            rightDrag(w, {45, 70}, {65, 90});
        }) << "Area Scan (9 points)";
        QTest::newRow("clear selected") << Action([](Graphize& w) {
            selectLine(w.state().list, 3, false);
            selectLine(w.state().list, 5, true);
            entry(w, "MNU_EDIT_ClearSel")->trigger();
        }) << "Clear Selected Data";
        QTest::newRow("clear all") << Action([](Graphize& w) {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("Delete all graphized X,Y data ?"),
                            platform::Msg::YesNo | platform::Msg::Question, platform::Msg::Yes);
            entry(w, "MNU_EDIT_Clear_Data")->trigger();
        }) << "Clear All Data";
        QTest::newRow("sort ascending")
            << Action([](Graphize& w) { entry(w, "MNU_DATA_SORT_Asc")->trigger(); })
            << "Sort Ascending";
        QTest::newRow("sort descending")
            << Action([](Graphize& w) { entry(w, "MNU_DATA_SORT_Dec")->trigger(); })
            << "Sort Descending";
        QTest::newRow("swap") << Action([](Graphize& w) { entry(w, "MNU_DATA_SwapXY")->trigger(); })
                              << "Swap X Y";
        QTest::newRow("restore the list")
            << Action([](Graphize& w) { entry(w, "MNU_Data_XY2List")->trigger(); })
            << "Graphized X Y";
        QTest::newRow("resample") << Action([](Graphize& w) {
            entry(w, "MNU_Data_Sample")->trigger();
            w.findChild<QPushButton*>("Command2")->click();
        }) << "Sample (9 points)";
        QTest::newRow("curve length") << Action([](Graphize& w) {
            testing::ScriptedMessages messages;
            messages.expectStartingWith(QStringLiteral("X,Y List-box now containes distance"),
                                        platform::Msg::Information, platform::Msg::Ok);
            entry(w, "MNU_DATA_CurveLenght")->trigger();
        }) << "Curve Length";
        QTest::newRow("new curve") << Action([](Graphize& w) {
            testing::ScriptedMessages messages;
            messages.expectInput(QStringLiteral("Name of the new curve:"), QStringLiteral("Peaks"));
            entry(w, "CurveNew")->trigger();
        }) << "New Curve";
        QTest::newRow("rename curve") << Action([](Graphize& w) {
            testing::ScriptedMessages messages;
            messages.expectInput(QStringLiteral("New name of the curve:"), QStringLiteral("Base"));
            entry(w, "CurveRename")->trigger();
        }) << "Rename Curve";
        QTest::newRow("curve colour")
            << Action([](Graphize& w) { entry(w, "CurveColour_3")->trigger(); }) << "Curve Colour";
        QTest::newRow("delete curve")
            << Action([](Graphize& w) { entry(w, "CurveDelete")->trigger(); }) << "Delete Curve";
    }
    void everyPointCommandIsOneStep() {
        QFETCH(Action, act);
        QFETCH(QString, caption);
        Graphize w;
        prepare(w);
        QVERIFY(!entry(w, "MNU_EDIT_UndoPoints")->isEnabled());
        if (QByteArray(QTest::currentDataTag()) == "restore the list") {
            // A list that differs from the captured points, as the list was before.
            entry(w, "MNU_DATA_SwapXY")->trigger();
            w.history().clear();
        }
        if (QByteArray(QTest::currentDataTag()) == "delete curve") {
            // A second curve with points of its own, the current one.
            testing::ScriptedMessages messages;
            messages.expectInput(QStringLiteral("Name of the new curve:"), QStringLiteral("Peaks"));
            entry(w, "CurveNew")->trigger();
            testing::capturePoints(w, {{1, 1}, {2, 4}});
            w.history().clear();
        }
        const DocumentSnapshot before = w.document().snapshot();
        act(w);
        const DocumentSnapshot after = w.document().snapshot();
        QVERIFY(!after.sameAs(before));
        QCOMPARE(w.history().count(), 1);
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")), "Undo " + caption);

        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QVERIFY(w.document().snapshot().sameAs(before));
        verifyViewsShowTheStore(w);
        QCOMPARE(shownText(entry(w, "MNU_EDIT_RedoPoints")), "Redo " + caption);
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")), QStringLiteral("Undo"));
        QVERIFY(!entry(w, "MNU_EDIT_UndoPoints")->isEnabled());

        entry(w, "MNU_EDIT_RedoPoints")->trigger();
        QVERIFY(w.document().snapshot().sameAs(after));
        verifyViewsShowTheStore(w);
        QVERIFY(!entry(w, "MNU_EDIT_RedoPoints")->isEnabled());
    }

    // Steps undo in the reverse order: a scan, then a sort, then two undos bring back the eight
    // points as they were captured, and the scan's marks go with its points.
    void stepsUndoInReverseOrder() {
        Graphize w;
        prepare(w);
        const QList<QPointF> captured = testing::capturedPoints(w);
        captureWith(w, 2);
        rightDrag(w, {45, 70}, {65, 90});
        entry(w, "MNU_DATA_SORT_Asc")->trigger();
        QCOMPARE(int(w.document().points().DataCount()), 17);
        QCOMPARE(w.history().count(), 2);
        QVERIFY(w.plot()->surface().pixel(47, 80) != qRgb(0, 0, 0));
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")),
                 QStringLiteral("Undo Area Scan (9 points)"));
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(testing::capturedPoints(w), captured);
        QCOMPARE(testing::workingList(w), captured);
        QCOMPARE(w.plot()->surface().pixel(47, 80), qRgb(0, 0, 0));
    }

    // Enter clicks without a button going down: the point it captures after a trace is a step of
    // its own, not part of the trace.
    void aClickWithoutAButtonIsAStepOfItsOwn() {
        Graphize w;
        prepare(w);
        captureWith(w, 0);
        clickAt(w, {40, 80}, Qt::RightButton);
        emit w.plot()->clicked();
        QCOMPARE(w.history().count(), 2);
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")), QStringLiteral("Undo Capture Point"));
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")),
                 QStringLiteral("Undo Trace (100 points)"));
    }

    // Separate plot gestures never merge: every capture click and every trace is a step of its
    // own, in any order, and each undo takes back one of them.
    void separateGesturesAreSeparateSteps_data() {
        QTest::addColumn<QString>("gestures");
        QTest::addColumn<QList<int>>("countsAfterEachUndo");
        // c: a capture click at (60, 100); t: a right-button trace of the curve (99 points and
        // the point of the click that follows). The eight prepared points stay.
        QTest::newRow("click, click") << "cc" << QList<int>{9, 8};
        QTest::newRow("click, trace") << "ct" << QList<int>{9, 8};
        QTest::newRow("trace, click") << "tc" << QList<int>{108, 8};
        QTest::newRow("click, trace, click") << "ctc" << QList<int>{109, 9, 8};
        QTest::newRow("trace, click, trace") << "tct" << QList<int>{109, 108, 8};
    }
    void separateGesturesAreSeparateSteps() {
        QFETCH(QString, gestures);
        QFETCH(QList<int>, countsAfterEachUndo);
        Graphize w;
        prepare(w);
        captureWith(w, 0);
        for (QChar g : gestures) {
            if (g == u'c') {
                clickAt(w, {60, 100});
            } else {
                clickAt(w, {40, 80}, Qt::RightButton);
                // Its marks go, so the next trace finds the whole curve again.
                w.RefreshPlot();
            }
        }
        QCOMPARE(w.history().count(), gestures.size());
        for (int count : countsAfterEachUndo) {
            entry(w, "MNU_EDIT_UndoPoints")->trigger();
            QCOMPARE(int(w.document().points().DataCount()), count);
        }
        QVERIFY(!entry(w, "MNU_EDIT_UndoPoints")->isEnabled());
    }

    void keysUndoAndRedo_data() {
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<int>("redoModifiers");
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
    }
    void keysUndoAndRedo() {
        QFETCH(int, redoKey);
        QFETCH(int, redoModifiers);
        Graphize w;
        prepare(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        entry(w, "MNU_DATA_SwapXY")->trigger();
        const QList<QPointF> swapped = testing::workingList(w);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(testing::workingList(w) != swapped);
        QTest::keyClick(&w, Qt::Key(redoKey), Qt::KeyboardModifiers(redoModifiers));
        QCOMPARE(testing::workingList(w), swapped);
    }

    // The steps go with the points they were taken on: when opening an image clears them.
    void aNewImageForgetsTheSteps() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.png"));
        QVERIFY(testing::curveImage().save(path));
        Graphize w;
        prepare(w);
        entry(w, "MNU_DATA_SwapXY")->trigger();
        QVERIFY(entry(w, "MNU_EDIT_UndoPoints")->isEnabled());
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Clear data and reset axis definisions ?"),
                        platform::Msg::YesNo | platform::Msg::Question, platform::Msg::Yes);
        w.OpenImageFile(path);
        QVERIFY(messages.allShown());
        QCOMPARE(w.history().count(), 0);
        QVERIFY(!entry(w, "MNU_EDIT_UndoPoints")->isEnabled());
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")), QStringLiteral("Undo"));
    }
};

GRAPHIZE_TEST_MAIN(UndoPointsTest)
#include "test_undo_points.moc"
