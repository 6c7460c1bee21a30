// Undo and redo of the calibration through the real window: a point recorded, a Redefine and a
// log box are each one step; undo puts back the calibration record and everything the frame and
// the toolbar showed of it, redo what the step left; points and calibration share one history.
#include "app/graphize.h"
#include "calibration/calibration.h"
#include "image/plot_widget.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using Action = std::function<void(Graphize&)>;
Q_DECLARE_METATYPE(Action)

using testing::clickAt;

namespace {

template <typename T> T* child(Graphize& w, const QString& name) {
    T* found = w.findChild<T*>(name);
    if (found == nullptr)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QString shownText(QAction* a) {
    return a->text().remove(u'&');
}

QAction* undoEntry(Graphize& w) {
    return child<QAction>(w, QStringLiteral("MNU_EDIT_UndoPoints"));
}

QAction* redoEntry(Graphize& w) {
    return child<QAction>(w, QStringLiteral("MNU_EDIT_RedoPoints"));
}

// Everything the user sees of the calibration, read from the widgets themselves (the live
// pixel labels follow the pointer and are left out), as one line per control so that a
// difference names the control.
QStringList frameView(Graphize& w) {
    QStringList view;
    for (int k = 0; k < 3; ++k) {
        for (const QString& name :
             {QStringLiteral("TXT_XPos(%1)").arg(k), QStringLiteral("TXT_YPos(%1)").arg(k)}) {
            const QLineEdit* box = child<QLineEdit>(w, name);
            view << name + u'=' + box->text() + (box->isEnabled() ? " on" : " off");
        }
        for (const QString& name :
             {QStringLiteral("LBL_Xpixel(%1)").arg(k), QStringLiteral("LBL_Ypixel(%1)").arg(k)})
            view << name + u'=' + child<QLabel>(w, name)->text();
        const QString button = QStringLiteral("CMD_ReDefine(%1)").arg(k);
        view << button + (child<QPushButton>(w, button)->isEnabled() ? " on" : " off");
    }
    for (const char* name : {"LBL_Tips", "LBL_Angle"})
        view << QLatin1String(name) + u'=' + child<QLabel>(w, QLatin1String(name))->text();
    for (const char* name : {"CHK_XLog", "CHK_Ylog"})
        view << QLatin1String(name) +
                    (child<QCheckBox>(w, QLatin1String(name))->isChecked() ? " ticked" : " clear");
    for (const char* key : {"graphize", "gridbuster"})
        view << QLatin1String(key) +
                    (w.toolbarButton(QLatin1String(key))->isEnabled() ? " on" : " off");
    return view;
}

// The whole state a calibration step may change.
struct State {
    Calibration calibration;
    QStringList view;
    QList<QPointF> points;

    static State of(Graphize& w) {
        return {w.document().calibration(), frameView(w), testing::capturedPoints(w)};
    }
};

void verifyState(Graphize& w, const State& expected) {
    QVERIFY(w.document().calibration() == expected.calibration);
    QCOMPARE(frameView(w), expected.view);
    QCOMPARE(testing::capturedPoints(w), expected.points);
}

QLineEdit* box(Graphize& w, const char* name) {
    return child<QLineEdit>(w, QLatin1String(name));
}

// The values are typed first (typing is no step), then the click records the point.
void typeOrigin(Graphize& w) {
    box(w, "TXT_XPos(0)")->setText(QStringLiteral("1"));
    box(w, "TXT_YPos(0)")->setText(QStringLiteral("1"));
}

void typeXAxis(Graphize& w) {
    box(w, "TXT_XPos(1)")->setText(QStringLiteral("200"));
}

void typeYAxis(Graphize& w) {
    box(w, "TXT_YPos(2)")->setText(QStringLiteral("100"));
}

void clickOrigin(Graphize& w) {
    clickAt(w, {20, 149});
}

void clickXAxis(Graphize& w) {
    clickAt(w, {220, 149});
}

void clickYAxis(Graphize& w) {
    clickAt(w, {20, 49});
}

void recordOrigin(Graphize& w) {
    typeOrigin(w);
    clickOrigin(w);
}

void recordXAxis(Graphize& w) {
    typeXAxis(w);
    clickXAxis(w);
}

void calibrate(Graphize& w) {
    recordOrigin(w);
    recordXAxis(w);
    typeYAxis(w);
    clickYAxis(w);
}

void redefine(Graphize& w, int k) {
    child<QPushButton>(w, QStringLiteral("CMD_ReDefine(%1)").arg(k))->click();
}

// A loaded plot in axis-definition mode, nothing recorded yet.
void prepare(Graphize& w) {
    w.startUp();
    w.imagingBuffer().setPicture(testing::axesImage());
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    w.toolbarButton("axisdef")->trigger();
}

} // namespace

class UndoCalibrationTest : public QObject {
    Q_OBJECT
private slots:
    void everyCalibrationStepIsOneStep_data() {
        QTest::addColumn<Action>("setUp");
        QTest::addColumn<Action>("act");
        QTest::addColumn<QString>("caption");
        QTest::newRow("origin") << Action(typeOrigin) << Action(clickOrigin)
                                << "Calibration Point (Origin)";
        QTest::newRow("x axis point") << Action([](Graphize& w) {
            recordOrigin(w);
            typeXAxis(w);
        }) << Action(clickXAxis) << "Calibration Point (X Axis)";
        // The last point opens capture and Grid Buster: undo closes them again.
        QTest::newRow("y axis point") << Action([](Graphize& w) {
            recordOrigin(w);
            recordXAxis(w);
            typeYAxis(w);
        }) << Action(clickYAxis) << "Calibration Point (Y Axis)";
        QTest::newRow("redefine origin")
            << Action(calibrate) << Action([](Graphize& w) { redefine(w, 0); })
            << "Redefine Origin";
        QTest::newRow("redefine x axis")
            << Action(calibrate) << Action([](Graphize& w) { redefine(w, 1); })
            << "Redefine X Axis";
        QTest::newRow("redefine y axis")
            << Action(calibrate) << Action([](Graphize& w) { redefine(w, 2); })
            << "Redefine Y Axis";
        QTest::newRow("x log") << Action(calibrate) << Action([](Graphize& w) {
            child<QCheckBox>(w, QStringLiteral("CHK_XLog"))->click();
        }) << "X Log On";
        QTest::newRow("y log off") << Action([](Graphize& w) {
            calibrate(w);
            child<QCheckBox>(w, QStringLiteral("CHK_Ylog"))->click();
        }) << Action([](Graphize& w) { child<QCheckBox>(w, QStringLiteral("CHK_Ylog"))->click(); })
                                   << "Y Log Off";
        // Recorded again after a Redefine: capture comes back, Grid Buster stayed.
        QTest::newRow("y axis point again") << Action([](Graphize& w) {
            calibrate(w);
            redefine(w, 2);
            typeYAxis(w);
        }) << Action(clickYAxis) << "Calibration Point (Y Axis)";
    }
    void everyCalibrationStepIsOneStep() {
        QFETCH(Action, setUp);
        QFETCH(Action, act);
        QFETCH(QString, caption);
        Graphize w;
        prepare(w);
        setUp(w);
        const int steps = w.history().count();
        const State before = State::of(w);
        act(w);
        const State after = State::of(w);
        QVERIFY(!(after.calibration == before.calibration));
        QVERIFY(after.view != before.view);
        QCOMPARE(w.history().count(), steps + 1);
        QCOMPARE(shownText(undoEntry(w)), "Undo " + caption);

        undoEntry(w)->trigger();
        verifyState(w, before);
        QCOMPARE(shownText(redoEntry(w)), "Redo " + caption);

        redoEntry(w)->trigger();
        verifyState(w, after);
        QVERIFY(!redoEntry(w)->isEnabled());
        QCOMPARE(shownText(undoEntry(w)), "Undo " + caption);
    }

