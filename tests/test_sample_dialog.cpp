// The Sample dialog driven from the main window's "&Sample..." entry: its opening, the rules
// applied when Steps or dXBox is left, the read-only Y boxes and "&ReSample" with each
// interpolation rule, its refusals and its error.
#include "app/graphize.h"
#include "data/list_panel.h"
#include "data/sample_dialog.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using Points = QList<QPointF>;
// Needed for the point lists used as data columns in the rule and error tests.
Q_DECLARE_METATYPE(Points)

using platform::Msg::Critical;
using platform::Msg::Exclamation;
using platform::Msg::Ok;

using testing::capturedPoints;
using testing::capturePoints;
using testing::workingList;

namespace {

// Base text of the refusals. The correction of Steps appends its own second line to it, so the two
// messages differ only in that ending.
const QString ParameterError = QStringLiteral("Error in sampling parameters");

// Compares lists with a tolerance, since log interpolation and single precision storage leave
// small differences. Lists of different length are unequal, which also keeps the loop within both.
bool near(const Points& a, const Points& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        for (const auto& [u, v] : {std::pair(a[i].x(), b[i].x()), std::pair(a[i].y(), b[i].y())}) {
            // The tolerance is relative for large values and absolute below 1: 10000 may be off by
            // 0.1, while 0 may be off by 0.00001. Without the floor of 1.0 an expected 0 would
            // demand an exact match.
            if (std::abs(u - v) > 1e-5 * std::max(1.0, std::abs(v)))
                return false;
        }
    }
    return true;
}

// Makes the actual list readable in a failure message, because near reports no more than true or
// false.
QString describe(const Points& points) {
    QStringList parts;
    for (const QPointF& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(u' ');
}

// The dialog opened by "&Sample..." over a started window with the given points captured.
Sample* openSample(Graphize& w) {
    // The action runs its handler before trigger returns, and the dialog is not modal, so it can
    // be looked up straight away. A refused opening leaves no dialog and the result is null.
    w.findChild<QAction*>("MNU_Data_Sample")->trigger();
    return w.findChild<Sample*>();
}

// Looks a box up by its object name. An unknown name yields null, so renaming a widget in the
// dialog breaks these tests.
QLineEdit* box(Sample* s, const char* name) {
    return s->findChild<QLineEdit*>(QLatin1String(name));
}

QCheckBox* check(Sample* s, const char* name) {
    return s->findChild<QCheckBox*>(QLatin1String(name));
}

QPushButton* button(Sample* s, const char* name) {
    return s->findChild<QPushButton*>(QLatin1String(name));
}

// Types a new text into a box of the active dialog and leaves it by clicking "&Calculate dX".
void typeAndLeave(Sample* s, const char* name, const QString& text) {
    // The dialog must be the active window first, since a widget in an inactive window does not
    // get keyboard focus. That is why the callers run activate before this.
    QLineEdit* b = box(s, name);
    b->setFocus(Qt::MouseFocusReason);
    QVERIFY(b->hasFocus());
    // Selecting everything makes the typed text replace the prefilled value instead of being added
    // to it.
    b->selectAll();
    QTest::keyClicks(b, text);
    // Checked before leaving, because the leaving rule may rewrite the box and hide keys that did
    // not arrive.
    QCOMPARE(b->text(), text);
    // A real mouse click is used because it moves the focus to the button, and losing the focus is
    // what applies the rule of the box.
    QTest::mouseClick(button(s, "Command3"), Qt::LeftButton);
    QVERIFY(!b->hasFocus());
}

void activate(Sample* s) {
    s->activateWindow();
    // Activation is carried out by the window system and may take a while, so the helper waits for
    // it instead of assuming it.
    QVERIFY(QTest::qWaitForWindowActive(s));
}

} // namespace

// Tests through the real widgets. The usual order is to start a window, capture points, set the
// calibration if needed and then open the dialog, because the dialog fills its boxes once from the
// state at that moment.
class SampleDialogTest : public QObject {
    Q_OBJECT
private slots:
    void noPointsRefusesToOpen() {
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        // The expected message is queued before the menu entry is triggered, since it appears
        // while the dialog is being opened.
        messages.expect(QStringLiteral("No Points in List"), Exclamation, Ok);
        QCOMPARE(openSample(w), nullptr);
        QVERIFY(messages.allShown());
    }

