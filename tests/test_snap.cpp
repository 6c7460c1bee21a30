// Snapping a capture click to the pure-black pixels around it.
#include "app/snap.h"
#include "support/test_support.h"

namespace {

QImage whiteImage() {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A new QImage holds undefined pixels, so without the fill stray dark ones could pull the
    // snap.
    return image;
}

} // namespace

class SnapTest : public QObject {
    Q_OBJECT
private slots:
    // Mode 1 searches only the clicked row, mode 2 only the clicked column, and mode 3 the square
    // around the click. The click moves by the mean offset of the black pixels found.
    void snapsOntoNearbyLines_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("click");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("centre onto a row 2 below")
            << "row32" << 3 << QPointF(30, 30) << true << QPointF(30, 32);
        QTest::newRow("along Y onto a row 2 below")
            << "row32" << 2 << QPointF(30, 30) << true << QPointF(30, 32);
        QTest::newRow("along X with the line out of the row")
            << "row32" << 1 << QPointF(30, 30) << false << QPointF();
        QTest::newRow("along X onto a column 3 left")
            << "col27" << 1 << QPointF(30, 30) << true << QPointF(27, 30);
        QTest::newRow("mode 0 never moves")
            << "col27" << 0 << QPointF(30, 30) << false << QPointF();
        QTest::newRow("unknown mode never moves")
            << "col27" << 7 << QPointF(30, 30) << false << QPointF();
        // Mode 3 returns the unchanged position when nothing is found, whereas modes 1 and 2
        // return no value.
        QTest::newRow("centre without dark pixels stays")
            << "none" << 3 << QPointF(30, 30) << true << QPointF(30, 30);
        // The pixels lie 5 to the left and 5 to the right, so the offsets cancel to a mean of 0.
        QTest::newRow("symmetric pixels keep the position")
            << "pair" << 3 << QPointF(30, 30) << true << QPointF(30, 30);
        // The offsets are 0 and -1. Their mean of -0.5 is rounded away from zero to -1, giving 29.
        QTest::newRow("mean -0.5 moves one to the left")
            << "leftpair" << 1 << QPointF(30, 30) << true << QPointF(29, 30);
        // The window starts at -8 on both axes. Only the pixel at (0, 0) counts, with offset -2
        // each way.
        QTest::newRow("window past the edge counts inside pixels only")
            << "corner" << 3 << QPointF(2, 2) << true << QPointF(0, 0);
        QTest::newRow("grey is not dark") << "grey" << 1 << QPointF(30, 30) << false << QPointF();
    }
    void snapsOntoNearbyLines() {
        QFETCH(QString, fixture);
        QFETCH(int, mode);
        QFETCH(QPointF, click);
        QFETCH(bool, moves);
        QFETCH(QPointF, expected);
        QImage image = whiteImage();
        if (fixture == "row32")
            for (int x = 0; x < 60; ++x)
                image.setPixel(x, 32, qRgb(0, 0, 0));
        if (fixture == "col27")
            image.setPixel(27, 30, qRgb(0, 0, 0));
        if (fixture == "pair") {
            image.setPixel(25, 30, qRgb(0, 0, 0));
            image.setPixel(35, 30, qRgb(0, 0, 0));
        }
        if (fixture == "leftpair") {
            image.setPixel(30, 30, qRgb(0, 0, 0));
            image.setPixel(29, 30, qRgb(0, 0, 0));
        }
        if (fixture == "corner")
            image.setPixel(0, 0, qRgb(0, 0, 0));
        // One step above black in each channel, which is enough to be ignored.
        if (fixture == "grey")
            image.setPixel(28, 30, qRgb(1, 1, 1));
        const std::optional<QPointF> snapped =
            SnapToXY(image, float(click.x()), float(click.y()), mode, 10);
        // Whether a value is returned is checked first, because dereferencing an empty optional is
        // undefined.
        QCOMPARE(snapped.has_value(), moves);
        if (moves)
            QCOMPARE(*snapped, expected);
    }

    // The pixel is 11 rows below the click: distance 10 misses it and 11 finds it, so the limit is
    // inclusive.
    void distanceBoundsTheWindow() {
        QImage image = whiteImage();
        image.setPixel(30, 41, qRgb(0, 0, 0));
        QVERIFY(!SnapToXY(image, 30, 30, 2, 10).has_value());
        QCOMPARE(*SnapToXY(image, 30, 30, 2, 11), QPointF(30, 41));
    }
};

GRAPHIZE_TEST_MAIN(SnapTest)
#include "test_snap.moc"