    // Points and calibration in one history, in the order they were made: undoing walks back
    // through both and redoing forward again. A step of the points leaves the frame as it is.
    void pointsAndCalibrationShareOneHistory() {
        Graphize w;
        prepare(w);
        // Whether the step is one of the calibration, what the user does first (typing, a
        // tool button: no step), and the step itself.
        struct Step {
            bool calibration;
            Action first;
            Action act;
        };
        const Action nothing = [](Graphize&) {};
        const Action capture = [](Graphize& g) { g.toolbarButton("graphize")->trigger(); };
        const QList<Step> steps = {
            {true, typeOrigin, clickOrigin},
            {true, typeXAxis, clickXAxis},
            {true, typeYAxis, clickYAxis},
            {false, capture,
             [](Graphize& g) {
                 clickAt(g, {60, 100});
             }},
            {true, [](Graphize& g) { g.toolbarButton("axisdef")->trigger(); },
             [](Graphize& g) { child<QCheckBox>(g, QStringLiteral("CHK_XLog"))->click(); }},
            {true, nothing, [](Graphize& g) { redefine(g, 2); }},
            {true, typeYAxis, clickYAxis},
            {false, capture,
             [](Graphize& g) {
                 clickAt(g, {100, 60});
             }},
        };
        QList<State> before, after;
        for (const Step& step : steps) {
            step.first(w);
            before.append(State::of(w));
            step.act(w);
            after.append(State::of(w));
        }
        QCOMPARE(w.history().count(), steps.size());
        QCOMPARE(testing::capturedPoints(w).size(), 2);

        for (qsizetype i = steps.size() - 1; i >= 0; --i) {
            const QStringList viewNow = frameView(w);
            undoEntry(w)->trigger();
            State expected = before[i];
            if (!steps[i].calibration)
                expected.view = viewNow;
            verifyState(w, expected);
        }
        QVERIFY(!undoEntry(w)->isEnabled());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QStringList viewNow = frameView(w);
            redoEntry(w)->trigger();
            State expected = after[i];
            if (!steps[i].calibration)
                expected.view = viewNow;
            verifyState(w, expected);
        }
    }

