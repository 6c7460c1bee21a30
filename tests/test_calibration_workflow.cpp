// The three-click axis definition without widgets: which boxes are open, the tips, the filled
// values, the focus target, redefinition, and what refused or abandoned clicks leave behind.
#include "calibration/axis_workflow.h"
#include "calibration/calibration_math.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <QStringList>

// Drives the axis-definition functions on plain data and checks each step's outcome. Each test
// gets a Frame from started() or defined(), types values into the controls, sends clicks through
// clickAt(), then compares the Calibration record, the controls and the returned AxisStepResult.
// Clicks must come in the order origin, X axis point, Y axis point, and the needed values must be
// typed before the click that records them. Tests that expect something to stay unchanged copy the
// state first and compare it afterwards. No state is shared between tests, since each builds its
// own Frame.
Q_DECLARE_METATYPE(AxisBox)

namespace {

// The axis-definition frame's model with its record.
struct Frame {
    Calibration cal;
    AxisDefControls controls;
};

// The enabled entry boxes, as "X0 Y0 X1 ...".
QString openBoxes(const AxisDefControls& c) {
    QStringList open;
    for (int k = 0; k < 3; ++k) {
        if (c.xPosEnabled[k])
            open << QStringLiteral("X%1").arg(k);
        if (c.yPosEnabled[k])
            open << QStringLiteral("Y%1").arg(k);
    }
    return open.join(u' ');
}

// The enabled "Redefine" buttons, as "012".
QString openRedefines(const AxisDefControls& c) {
    QString open;
    for (int k = 0; k < 3; ++k)
        if (c.reDefineEnabled[k])
            open += QString::number(k);
    return open;
}

// The pointer rests on (px, py) and the plot is clicked.
AxisStepResult clickAt(Frame& f, int px, int py) {
    f.controls.xRTPixel = QString::number(px);
    f.controls.yRTPixel = QString::number(py);
    return CalibrationClick(f.cal, f.controls);
}

// A frame after start-up with the axis-definition mode entered.
Frame started() {
    Frame f;
    InitAxisDefFrame(f.cal, f.controls);
    EnterAxisDefMode(f.cal, f.controls);
    return f;
}

// A complete definition: origin (0, 1.5) at (100, 100), X = 10 at (200, 105), Y = 3 at (95, 200).
Frame defined() {
    Frame f = started();
    f.controls.xPosText[0] = QStringLiteral("0");
    f.controls.yPosText[0] = QStringLiteral("1.50");
    clickAt(f, 100, 100);
    f.controls.xPosText[1] = QStringLiteral("10");
    clickAt(f, 200, 105);
    f.controls.yPosText[2] = QStringLiteral("3");
    clickAt(f, 95, 200);
    return f;
}

// The refusal texts are compared in full, and they differ in wording as well as in the axis named,
// so a test can tell which axis check refused the click.
const QString SameX = QStringLiteral("Origin and axis point can't be same, Please ReDefine X axis");
const QString SameY =
    QStringLiteral("Origin and axis point can't be identical, Please ReDefine Y axis");

} // namespace

class CalibrationWorkflowTest : public QObject {
    Q_OBJECT
private slots:
    // YAxis and YRedefine differ only in "a" and "an", so comparing the tip elsewhere tells the
    // first pass from a redefinition of the Y axis.
    void tipsAreTheUsersTexts() {
        QCOMPARE(AxisTips::Origin, QStringLiteral("Enter the origin X,Y values in the text box and "
                                                  "click on the plot origin"));
        QCOMPARE(AxisTips::XAxis, QStringLiteral("Enter an X axis value and click on the "
                                                 "apropriate location on the plot"));
        QCOMPARE(AxisTips::YAxis, QStringLiteral("Enter a Y axis value and click on the "
                                                 "apropriate location on the plot"));
        QCOMPARE(AxisTips::YRedefine, QStringLiteral("Enter an Y axis value and click on the "
                                                     "apropriate location on the plot"));
        QCOMPARE(AxisTips::Done, QStringLiteral("To continue, click the Graphize button"));
    }

