// The plot's two layers: transient marks over the image, cleared marks that never come back
// when their memory is reused for the next ones, and copies of the display left untouched.
#include "fake_capture_host.h"
#include "image/plot_surface.h"
#include "support/test_support.h"

namespace {

constexpr QRgb White = 0xFFFFFFFF;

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
