// The calibration frame in the real window: a full definition, redefining points, the filled
// values, the focus rules while the pointer moves, a rejected X-axis point.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testing::clickAt;
using testing::moveTo;

namespace {

// Finds a text box by its object name, index in parentheses included, as in "TXT_XPos(0)". The
// result is null when no line edit has that name, and callers use it unchecked, so the names here
// must match the window's.
QLineEdit* box(Graphize& w, const char* name) {
    return w.findChild<QLineEdit*>(QLatin1String(name));
}
QString tip(Graphize& w) {
    return w.findChild<QLabel*>("LBL_Tips")->text();
}
bool redefinable(Graphize& w, int k) {
    return w.findChild<QPushButton*>(QStringLiteral("CMD_ReDefine(%1)").arg(k))->isEnabled();
}

// Brings the window to the point where a click on the plot records the origin. The image and its
// source are set first, and the last step triggers the axis command that puts up the calibration
// frame.
void started(Graphize& w) {
    w.startUp();
    w.plot()->setImage(testing::axesImage());
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    // Must come before the trigger at the end, because a disabled action ignores trigger().
    w.toolbarButton("axisdef")->setEnabled(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The focus tests need an active window: without one QApplication::focusWidget() returns null.
    w.activateWindow();
    w.toolbarButton("axisdef")->trigger();
}

const QString XTip =
    QStringLiteral("Enter an X axis value and click on the apropriate location on the plot");

} // namespace

class AxisDefFrameTest : public QObject {
    Q_OBJECT
private slots:
    void fullDefinitionThenRedefine() {
        Graphize w;
        started(w);
        QCOMPARE(tip(w), QStringLiteral("Enter the origin X,Y values in the text box and click "
                                        "on the plot origin"));
        // The values are typed before the click, because the click is what reads the boxes and
        // records the point.
        box(w, "TXT_XPos(0)")->setText("0");
        box(w, "TXT_YPos(0)")->setText("1.50");
        clickAt(w, {20, 149});
        // The box of the next point is filled from the recorded number, not from the typed text,
        // so 1.50 comes back as 1.5.
        QCOMPARE(box(w, "TXT_YPos(1)")->text(), QStringLiteral("1.5"));
        QCOMPARE(tip(w), XTip);
        QVERIFY(box(w, "TXT_XPos(1)")->isEnabled());
        QVERIFY(!box(w, "TXT_XPos(0)")->isEnabled());
        QVERIFY(redefinable(w, 0));
        box(w, "TXT_XPos(1)")->setText("1e3");
        clickAt(w, {220, 149});
        // The Y-axis point takes over the origin's X, so only its Y value has to be typed.
        QCOMPARE(box(w, "TXT_XPos(2)")->text(), QStringLiteral("0"));
        box(w, "TXT_YPos(2)")->setText("100");
        clickAt(w, {20, 49});
        QCOMPARE(tip(w), QStringLiteral("To continue, click the Graphize button"));
        QCOMPARE(int(w.document().calibration().AxisIndex), 2);
        for (int k = 0; k < 3; ++k)
            QVERIFY(redefinable(w, k));
        QVERIFY(w.toolbarButton("graphize")->isEnabled());
        clickAt(w, {100, 100}); // further clicks change nothing
        // The column would be 100 here had the extra click been recorded.
        QCOMPARE(int(w.document().calibration().AxisPixX[2]), 20);

        // Redefine the X axis point: it and the Y axis point must be recorded again.
        w.findChild<QPushButton*>("CMD_ReDefine(1)")->click();
        // Redefining a point clears it and the one recorded after it. The origin before it keeps
        // its definition.
        QVERIFY(!w.document().calibration().AxisDefined[1]);
        QVERIFY(!w.document().calibration().AxisDefined[2]);
        QVERIFY(w.document().calibration().AxisDefined[0]);
        QVERIFY(!w.toolbarButton("graphize")->isEnabled());
        QCOMPARE(tip(w), XTip);
        // Nothing is typed before these two clicks. They can record only because the boxes still
        // hold their values, since an empty box is refused.
        clickAt(w, {200, 149});
        clickAt(w, {20, 59});
        QVERIFY(w.document().calibration().complete());
        QCOMPARE(int(w.document().calibration().AxisPixX[1]), 200);
        QVERIFY(w.toolbarButton("graphize")->isEnabled());

        // Redefine the origin: all starts over, the old pixels stay shown until overwritten.
        w.findChild<QPushButton*>("CMD_ReDefine(0)")->click();
        QVERIFY(!w.document().calibration().AxisDefined[0]);
        QCOMPARE(w.findChild<QLabel*>("LBL_Xpixel(1)")->text(), QStringLiteral("200"));
        QVERIFY(box(w, "TXT_XPos(0)")->isEnabled());
    }

