// The Integrate dialog driven from the main window's "&Integrate..." entry over a calibrated
// plot: its load, the accept rule of its sliders, the signed area, the shading in colour 1, its
// redraw through the overlay and its removal on "&Return".
#include "app/graphize.h"
#include "data/frm_integrate.h"
#include "document/document_history.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <set>

using Points = QList<QPointF>;
Q_DECLARE_METATYPE(Points)
using Columns = QList<int>;

using testing::capturePoints;

namespace {

// The helpers below compare this with the alpha byte masked off, so only the red, green and blue
// channels decide whether a pixel is shading.
const QRgb Colour1 = qRgb(0, 0, 128);

// A 240 x 160 plot calibrated so that one unit is one pixel: real (x, y) is at column 20 + x,
// row 149 - y from the top.
void calibratedWindow(Graphize& w) {
    w.startUp();
    w.plot()->setImage(testing::axesImage());
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    // The image is set directly here and not through the open command, so the buttons are enabled
    // by hand. A disabled QAction ignores trigger(), and a later test triggers "drawerase".
    for (const char* key : {"refresh", "axisdef", "blocktest", "drawerase"})
        w.toolbarButton(QLatin1String(key))->setEnabled(true);
    // The clicks give (220 - 20) / 200 = 1 pixel per unit across and (149 - 49) / 100 = 1 upwards.
    // The expected columns and rows in the tests rest on this scale.
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
    // QVERIFY leaves the function it stands in with a plain return, so this helper has to return
    // void.
    QVERIFY(w.document().calibration().complete());
    w.toolbarButton("graphize")->trigger();
}

// The dialog is modeless, so trigger() returns while it is still open, and it can then be found as
// a child of the window. The result is null if no dialog was made; the window owns it, so callers
// do not delete it.
FRM_Integrate* openIntegrate(Graphize& w) {
    w.findChild<QAction*>("MNU_DATA_integrate")->trigger();
    return w.findChild<FRM_Integrate*>();
}

// The name must be that of an existing slider, because callers use the result without a null
// check. The same holds for the label and button helpers below.
QSlider* slider(FRM_Integrate* d, const char* name) {
    return d->findChild<QSlider*>(QLatin1String(name));
}

QString label(FRM_Integrate* d, const char* name) {
    return d->findChild<QLabel*>(QLatin1String(name))->text();
}

void click(FRM_Integrate* d, const char* name) {
    QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// The columns that hold a pixel of colour 1.
Columns hatchedColumns(const QImage& image) {
    // The set drops the repeats from a line many pixels tall and sorts the columns, so the result
    // can be compared with an ascending list whatever order the points were captured in.
    std::set<int> columns;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (Colour1 & 0xffffff))
                columns.insert(x);
    return Columns(columns.begin(), columns.end());
}

// The rows of one column that hold colour 1, as a first..last span.
QPair<int, int> hatchedRows(const QImage& image, int column) {
    // Both ends stay -1 when the column holds no pixel of the colour. Only the outer ends are
    // kept, so a gap inside the line would not show in the result.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if ((image.pixel(column, y) & 0xffffff) == (Colour1 & 0xffffff)) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

// grab() makes the widget paint itself, so this includes what the paint step adds. Reading
// surface().display() instead shows the stored picture without causing a repaint; several tests
// compare the two.
QImage shown(Graphize& w) {
    return w.plot()->grab().toImage();
}

} // namespace

// Each test builds its own window, captures points given in real units and opens the dialog over
// them. Limits are counted from 1, so limit n stands for the nth captured point. Results are read
// from three places: the IntLo, IntHi and IntegralShown state, the dialog's labels, and the pixels
// of the plot.
class FrmIntegrateTest : public QObject {
    Q_OBJECT
private slots:
    void loadTakesTheWholeRange() {
        Graphize w;
        calibratedWindow(w);
        Points points;
        // The x values run from 0 to 22 * 2.5 = 55, which are the two limits the labels must show.
        for (int i = 0; i < 23; ++i)
            points.append(QPointF(i * 2.5, 1));
        capturePoints(w, points);
        FRM_Integrate* d = openIntegrate(w);
        QVERIFY(d != nullptr);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(d->windowTitle(), QStringLiteral("Integrate"));
        QCOMPARE(int(w.state().IntLo), 1);
        QCOMPARE(int(w.state().IntHi), 23);
        for (const char* name : {"SCRL_Min", "SCRL_Max"}) {
            QCOMPARE(slider(d, name)->minimum(), 1);
            QCOMPARE(slider(d, name)->maximum(), 23);
            // |23 - 1| / 10 = 2.2
            QCOMPARE(slider(d, name)->tickInterval(), 2);
        }
        QCOMPARE(slider(d, "SCRL_Min")->value(), 1);
        QCOMPARE(slider(d, "SCRL_Max")->value(), 23);
        QCOMPARE(slider(d, "SCRL_Min")->toolTip(), QStringLiteral("Low Limit"));
        QCOMPARE(slider(d, "SCRL_Max")->toolTip(), QStringLiteral("High Limit"));
        QCOMPARE(label(d, "LBL_Xmin"), QStringLiteral("0"));
        QCOMPARE(label(d, "LBL_Xmax"), QStringLiteral("55"));
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("Click the integrate button"));
        QCOMPARE(d->findChild<QPushButton*>("Command1")->text(), QStringLiteral("&Integrate"));
        QCOMPARE(d->findChild<QPushButton*>("Command2")->text(), QStringLiteral("&Return"));
        // At the main window's top edge, one pixel (20 twips) in from its right edge.
        const QRect main = w.frameGeometry();
        QCOMPARE(d->frameGeometry().right(), main.right() - 1);
        QCOMPARE(d->y(), main.top());
        // The dialog must leave the main window usable, since the user can go on refreshing,
        // undoing or clearing points while it is open.
        QVERIFY(w.isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The area is a sum of trapezoids, each the x step times the mean of its two y values. Shading
    // is one vertical line per point in the range, at column 20 + x, and not a filled surface; a
    // point with y = 0 still marks its column with the baseline pixel.
    void areaAndShading_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("area");
        QTest::addColumn<Columns>("columns");
        // (0 + 1) / 2 + (1 + 0) / 2 = 1.
        QTest::newRow("triangle") << Points{{0, 0}, {1, 1}, {2, 0}} << 1 << "1"
                                  << Columns{20, 21, 22};
        // Starting at the second of five points leaves three steps of width 1 and height 1, so the
        // area is 3 and column 20 stays clear.
        QTest::newRow("from the second point") << Points{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}
                                               << 2 << "3" << Columns{21, 22, 23, 24};
        // The x steps are -1 here, which turns the triangle's area negative. The columns are the
        // same because the helper sorts them.
        QTest::newRow("right to left")
            << Points{{2, 0}, {1, 1}, {0, 0}} << 1 << "-1" << Columns{20, 21, 22};
        // Two steps of width 10 with a mean height of -5 give -50 each.
        QTest::newRow("below the X axis")
            << Points{{0, 0}, {10, -10}, {20, 0}} << 1 << "-100" << Columns{20, 30, 40};
        // Uneven steps: 1 * 0.5 + 2 * 0.5 = 1.5.
        QTest::newRow("fraction") << Points{{0, 0}, {1, 1}, {3, 0}} << 1 << "1.5"
                                  << Columns{20, 21, 23};
        // Column 270 lies right of the 240-pixel plot: counted, not shaded.
        QTest::newRow("a point outside the plot")
            << Points{{0, 10}, {100, 10}, {250, 10}} << 1 << "2500" << Columns{20, 120};
    }
    void areaAndShading() {
        QFETCH(Points, points);
        QFETCH(int, low);
        QFETCH(QString, area);
        QFETCH(Columns, columns);
        Graphize w;
        calibratedWindow(w);
        capturePoints(w, points);
        FRM_Integrate* d = openIntegrate(w);
        // A low limit of 1 is what the dialog loaded, so setValue changes nothing and even a
        // three-point range stands. A limit of 2 out of 5 leaves four points, the fewest a slider
        // move may leave.
        slider(d, "SCRL_Min")->setValue(low);
        QCOMPARE(int(w.state().IntLo), low);
        click(d, "Command1");
        QCOMPARE(label(d, "LBL_Area"), area);
        QVERIFY(w.state().IntegralShown);
        QCOMPARE(hatchedColumns(w.plot()->surface().display()), columns);
        // The stored picture was checked first; this grab confirms that painting neither loses nor
        // adds lines.
        QCOMPARE(hatchedColumns(shown(w)), columns);
    }

