// The tracers and the Grid Buster on whole plots drawn from known functions: grids, frames,
// crossing curves, a curve along a grid line, a dashed and a noisy plot. Each trace is measured
// against the plotted function, each bust by the curve pixels it keeps and the grid pixels it
// removes.
#include "capture/grid_buster.h"
#include "capture/tracer.h"
#include "fake_capture_host.h"
#include "plot_fixtures.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <cmath>

using testing::FakeCaptureHost;
using testing::PlotCurve;
using testing::PlotFixture;
using testing::PlotLayout;

Q_DECLARE_METATYPE(PlotLayout)

namespace {

std::vector<double> steps(double from, double to, double step) {
    std::vector<double> values;
    for (double v = from; v <= to + 1e-9; v += step)
        values.push_back(v);
    return values;
}

// A log-Y plot: decades and their 2 and 5, a line every X unit.
PlotLayout logPlot(int lineWidth) {
    PlotLayout layout;
    layout.logY = true;
    layout.y0 = 1;
    layout.y1 = 1000;
    layout.lineWidth = lineWidth;
    layout.gridX = steps(1, 9, 1);
    for (double decade : {1.0, 10.0, 100.0})
        for (double m : {1.0, 2.0, 5.0})
            if (decade * m > 1)
                layout.gridY.push_back(decade * m);
    layout.curves = {{[](double x) { return 2 * std::exp(0.55 * x) + 1; }, 2, false}};
    return layout;
}

PlotLayout linearPlot(int lineWidth, int penWidth) {
    PlotLayout layout;
    layout.lineWidth = lineWidth;
    layout.gridX = steps(1, 9, 1);
    layout.gridY = steps(1, 9, 1);
    layout.curves = {{[](double x) { return 5 + 3.2 * std::sin(x * 0.9); }, penWidth, false}};
    return layout;
}

// A curve whose minimum runs along the line y = 2 for about 20 columns.
PlotLayout alongPlot() {
    PlotLayout layout = linearPlot(1, 2);
    layout.curves = {{[](double x) { return 2.02 + 0.28 * (x - 5) * (x - 5); }, 2, false}};
    return layout;
}

PlotLayout dashedPlot() {
    PlotLayout layout = linearPlot(1, 2);
    layout.curves[0].dashed = true;
    return layout;
}

QList<std::pair<const char*, PlotLayout>> gridPlots() {
    PlotLayout noisy = linearPlot(2, 3);
    noisy.noise = 30;
    return {{"log-Y, 1 px grid", logPlot(1)},
            {"log-Y, 3 px grid", logPlot(3)},
            {"linear, 2 px grid", linearPlot(2, 2)},
            {"linear, 1 px grid, 1 px curve", linearPlot(1, 1)},
            {"along a grid line", alongPlot()},
            {"noisy, 2 px grid", noisy}};
}

// Two straight curves 2 px wide crossing in the middle of the plot at the given angle: curve 0
// rises at 10 degrees, curve 1 falls at (angle - 10) degrees, as seen on the image.
PlotLayout crossingPlot(double degrees) {
    PlotLayout layout;
    layout.frameBox = false;
    const double aspect = 42.0 / 32.0;
    const auto line = [aspect](double angle) {
        const double m = std::tan(angle * M_PI / 180) * aspect;
        return [m](double x) { return 5 + m * (x - 5); };
    };
    layout.curves = {{line(10), 2, false}, {line(10 - degrees), 2, false}};
    return layout;
}

capture::TracerControl control(int xRange) {
    capture::TracerControl c;
    c.xRange = std::int16_t(xRange);
    return c;
}

std::vector<QPointF> trace(const QImage& image, QPoint press, bool smooth, int xRange = 2) {
    FakeCaptureHost host(image);
    if (smooth)
        capture::TraceSmooth(host.targets(), float(press.x()), float(press.y()), control(xRange),
                             capture::TraceSettings{}, true);
    else
        capture::TraceNew(host.targets(), float(press.x()), float(press.y()), control(xRange),
                          capture::TraceSettings{}, true);
    return host.points;
}

// The columns each tracer is to capture: the run-following one marks a column only where the
// next one continues the run, the averaging one every column the curve is drawn in.
testing::CurveColumns counted(bool smooth) {
    return smooth ? testing::CurveColumns::Drawn : testing::CurveColumns::GoingOn;
}

QString figures(const testing::TraceFigures& f) {
    return QStringLiteral("captured %1 %, max %2 px, median %3 px, %4 points")
        .arg(100 * f.captured, 0, 'f', 1)
        .arg(f.maxError, 0, 'f', 2)
        .arg(f.medianError, 0, 'f', 2)
        .arg(f.points);
}

// A digest of every captured point, to compare with the output recorded before the tracers
// learned to keep to their curve.
QByteArray digest(const std::vector<QPointF>& points) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QPointF& p : points)
        hash.addData(QByteArray::number(p.x()) + ',' + QByteArray::number(p.y()) + ';');
    return hash.result().toHex().left(16);
}