    void rotationReadsZeroUntilTheXAxisPointTiltsIt() {
        Graphize w;
        started(w);
        auto* rotation = w.findChild<QLabel*>("LBL_Angle");
        QVERIFY(rotation->isVisible());
        QCOMPARE(rotation->text(), QStringLiteral("0"));
        box(w, "TXT_XPos(0)")->setText("0");
        box(w, "TXT_YPos(0)")->setText("0");
        clickAt(w, {20, 149});
        // One point gives no line whose slope could be measured, so the caption has to stay at its
        // start value.
        QCOMPARE(rotation->text(), QStringLiteral("0"));
        // 10 rows up over 200 columns: atan(0.05) / 3.14 * 180 degrees.
        box(w, "TXT_XPos(1)")->setText("10");
        clickAt(w, {220, 139});
        // atan(0.05) is 0.04996, which gives 2.86 degrees, shown with one decimal.
        QCOMPARE(rotation->text(), QStringLiteral("2.9"));
    }

    // A screen reader's toggle or a change by the program ticks the box without a click: the
    // axis must follow the box all the same.
    void logBoxesFollowAChoiceWithoutAClick() {
        Graphize w;
        started(w);
        auto* xLog = w.findChild<QCheckBox*>("CHK_XLog");
        auto* yLog = w.findChild<QCheckBox*>("CHK_Ylog");
        xLog->setChecked(true);
        QVERIFY(w.document().calibration().XLog);
        QVERIFY(!w.document().calibration().YLog);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(yLog);
        QVERIFY(reader != nullptr && reader->actionInterface() != nullptr);
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The check polls, so the test does not depend on the action having taken effect when
        // doAction returns.
        QTRY_VERIFY(w.document().calibration().YLog);
        xLog->setChecked(false);
        QVERIFY(!w.document().calibration().XLog);
        QVERIFY(w.document().calibration().YLog);
    }

    void pointerMovesReturnTheFocusToTheAwaitedBox() {
        Graphize w;
        started(w);
        // Parks the focus outside the calibration boxes, so that finding it in the origin's X box
        // proves the move put it there.
        box(w, "XValue")->setFocus();
        moveTo(w, {50, 50});
        QTRY_COMPARE(QApplication::focusWidget(), box(w, "TXT_XPos(0)"));
        // Once the origin's Y box had the focus, moves leave the focus alone.
        box(w, "TXT_YPos(0)")->setFocus();
        moveTo(w, {60, 50});
        QCOMPARE(QApplication::focusWidget(), box(w, "TXT_YPos(0)"));
    }

    void xPointInTheOriginsColumnIsRefused() {
        Graphize w;
        started(w);
        box(w, "TXT_XPos(0)")->setText("0");
        box(w, "TXT_YPos(0)")->setText("0");
        clickAt(w, {20, 149});
        box(w, "TXT_XPos(1)")->setText("10");
        // The script has to exist before the click, which raises the message while it is being
        // handled.
        testing::ScriptedMessages messages;
        messages.expect("Origin and axis point can't be same, Please ReDefine X axis",
                        platform::Msg::Information, platform::Msg::Ok);
        // Column 20 is the origin's column. The row differs, 100 against 149, so it is the column
        // alone that causes the refusal.
        clickAt(w, {20, 100});
        QVERIFY(messages.allShown());
        QVERIFY(!w.document().calibration().AxisDefined[1]);
        // The index stays on the X-axis point and the same prompt is shown, so the user can click
        // again at once.
        QCOMPARE(int(w.document().calibration().AxisIndex), 1);
        QCOMPARE(tip(w), XTip);
        // The focus never goes into a disabled box.
        moveTo(w, {30, 30});
        // No focus at all is accepted too; what must not happen is that a disabled box holds it.
        QVERIFY(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->isEnabled());
    }

