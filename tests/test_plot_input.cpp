// The mouse on the plot: read-outs of pointer moves, calibration by clicks, capture clicks with
// and without snapping, and Enter as an unsnapped capture.
#include "app/graphize.h"
#include "calibration/axis_def_frame.h"
#include "image/plot_widget.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using testing::clickAt;
using testing::moveTo;

namespace {

// A 240 x 160 plot calibrated so that one pixel is one unit: the origin (0, 0) at column 20,
// row 149 from the top; x = 200 at column 220; y = 100 at row 49.
void calibratedWindow(Graphize& w) {
    w.startUp();
    w.plot()->setImage(testing::axesImage());
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    // The image was handed straight to the plot, so the buttons are enabled by hand; trigger()
    // does nothing on a disabled action.
    for (const char* key : {"refresh", "axisdef", "blocktest", "drawerase"})
        w.toolbarButton(QLatin1String(key))->setEnabled(true);
    // Each group holds an X text, a Y text and the place to click. The second point supplies X
    // alone and the third Y alone: 200 units over columns 20 to 220 and 100 units over rows 149 to
    // 49 give one unit per pixel both ways.
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
}

// Looks for a line edit first and falls back to a label, so a test can read either kind by name.
// The name must belong to one of them, as the label's pointer is used without a check.
QString text(Graphize& w, const char* name) {
    if (auto* e = w.findChild<QLineEdit*>(QLatin1String(name)))
        return e->text();
    return w.findChild<QLabel*>(QLatin1String(name))->text();
}

} // namespace

class PlotInputTest : public QObject {
    Q_OBJECT
private slots:
    void rowsCountUpwardFromTheBottom() {
        Graphize w;
        w.startUp();
        w.plot()->setImage(testing::axesImage());
        moveTo(w, {5, 159});
        // CurPixY is the height of 160 minus the row from the top: row 159 gives 1 and row 0 gives
        // 160. Columns are not shifted, so 5 stays 5.
        QCOMPARE(int(w.state().CurPixY), 1);
        QCOMPARE(int(w.state().CurPixX), 5);
        moveTo(w, {5, 0});
        QCOMPARE(int(w.state().CurPixY), 160);
        // Not calibrated: the pixel position in the read-outs, values untouched.
        QCOMPARE(text(w, "XPOS"), QStringLiteral("5"));
        QCOMPARE(text(w, "YPos"), QStringLiteral("160"));
        QCOMPARE(text(w, "XValue"), QString());
        QCOMPARE(w.state().CurX, 0.0f);
    }

    void threeClicksCalibrate() {
        Graphize w;
        calibratedWindow(w);
        const Calibration& cal = w.document().calibration();
        QVERIFY(cal.complete());
        // The index counts from zero, so three points leave it at 2.
        QCOMPARE(int(cal.AxisIndex), 2);
        // The origin was clicked at row 149 from the top, and 160 - 149 = 11.
        QCOMPARE(int(cal.AxisPixY[0]), 11);
        // Index 1 is the second point, whose Y text was given empty; its field still reads 0, the
        // Y of the origin.
        QCOMPARE(text(w, "TXT_YPos(1)"), QStringLiteral("0"));
        QCOMPARE(text(w, "LBL_Tips"), QStringLiteral("To continue, click the Graphize button"));
        QVERIFY(w.toolbarButton("graphize")->isEnabled());
        QVERIFY(w.toolbarButton("gridbuster")->isEnabled());
        QCOMPARE(text(w, "LBL_Xpixel(1)"), QStringLiteral("220"));
    }

    void calibratedMovesShowRealValues() {
        Graphize w;
        calibratedWindow(w);
        w.toolbarButton("graphize")->trigger();
        moveTo(w, {120, 99}); // x = 100, y = 50
        QCOMPARE(w.state().CurX, 100.0f);
        QCOMPARE(w.state().CurY, 50.0f);
        QCOMPARE(text(w, "XValue"), QStringLiteral("1.00000E+2"));
        QCOMPARE(text(w, "YValue"), QStringLiteral("5.00000E+1"));
        QCOMPARE(text(w, "XPOS"), QStringLiteral("120"));
        // The pixel read-out keeps counting from the bottom, 160 - 99 = 61, while the value above
        // it is measured from the axis at row 149: 149 - 99 = 50.
        QCOMPARE(text(w, "YPos"), QStringLiteral("61"));
        w.findChild<QRadioButton*>("OPT_Error")->click();
        // The same position is visited again so that the read-outs are worked out under the option
        // just chosen.
        moveTo(w, {120, 99});
        QCOMPARE(text(w, "XPOS"), QStringLiteral("1.00000E+0")); // one unit per pixel
        // isVisibleTo asks whether the label would show if the window did, so the check does not
        // depend on the window being on screen.
        QVERIFY(w.findChild<QLabel*>("pmX")->isVisibleTo(&w));
    }