// Both automatic Grid Buster passes over a plot, as the user makes them to clear the whole
// grid: a Shift left click just left of the frame on its outer top row for the vertical lines,
// a Shift right click just above the frame on its outer left column for the horizontal ones.
// Each pass erases from one row (column) past its click on, so where lines end on the frame's
// outer left column they stay there.
QImage busted(const PlotFixture& plot) {
    const PlotLayout& layout = plot.layout();
    FakeCaptureHost host(plot.plot());
    host.persistentDrawing = true;
    Calibration calibration;
    calibration.AxisDefined[0] = calibration.AxisDefined[1] = true;
    calibration.CosAngle = 1;
    capture::GridCrossings crossings;
    const QRect f = layout.frame;
    const int w = layout.lineWidth;
    capture::GridBusterButtonDown(host, host, crossings, calibration, 1, 1, float(f.left() - w - 4),
                                  float(f.top() - w));
    capture::GridBusterButtonDown(host, host, crossings, calibration, 2, 1, float(f.left() - w),
                                  float(f.top() - w - 4));
    return host.display();
}

QString figures(const testing::BustFigures& f) {
    return QStringLiteral("curve pixels kept %1 %, grid pixels removed %2 %")
        .arg(100 * f.curveKept, 0, 'f', 2)
        .arg(100 * f.gridRemoved, 0, 'f', 2);
}

} // namespace

class TraceOnPlotsTest : public QObject {
    Q_OBJECT
private slots:
    void plotsWithGrids_data() {
        QTest::addColumn<PlotLayout>("layout");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("xRange");
        const QList<std::pair<const char*, PlotLayout>> plots = gridPlots();
        for (const auto& [name, layout] : plots) {
            QTest::newRow(QByteArray("TraceNew, ") + name) << layout << false << 2;
            QTest::newRow(QByteArray("TraceSmooth, ") + name) << layout << true << 2;
        }
        // The run-following tracer leaves the last column of every dash unmarked, as it leaves
        // the last column of any curve: of the drawn columns it captures 85 % alone.
        QTest::newRow("TraceNew, dashed, X increment 6") << dashedPlot() << false << 6;
        QTest::newRow("TraceSmooth, dashed, X increment 6") << dashedPlot() << true << 6;
    }
    void plotsWithGrids() {
        QFETCH(PlotLayout, layout);
        QFETCH(bool, smooth);
        QFETCH(int, xRange);
        const PlotFixture plot(layout);
        const QPoint press = plot.pointOn(0, layout.frame.left() + 4);
        const testing::TraceFigures alone = testing::measureTrace(
            plot, 0, press.x(), trace(plot.curve(0), press, smooth, xRange), counted(smooth));
        const std::vector<QPointF> points = trace(plot.plot(), press, smooth, xRange);
        const testing::TraceFigures onGrid =
            testing::measureTrace(plot, 0, press.x(), points, counted(smooth));
        qInfo().noquote() << "curve alone:" << figures(alone);
        qInfo().noquote() << "on the grid:" << figures(onGrid);
        qInfo().noquote() << "on the grid, of the drawn columns:"
                          << figures(testing::measureTrace(plot, 0, press.x(), points));
        QVERIFY2(onGrid.captured >= 0.95, qPrintable(figures(onGrid)));
        QVERIFY2(onGrid.maxError <= 3, qPrintable(figures(onGrid)));
        QVERIFY2(onGrid.medianError <= alone.medianError + 0.3, qPrintable(figures(onGrid)));
    }

