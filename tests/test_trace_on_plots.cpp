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
using testing::PlotSpec;

Q_DECLARE_METATYPE(PlotSpec)

namespace {

std::vector<double> steps(double from, double to, double step) {
    std::vector<double> values;
    for (double v = from; v <= to + 1e-9; v += step)
        values.push_back(v);
    return values;
}

// A log-Y plot: decades and their 2 and 5, a line every X unit.
PlotSpec logPlot(int lineWidth) {
    PlotSpec layout;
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

PlotSpec linearPlot(int lineWidth, int penWidth) {
    PlotSpec layout;
    layout.lineWidth = lineWidth;
    layout.gridX = steps(1, 9, 1);
    layout.gridY = steps(1, 9, 1);
    layout.curves = {{[](double x) { return 5 + 3.2 * std::sin(x * 0.9); }, penWidth, false}};
    return layout;
}

// A curve whose minimum runs along the line y = 2 for about 20 columns.
PlotSpec alongPlot() {
    PlotSpec layout = linearPlot(1, 2);
    layout.curves = {{[](double x) { return 2.02 + 0.28 * (x - 5) * (x - 5); }, 2, false}};
    return layout;
}

PlotSpec dashedPlot() {
    PlotSpec layout = linearPlot(1, 2);
    layout.curves[0].dashed = true;
    return layout;
}

QList<std::pair<const char*, PlotSpec>> gridPlots() {
    PlotSpec noisy = linearPlot(2, 3);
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
PlotSpec crossingPlot(double degrees) {
    PlotSpec layout;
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

// Both automatic Grid Buster passes over a plot, as the user makes them: a Shift left click
// just left of the frame on its top row for the vertical lines, a Shift right click just above
// the frame on its left column for the horizontal ones.
QImage busted(const PlotFixture& plot) {
    const PlotSpec& layout = plot.layout();
    FakeCaptureHost host(plot.plot());
    host.persistentDrawing = true;
    Calibration calibration;
    calibration.AxisDefined[0] = calibration.AxisDefined[1] = true;
    calibration.CosAngle = 1;
    capture::GridCrossings crossings;
    const QRect f = layout.frame;
    capture::GridBusterButtonDown(host, host, crossings, calibration, 1, 1,
                                  float(f.left() - layout.lineWidth - 4), float(f.top()));
    capture::GridBusterButtonDown(host, host, crossings, calibration, 2, 1, float(f.left()),
                                  float(f.top() - layout.lineWidth - 4));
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
        QTest::addColumn<PlotSpec>("layout");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("xRange");
        // Plots where the tracer still leaves its curve: where scan grain or dashes meet the
        // grid, and the averaging tracer where a 3 px line meets the curve and, off by a little
        // more than 3 px once, on the 2 px grid.
        QTest::addColumn<bool>("stillLeaves");
        const QList<std::pair<const char*, PlotSpec>> plots = gridPlots();
        for (const auto& [name, layout] : plots) {
            const bool noisy = QByteArray(name).startsWith("noisy");
            QTest::newRow(QByteArray("TraceNew, ") + name) << layout << false << 2 << noisy;
            QTest::newRow(QByteArray("TraceSmooth, ") + name)
                << layout << true << 2
                << (noisy || QByteArray(name).contains("3 px grid") ||
                    QByteArray(name).contains("2 px grid"));
        }
        QTest::newRow("TraceNew, dashed, X increment 6") << dashedPlot() << false << 6 << true;
        QTest::newRow("TraceSmooth, dashed, X increment 6") << dashedPlot() << true << 6 << true;
    }
    void plotsWithGrids() {
        QFETCH(PlotSpec, layout);
        QFETCH(bool, smooth);
        QFETCH(int, xRange);
        QFETCH(bool, stillLeaves);
        const PlotFixture plot(layout);
        const QPoint press = plot.pointOn(0, layout.frame.left() + 4);
        const testing::TraceFigures alone =
            testing::measureTrace(plot, 0, press.x(), trace(plot.curve(0), press, smooth, xRange));
        const testing::TraceFigures onGrid =
            testing::measureTrace(plot, 0, press.x(), trace(plot.plot(), press, smooth, xRange));
        qInfo().noquote() << "curve alone:" << figures(alone);
        qInfo().noquote() << "on the grid:" << figures(onGrid);
        if (stillLeaves)
            QEXPECT_FAIL("", "the tracer still leaves its curve on this plot", Abort);
        QVERIFY(onGrid.captured >= 0.95 && onGrid.maxError <= 3 &&
                onGrid.medianError <= alone.medianError + 0.3);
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
        QTest::addColumn<bool>("stillLeaves");
        // Crossings where a tracer still leaves its curve.
        const QStringList leaves{"TraceSmooth, 60 degrees, from curve 0"};
        for (double degrees : {20.0, 30.0, 45.0, 60.0, 90.0})
            for (int curve : {0, 1})
                for (bool smooth : {false, true}) {
                    const QString name = QStringLiteral("%1, %2 degrees, from curve %3")
                                             .arg(smooth ? "TraceSmooth" : "TraceNew")
                                             .arg(degrees)
                                             .arg(curve);
                    QTest::newRow(qPrintable(name))
                        << degrees << curve << smooth << leaves.contains(name);
                }
    }
    void crossingCurves() {
        QFETCH(double, degrees);
        QFETCH(int, curve);
        QFETCH(bool, smooth);
        QFETCH(bool, stillLeaves);
        const PlotFixture plot(crossingPlot(degrees));
        const QPoint press = plot.pointOn(curve, *plot.curveColumns(curve, 0).begin() + 4);
        const testing::TraceFigures alone =
            testing::measureTrace(plot, curve, press.x(), trace(plot.curve(curve), press, smooth));
        const testing::TraceFigures crossed =
            testing::measureTrace(plot, curve, press.x(), trace(plot.plot(), press, smooth));
        qInfo().noquote() << "curve alone:" << figures(alone);
        qInfo().noquote() << "crossed:" << figures(crossed);
        if (stillLeaves)
            QEXPECT_FAIL("", "the tracer still leaves its curve at this crossing", Abort);
        QVERIFY2(crossed.maxError <= 3 && crossed.captured >= std::min(0.95, alone.captured),
                 qPrintable(figures(crossed)));
    }

    // The automatic Grid Buster on the same plots keeps the curve and removes the grid, and the
    // trace after it follows the whole curve.
    void gridBusterKeepsTheCurve_data() {
        QTest::addColumn<PlotSpec>("layout");
        QTest::addColumn<int>("xRange");
        for (const auto& [name, layout] : gridPlots())
            QTest::newRow(name) << layout << 2;
        QTest::newRow("dashed, X increment 6") << dashedPlot() << 6;
    }
    void gridBusterKeepsTheCurve() {
        QFETCH(PlotSpec, layout);
        QFETCH(int, xRange);
        const PlotFixture plot(layout);
        const QImage after = busted(plot);
        const testing::BustFigures bust = testing::measureBust(plot, after);
        const QPoint press = plot.pointOn(0, layout.frame.left() + 4);
        const testing::TraceFigures alone =
            testing::measureTrace(plot, 0, press.x(), trace(plot.curve(0), press, false, xRange));
        const testing::TraceFigures traced =
            testing::measureTrace(plot, 0, press.x(), trace(after, press, false, xRange));
        qInfo().noquote() << figures(bust);
        qInfo().noquote() << "trace after it:" << figures(traced);
        QVERIFY2(bust.curveKept >= 0.995, qPrintable(figures(bust)));
        // A dashed curve loses the last column of every dash even alone.
        QVERIFY2(traced.captured >= std::min(0.95, alone.captured), qPrintable(figures(traced)));
        QVERIFY2(traced.maxError <= 3, qPrintable(figures(traced)));
        QEXPECT_FAIL(
            "", "stubs stay on the click's row and column and where a curve touches a line", Abort);
        QVERIFY2(bust.gridRemoved >= 0.99, qPrintable(figures(bust)));
    }

    // On a curve alone every tracer gives what it gave before, mark for mark.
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
            {0, 1, true, "955aa3e9c4bb02e8"},  {0, 3, true, "d5eb27647e7fc8ad"},
            {1, 1, true, "3ede0897cbd4ed76"},  {1, 2, true, "ed61eb44d7951cae"},
            {2, 2, true, "12b25a938425bfa4"},  {3, 5, true, "fa0d9d8c6f506e73"}};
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
        PlotSpec layout;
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