    void initResetsTheDefinition() {
        Frame f = defined();
        // Set by hand because no click turns it on here; the check after the reset then shows that
        // InitAxisDefFrame keeps a log flag that was on.
        f.cal.XLog = true;
        // A copy from before the reset, needed to show that recorded pixels, values and axis
        // length survive even though the AxisDefined flags are cleared.
        const Calibration recorded = f.cal;
        InitAxisDefFrame(f.cal, f.controls);
        for (int k = 0; k < 3; ++k) {
            QVERIFY(f.controls.xPosText[k].isEmpty());
            QVERIFY(f.controls.yPosText[k].isEmpty());
            QVERIFY(f.controls.xPixel[k].isEmpty());
            QVERIFY(f.controls.yPixel[k].isEmpty());
            QVERIFY(!f.cal.AxisDefined[k]);
        }
        // The origin's boxes stay as the recording left them (closed); entering the mode opens
        // them.
        QCOMPARE(openBoxes(f.controls), QString());
        QCOMPARE(openRedefines(f.controls), QString());
        QCOMPARE(f.controls.tips, AxisTips::Origin);
        QVERIFY(f.cal.AxisAwaited[0] && !f.cal.AxisAwaited[1] && !f.cal.AxisAwaited[2]);
        QCOMPARE(int(f.cal.AxisIndex), 0);
        QVERIFY(f.cal.OriginFocus);
        // Log flags, recorded values and the rotation caption are not touched.
        QVERIFY(f.cal.XLog);
        QCOMPARE(f.cal.AxisPixX[1], recorded.AxisPixX[1]);
        QCOMPARE(f.cal.AxisValY[2], recorded.AxisValY[2]);
        QCOMPARE(f.cal.XAxisLen, recorded.XAxisLen);
        // The caption is left from the X axis click in defined(): from (100, 100) to (200, 105)
        // the slope is 5/100, and its arctangent is about 2.86 degrees, shown as 2.9.
        QCOMPARE(f.controls.angle, QStringLiteral("2.9"));

        const AxisStepResult entered = EnterAxisDefMode(f.cal, f.controls);
        QCOMPARE(openBoxes(f.controls), QStringLiteral("X0 Y0"));
        QCOMPARE(entered.focus, std::optional<AxisBox>(AxisBox::x(0)));
    }

    void fullDefinition() {
        Frame f = started();
        QCOMPARE(openBoxes(f.controls), QStringLiteral("X0 Y0"));
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(AxisBox::x(0)));

        f.controls.xPosText[0] = QStringLiteral("0");
        f.controls.yPosText[0] = QStringLiteral("1.50");
        AxisStepResult r = clickAt(f, 100, 100);
        QVERIFY(!r.message);
        QCOMPARE(int(f.cal.AxisIndex), 1);
        QCOMPARE(openBoxes(f.controls), QStringLiteral("X1"));
        // The origin's typed "1.50" is copied into the X axis point's closed Y box as a number,
        // which drops the trailing zero.
        QCOMPARE(f.controls.yPosText[1], QStringLiteral("1.5"));
        QCOMPARE(f.controls.tips, AxisTips::XAxis);
        QCOMPARE(r.focus, std::optional<AxisBox>(AxisBox::x(1)));
        QCOMPARE(openRedefines(f.controls), QStringLiteral("0"));
        QCOMPARE(f.controls.xPixel[0], QStringLiteral("100"));
        QCOMPARE(f.controls.yPixel[0], QStringLiteral("100"));
        QVERIFY(!r.enableCaptureTools);

        f.controls.xPosText[1] = QStringLiteral("10");
        r = clickAt(f, 200, 105);
        QVERIFY(!r.message);
        QCOMPARE(int(f.cal.AxisIndex), 2);
        QCOMPARE(openBoxes(f.controls), QStringLiteral("Y2"));
        QCOMPARE(f.controls.xPosText[2], QStringLiteral("0"));
        QCOMPARE(f.controls.tips, AxisTips::YAxis);
        QCOMPARE(r.focus, std::optional<AxisBox>(AxisBox::y(2)));
        QCOMPARE(openRedefines(f.controls), QStringLiteral("01"));
        QCOMPARE(f.controls.angle, QStringLiteral("2.9"));
        QVERIFY(!r.enableCaptureTools);

