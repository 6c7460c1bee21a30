// The averaging tracer: the rows it captures, its search window and its two retries, derived
// by hand from its column step on tiny images.
#include "capture/tracer.h"
#include "fake_capture_host.h"
#include "support/test_support.h"

using testing::box;
using testing::FakeCaptureHost;
using testing::imageWith;
using testing::row;

class TraceSmoothTest : public QObject {
    Q_OBJECT
private slots:
    void capturesTheCurve_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("boxes");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<int>("xRange");
        QTest::addColumn<QList<QPointF>>("expected");

        const QSize size(12, 40);
        const QList<QRect> line{box(2, 20, 9, 20)};
        QTest::newRow("1-px line: every column, the last included")
            << size << line << QPointF(2, 20) << 2 << row(2, 9, 20);
        QTest::newRow("found 2 x yRange below the press")
            << size << line << QPointF(2, 14) << 2 << row(2, 9, 20);
        QTest::newRow("2 x yRange + 1 below: nothing")
            << size << line << QPointF(2, 13) << 2 << QList<QPointF>{};
        QTest::newRow("found 2 x yRange above the press")
            << size << line << QPointF(2, 26) << 2 << row(2, 9, 20);
        QTest::newRow("2 x yRange + 1 above: nothing")
            << size << line << QPointF(2, 27) << 2 << QList<QPointF>{};
        // Before any column is found the retries search at the press row, so a line near the
        // top of the image is not picked up by a press far from every curve.
        QTest::newRow("far press ignores a line near the top")
            << size << QList<QRect>{box(0, 3, 11, 3), box(2, 20, 9, 20)} << QPointF(2, 30) << 2
            << QList<QPointF>{};
        QTest::newRow("curve starts xRange columns right of the press")
            << size << QList<QRect>{box(4, 20, 9, 20)} << QPointF(2, 20) << 2 << row(4, 9, 20);
        QTest::newRow("curve starts xRange + 1 columns right: nothing")
            << size << QList<QRect>{box(5, 20, 9, 20)} << QPointF(2, 20) << 2 << QList<QPointF>{};
        QTest::newRow("two-column break crossed with X increment 2")
            << QSize(16, 40) << QList<QRect>{box(2, 20, 5, 20), box(8, 20, 12, 20)}
            << QPointF(2, 20) << 2 << row(2, 12, 20);
        QTest::newRow("three-column break crossed along the course")
            << QSize(16, 40) << QList<QRect>{box(2, 20, 5, 20), box(9, 20, 12, 20)}
            << QPointF(2, 20) << 2 << row(2, 12, 20);
        QTest::newRow("a break beyond the reach of a 1-px line ends the trace")
            << QSize(40, 40) << QList<QRect>{box(2, 20, 12, 20), box(23, 20, 30, 20)}
            << QPointF(2, 20) << 2 << row(2, 12, 20);
        QTest::newRow("ink off the course after a break is not taken")
            << QSize(24, 40) << QList<QRect>{box(2, 20, 9, 20), box(13, 27, 20, 27)}
            << QPointF(2, 20) << 2 << row(2, 9, 20);
        // Rows 4..8 pressed at 4: both passes examine the press row, but it is one of the rows
        // once, so the centre is the middle row 6, not a row leaning towards the press.
        QTest::newRow("press row counted once")
            << size << QList<QRect>{box(2, 4, 9, 8)} << QPointF(2, 4) << 2 << row(2, 9, 6);
        // Rows 4..7 pressed at 4: the centre is 5.5 itself, not rounded down.
        QTest::newRow("centre between two rows")
            << size << QList<QRect>{box(2, 4, 9, 7)} << QPointF(2, 4) << 2 << row(2, 9, 5.5);
        // Column 5 falls (centre 13 from y0 10), column 6 has nothing near 13: the first retry
        // searches from the top edge 10 and finds row 4 before the bottom edge 16 could find
        // row 22.
        QTest::newRow("falling: first retry from the top edge")
            << QSize(16, 32)
            << QList<QRect>{box(2, 10, 4, 10), box(5, 10, 5, 16), box(6, 4, 8, 4),
                            box(6, 22, 8, 22)}
            << QPointF(2, 10) << 2
            << QList<QPointF>{{2, 10}, {3, 10}, {4, 10}, {5, 13}, {6, 4}, {7, 4}, {8, 4}};
        QTest::newRow("rising: first retry from the bottom edge")
            << QSize(16, 32)
            << QList<QRect>{box(2, 20, 4, 20), box(5, 14, 5, 20), box(6, 8, 8, 8),
                            box(6, 26, 8, 26)}
            << QPointF(2, 20) << 2
            << QList<QPointF>{{2, 20}, {3, 20}, {4, 20}, {5, 17}, {6, 26}, {7, 26}, {8, 26}};
        // Column 6 of the falling curve has only row 22: the first retry (from 10) misses it,
        // the second (from 16) reaches it.
        QTest::newRow("falling: second retry from the bottom edge")
            << QSize(16, 32)
            << QList<QRect>{box(2, 10, 4, 10), box(5, 10, 5, 16), box(6, 22, 8, 22)}
            << QPointF(2, 10) << 2
            << QList<QPointF>{{2, 10}, {3, 10}, {4, 10}, {5, 13}, {6, 22}, {7, 22}, {8, 22}};
    }
    void capturesTheCurve() {
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, boxes);
        QFETCH(QPointF, press);
        QFETCH(int, xRange);
        QFETCH(QList<QPointF>, expected);

        FakeCaptureHost host(imageWith(size, boxes));
        capture::TracerControl control;
        control.xRange = std::int16_t(xRange);
        control.yRange = 3;
        capture::TraceSmooth(host.targets(), float(press.x()), float(press.y()), control,
                             capture::TraceSettings{}, true);
        QCOMPARE(QList<QPointF>(host.points.begin(), host.points.end()), expected);
    }

    void edgesAreTheOutermostBlackRows() {
        FakeCaptureHost host(imageWith(QSize(12, 40), {box(2, 4, 3, 6)}));
        capture::TracerControl control;
        control.below = true;
        control.above = true;
        capture::TraceSmooth(host.targets(), 2, 5, control, capture::TraceSettings{}, true);
        const QList<QPointF> expected{{2, 5}, {2, 6}, {2, 4}, {3, 5}, {3, 6}, {3, 4}};
        QCOMPARE(QList<QPointF>(host.points.begin(), host.points.end()), expected);
    }

    void scrollsToTheFollowedRow_data() {
        QTest::addColumn<int>("lineRow");
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<QList<int>>("expected");
        // View 100 high, YJump 10: below 0 + 100 - 10 scrolls to row - 100 + 20.
        QTest::newRow("row below the view") << 200 << 0 << QList<int>{120};
        // Within YJump of the top (150 + 10 >= 155) scrolls to row - 20.
        QTest::newRow("row near the top") << 155 << 150 << QList<int>{135};
        QTest::newRow("row well inside the view") << 200 << 150 << QList<int>{};
    }
    void scrollsToTheFollowedRow() {
        QFETCH(int, lineRow);
        QFETCH(int, scrolledTo);
        QFETCH(QList<int>, expected);
        FakeCaptureHost host(imageWith(QSize(12, 300), {box(2, lineRow, 9, lineRow)}));
        host.viewH = 100;
        host.vBar = {scrolledTo, 0, 200};
        capture::TraceSettings settings;
        settings.YJump = 10;
        capture::TraceSmooth(host.targets(), 2, float(lineRow), capture::TracerControl{}, settings,
                             true);
        QCOMPARE(QList<int>(host.vScrolls.begin(), host.vScrolls.end()), expected);
        QCOMPARE(host.points.size(), std::size_t(8));
    }
};

GRAPHIZE_TEST_MAIN(TraceSmoothTest)
#include "test_trace_smooth.moc"