    void captureClickStoresTheReadOut() {
        Graphize w;
        calibratedWindow(w);
        // Snapping is off, so the stored values are exactly those of the clicked pixel.
        w.state().settings.SnapMode = 0;
        w.toolbarButton("graphize")->trigger();
        w.plot()->surface().setPixel(3, 3, Qt::red); // a transient mark
        clickAt(w, {70, 129});
        QCOMPARE(int(w.document().points().DataCount()), 1);
        // The data arrays are read from index 1 for the first point. Column 70 is 70 - 20 = 50
        // units, and row 129 is 149 - 129 = 20 units.
        QCOMPARE(w.document().points().DataX()[1], 50.0f);
        QCOMPARE(w.document().points().DataY()[1], 20.0f);
        QCOMPARE(int(w.state().LastPixX), 70);
        QCOMPARE(int(w.state().LastPixY), 31);
        // The click cleared the transient layer.
        QCOMPARE(w.plot()->surface().pixel(3, 3), qRgb(255, 255, 255));
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("1"));
    }

    void captureSnapsByTheSnapMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        // The click is at (23, 146): three columns right of the Y axis, three rows above the
        // X axis.
        QTest::newRow("no snap") << 0 << 3.0f << 3.0f;
        // Snapping along X changes x alone: the axis at column 20 is 3 pixels from the click at
        // 23, well within the snap distance of 10 set below, so x becomes 0 and y stays 3.
        QTest::newRow("along X onto the Y axis") << 1 << 0.0f << 3.0f;
        QTest::newRow("along Y onto the X axis") << 2 << 3.0f << 0.0f;
    }
    void captureSnapsByTheSnapMode() {
        QFETCH(int, mode);
        QFETCH(float, x);
        QFETCH(float, y);
        Graphize w;
        calibratedWindow(w);
        w.state().settings.SnapMode = std::int16_t(mode);
        w.state().settings.SnapDistance = 10;
        w.toolbarButton("graphize")->trigger();
        clickAt(w, {23, 146});
        QCOMPARE(w.document().points().DataX()[1], x);
        QCOMPARE(w.document().points().DataY()[1], y);
    }

    void enterCapturesWithoutSnapping() {
        Graphize w;
        calibratedWindow(w);
        // A snapping mode is switched on deliberately; with mode 0 the unsnapped result below
        // would say nothing about Enter.
        w.state().settings.SnapMode = 3;
        w.toolbarButton("graphize")->trigger();
        moveTo(w, {23, 146});
        // A key press carries no position, so the real cursor is put on the same plot pixel as the
        // simulated move.
        QCursor::setPos(w.plot()->mapToGlobal(QPoint(23, 146)));
        w.findChild<QLineEdit*>("XValue")->setFocus();
        // The key goes to the window, not to a widget, so it takes Qt's normal route while a
        // read-out box has the focus, and must still capture.
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        QCOMPARE(int(w.document().points().DataCount()), 1);
        QCOMPARE(w.document().points().DataX()[1], 3.0f);
        QCOMPARE(w.document().points().DataY()[1], 3.0f);
    }

    void axisModeMovesKeepTheValuesAndShowThePixel() {
        Graphize w;
        calibratedWindow(w);
        w.toolbarButton("axisdef")->trigger();
        moveTo(w, {50, 60});
        QCOMPARE(text(w, "LBL_XRTPixel"), QStringLiteral("50"));
        // Row 60 from the top is 160 - 60 = 100 from the bottom.
        QCOMPARE(text(w, "LBL_YRTPixel"), QStringLiteral("100"));
        // The calibration is complete, yet in this mode a move leaves the value box empty.
        QCOMPARE(text(w, "XValue"), QString());
    }
};

GRAPHIZE_TEST_MAIN(PlotInputTest)
#include "test_plot_input.moc"
