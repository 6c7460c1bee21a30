// The run-following tracer: which columns it captures and at which rows, derived by hand from
// its column step on tiny images.
#include "capture/tracer.h"
#include "fake_capture_host.h"
#include "support/test_support.h"

using testing::box;
using testing::FakeCaptureHost;
using testing::imageWith;
using testing::row;

namespace {

QList<QPointF> captured(const FakeCaptureHost& host) {
    return QList<QPointF>(host.points.begin(), host.points.end());
}

// Sets just the two reaches: xRange in columns, yRange in rows. The boxes keep their defaults,
// centre ticked and both edges not, so a captured column gives one point.
capture::TracerControl centreOnly(int xRange, int yRange) {
    capture::TracerControl control;
    control.xRange = std::int16_t(xRange);
    control.yRange = std::int16_t(yRange);
    return control;
}

} // namespace

class TraceNewTest : public QObject {
    Q_OBJECT
private slots:
    void capturesTheCurve_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("boxes");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<int>("xRange");
        QTest::addColumn<int>("yRange");
        QTest::addColumn<QList<QPointF>>("expected");

        const QSize size(12, 16);
        QTest::newRow("1-px line: every column but the last")
            << size << QList<QRect>{box(2, 5, 9, 5)} << QPointF(2, 5) << 2 << 3 << row(2, 8, 5);
        // The first column's run keeps the press row as its bottom, so its centre is (8+4)/2.
        QTest::newRow("press 3 rows below the line")
            << size << QList<QRect>{box(2, 5, 9, 5)} << QPointF(2, 8) << 2 << 3
            << (QList<QPointF>{{2, 6}} + row(3, 8, 5));
        QTest::newRow("press 4 rows below: nothing")
            << size << QList<QRect>{box(2, 5, 9, 5)} << QPointF(2, 9) << 2 << 3 << QList<QPointF>{};
        QTest::newRow("press 3 rows above the line")
            << size << QList<QRect>{box(2, 5, 9, 5)} << QPointF(2, 2) << 2 << 3
            << (QList<QPointF>{{2, 4}} + row(3, 8, 5));
        QTest::newRow("press 4 rows above: nothing")
            << size << QList<QRect>{box(2, 5, 9, 5)} << QPointF(2, 1) << 2 << 3 << QList<QPointF>{};
        QTest::newRow("curve starts xRange columns right of the press")
            << size << QList<QRect>{box(4, 5, 9, 5)} << QPointF(2, 5) << 2 << 3 << row(4, 8, 5);
        QTest::newRow("curve starts xRange + 1 columns right: nothing")
            << size << QList<QRect>{box(5, 5, 9, 5)} << QPointF(2, 5) << 2 << 3 << QList<QPointF>{};
        // The columns the walk steps over (the break, and the last column before it, which
        // nothing continues) get points on the line between the columns either side.
        QTest::newRow("one-column break crossed")
            << QSize(16, 16) << QList<QRect>{box(2, 5, 6, 5), box(8, 5, 12, 5)} << QPointF(2, 5)
            << 2 << 3 << row(2, 11, 5);
        // Beyond the X increment the trace looks further along the line's course, and the
        // columns of the break get points on the line between its ends.
        QTest::newRow("two-column break crossed along the course")
            << QSize(16, 16) << QList<QRect>{box(2, 5, 6, 5), box(9, 5, 13, 5)} << QPointF(2, 5)
            << 2 << 3 << row(2, 12, 5);
        QTest::newRow("a break beyond the reach of a 1-px line ends the trace")
            << QSize(40, 16) << QList<QRect>{box(2, 5, 12, 5), box(23, 5, 30, 5)} << QPointF(2, 5)
            << 2 << 3 << row(2, 11, 5);
        QTest::newRow("ink off the course after a break is not taken")
            << QSize(24, 24) << QList<QRect>{box(2, 5, 9, 5), box(13, 12, 20, 12)} << QPointF(2, 5)
            << 2 << 3 << row(2, 8, 5);
        QTest::newRow("ink thicker than the line after a break is not taken")
            << QSize(24, 24) << QList<QRect>{box(2, 5, 9, 5), box(13, 3, 20, 8)} << QPointF(2, 5)
            << 2 << 3 << row(2, 8, 5);
        QTest::newRow("X increment 3 crosses a two-column break")
            << QSize(16, 16) << QList<QRect>{box(2, 5, 6, 5), box(9, 5, 13, 5)} << QPointF(2, 5)
            << 3 << 3 << row(2, 12, 5);
        // A marker drawn on the line is passed through: the points inside it lie on the line
        // from where it went in to where it comes out, not on the marker's middle or edge.
        QTest::newRow("filled square on a line")
            << QSize(48, 40) << QList<QRect>{box(2, 20, 44, 21), box(18, 15, 26, 25)}
            << QPointF(2, 20) << 2 << 3 << row(2, 43, 20.5);
        QTest::newRow("open square on a line")
            << QSize(48, 40)
            << QList<QRect>{box(2, 20, 17, 21),  box(27, 20, 44, 21), box(18, 15, 26, 15),
                            box(18, 25, 26, 25), box(18, 15, 18, 25), box(26, 15, 26, 25)}
            << QPointF(2, 20) << 2 << 3 << row(2, 43, 20.5);
        QTest::newRow("3-px line: centre between the outermost rows")
            << size << QList<QRect>{box(2, 4, 9, 6)} << QPointF(2, 5) << 2 << 3 << row(2, 8, 5);
        QTest::newRow("2-row gap bridged with Y increment 3")
            << size << QList<QRect>{box(2, 5, 9, 5), box(2, 8, 9, 8)} << QPointF(2, 5) << 2 << 3
            << row(2, 8, 6.5);
        QTest::newRow("2-row gap not bridged with Y increment 1")
            << size << QList<QRect>{box(2, 5, 9, 5), box(2, 8, 9, 8)} << QPointF(2, 5) << 2 << 1
            << row(2, 8, 5);
        QTest::newRow("a one-row step down is followed")
            << size << QList<QRect>{box(2, 5, 5, 5), box(6, 6, 9, 6)} << QPointF(2, 5) << 2 << 3
            << (row(2, 5, 5) + row(6, 8, 6));
    }
    void capturesTheCurve() {
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, boxes);
        QFETCH(QPointF, press);
        QFETCH(int, xRange);
        QFETCH(int, yRange);
        QFETCH(QList<QPointF>, expected);

        FakeCaptureHost host(imageWith(size, boxes));
        capture::TraceNew(host.targets(), float(press.x()), float(press.y()),
                          centreOnly(xRange, yRange), capture::TraceSettings{}, true);
        QCOMPARE(captured(host), expected);
    }

    void allThreeBoxesGiveCentreBelowAbove() {
        FakeCaptureHost host(imageWith(QSize(12, 16), {box(2, 5, 5, 5)}));
        capture::TracerControl control = centreOnly(2, 3);
        control.below = true;
        control.above = true;
        capture::TraceNew(host.targets(), 2, 5, control, capture::TraceSettings{}, true);
        // The line ends at column 5, which is left out, so three columns give nine points. The
        // edges are the white rows beside the line, with below being the greater row number.
        const QList<QPointF> expected{{2, 5}, {2, 6}, {2, 4}, {3, 5}, {3, 6},
                                      {3, 4}, {4, 5}, {4, 6}, {4, 4}};
        QCOMPARE(captured(host), expected);
    }

    void marksTheCentreInTheTraceColour() {
        FakeCaptureHost host(imageWith(QSize(12, 16), {box(2, 5, 9, 5), box(2, 8, 9, 8)}));
        capture::TraceSettings settings;
        settings.TraceColor = 12;
        capture::TraceNew(host.targets(), 2, 5, centreOnly(2, 3), settings, true);
        // Centres at 6.5 are painted on row 6 (half to even); the last column stays black.
        for (int x = 2; x <= 8; ++x)
            QCOMPARE(host.pixel(x, 6), capture::classicColor(12));
        QCOMPARE(host.pixel(9, 5), capture::classicColor(capture::Black));
        // The exact count shows that nothing else was painted, neither the last column nor a
        // second pixel in a column.
        QCOMPARE(host.pixelsOfColour(12).size(), std::size_t(7));
    }

    void secondTraceSeesTheFirstMarksAsGaps() {
        FakeCaptureHost host(imageWith(QSize(12, 16), {box(2, 5, 9, 5)}));
        capture::TraceNew(host.targets(), 2, 5, centreOnly(2, 3), capture::TraceSettings{}, true);
        QCOMPARE(host.points.size(), std::size_t(7));
        capture::TraceNew(host.targets(), 2, 5, centreOnly(2, 3), capture::TraceSettings{}, true);
        // The first trace recoloured columns 2 to 8, and marks do not count as curve. The black
        // pixel left at column 9 is 7 columns from the press, beyond xRange 2, so no point is
        // added.
        QCOMPARE(host.points.size(), std::size_t(7));
        // Once the marks are cleared away the curve is traced again.
        host.clearTransient();
        capture::TraceNew(host.targets(), 2, 5, centreOnly(2, 3), capture::TraceSettings{}, true);
        // The host keeps the earlier points, so the second full trace brings 7 to 14.
        QCOMPARE(host.points.size(), std::size_t(14));
    }

    void scrollsDownWhileWalkingAColumn() {
        FakeCaptureHost host(imageWith(QSize(30, 300), {box(2, 200, 20, 200)}));
        host.viewH = 100;
        // The bar can go to 200, the 300 rows less the 100 in view.
        host.vBar = {0, 0, 200};
        capture::TraceSettings settings;
        settings.YJump = 10;
        capture::TraceNew(host.targets(), 2, 200, centreOnly(2, 3), settings, true);
        // Row 201 passes the threshold 0 + 100 - 10 and scrolls to 201 - 100 + 20.
        QCOMPARE(QList<int>(host.vScrolls.begin(), host.vScrolls.end()), QList<int>{121});
        // Columns 2 to 20 less the last one. A single scroll is enough because the new threshold,
        // 121 + 100 - 10 = 211, lies below the rows walked around 200.
        QCOMPARE(host.points.size(), std::size_t(18));
    }

    void pixelsReadAfreshAfterYielding() {
        // Window events handled while scrolling may give the display layer new memory (a
        // repaint detaching a shared image): the walk must read the new pixels.
        FakeCaptureHost host(imageWith(QSize(30, 300), {box(2, 200, 20, 200)}));
        host.viewH = 100;
        host.vBar = {0, 0, 200};
        // QImage::copy makes a deep copy, and the assignment releases the host's hold on the old
        // pixels. A row pointer kept across the yield would then point at memory that is no longer
        // the display's.
        host.onYield = [&] { host.displayImage() = host.displayImage().copy(); };
        capture::TraceSettings settings;
        settings.YJump = 10;
        capture::TraceNew(host.targets(), 2, 200, centreOnly(2, 3), settings, true);
        // Full positions are compared, not just the count, so a column read from the wrong memory
        // shows up as a missing or shifted point.
        QCOMPARE(QList<QPointF>(host.points.begin(), host.points.end()), row(2, 19, 200));
    }
};

GRAPHIZE_TEST_MAIN(TraceNewTest)
#include "test_trace_new.moc"
