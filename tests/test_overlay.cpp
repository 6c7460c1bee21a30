// The transient marks over the plot: the last-point marker, the data dots, the blockers, and
// nothing over an image being edited.
#include "app/graphize.h"
#include "capture/classic_palette.h"
#include "image/plot_widget.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>

namespace {

// A calibrated window, one unit per pixel, origin at column 20 and row 149 from the top.
void prepare(Graphize& w) {
    w.startUp();
    // The picture has to be in the buffer first: LoadImage receives only a name, and no file is
    // written here.
    w.imagingBuffer().setPicture(testing::axesImage());
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    // 200 units span columns 20 to 220 and 100 units span rows 149 to 49, so plot point (x, y)
    // falls on column 20 + x and row 149 - y. The pixel positions checked for the data dots rest
    // on this.
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
    w.toolbarButton("graphize")->trigger();
    // Keep equal to the index in traceColour(); otherwise the tests that expect no marks would
    // pass whatever was drawn.
    w.state().settings.TraceColor = 12;
}

QRgb traceColour() {
    return capture::ClassicPalette[12];
}

int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    // Compares whole QRgb values, alpha included; each match adds 1 as the bool converts to int.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

// Each test builds its own window with prepare(), sets up the marks it needs and reads pixels from
// the surface's display image. Counts run over that whole image, so the test picture itself must
// not contain the trace colour. RefreshPlot() clears the drawn marks and RedrawPlotView() puts
// them back, which is why the redraw comes second.
class OverlayTest : public QObject {
    Q_OBJECT
private slots:
    void noPointsNoMarks() {
        Graphize w;
        prepare(w);
        w.findChild<QAction*>("MNU_OPT_Overlay")->setChecked(true);
        w.RefreshPlot();
        w.RedrawPlotView();
        QCOMPARE(countColour(w.plot()->surface().display(), traceColour()), 0);
    }

    void lastPointMarkerAtTheLastPoint() {
        Graphize w;
        prepare(w);
        w.findChild<QAction*>("MNU_OPT_ShowLastPoint")->setChecked(true);
        testing::clickAt(w, {100, 60});
        w.RedrawPlotView();
        const QImage& shown = w.plot()->surface().display();
        QCOMPARE(shown.pixel(100, 60), traceColour());
        QCOMPARE(shown.pixel(106, 60), traceColour()); // the circle of radius 6
        // Halfway between centre and circle the image is still white: the marker is a dot inside a
        // ring, not a filled disc.
        QCOMPARE(shown.pixel(103, 60), qRgb(255, 255, 255));
    }

    // Values are plot units: x = -30 falls on column -10, x = 300 on column 320, y = 200 on row
    // -51 and y = -40 on row 189.
    void dataDotsOnlyInsideTheImage_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("inside") << 50.0f << 50.0f << true;
        QTest::newRow("left of the image") << -30.0f << 50.0f << false;
        QTest::newRow("above the image") << 50.0f << 200.0f << false;
        QTest::newRow("right of the image") << 300.0f << 50.0f << false;
        QTest::newRow("below the image") << 50.0f << -40.0f << false;
    }
    void dataDotsOnlyInsideTheImage() {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(bool, drawn);
        Graphize w;
        prepare(w);
        // The last-point marker uses the same colour and would add its pixels to the count.
        w.findChild<QAction*>("MNU_OPT_ShowLastPoint")->setChecked(false);
        w.findChild<QAction*>("MNU_OPT_Overlay")->setChecked(true);
        w.AddPointXY(false, x, y);
        w.RefreshPlot();
        w.RedrawPlotView();
        const QImage& shown = w.plot()->surface().display();
        QCOMPARE(countColour(shown, traceColour()), drawn ? 1 : 0);
        // Point (50, 50) lands on column 20 + 50 = 70 and row 149 - 50 = 99, and its dot is a
        // single pixel.
        if (drawn)
            QCOMPARE(shown.pixel(70, 99), traceColour());
    }

    void curveLengthsAreNotDotted() {
        Graphize w;
        prepare(w);
        w.findChild<QAction*>("MNU_OPT_ShowLastPoint")->setChecked(false);
        w.findChild<QAction*>("MNU_OPT_Overlay")->setChecked(true);
        w.AddPointXY(false, 50, 50);
        // The same point gives one dot in the "inside" case above, so the count of 0 comes from
        // this flag alone.
        w.document().setListHolds(w.document().ListIsData(), true);
        w.RefreshPlot();
        w.RedrawPlotView();
        QCOMPARE(countColour(w.plot()->surface().display(), traceColour()), 0);
    }

    void noMarksOverAnImageBeingEdited() {
        Graphize w;
        prepare(w);
        w.findChild<QAction*>("MNU_OPT_Overlay")->setChecked(true);
        w.AddPointXY(false, 50, 50);
        w.toolbarButton("drawerase")->trigger();
        w.plot()->surface().setPixel(5, 5, Qt::black); // an edit
        w.RedrawPlotView();
        QCOMPARE(countColour(w.plot()->surface().display(), traceColour()), 0);
        w.toolbarClick("refresh"); // would discard the edits: does nothing here
        // The black pixel exists only on the surface, not in the loaded picture, so a reload of
        // the image would have wiped it.
        QCOMPARE(w.plot()->surface().display().pixel(5, 5), qRgb(0, 0, 0));
    }

    void blockersAreRedrawnAfterAClear() {
        Graphize w;
        prepare(w);
        w.state().settings.BlockColor = 4;
        w.toolbarButton("blocktest")->trigger();
        testing::clickAt(w, {150, 40});
        w.RefreshPlot();
        // Shows that the clear really removed the blocker; without this check, the last one could
        // pass on a pixel left from the click.
        QCOMPARE(w.plot()->surface().display().pixel(150, 40), qRgb(255, 255, 255));
        w.RedrawPlotView();
        QCOMPARE(w.plot()->surface().display().pixel(150, 40), capture::ClassicPalette[4]);
    }
};

GRAPHIZE_TEST_MAIN(OverlayTest)
#include "test_overlay.moc"