        f.controls.yPosText[2] = QStringLiteral("3");
        r = clickAt(f, 95, 200);
        QVERIFY(!r.message);
        // The index stays at 2 after the last point, so it can't tell a finished definition from
        // one still waiting for the Y axis click; complete() can.
        QCOMPARE(int(f.cal.AxisIndex), 2);
        QCOMPARE(openBoxes(f.controls), QString());
        QCOMPARE(f.controls.tips, AxisTips::Done);
        QVERIFY(!r.focus);
        QCOMPARE(openRedefines(f.controls), QStringLiteral("012"));
        QVERIFY(r.enableCaptureTools);
        QVERIFY(!r.disableGraphize);
        QVERIFY(f.cal.complete());
        QVERIFY(!FocusAxisBox(f.cal, f.controls));

        // The recorded values are the typed ones: on the X axis line, 0.6 of the way.
        float rx = 0, ry = 0, resX = 0, resY = 0;
        // The point is 60 columns right of the origin and 3 rows along, and 60/100 and 3/5 are
        // both 0.6, so it lies on the tilted X axis. That gives X = 0.6 * 10 = 6 and Y = 1.5, the
        // origin's value. Scaling by 1000 and rounding compares to three decimals, leaving room
        // for float error.
        Pixels2Real(f.cal, 160, 103, rx, ry, resX, resY, false);
        QCOMPARE(qRound(rx * 1000), 6000);
        QCOMPARE(qRound(ry * 1000), 1500);