    void openingShowsBoundsAndPrefilledValues() {
        Graphize w;
        w.startUp();
        // Bounds must be searched, because the points are not sorted by X: the smallest is -2 and
        // the largest 10. Four points give Steps 4 and a spacing of 12 / 4 = 3.
        capturePoints(w, {{4, -1}, {-2, 7}, {10, 3}, {6, 0.5}});
        Sample* s = openSample(w);
        QVERIFY(s != nullptr);
        QVERIFY(s->isVisible());
        // The dialog floats above the main window without blocking it, so the plot and the list
        // stay usable while it is open.
        QVERIFY(!s->isModal());
        QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s->windowTitle(), QStringLiteral("Sample"));
        // The application's own number format applies here: five decimals and a signed exponent
        // without padding.
        QCOMPARE(box(s, "MinXBox")->text(), QStringLiteral("-2.00000E+0"));
        QCOMPARE(box(s, "MaxXBox")->text(), QStringLiteral("1.00000E+1"));
        QCOMPARE(box(s, "MinYBox")->text(), QStringLiteral("-1.00000E+0"));
        QCOMPARE(box(s, "MaxYBox")->text(), QStringLiteral("7.00000E+0"));
        QCOMPARE(box(s, "Steps")->text(), QStringLiteral("4"));
        QCOMPARE(box(s, "dXBox")->text(), QStringLiteral("3.00000E+0"));
        QVERIFY(!check(s, "SampleXLog")->isChecked());
        QVERIFY(!check(s, "SampleYLog")->isChecked());
        QVERIFY(box(s, "dXBox")->isEnabled());
        QCOMPARE(box(s, "Steps")->toolTip(), QStringLiteral("Enter new no. of X values"));
        QCOMPARE(box(s, "dXBox")->toolTip(), QStringLiteral("Enter new X spacing"));
        QCOMPARE(button(s, "Command2")->text(), QStringLiteral("&ReSample"));
        QCOMPARE(button(s, "Command1")->text(), QStringLiteral("&Cancel"));
        QCOMPARE(button(s, "Command3")->text(), QStringLiteral("&Calculate dX"));
        QCOMPARE(s->findChild<QLabel*>("Label7")->text(),
                 QStringLiteral(
                     "Use ReSample to decrease or increase the number of points by interpolation"));
        const QRect screen = s->screen()->geometry();
        const QRect frame = s->frameGeometry();
        // The frame including its title bar is centred on the screen, with integer division, so an
        // odd remainder leaves the spare pixel on the right.
        QCOMPARE(frame.left(), (screen.width() - frame.width()) / 2);
        QCOMPARE(frame.top(), (screen.height() - frame.height()) / 2);
        // The main window is not blocked.
        QVERIFY(w.isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void logAxesCheckTheLogBoxes() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{1, 1}, {100, 10}});
        // The calibration has to change before the dialog opens, because the two log boxes take
        // their initial state from it.
        w.document().changeCalibration([](Calibration& c) { c.XLog = c.YLog = true; });
        Sample* s = openSample(w);
        QVERIFY(check(s, "SampleXLog")->isChecked());
        QVERIFY(check(s, "SampleYLog")->isChecked());
        QVERIFY(!box(s, "dXBox")->isEnabled());
        // Toggling log X enables or disables the spacing box at once: a logarithmic step follows
        // from Steps, so a typed spacing has no use there.
        check(s, "SampleXLog")->click();
        QVERIFY(box(s, "dXBox")->isEnabled());
        check(s, "SampleXLog")->click();
        QVERIFY(!box(s, "dXBox")->isEnabled());
    }

    void enteringABoxSelectsItsText() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {10, 10}});
        Sample* s = openSample(w);
        activate(s);
        // The click lands near the left edge, where a plain click would just place the cursor. The
        // whole text must end up selected, and the retrying comparison allows for that happening
        // after the click.
        QTest::mouseClick(box(s, "MaxXBox"), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_COMPARE(box(s, "MaxXBox")->selectedText(), QStringLiteral("1.00000E+1"));
    }

    void yBoxesDiscardTyping() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 2}, {10, 8}});
        Sample* s = openSample(w);
        activate(s);
        for (const char* name : {"MinYBox", "MaxYBox"}) {
            QLineEdit* b = box(s, name);
            // The text is remembered before the keys are sent. Digits and Backspace are both
            // tried, so neither insertion nor deletion may get through.
            const QString before = b->text();
            b->setFocus();
            QTest::keyClicks(b, QStringLiteral("123"));
            QTest::keyClick(b, Qt::Key_Backspace);
            QCOMPARE(b->text(), before);
        }
    }

    void leavingSteps_data() {
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("corrected");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("dX");
        // The captured range is 0 to 10, so 10 / 4 = 2.5.
        QTest::newRow("4 steps") << false << "4" << false << "4"
                                 << "2.50000E+0";
        // One step is too few. It becomes 2 and the spacing follows the corrected value: 10 / 2 =
        // 5.
        QTest::newRow("1 is corrected to 2") << false << "1" << true << "2"
                                             << "5.00000E+0";
        QTest::newRow("not a number reads 0") << false << "many" << true << "2"
                                              << "5.00000E+0";
        // From 1 to 100 there are two decades, so four steps are 0.5 each, shown with the "Log "
        // prefix.
        QTest::newRow("log X, 4 steps") << true << "4" << false << "4"
                                        << "Log 5.00000E-1";
    }
    void leavingSteps() {
        QFETCH(bool, xLog);
        QFETCH(QString, typed);
        QFETCH(bool, corrected);
        QFETCH(QString, steps);
        QFETCH(QString, dX);
        Graphize w;
        w.startUp();
        // The log rows start at X = 1 so that both bounds have a real logarithm; the linear rows
        // start at 0.
        if (xLog)
            capturePoints(w, {{1, 0}, {100, 10}});
        else
            capturePoints(w, {{0, 0}, {10, 10}});
        w.document().changeCalibration([xLog](Calibration& c) { c.XLog = xLog; });
        Sample* s = openSample(w);
        activate(s);
        testing::ScriptedMessages messages;
        // Queued before the box is left, because the message comes up during the loss of focus
        // inside typeAndLeave.
        if (corrected)
            messages.expect(ParameterError + QStringLiteral("\n\rSetting n=2"), Exclamation, Ok);
        typeAndLeave(s, "Steps", typed);
        QVERIFY(messages.allShown());
        QCOMPARE(box(s, "Steps")->text(), steps);
        QCOMPARE(box(s, "dXBox")->text(), dX);
    }

    // The range is 10 and the two captured points prefill Steps with 2. The rows that expect " 2"
    // still show a rewrite, since the leading space is missing from the prefilled text.
    void leavingdXBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("steps");
        QTest::newRow("divides the range") << "2.5"
                                           << " 4";
        // 10 / 3 = 3.33 becomes 3.
        QTest::newRow("rounded to a whole number") << "3"
                                                   << " 3";
        // 10 / 4 = 2.5 is a tie and goes to the even neighbour, 2.
        QTest::newRow("half to even") << "4"
                                      << " 2";
        QTest::newRow("zero sets 2") << "0"
                                     << " 2";
        QTest::newRow("negative") << "-5"
                                  << "-2";
    }
    void leavingdXBox() {
        QFETCH(QString, typed);
        QFETCH(QString, steps);
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {10, 10}});
        Sample* s = openSample(w);
        activate(s);
        testing::ScriptedMessages messages;
        typeAndLeave(s, "dXBox", typed);
        QCOMPARE(box(s, "Steps")->text(), steps);
        // The typed spacing stays as entered. Leaving the box by "&Calculate dX" does not
        // recompute it from the rounded count, so 3 remains 3 and does not turn into 3.33.
        QCOMPARE(box(s, "dXBox")->text(), typed);
    }

    // Two points prefill Steps with 2, so each rule gives three entries. The middle one tells the
    // rules apart: for X from 1 to 100 it is 50.5 with linear Y, while with log Y the middle of 1
    // and 10000 is 100.
    void resampleByEachRule_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        QTest::addColumn<Points>("expected");
        QTest::newRow("linear") << Points{{0, 0}, {10, 10}} << false << false
                                << Points{{0, 0}, {5, 5}, {10, 10}};
        QTest::newRow("log Y") << Points{{0, 1}, {2, 100}} << false << true
                               << Points{{0, 1}, {1, 10}, {2, 100}};
        QTest::newRow("log X") << Points{{1, 1}, {100, 100}} << true << false
                               << Points{{1, 1}, {10, 50.5}, {100, 100}};
        QTest::newRow("log X and Y") << Points{{1, 1}, {100, 10000}} << true << true
                                     << Points{{1, 1}, {10, 100}, {100, 10000}};
    }
    void resampleByEachRule() {
        QFETCH(Points, points);
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        QFETCH(Points, expected);
        Graphize w;
        w.startUp();
        // An image is loaded so that the plot has a surface to draw on and restore.
        w.plot()->setImage(testing::axesImage());
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        capturePoints(w, points);
        // A stray red pixel stands in for something drawn over the image; it has to be gone after
        // the resampling.
        w.plot()->surface().setPixel(5, 5, Qt::red);
        Sample* s = openSample(w);
        // The guarded pointer turns null once the dialog is deleted, so it can be tested without
        // touching a dead object.
        QPointer<Sample> alive(s);
        // The boxes are clicked, as the calibration's flags are left alone.
        if (xLog)
            check(s, "SampleXLog")->click();
        if (yLog)
            check(s, "SampleYLog")->click();
        // Clicking the log boxes leaves Steps alone, so the number of captured points still
        // decides.
        QCOMPARE(box(s, "Steps")->text(), QStringLiteral("2"));
        QTest::mouseClick(button(s, "Command2"), Qt::LeftButton);
        QVERIFY2(near(workingList(w), expected), qPrintable(describe(workingList(w))));
        // Only the working list is replaced. The captured points must match exactly, because later
        // resampling starts from them again.
        QCOMPARE(capturedPoints(w), points);
        // The count follows the document when events run.
        QCoreApplication::processEvents();
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("3"));
        QVERIFY(!w.listPanel()->line(2)->text().isEmpty());
        QVERIFY(!w.document().ListIsData());
        QVERIFY(!w.document().ListIsLength());
        // RefreshPlot removed the transient mark; the dialog is gone.
        QCOMPARE(w.plot()->surface().pixel(5, 5), qRgb(255, 255, 255));
        // The deletion may be carried out later by the event loop, so the check retries.
        QTRY_VERIFY(alive.isNull());
    }

    void doublingBackYieldsOnlyIncreasingStretches() {
        Graphize w;
        w.startUp();
        // From 10 back to 0, then up to 5: only the last segment runs forward.
        capturePoints(w, {{10, 0}, {0, 5}, {5, 10}});
        Sample* s = openSample(w);
        // Positions are 0, 5 and 10. The first two lie on the rising segment from 0 to 5; 10 lies
        // on the falling one alone and is dropped. Setting the text directly does not run the
        // leaving rule, so Steps keeps its prefilled value.
        box(s, "dXBox")->setText(QStringLiteral("5"));
        button(s, "Command2")->click();
        QCOMPARE(workingList(w), (Points{{0, 5}, {5, 10}}));
    }

    void unusableSpacingKeepsTheList_data() {
        QTest::addColumn<QString>("dX");
        QTest::newRow("zero") << "0";
        QTest::newRow("wrong sign") << "-5";
    }
    void unusableSpacingKeepsTheList() {
        QFETCH(QString, dX);
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {10, 10}, {20, 0}});
        // Swapping X and Y makes the working list differ from the captured points. If the refusal
        // reset the list to the captured data, the comparison with before would fail.
        w.findChild<QAction*>("MNU_DATA_SwapXY")->trigger();
        const Points before = workingList(w);
        const QString firstLine = w.listPanel()->line(0)->text();
        Sample* s = openSample(w);
        // Set by code and not by typing, so no leaving rule steps in and the bad spacing reaches
        // "&ReSample".
        box(s, "dXBox")->setText(dX);
        testing::ScriptedMessages messages;
        messages.expect(ParameterError, Exclamation, Ok);
        button(s, "Command2")->click();
        QVERIFY(messages.allShown());
        QCOMPARE(workingList(w), before);
        QCOMPARE(w.listPanel()->line(0)->text(), firstLine);
        // The dialog stays for a better spacing.
        QCOMPARE(w.findChild<Sample*>(), s);
        QVERIFY(s->isVisible());
        box(s, "dXBox")->setText(QStringLiteral("10"));
        button(s, "Command2")->click();
        // The result is made from the captured points and not from the swapped list: X = 20 is
        // back with Y = 0.
        QCOMPARE(workingList(w), (Points{{0, 0}, {10, 10}, {20, 0}}));
    }

    void tooManyPointsEmptiesTheList() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {10, 10}});
        Sample* s = openSample(w);
        QPointer<Sample> alive(s);
        // The spacing is still the prefilled 5, which needs just three positions. The step count
        // by itself is over the limit.
        box(s, "Steps")->setText(QStringLiteral("32001"));
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Too many points"), Critical, Ok);
        button(s, "Command2")->click();
        QVERIFY(messages.allShown());
        // This refusal empties the list and closes the dialog, unlike an unusable spacing, which
        // keeps both.
        QCOMPARE(int(w.document().points().ListCount()), 0);
        QCOMPARE(capturedPoints(w), (Points{{0, 0}, {10, 10}}));
        QTRY_VERIFY(alive.isNull());
        // The undo brings the list back.
        w.findChild<QAction*>("MNU_Data_XY2List")->trigger();
        QCOMPARE(workingList(w), (Points{{0, 0}, {10, 10}}));
    }

    void stepsAboveTheCountGrowTheList() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {1000, 1000}});
        Sample* s = openSample(w);
        box(s, "Steps")->setText(QStringLiteral("1000"));
        // Steps of 1 over 0 to 1000 include both ends and make 1001 entries. Entries count from 1,
        // so index 1001 holds 1000 and index 500 holds 499.
        box(s, "dXBox")->setText(QStringLiteral("1"));
        button(s, "Command2")->click();
        QCOMPARE(int(w.document().points().ListCount()), 1001);
        QCOMPARE(w.document().points().ListX()[1001], 1000.0f);
        QCOMPARE(w.document().points().ListY()[500], 499.0f);
        // The count follows the document when events run.
        QCoreApplication::processEvents();
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("1001"));
    }

    // With equal X the position 0 meets a segment of zero width at once, so nothing is kept. In
    // the overflow row 0, 0.5 and 1 come from the first segment; 1.5 then needs a slope of about
    // 3e38 / 0.5 = 6e38, above the single precision limit of roughly 3.4e38.
    void errorKeepsTheEntriesMadeBeforeIt_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<QString>("dX");
        QTest::addColumn<Points>("kept");
        // The first position falls on a segment without X extent.
        QTest::newRow("equal X") << Points{{0, 0}, {0, 5}, {10, 10}} << "5" << Points{};
        // The slope of the last segment is beyond single precision.
        QTest::newRow("overflow") << Points{{0, 0}, {1, 1}, {1.5, 3e38}} << "0.5"
                                  << Points{{0, 0}, {0.5, 0.5}, {1, 1}};
    }
    void errorKeepsTheEntriesMadeBeforeIt() {
        QFETCH(Points, points);
        QFETCH(QString, dX);
        QFETCH(Points, kept);
        Graphize w;
        w.startUp();
        capturePoints(w, points);
        Sample* s = openSample(w);
        QPointer<Sample> alive(s);
        box(s, "dXBox")->setText(dX);
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Error while ReSampling. Remove bad points and retry"),
                        Critical, Ok);
        button(s, "Command2")->click();
        QVERIFY(messages.allShown());
        // The entries made before the error replace the old list, even when there are none.
        QCOMPARE(workingList(w), kept);
        QTRY_VERIFY(alive.isNull());
    }

    void cancelClosesAndChangesNothing() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {10, 10}});
        Sample* s = openSample(w);
        QPointer<Sample> alive(s);
        QTest::mouseClick(button(s, "Command1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(workingList(w), (Points{{0, 0}, {10, 10}}));
        // The list still counts as the captured data, a mark that a completed resampling removes.
        QVERIFY(w.document().ListIsData());
    }
};

GRAPHIZE_TEST_MAIN(SampleDialogTest)
#include "test_sample_dialog.moc"