    // A date is not an axis value, and an X axis point with the origin's value would make every
    // X the same: both are refused at their click, and the frame stays as it was.
    void axisValuesThatCannotCalibrateAreRefused() {
        Graphize w;
        started(w);
        box(w, "TXT_XPos(0)")->setText("2024-01-15");
        box(w, "TXT_YPos(0)")->setText("0");
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith("\"2024-01-15\" is not a number.",
                                        platform::Msg::Information, platform::Msg::Ok);
            clickAt(w, {20, 149});
        }
        QVERIFY(!w.document().calibration().AxisDefined[0]);
        QCOMPARE(w.findChild<QLabel*>("LBL_Xpixel(0)")->text(), QString());
        QVERIFY(box(w, "TXT_XPos(0)")->isEnabled());

        box(w, "TXT_XPos(0)")->setText("2024");
        clickAt(w, {20, 149});
        QVERIFY(w.document().calibration().AxisDefined[0]);
        box(w, "TXT_XPos(1)")->setText("2024.0");
        const Calibration before = w.document().calibration();
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith("The X axis value is the origin's (2024)",
                                        platform::Msg::Information, platform::Msg::Ok);
            clickAt(w, {220, 149});
        }
        QCOMPARE(w.document().calibration(), before);
        QCOMPARE(w.findChild<QLabel*>("LBL_Xpixel(1)")->text(), QString());
        QCOMPARE(tip(w), XTip);
        QVERIFY(box(w, "TXT_XPos(1)")->isEnabled());

        box(w, "TXT_XPos(1)")->setText("2025");
        clickAt(w, {220, 149});
        QVERIFY(w.document().calibration().AxisDefined[1]);
    }

    // Coming back to Define Axis opens only the boxes whose values the next click records: none
    // once the calibration is complete (what is typed there could never take effect), the X
    // axis point's after the origin alone.
    void reenteringOpensOnlyTheBoxesOfTheNextClick_data() {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QString>("open");
        QTest::newRow("origin recorded") << 1 << "TXT_XPos(1)";
        QTest::newRow("complete") << 3 << "";
    }
    void reenteringOpensOnlyTheBoxesOfTheNextClick() {
        QFETCH(int, recorded);
        QFETCH(QString, open);
        Graphize w;
        started(w);
        box(w, "TXT_XPos(0)")->setText("0");
        box(w, "TXT_YPos(0)")->setText("0");
        clickAt(w, {20, 149});
        if (recorded == 3) {
            box(w, "TXT_XPos(1)")->setText("10");
            clickAt(w, {220, 149});
            box(w, "TXT_YPos(2)")->setText("10");
            clickAt(w, {20, 49});
            w.toolbarButton("graphize")->trigger();
        } else {
            w.toolbarButton("blocktest")->setEnabled(true);
            w.toolbarButton("blocktest")->trigger();
        }
        const Calibration before = w.document().calibration();
        w.toolbarButton("axisdef")->trigger();
        QStringList enabled;
        for (const QLineEdit* e : w.findChild<QWidget*>("FRM_AxisDef")->findChildren<QLineEdit*>())
            if (e->isEnabled() && e->objectName().startsWith("TXT_"))
                enabled << e->objectName();
        QCOMPARE(enabled.join(u' '), open);
        if (!open.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), box(w, qPrintable(open)));
            QTest::keyClicks(QApplication::focusWidget(), "10");
        }
        // A click on the plot records what the open boxes hold, or nothing at all.
        clickAt(w, {120, 100});
        if (recorded == 3)
            QCOMPARE(w.document().calibration(), before);
        else
            QVERIFY(w.document().calibration().AxisDefined[1]);
    }
};

GRAPHIZE_TEST_MAIN(AxisDefFrameTest)
#include "test_axis_def_frame.moc"
