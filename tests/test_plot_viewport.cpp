// Scrolling the plot inside the viewport, the magnifier's square and its drop rule.
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "image/zoom_window.h"
#include "support/test_support.h"

#include <QScrollBar>

namespace {

// Fixture for each test. The scroll bars are declared before the view because members are built in
// order and the view takes their addresses.
struct Viewport {
    QScrollBar h{Qt::Horizontal};
    QScrollBar v{Qt::Vertical};
    PlotViewport view{&h, &v};

    Viewport(QSize viewportSize, QSize imageSize) {
        QImage image(imageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        view.plot()->setImage(image);
        view.resize(viewportSize);
        view.zoom()->resize(100, 100);
        view.zoom()->move(2, 2);
        // Connected before ResetScrBars and only for the horizontal bar, so the tests scroll
        // through vp.h.
        QObject::connect(&h, &QScrollBar::valueChanged, &view, &PlotViewport::placePlot);
        view.ResetScrBars();
    }
};

} // namespace

class PlotViewportTest : public QObject {
    Q_OBJECT
private slots:
    void scrollBarRanges_data() {
        QTest::addColumn<int>("imageWidth");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("singleStep");
        QTest::addColumn<int>("pageStep");
        // The steps follow the 600 pixel view: a twentieth of it, and the rest.
        QTest::newRow("smaller") << 300 << false << -1 << -1 << -1;
        // 1000 - 600 = 400 columns stay hidden; 600 / 20 = 30 is the single step and 600 - 30 =
        // 570 the page step.
        QTest::newRow("1000 in 600") << 1000 << true << 400 << 30 << 570;
        // An image exactly as wide as the view keeps the bar enabled with an empty range; only a
        // narrower one disables it.
        QTest::newRow("exactly as wide") << 600 << true << 0 << 30 << 570;
        QTest::newRow("one wider") << 601 << true << 1 << 30 << 570;
        QTest::newRow("a 2400 pixel page") << 2400 << true << 1800 << 30 << 570;
    }
    void scrollBarRanges() {
        QFETCH(int, imageWidth);
        QFETCH(bool, enabled);
        QFETCH(int, maximum);
        QFETCH(int, singleStep);
        QFETCH(int, pageStep);
        Viewport vp({600, 400}, {imageWidth, 100});
        QCOMPARE(vp.h.isEnabled(), enabled);
        QCOMPARE(vp.h.value(), 0);
        // A disabled bar's range and steps are not compared, so the -1 entries of the "smaller"
        // row are mere fillers.
        if (enabled) {
            QCOMPARE(vp.h.maximum(), maximum);
            QCOMPARE(vp.h.singleStep(), singleStep);
            QCOMPARE(vp.h.pageStep(), pageStep);
        }
        QVERIFY(!vp.v.isEnabled()); // 100 rows fit in 400
        QCOMPARE(vp.view.plot()->pos(), QPoint(0, 0));
    }

    void scrollingMovesThePlotToNegativePositions() {
        Viewport vp({600, 400}, {1000, 100});
        // 400 is the largest value for 1000 columns in 600, so setValue does not clamp it.
        vp.h.setValue(400);
        QCOMPARE(vp.view.plot()->x(), -400);
        vp.view.ResetScrBars();
        QCOMPARE(vp.h.value(), 0);
        QCOMPARE(vp.view.plot()->x(), 0);
    }

    void magnifierShowsWhatLiesLeftOfTheImageAsGrey() {
        Viewport vp({600, 400}, {200, 200});
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        vp.view.plot()->setImage(image);
        // 3 - 26 / 2 = -10, so the square covers columns -10 to 15.
        vp.view.UpdateZoom(3, 100, 26); // square from column -10
        const QImage& shown = vp.view.zoom()->picture();
        // 100 / 26 screen pixels per image pixel: the 10 columns left of the image are grey.
        QCOMPARE(shown.pixel(5, 10), qRgb(128, 128, 128));
        // Screen column 37 falls in square column 37 * 26 / 100 = 9, which is image column -1;
        // screen column 40 falls in 10, which is image column 0.
        QCOMPARE(shown.pixel(37, 10), qRgb(128, 128, 128));
        QCOMPARE(shown.pixel(40, 10), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(50, 10), qRgb(0, 128, 0)); // the cross-hair's vertical line
    }

    void strongestZoomShowsTwoByTwoPixels() {
        Viewport vp({600, 400}, {20, 20});
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(9, 9, qRgb(255, 0, 0));
        image.setPixel(10, 10, qRgb(0, 0, 255));
        vp.view.plot()->setImage(image);
        // Each image pixel fills 50 x 50 screen pixels. The samples at 10, 40 and 60 keep clear of
        // the cross-hair at 50.
        vp.view.UpdateZoom(10, 10, 2); // square (9,9)..(10,10)
        const QImage& shown = vp.view.zoom()->picture();
        QCOMPARE(shown.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(40, 40), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(60, 60), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(60, 40), qRgb(255, 255, 255));
    }

    void magnifierDropRule_data() {
        QTest::addColumn<bool>("onPlot");
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<QPoint>("expected");
        // The drop point becomes the centre of the 100 x 100 magnifier: 300 - 50 = 250 and 200 -
        // 50 = 150.
        QTest::newRow("viewport centre") << false << QPoint(300, 200) << QPoint(250, 150);
        // 50 - 50 = 0 is not above zero, so the magnifier returns to its corner at (2, 2) in both
        // directions.
        QTest::newRow("viewport left edge at 0") << false << QPoint(50, 200) << QPoint(2, 2);
        QTest::newRow("viewport top edge at 0") << false << QPoint(300, 50) << QPoint(2, 2);
        QTest::newRow("viewport just inside") << false << QPoint(51, 51) << QPoint(1, 1);
        // Plot column 600 shows at 600 - 200 = 400, and 400 - 50 = 350.
        QTest::newRow("plot scrolled") << true << QPoint(600, 200) << QPoint(350, 150);
        // Column 250 shows at 50, so both coordinates come to 0 and the corner rule applies.
        QTest::newRow("plot near corner") << true << QPoint(250, 50) << QPoint(2, 2);
    }
    void magnifierDropRule() {
        QFETCH(bool, onPlot);
        QFETCH(QPoint, drop);
        QFETCH(QPoint, expected);
        Viewport vp({600, 400}, {1000, 300});
        vp.h.setValue(200); // plot column x shows at viewport column x - 200
        if (onPlot)
            vp.view.dropZoomOnPlot(drop.x(), drop.y());
        else
            vp.view.dropZoomOnViewport(drop.x(), drop.y());
        QCOMPARE(vp.view.zoom()->pos(), expected);
    }

    void draggingTheMagnifierMovesIt() {
        Viewport vp({600, 400}, {1000, 300});
        vp.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vp.view));
        ZoomWindow* zoom = vp.view.zoom();
        QTest::mousePress(zoom, Qt::LeftButton, {}, QPoint(50, 50));
        // A move has no button of its own but must report the left one as held, as Qt does during
        // a drag. Positions are local to the magnifier, which still stands at (2, 2).
        QMouseEvent move(QEvent::MouseMove, QPointF(250, 150), zoom->mapToGlobal(QPointF(250, 150)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zoom, &move);
        QTest::mouseRelease(zoom, Qt::LeftButton, {}, QPoint(250, 150));
        // Released at viewport (252, 152): the magnifier lands centred there.
        QCOMPARE(zoom->pos(), QPoint(202, 102));
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output has to be included after the class.
GRAPHIZE_TEST_MAIN(PlotViewportTest)
#include "test_plot_viewport.moc"
