// The plot's two layers: transient marks over the image, cleared marks that never come back
// when their memory is reused for the next ones, and copies of the display left untouched. Its
// round dots, and the test host's, exactly as wide and high as their diameter.
#include "fake_capture_host.h"
#include "image/plot_surface.h"
#include "support/test_support.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr int BlockColor = 12;

// A dot of a diameter painted at (20, 20) of a white 40 x 40 plot, by the plot surface or by the
// capture host of the tests.
QImage dotOn(const QString& painter, int diameter) {
    const QImage white = testing::whiteImage(40, 40);
    if (painter == QLatin1String("surface")) {
        PlotSurface surface;
        surface.setImage(white);
        surface.drawDot({20, 20}, diameter, QColor(Red));
        return surface.display();
    }
    testing::FakeCaptureHost host(white);
    host.paintDot({20, 20}, diameter, BlockColor);
    return host.display();
}

} // namespace

class PlotSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void clearedMarksStayGoneWhenTheirMemoryIsReused() {
        PlotSurface surface;
        surface.setImage(testing::whiteImage(8, 6));
        surface.setPixel(1, 1, Qt::red);
        // The first mark shows over the image, whatever memory it was given.
        QCOMPARE(surface.pixel(0, 0), White);
        QCOMPARE(surface.pixel(1, 1), QColor(Qt::red).rgb());
        surface.drawLine({0, 4}, {7, 4}, Qt::blue);
        surface.clear();
        QCOMPARE(surface.pixel(1, 1), White);
        // The next marks land on the image, not on the old marks.
        surface.setPixel(2, 2, Qt::green);
        QCOMPARE(surface.pixel(2, 2), QColor(Qt::green).rgb());
        QCOMPARE(surface.pixel(1, 1), White);
        QCOMPARE(surface.pixel(5, 4), White);
        QCOMPARE(surface.persistent().pixel(2, 2), White);
    }

    void aCopyOfTheDisplayKeepsItsPixels() {
        PlotSurface surface;
        surface.setImage(testing::whiteImage(8, 6));
        surface.setPixel(1, 1, Qt::red);
        surface.clear();
        const QImage before = surface.display();
        surface.setPixel(3, 3, Qt::red);
        surface.invertFocusRect(QRect(0, 0, 6, 5));
        QCOMPARE(before.pixel(3, 3), White);
        QCOMPARE(before.pixel(0, 0), White);
        QCOMPARE(surface.pixel(3, 3), QColor(Qt::red).rgb());
    }

    // A page large enough to get its marked copy in memory of its own: the image itself, a
    // display handed out earlier and the cleared marks behave as on a small image.
    void aLargePageKeepsItsImageUnderTheMarks() {
        QImage page(2000, 1500, QImage::Format_RGB32);
        page.fill(White);
        page.setPixel(1999, 1499, qRgb(1, 2, 3));
        PlotSurface surface;
        surface.setImage(page);
        const QImage before = surface.display();
        surface.drawLine({0, 700}, {1999, 700}, Qt::red);
        QCOMPARE(surface.pixel(1000, 700), Red);
        QCOMPARE(surface.pixel(1999, 1499), qRgb(1, 2, 3));
        QCOMPARE(before.pixel(1000, 700), White);
        QCOMPARE(page.pixel(1000, 700), White);
        surface.clear();
        QCOMPARE(surface.pixel(1000, 700), White);
        surface.setPixel(5, 5, Qt::red);
        QCOMPARE(surface.display().pixel(5, 5), Red);
        QCOMPARE(surface.persistent().pixel(5, 5), White);
        surface.setImage(QImage());
        QVERIFY(!surface.hasImage());
    }

    // The first mark gives the display its own memory without copying the page: every way of
    // reading it (a pixel, the paint, a small area, the whole layer) shows the image with the
    // mark, before and after a clear and an edit elsewhere.
    void aFirstMarkShowsTheWholeImageWithoutCopyingIt() {
        QImage page(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb(x % 256, y, (x + y) % 256));
        PlotSurface surface;
        surface.setImage(page);
        surface.setPixel(10, 100, Qt::red);
        QImage expected = page;
        expected.setPixel(10, 100, Red);
        auto painted = [&surface] {
            QImage shown(surface.width(), surface.height(), QImage::Format_RGB32);
            shown.fill(Qt::black);
            QPainter painter(&shown);
            surface.drawDisplay(painter, QRect(0, 0, surface.width(), surface.height()));
            return shown;
        };
        QCOMPARE(painted(), expected);
        QCOMPARE(surface.pixel(250, 10), page.pixel(250, 10));
        QCOMPARE(surface.displayAround(QRect(240, 180, 20, 20)).pixel(250, 190),
                 page.pixel(250, 190));
        surface.setPersistentDrawing(true);
        surface.setPixel(200, 150, Qt::blue);
        surface.setPersistentDrawing(false);
        expected.setPixel(200, 150, QColor(Qt::blue).rgb());
        QCOMPARE(painted(), expected);
        surface.clear();
        expected.setPixel(10, 100, page.pixel(10, 100));
        QCOMPARE(painted(), expected);
        QCOMPARE(surface.display(), expected);
        QCOMPARE(surface.persistent(), expected);
    }

    void persistentMarksSurviveTheClear() {
        PlotSurface surface;
        surface.setImage(testing::whiteImage(8, 6));
        surface.setPixel(1, 1, Qt::red);
        surface.clear();
        surface.setPersistentDrawing(true);
        surface.drawRect(QRect(2, 2, 3, 3), Qt::black, true);
        surface.clear();
        QCOMPARE(surface.pixel(3, 3), qRgb(0, 0, 0));
        QCOMPARE(surface.pixel(1, 1), White);
    }

    void dotsAreRoundAndExactlyTheirSize_data() {
        QTest::addColumn<QString>("painter");
        QTest::addColumn<int>("diameter");
        for (const char* painter : {"surface", "test host"})
            for (int d = 1; d <= 16; ++d)
                QTest::addRow("%s, %d", painter, d) << QString::fromLatin1(painter) << d;
    }
    void dotsAreRoundAndExactlyTheirSize() {
        QFETCH(QString, painter);
        QFETCH(int, diameter);
        const QImage image = dotOn(painter, diameter);
        // Every pixel is white or exactly the dot's colour: no blending at the rim.
        const QRgb colour = image.pixel(20, 20);
        QVERIFY(colour != White);
        QRect bounds;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                QVERIFY(p == White || p == colour);
                if (p == colour) {
                    bounds |= QRect(x, y, 1, 1);
                    ++count;
                }
            }
        // Centred on the pixel for odd diameters, on its top-left corner for even ones.
        QCOMPARE(bounds, QRect(20 - diameter / 2, 20 - diameter / 2, diameter, diameter));
        auto on = [&](int i, int j) {
            return image.pixel(bounds.left() + i, bounds.top() + j) == colour;
        };
        const int last = diameter - 1;
        for (int j = 0; j < diameter; ++j)
            for (int i = 0; i < diameter; ++i) {
                // Mirrored left to right, top to bottom and about the diagonal.
                QCOMPARE(on(last - i, j), on(i, j));
                QCOMPARE(on(i, last - j), on(i, j));
                QCOMPARE(on(j, i), on(i, j));
            }
        // The row through the middle spans the whole diameter.
        QVERIFY(on(0, last / 2) && on(last, last / 2));
        // Round: from 4 pixels on the corners stay empty, and the area is that of the circle
        // to within one pixel per pixel of diameter.
        if (diameter >= 4)
            QVERIFY(!on(0, 0));
        const double area = M_PI * diameter * diameter / 4;
        QVERIFY2(std::abs(count - area) <= diameter,
                 qPrintable(QStringLiteral("%1 pixels for a circle of %2").arg(count).arg(area)));
    }

    // The capture algorithms' tests see the very pixels the window paints.
    void theTestHostPaintsTheSurfacesDots() {
        for (int d = 1; d <= 16; ++d) {
            const QImage surface = dotOn(QStringLiteral("surface"), d);
            const QImage host = dotOn(QStringLiteral("test host"), d);
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width(); ++x)
                    QCOMPARE(surface.pixel(x, y) == White, host.pixel(x, y) == White);
        }
    }

    void aClearRestoresWhatWasDrawnAndKeepsTheMemory_data() {
        QTest::addColumn<QString>("mark");
        for (const char* mark :
             {"pixel", "pixels", "row", "thick line", "slanted line", "filled box", "box outline",
              "dot", "circle", "focus frame", "frame beyond the edges", "everything"})
            QTest::newRow(mark) << QString::fromLatin1(mark);
    }
    void aClearRestoresWhatWasDrawnAndKeepsTheMemory() {
        QFETCH(QString, mark);
        // A noisy image over several tiles, so that any place left marked shows.
        QImage image(301, 157, QImage::Format_RGB32);
        std::uint32_t seed = 12345;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                image.setPixel(x, y, 0xFF000000u | (seed >> 8));
            }
        PlotSurface surface;
        surface.setImage(image);
        auto draw = [&](const QString& m) {
            if (m == "pixel")
                surface.setPixel(299, 155, Qt::red);
            if (m == "pixels")
                surface.setPixels({{0, 0}, {100, 40}, {300, 156}, {-3, 5}}, Qt::red);
            if (m == "row")
                surface.drawLine({5, 70}, {290, 70}, Qt::red);
            if (m == "thick line")
                surface.drawLine({40, 30}, {40, 120}, Qt::red, 9);
            if (m == "slanted line")
                surface.drawLine({290, 3}, {7, 150}, Qt::red, 3);
            if (m == "filled box")
                surface.drawRect(QRect(31, 33, 70, 64), Qt::red, true);
            if (m == "box outline")
                surface.drawRect(QRect(130, 10, 160, 140), Qt::red, false);
            if (m == "dot")
                surface.drawDot({64, 64}, 11, Qt::red);
            if (m == "circle")
                surface.drawCircle({200, 100}, 6, Qt::red);
            if (m == "focus frame")
                surface.invertFocusRect(QRect(QPoint(3, 4), QPoint(297, 150)));
            if (m == "frame beyond the edges")
                surface.invertFocusRect(QRect(QPoint(-20, 30), QPoint(320, 170)));
        };
        const QStringList all{
            "pixel",       "pixels", "row",    "thick line",  "slanted line",          "filled box",
            "box outline", "dot",    "circle", "focus frame", "frame beyond the edges"};
        surface.setPixel(150, 80, Qt::green);
        const uchar* marked = surface.display().constBits();
        for (int round = 0; round < 2; ++round) {
            if (mark == "everything")
                for (const QString& m : all)
                    draw(m);
            else
                draw(mark);
            QVERIFY(surface.display() != surface.persistent());
            surface.clear();
            QCOMPARE(surface.display(), surface.persistent());
            // The marked copy keeps its memory, so the next mark copies no page.
            QCOMPARE(surface.display().constBits(), marked);
            QVERIFY(surface.display().constBits() != surface.persistent().constBits());
        }
        QCOMPARE(surface.persistent(), image);
    }

    void aNewImageOfAnotherSizeGetsFreshMarks() {
        PlotSurface surface;
        surface.setImage(testing::whiteImage(8, 6));
        surface.setPixel(1, 1, Qt::red);
        surface.clear();
        surface.setImage(testing::whiteImage(3, 20));
        surface.setPixel(2, 19, Qt::red);
        QCOMPARE(surface.display().size(), QSize(3, 20));
        QCOMPARE(surface.pixel(2, 19), QColor(Qt::red).rgb());
        QCOMPARE(surface.pixel(1, 1), White);
    }
};

GRAPHIZE_TEST_MAIN(PlotSurfaceTest)
#include "test_plot_surface.moc"