    // The keys reach the history while the keyboard focus is in the frame's boxes, as it is
    // all through the axis definition; typing not yet recorded is taken back in its box first.
    void keysReachTheHistoryFromTheBoxes() {
        Graphize w;
        prepare(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        recordOrigin(w);
        QLineEdit* xBox = box(w, "TXT_XPos(1)");
        QCOMPARE(QApplication::focusWidget(), xBox);
        QTest::keyClicks(xBox, QStringLiteral("20"));
        QTest::keyClick(xBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(xBox->text(), QString());
        QVERIFY(w.document().calibration().AxisDefined[0]);
        QTest::keyClick(xBox, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w.document().calibration().AxisDefined[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(w.document().calibration().AxisDefined[0]);
    }

    // Undoing the last calibration point while capturing (or removing grids) releases the
    // tool: clicks no longer capture with half a calibration, and the picture is no longer
    // being edited.
    void undoingTheCalibrationReleasesItsTools_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tool");
        QTest::newRow("capture") << "graphize" << int(Tool::Graphize);
        QTest::newRow("grid buster") << "gridbuster" << int(Tool::GridBuster);
    }
    void undoingTheCalibrationReleasesItsTools() {
        QFETCH(QString, key);
        QFETCH(int, tool);
        Graphize w;
        prepare(w);
        calibrate(w);
        w.toolbarButton(key)->trigger();
        QCOMPARE(int(w.document().tool()), tool);
        undoEntry(w)->trigger();
        QVERIFY(!w.toolbarButton(key)->isEnabled());
        QVERIFY(!w.toolbarButton(key)->isChecked());
        QCOMPARE(w.document().tool(), Tool::None);
        QVERIFY(!w.plot()->surface().persistentDrawing());
        clickAt(w, {60, 100});
        QCOMPARE(int(w.document().points().DataCount()), 0);
        QCOMPARE(w.history().count(), 3);
    }
};

GRAPHIZE_TEST_MAIN(UndoCalibrationTest)
#include "test_undo_calibration.moc"