    void eachLineRunsFromTheBaselineToThePoint() {
        Graphize w;
        calibratedWindow(w);
        // With row = 149 - y, the line ends fall at rows 109, 169 and -51. The last two lie
        // outside the 160-pixel height and must be cut to rows 159 and 0.
        capturePoints(w, {{10, 40}, {30, -20}, {50, 200}});
        FRM_Integrate* d = openIntegrate(w);
        click(d, "Command1");
        const QImage image = w.plot()->surface().display();
        QCOMPARE(hatchedRows(image, 30), qMakePair(109, 149));
        // Below the plot's bottom edge the line ends at the edge.
        QCOMPARE(hatchedRows(image, 50), qMakePair(149, 159));
        // Above the plot's top edge the line ends at row 0.
        QCOMPARE(hatchedRows(image, 70), qMakePair(0, 149));
    }

    // A move is accepted only if high - low is at least 3. A refused move leaves the limit and its
    // label alone but not the slider, so slider and limit can differ until the next accepted move.
    void slidersKeepFourPointsInTheRange() {
        Graphize w;
        calibratedWindow(w);
        capturePoints(w, {{0, 1}, {10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1}});
        FRM_Integrate* d = openIntegrate(w);
        QSlider* low = slider(d, "SCRL_Min");
        QSlider* high = slider(d, "SCRL_Max");
        // Within two points of the high slider: ignored, though the slider stays there.
        low->setValue(4);
        QCOMPARE(low->value(), 4);
        QCOMPARE(int(w.state().IntLo), 1);
        QCOMPARE(label(d, "LBL_Xmin"), QStringLiteral("0"));
        // One step left brings the slider from 4 to 3, and 6 - 3 = 3 is enough. The third point
        // has x = 20.
        QTest::keyClick(low, Qt::Key_Left);
        QCOMPARE(low->value(), 3);
        QCOMPARE(int(w.state().IntLo), 3);
        QCOMPARE(label(d, "LBL_Xmin"), QStringLiteral("20"));
        // 5 - 3 = 2 is too close, so the high limit stays at 6 and its label at 50.
        high->setValue(5);
        QCOMPARE(int(w.state().IntHi), 6);
        QCOMPARE(label(d, "LBL_Xmax"), QStringLiteral("50"));
        low->setValue(2);
        // The high slider still stands at the refused 5. It goes to 6 and back to 5, so that the
        // value refused before is offered again now that the low limit is 2.
        QTest::keyClick(high, Qt::Key_Right);
        QCOMPARE(int(w.state().IntHi), 6);
        QTest::keyClick(high, Qt::Key_Left);
        QCOMPARE(int(w.state().IntLo), 2);
        QCOMPARE(int(w.state().IntHi), 5);
        QCOMPARE(label(d, "LBL_Xmax"), QStringLiteral("40"));
        click(d, "Command1");
        // Points 2 to 5 span x = 10 to 40 at height 1.
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("30"));
        QCOMPARE(hatchedColumns(w.plot()->surface().display()), (Columns{30, 40, 50, 60}));
    }