    // Where another curve crosses at 20 degrees or more, each tracer stays on the curve it
    // started on, whichever of the two that is.
    void crossingCurves_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("curve");
        QTest::addColumn<bool>("smooth");
        for (double degrees : {20.0, 30.0, 45.0, 60.0, 90.0})
            for (int curve : {0, 1})
                for (bool smooth : {false, true}) {
                    const QString name = QStringLiteral("%1, %2 degrees, from curve %3")
                                             .arg(smooth ? "TraceSmooth" : "TraceNew")
                                             .arg(degrees)
                                             .arg(curve);
                    QTest::newRow(qPrintable(name)) << degrees << curve << smooth;
                }
    }
    void crossingCurves() {
        QFETCH(double, degrees);
        QFETCH(int, curve);
        QFETCH(bool, smooth);
        const PlotFixture plot(crossingPlot(degrees));
        const QPoint press = plot.pointOn(curve, *plot.curveColumns(curve, 0).begin() + 4);
        const testing::TraceFigures alone =
            testing::measureTrace(plot, curve, press.x(), trace(plot.curve(curve), press, smooth));
        const testing::TraceFigures crossed =
            testing::measureTrace(plot, curve, press.x(), trace(plot.plot(), press, smooth));
        qInfo().noquote() << "curve alone:" << figures(alone);
        qInfo().noquote() << "crossed:" << figures(crossed);
        QVERIFY2(crossed.maxError <= 3 && crossed.captured >= std::min(0.95, alone.captured),
                 qPrintable(figures(crossed)));
    }

    // The automatic Grid Buster on the same plots keeps the curve and removes the grid, and the
    // trace after it follows the whole curve.
    void gridBusterKeepsTheCurve_data() {
        QTest::addColumn<PlotLayout>("layout");
        QTest::addColumn<int>("xRange");
        for (const auto& [name, layout] : gridPlots())
            QTest::newRow(name) << layout << 2;
        QTest::newRow("dashed, X increment 6") << dashedPlot() << 6;
    }
    void gridBusterKeepsTheCurve() {
        QFETCH(PlotLayout, layout);
        QFETCH(int, xRange);
        const PlotFixture plot(layout);
        const QImage after = busted(plot);
        // The pass over the lines of constant Y erases from one column right of its click on.
        const testing::BustFigures bust =
            testing::measureBust(plot, after, layout.frame.left() - layout.lineWidth);
        const QPoint press = plot.pointOn(0, layout.frame.left() + 4);
        const std::vector<QPointF> points = trace(after, press, false, xRange);
        const testing::TraceFigures traced =
            testing::measureTrace(plot, 0, press.x(), points, counted(false));
        qInfo().noquote() << figures(bust);
        qInfo().noquote() << "trace after it:" << figures(traced);
        qInfo().noquote() << "trace after it, of the drawn columns:"
                          << figures(testing::measureTrace(plot, 0, press.x(), points));
        QVERIFY2(bust.curveKept >= 0.995, qPrintable(figures(bust)));
        QVERIFY2(traced.captured >= 0.95, qPrintable(figures(traced)));
        QVERIFY2(traced.maxError <= 3, qPrintable(figures(traced)));
        QVERIFY2(bust.gridRemoved >= 0.99, qPrintable(figures(bust)));
    }

    // A curve running into a black block (a thick frame, a legend box) ends at its edge: the
    // points predicted across the block are kept only where the curve comes out again.
    void aCurveEndingInABlockLeavesNoPointsInIt_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("comesOut");
        QTest::newRow("TraceNew, ends") << false << false;
        QTest::newRow("TraceSmooth, ends") << true << false;
        QTest::newRow("TraceNew, comes out") << false << true;
        QTest::newRow("TraceSmooth, comes out") << true << true;
    }
    void aCurveEndingInABlockLeavesNoPointsInIt() {
        QFETCH(bool, smooth);
        QFETCH(bool, comesOut);
        QImage image = testing::imageWith(
            {120, 60}, {testing::box(10, 30, 59, 31), testing::box(60, 5, 79, 55)});
        if (comesOut)
            testing::blackBox(image, 80, 30, 109, 31);
        const std::vector<QPointF> points = trace(image, QPoint(12, 30), smooth);
        QVERIFY(!points.empty());
        const auto inBlock = [](const QPointF& p) { return p.x() >= 60 && p.x() < 80; };
        const auto last = std::max_element(points.begin(), points.end(),
                                           [](QPointF a, QPointF b) { return a.x() < b.x(); });
        if (comesOut) {
            // Across the block the points keep to the curve's row.
            QVERIFY(last->x() >= 100);
            for (const QPointF& p : points)
                if (inBlock(p))
                    QVERIFY2(std::fabs(p.y() - 30.5) <= 1, qPrintable(QString::number(p.y())));
        } else {
            QVERIFY2(last->x() < 60, qPrintable(QString::number(last->x())));
        }
    }

    // On a curve alone every tracer gives what it gave before, mark for mark (the averaging
    // tracer as it has been since its centre is the middle of the rows it finds).
    void cleanCurvesUnchanged_data() {
        QTest::addColumn<int>("curve");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<QByteArray>("expected");
        const char* names[] = {"sine", "narrow peaks", "steep rise", "shallow wave"};
        const QList<std::tuple<int, int, bool, QByteArray>> cases{
            {0, 1, false, "6aeb9a8ff390fc10"}, {0, 3, false, "7f5db969353ba9b7"},
            {1, 1, false, "effa7ad23893587e"}, {1, 2, false, "3c3cf8e42f1d8399"},
            {2, 2, false, "14d6f032e1eead70"}, {3, 5, false, "19a8547fa5ec2a46"},
            {0, 1, true, "05f182c825bce0ca"},  {0, 3, true, "89d3b5b6c0a2cff8"},
            {1, 1, true, "323af1651ac6f712"},  {1, 2, true, "d739211cc51df59c"},
            {2, 2, true, "c93d6b8442d175d0"},  {3, 5, true, "284638b6d942e1d4"}};
        for (const auto& [curve, pen, smooth, expected] : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 px, %3")
                                         .arg(names[curve])
                                         .arg(pen)
                                         .arg(smooth ? "TraceSmooth" : "TraceNew")))
                << curve << pen << smooth << expected;
    }
    void cleanCurvesUnchanged() {
        QFETCH(int, curve);
        QFETCH(int, penWidth);
        QFETCH(bool, smooth);
        QFETCH(QByteArray, expected);
        const std::function<double(double)> functions[] = {
            [](double x) { return 5 + 3.2 * std::sin(x * 0.9); },
            [](double x) {
                return 1 + 8 * std::exp(-std::pow((x - 3) / 0.08, 2)) +
                       6 * std::exp(-std::pow((x - 7) / 0.15, 2));
            },
            [](double x) { return 0.5 + 9 / (1 + std::exp(-(x - 5) * 6)); },
            [](double x) { return 5 + 0.4 * std::sin(x * 2); }};
        PlotLayout layout;
        layout.frameBox = false;
        layout.curves = {{functions[curve], penWidth, false}};
        const PlotFixture plot(layout);
        FakeCaptureHost host(plot.plot());
        capture::TracerControl all = control(2);
        all.above = all.below = true;
        const QPoint press = plot.pointOn(0, layout.frame.left() + 2);
        if (smooth)
            capture::TraceSmooth(host.targets(), float(press.x()), float(press.y()), all,
                                 capture::TraceSettings{}, true);
        else
            capture::TraceNew(host.targets(), float(press.x()), float(press.y()), all,
                              capture::TraceSettings{}, true);
        QCOMPARE(digest(host.points), expected);
    }
};

GRAPHIZE_TEST_MAIN(TraceOnPlotsTest)
#include "test_trace_on_plots.moc"