        // Further clicks change nothing and say nothing.
        const Frame before = f;
        r = clickAt(f, 300, 300);
        QVERIFY(!r.message && !r.focus && !r.enableCaptureTools);
        // clickAt() itself wrote 300 into both position texts, so they are put back before the
        // whole controls are compared.
        f.controls.xRTPixel = before.controls.xRTPixel;
        f.controls.yRTPixel = before.controls.yRTPixel;
        QVERIFY(f.cal == before.cal);
        QVERIFY(f.controls == before.controls);
    }

    // The rows sit on both sides of where the filled text changes form: 0.0001 stays plain while
    // 0.00001 turns to "1E-05", and 15 digits stay plain while 16 are rounded to 15 significant
    // digits with an exponent.
    void filledValuesArePlainNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filled");
        QTest::newRow("1.50") << "1.50"
                              << "1.5";
        QTest::newRow("1e3") << "1e3"
                             << "1000";
        QTest::newRow("blanks, sign, trailing zero") << " -0.250"
                                                     << "-0.25";
        QTest::newRow("0.1") << "0.1"
                             << "0.1";
        QTest::newRow("0.0001") << "0.0001"
                                << "0.0001";
        QTest::newRow("0.00001") << "0.00001"
                                 << "1E-05";
        QTest::newRow("2.5e-7") << "2.5e-7"
                                << "2.5E-07";
        QTest::newRow("15 digits") << "123456789012345"
                                   << "123456789012345";
        QTest::newRow("16 digits") << "1234567890123456"
                                   << "1.23456789012346E+15";
        QTest::newRow("1e20") << "1e20"
                              << "1E+20";
        QTest::newRow("-3.75E+22") << "-3.75E+22"
                                   << "-3.75E+22";
    }
    void filledValuesArePlainNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, filled);
        Frame f = started();
        // The same text goes into both origin boxes, because Y is filled into the X axis point on
        // the first click and X into the Y axis point on the second. Each row thus checks both
        // copies.
        f.controls.xPosText[0] = typed;
        f.controls.yPosText[0] = typed;
        QVERIFY(!clickAt(f, 100, 100).message);
        QCOMPARE(f.controls.yPosText[1], filled);
        // Far larger than any value in the table, so the X axis point's value differs from the
        // origin's in each row.
        f.controls.xPosText[1] = QStringLiteral("1e30");
        QVERIFY(!clickAt(f, 300, 100).message);
        QCOMPARE(f.controls.xPosText[2], filled);
        // The filled text reads back as the value recorded for the origin.
        f.controls.yPosText[2] = QStringLiteral("7");
        QVERIFY(!clickAt(f, 100, 300).message);
        // Holds for the rounded row too: 1234567890123456 is filled as 1234567890123460, and that
        // difference of 4 is lost in a float of this size.
        QCOMPARE(f.cal.AxisValY[1], f.cal.AxisValY[0]);
        QCOMPARE(f.cal.AxisValX[2], f.cal.AxisValX[0]);
    }

    void redefineAfterCompletion_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("tip");
        // An AxisBox can be a data column, and be read back by QFETCH, only because it is declared
        // as a metatype at the top.
        QTest::addColumn<AxisBox>("focus");
        QTest::newRow("origin") << 0 << "X0 Y0" << AxisTips::Origin << AxisBox::x(0);
        QTest::newRow("X axis") << 1 << "X1 Y1" << AxisTips::XAxis << AxisBox::x(1);
        QTest::newRow("Y axis") << 2 << "X2 Y2" << AxisTips::YRedefine << AxisBox::y(2);
    }
    void redefineAfterCompletion() {
        QFETCH(int, k);
        QFETCH(QString, boxes);
        QFETCH(QString, tip);
        QFETCH(AxisBox, focus);
        Frame f = defined();
        // Focus on the origin's Y box clears OriginFocus, so the later check shows that redefining
        // the origin sets it again and redefining another axis does not.
        AxisBoxGotFocus(f.cal, AxisBox::y(0));
        const Frame done = f;

        // Redefining k clears AxisDefined for k and the points after it: k = 1 leaves only the
        // origin defined. Both boxes of point k open, unlike the first pass, where an axis point
        // opens only its own.
        const AxisStepResult r = ReDefine(f.cal, f.controls, k);
        QCOMPARE(openBoxes(f.controls), boxes);
        QCOMPARE(f.controls.tips, tip);
        QCOMPARE(r.focus, std::optional<AxisBox>(focus));
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(focus));
        QCOMPARE(int(f.cal.AxisIndex), k);
        QVERIFY(f.cal.AxisAwaited[k]);
        QCOMPARE(f.cal.OriginFocus, k == 0);
        for (int j = 0; j < 3; ++j)
            QCOMPARE(f.cal.AxisDefined[j], j < k);
        QCOMPARE(openRedefines(f.controls), QString());
        QVERIFY(r.disableGraphize);
        QVERIFY(!r.enableCaptureTools);
        // The pixels recorded before stay on show until recorded again.
        for (int j = 0; j < 3; ++j)
            QCOMPARE(f.controls.xPixel[j], done.controls.xPixel[j]);

        // The next clicks record k, then the later points, at new places.
        const int shift = 10;
        // All three points move by the same 10 pixels, so the axes keep their shape while each
        // newly recorded pixel differs from the old one.
        const int columns[] = {100 + shift, 200 + shift, 95 + shift};
        const int rows[] = {100 + shift, 105 + shift, 200 + shift};
        for (int j = k; j < 3; ++j) {
            // Nothing is typed before these clicks: the values from defined() are still in the
            // boxes, so each point can be recorded again as it stands.
            const AxisStepResult step = clickAt(f, columns[j], rows[j]);
            QVERIFY(!step.message);
            QCOMPARE(f.cal.AxisDefined[j], true);
            QCOMPARE(int(f.cal.AxisPixX[j]), columns[j]);
            QCOMPARE(step.enableCaptureTools, j == 2);
        }
        QVERIFY(f.cal.complete());
        QCOMPARE(f.controls.tips, AxisTips::Done);
        QCOMPARE(openRedefines(f.controls), QStringLiteral("012"));
        // The points before k stay as they were.
        for (int j = 0; j < k; ++j) {
            QCOMPARE(f.cal.AxisPixX[j], done.cal.AxisPixX[j]);
            QCOMPARE(f.cal.AxisValX[j], done.cal.AxisValX[j]);
        }
    }

    void redefineOriginMidway() {
        Frame f = started();
        f.controls.xPosText[0] = QStringLiteral("1");
        f.controls.yPosText[0] = QStringLiteral("2");
        clickAt(f, 50, 50);
        ReDefine(f.cal, f.controls, 0);
        // The other awaited flag stays; the origin comes first.
        QVERIFY(f.cal.AxisAwaited[0] && f.cal.AxisAwaited[1]);
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(AxisBox::x(0)));
        // Only Y is retyped; X keeps its "1". The next click must replace the "2" already filled
        // into the X axis point's Y box with "4".
        f.controls.yPosText[0] = QStringLiteral("4");
        QVERIFY(!clickAt(f, 60, 60).message);
        QCOMPARE(int(f.cal.AxisPixX[0]), 60);
        QCOMPARE(f.cal.AxisValY[0], 4.0f);
        QCOMPARE(f.controls.yPosText[1], QStringLiteral("4"));
        QCOMPARE(int(f.cal.AxisIndex), 1);
    }

    void focusFollowsTheAwaitedBox() {
        Frame f = started();
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(AxisBox::x(0)));
        // Other boxes taking the focus change nothing.
        AxisBoxGotFocus(f.cal, AxisBox::x(0));
        AxisBoxGotFocus(f.cal, AxisBox::y(1));
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(AxisBox::x(0)));
        // Once the origin's Y box had the focus, the mouse no longer pulls it back.
        AxisBoxGotFocus(f.cal, AxisBox::y(0));
        // The flag is cleared for good as far as focus goes: returning to the X box does not set
        // it again, so FocusAxisBox keeps returning nothing until the origin is recorded and the X
        // axis point is awaited.
        QVERIFY(!f.cal.OriginFocus);
        QVERIFY(!FocusAxisBox(f.cal, f.controls));
        AxisBoxGotFocus(f.cal, AxisBox::x(0));
        QVERIFY(!FocusAxisBox(f.cal, f.controls));

        f.controls.xPosText[0] = QStringLiteral("0");
        f.controls.yPosText[0] = QStringLiteral("0");
        clickAt(f, 10, 10);
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(AxisBox::x(1)));
        f.controls.xPosText[1] = QStringLiteral("5");
        clickAt(f, 110, 10);
        QCOMPARE(FocusAxisBox(f.cal, f.controls), std::optional<AxisBox>(AxisBox::y(2)));
        f.controls.yPosText[2] = QStringLiteral("5");
        clickAt(f, 10, 110);
        QVERIFY(!FocusAxisBox(f.cal, f.controls));
    }

    void rejectedXPointIsRetried() {
        Frame f = started();
        f.controls.xPosText[0] = QStringLiteral("0");
        f.controls.yPosText[0] = QStringLiteral("0");
        clickAt(f, 100, 100);
        f.controls.xPosText[1] = QStringLiteral("10");
        const AxisDefControls before = f.controls;

        // Column 100 is also the origin's column, so the two points have no horizontal distance
        // and the X axis click is refused.
        const AxisStepResult r = clickAt(f, 100, 180);
        QVERIFY(r.message);
        QCOMPARE(r.message->text, SameX);
        QCOMPARE(r.message->style, platform::Msg::Information);
        QVERIFY(!r.focus);
        QCOMPARE(int(f.cal.AxisIndex), 1);
        // Only the recorded-pixel labels of the refused point changed.
        QCOMPARE(f.controls.xPixel[1], QStringLiteral("100"));
        QCOMPARE(f.controls.yPixel[1], QStringLiteral("180"));
        // The four texts the click may change are put back in a copy, so one comparison covers the
        // remaining fields of the controls.
        AxisDefControls unchanged = f.controls;
        unchanged.xPixel[1] = before.xPixel[1];
        unchanged.yPixel[1] = before.yPixel[1];
        unchanged.xRTPixel = before.xRTPixel;
        unchanged.yRTPixel = before.yRTPixel;
        QVERIFY(unchanged == before);
        // The Y-axis point is now marked awaited while its box is still closed: no focus there.
        QVERIFY(f.cal.AxisAwaited[2]);
        QVERIFY(!f.controls.yPosEnabled[2]);
        QVERIFY(!FocusAxisBox(f.cal, f.controls));

        // The typed "10" is still in the box, so a click in another column is enough. The
        // distances are 150 columns and 80 rows, and the arctangent of 80/150 is about 28.1
        // degrees.
        const AxisStepResult retry = clickAt(f, 250, 180);
        QVERIFY(!retry.message);
        QCOMPARE(int(f.cal.AxisIndex), 2);
        QCOMPARE(retry.focus, std::optional<AxisBox>(AxisBox::y(2)));
        QCOMPARE(f.controls.angle, QStringLiteral("28.1"));
    }

    void rejectedYPointIsRetried() {
        Frame f = started();
        f.controls.xPosText[0] = QStringLiteral("0");
        f.controls.yPosText[0] = QStringLiteral("0");
        clickAt(f, 100, 100);
        f.controls.xPosText[1] = QStringLiteral("10");
        clickAt(f, 300, 100);
        f.controls.yPosText[2] = QStringLiteral("10");

        // Row 100 is the origin's row, so this Y axis point has no vertical distance from it, even
        // though its column differs.
        const AxisStepResult r = clickAt(f, 140, 100);
        QVERIFY(r.message);
        QCOMPARE(r.message->text, SameY);
        QVERIFY(!r.enableCaptureTools);
        QCOMPARE(int(f.cal.AxisIndex), 2);
        QCOMPARE(openBoxes(f.controls), QStringLiteral("Y2"));
        QCOMPARE(f.controls.tips, AxisTips::YAxis);
        QVERIFY(!f.cal.complete());

        // The same column as the refused click but 200 rows from the origin: for the Y axis point
        // the row is what has to differ.
        QVERIFY(clickAt(f, 140, 300).enableCaptureTools);
        QVERIFY(f.cal.complete());
    }

    void emptyBoxChangesNothing() {
        Frame f = started();
        // The origin needs both values, and Y is left empty on purpose, so one filled box is not
        // enough.
        f.controls.xPosText[0] = QStringLiteral("1");
        const Frame before = f;
        const AxisStepResult r = clickAt(f, 20, 30);
        QVERIFY(r.message);
        QCOMPARE(r.message->text,
                 QStringLiteral("Please enter values in the X,Y boxes and then click on the plot"));
        QVERIFY(!r.focus);
        // Only the record is compared whole; the controls can't be, because clickAt() changed the
        // position texts after the copy was taken.
        QVERIFY(f.cal == before.cal);
        QVERIFY(f.controls.xPixel[0].isEmpty());
        QCOMPARE(openBoxes(f.controls), QStringLiteral("X0 Y0"));
    }

    void abandonedClickLeavesFrameAndRecord() {
        Frame f = started();
        f.controls.xPosText[0] = QStringLiteral("0");
        f.controls.yPosText[0] = QStringLiteral("0");
        clickAt(f, -30000, 0);
        f.controls.xPosText[1] = QStringLiteral("10");
        // The column distance would be 30000 - (-30000) = 60000, above 32767, the largest signed
        // 16-bit value, though each column alone is within that range. The position is set by hand
        // so that the copy below already contains it.
        f.controls.xRTPixel = QStringLiteral("30000");
        f.controls.yRTPixel = QStringLiteral("0");
        const Frame before = f;
        try {
            CalibrationClick(f.cal, f.controls);
            // QFAIL records the failure and returns from the test, so the checks after the catch
            // run only when the error was raised.
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::Overflow);
            QCOMPARE(errorMessage(e).text, QStringLiteral("Overflow"));
        }
        QVERIFY(f.cal == before.cal);
        // Stricter than for a refused point, whose pixel labels do change: after a raised error
        // the labels must be unchanged too.
        QVERIFY(f.controls == before.controls);
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
GRAPHIZE_TEST_MAIN(CalibrationWorkflowTest)
#include "test_calibration_workflow.moc"