    void overlayRedrawsTheShadingUntilReturn() {
        Graphize w;
        calibratedWindow(w);
        capturePoints(w, {{0, 0}, {50, 50}, {100, 0}});
        FRM_Integrate* d = openIntegrate(w);
        // The guarded pointer turns null once the dialog is deleted, which the end of the test
        // waits for.
        QPointer<FRM_Integrate> alive(d);
        click(d, "Command1");
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("2500"));
        // A refresh removes the transient marks; the repaint draws the shading again.
        w.RefreshPlot();
        QCOMPARE(hatchedColumns(shown(w)), (Columns{20, 70, 120}));
        QCOMPARE(hatchedRows(w.plot()->surface().display(), 70), qMakePair(99, 149));
        click(d, "Command2");
        QVERIFY(!w.state().IntegralShown);
        // The stored picture is checked before the next grab, so this shows that the button itself
        // erased the lines. The grab after it shows that painting does not bring them back.
        QVERIFY(hatchedColumns(w.plot()->surface().display()).isEmpty());
        QVERIFY(hatchedColumns(shown(w)).isEmpty());
        // This pixel lay on the middle line, which ran from row 99 to 149 in column 70, so erasing
        // must have brought the white back.
        QCOMPARE(w.plot()->surface().pixel(70, 120), qRgb(255, 255, 255));
        // Deletion may wait for the event loop, so the check is repeated while events are
        // processed.
        QTRY_VERIFY(alive.isNull());
    }

    void integrateAgainReplacesTheShading() {
        Graphize w;
        calibratedWindow(w);
        capturePoints(w, {{0, 5}, {10, 5}, {20, 5}, {30, 5}, {40, 5}});
        FRM_Integrate* d = openIntegrate(w);
        click(d, "Command1");
        QCOMPARE(hatchedColumns(shown(w)), (Columns{20, 30, 40, 50, 60}));
        slider(d, "SCRL_Min")->setValue(2);
        click(d, "Command1");
        // Points 2 to 5 span 30 units at height 5. Column 20 belonged only to the first shading,
        // so its absence below shows that the old lines were erased before the new ones were
        // drawn.
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("150"));
        QCOMPARE(hatchedColumns(w.plot()->surface().display()), (Columns{30, 40, 50, 60}));
        QCOMPARE(hatchedColumns(shown(w)), (Columns{30, 40, 50, 60}));
    }

    void shadingNeverEntersAnImageBeingEdited() {
        Graphize w;
        calibratedWindow(w);
        capturePoints(w, {{0, 0}, {50, 50}, {100, 0}});
        w.toolbarButton("drawerase")->trigger();
        // The image is now in editing mode, where drawing goes into the persistent picture. The
        // shading must still reach the display copy alone, and the mode must be on again
        // afterwards.
        QVERIFY(w.plot()->surface().persistentDrawing());
        FRM_Integrate* d = openIntegrate(w);
        click(d, "Command1");
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("2500"));
        QCOMPARE(hatchedColumns(w.plot()->surface().display()), (Columns{20, 70, 120}));
        QVERIFY(hatchedColumns(w.plot()->surface().persistent()).isEmpty());
        QVERIFY(w.plot()->surface().persistentDrawing());
        click(d, "Command2");
        QVERIFY(hatchedColumns(w.plot()->surface().display()).isEmpty());
    }

    void pointsClearedWhileOpenAreNotReadBeyond() {
        Graphize w;
        calibratedWindow(w);
        Points points;
        for (int i = 0; i < 600; ++i)
            points.append(QPointF(i * 0.25, 1));
        capturePoints(w, points);
        FRM_Integrate* d = openIntegrate(w);
        w.ClearAllData(false);
        // Clearing shrinks the point array to an upper bound of 500, while the open dialog's
        // slider still reaches 600.
        QCOMPARE(w.document().points().dataUpperBound(), 500);
        // 599 differs from the loaded 600, so the slider reports a change. The limit is accepted
        // by the distance rule alone, and the label goes blank because no such point can be read.
        slider(d, "SCRL_Max")->setValue(599);
        QCOMPARE(int(w.state().IntHi), 599);
        QCOMPARE(label(d, "LBL_Xmax"), QString());
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Subscript out of range"), platform::Msg::Critical,
                        platform::Msg::Ok);
        click(d, "Command1");
        QVERIFY(messages.allShown());
        QVERIFY(!w.state().IntegralShown);
    }

    // An undo that takes points away pulls the range in to the points there are, so the area
    // never reads past them; a redo widens the sliders again and leaves the range alone.
    void anUndoKeepsTheRangeWithinThePoints() {
        Graphize w;
        calibratedWindow(w);
        capturePoints(w, {{0, 1}, {10, 1}, {20, 1}, {30, 1}});
        // The passes add points 5 to 10 and then 11 to 15, with x = 10 * (n - 1). Each has its own
        // Recording, which lives for one pass, so the two batches are undone separately: 15, then
        // 10, then 4 points.
        for (int first : {4, 10}) {
            const DocumentHistory::Recording recording(w.history(), ChangeKind::Trace);
            Points more;
            for (int i = first; i < first + (first == 4 ? 6 : 5); ++i)
                more.append(QPointF(i * 10, 1));
            capturePoints(w, more);
        }
        FRM_Integrate* d = openIntegrate(w);
        QSlider* low = slider(d, "SCRL_Min");
        QSlider* high = slider(d, "SCRL_Max");
        low->setValue(6);
        high->setValue(14);
        QCOMPARE(int(w.state().IntLo), 6);
        QCOMPARE(int(w.state().IntHi), 14);
        QAction* undo = w.findChild<QAction*>("MNU_EDIT_UndoPoints");
        QAction* redo = w.findChild<QAction*>("MNU_EDIT_RedoPoints");

        // Ten points remain, so the high limit drops from 14 to 10 while 6 still fits. Points 6 to
        // 10 span x = 50 to 90, an area of 40.
        undo->trigger();
        QCOMPARE(int(w.state().IntLo), 6);
        QCOMPARE(int(w.state().IntHi), 10);
        QCOMPARE(high->maximum(), 10);
        QCOMPARE(high->value(), 10);
        QCOMPARE(label(d, "LBL_Xmax"), QStringLiteral("90"));
        click(d, "Command1");
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("40"));

        // Four points remain and both limits lay beyond them, so both become 4. This pull-in does
        // not keep the four-point distance that slider moves must keep.
        undo->trigger();
        QCOMPARE(int(w.state().IntLo), 4);
        QCOMPARE(int(w.state().IntHi), 4);
        QCOMPARE(low->maximum(), 4);
        QCOMPARE(low->value(), 4);
        QCOMPARE(label(d, "LBL_Xmin"), QStringLiteral("30"));
        QCOMPARE(label(d, "LBL_Xmax"), QStringLiteral("30"));

        redo->trigger();
        redo->trigger();
        QCOMPARE(high->maximum(), 15);
        QCOMPARE(int(w.state().IntLo), 4);
        QCOMPARE(int(w.state().IntHi), 4);
        QCOMPARE(high->value(), 4);
    }

    void calibrationWithoutInverseReportsTheError() {
        Graphize w;
        w.startUp();
        w.plot()->setImage(testing::axesImage());
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        // Points can be captured without a calibration, but placing the shading needs real values
        // turned back into pixels, which divides by zero here.
        capturePoints(w, {{0, 0}, {1, 1}, {2, 0}});
        FRM_Integrate* d = openIntegrate(w);
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Division by zero"), platform::Msg::Critical,
                        platform::Msg::Ok);
        click(d, "Command1");
        QVERIFY(messages.allShown());
        QVERIFY(!w.state().IntegralShown);
        // The area label keeps its prompt, so a failed run leaves no result behind in the dialog.
        QCOMPARE(label(d, "LBL_Area"), QStringLiteral("Click the integrate button"));
        QVERIFY(hatchedColumns(shown(w)).isEmpty());
    }
};

GRAPHIZE_TEST_MAIN(FrmIntegrateTest)
#include "test_frm_integrate.moc"
