// Picking a curve by its colour: which colours count as the curve, the picture's main colours,
// and whole colour plots (three curves crossing over a grey grid, with and without
// anti-aliasing) where each curve, isolated by its colour and traced, is measured against its
// function.
#include "capture/tracer.h"
#include "colour_plot_fixtures.h"
#include "fake_capture_host.h"
#include "image/colour_isolation.h"
#include "support/test_support.h"

#include <QPainter>
#include <cmath>

using colour::CurveColour;
using testing::PlotFixture;
using testing::PlotLayout;

namespace {

const QRgb Red = qRgb(214, 39, 40);
const QRgb Blue = qRgb(31, 119, 180);
const QRgb Green = qRgb(44, 160, 44);
const QRgb White = qRgb(255, 255, 255);

// colour blended with white: share of the colour 0..1.
QRgb onWhite(QRgb colour, double share) {
    const auto mix = [share](int c) { return int(std::lround(c * share + 255 * (1 - share))); };
    return qRgb(mix(qRed(colour)), mix(qGreen(colour)), mix(qBlue(colour)));
}

std::vector<double> steps(double from, double to, double step) {
    std::vector<double> values;
    for (double v = from; v <= to + 1e-9; v += step)
        values.push_back(v);
    return values;
}

// Three curves that cross each other several times: a wave, a rising and a falling line.
PlotLayout threeCurves() {
    PlotLayout layout;
    layout.frameBox = false;
    layout.gridX = steps(1, 9, 1);
    layout.gridY = steps(1, 9, 1);
    layout.curves = {{[](double x) { return 5 + 3.2 * std::sin(x * 0.9); }, 2, false},
                     {[](double x) { return 1.5 + 0.75 * x; }, 2, false},
                     {[](double x) { return 8.5 - 0.7 * x; }, 2, false}};
    return layout;
}

std::vector<QPointF> trace(const QImage& image, QPoint press, bool smooth) {
    testing::FakeCaptureHost host(image);
    capture::TracerControl control;
    control.xRange = 2;
    if (smooth)
        capture::TraceSmooth(host.targets(), float(press.x()), float(press.y()), control,
                             capture::TraceSettings{}, true);
    else
        capture::TraceNew(host.targets(), float(press.x()), float(press.y()), control,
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

} // namespace

class ColourIsolationTest : public QObject {
    Q_OBJECT
private slots:
    void curveColours_data() {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the curve's colour") << Red << true;
        QTest::newRow("a little off, as in a JPEG file") << qRgb(200, 50, 30) << true;
        QTest::newRow("anti-aliased edge, 70 % line") << onWhite(Red, 0.7) << true;
        QTest::newRow("anti-aliased edge, half line") << onWhite(Red, 0.5) << true;
        QTest::newRow("mostly paper, 15 % line") << onWhite(Red, 0.15) << false;
        QTest::newRow("the paper") << White << false;
        QTest::newRow("another curve") << Blue << false;
        QTest::newRow("another curve's edge") << onWhite(Green, 0.5) << false;
        QTest::newRow("grey grid") << qRgb(190, 190, 190) << false;
        QTest::newRow("black frame") << qRgb(0, 0, 0) << false;
        QTest::newRow("red over blue at a crossing") << qRgb(122, 79, 110) << false;
    }
    void curveColours() {
        QFETCH(QRgb, pixel);
        QFETCH(bool, kept);
        QCOMPARE(colour::isCurveColour(pixel, CurveColour{Red, White, colour::DefaultTolerance}),
                 kept);
    }

    // Tolerance 0 keeps the exact blend only; a wider tolerance takes in nearby colours.
    void toleranceWidens() {
        const CurveColour exact{Red, White, 0};
        QVERIFY(colour::isCurveColour(Red, exact));
        QVERIFY(!colour::isCurveColour(qRgb(214, 39, 50), exact));
        QVERIFY(colour::isCurveColour(qRgb(214, 39, 50), CurveColour{Red, White, 12}));
        QVERIFY(!colour::isCurveColour(Blue, CurveColour{Red, White, 150}));
        QVERIFY(colour::isCurveColour(Blue, CurveColour{Red, White, colour::MaxTolerance}));
    }

    // The result is black and white only, part and whole agree, and the area is clipped.
    void isolatesWholeAndPart() {
        QImage plot(60, 40, QImage::Format_RGB32);
        plot.fill(White);
        for (int x = 0; x < 60; ++x) {
            plot.setPixel(x, 10, Red);
            plot.setPixel(x, 11, onWhite(Red, 0.55));
            plot.setPixel(x, 20, Blue);
        }
        const CurveColour red{Red, White, colour::DefaultTolerance};
        const QImage whole = colour::isolateCurve(plot, red);
        QCOMPARE(whole.size(), plot.size());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                QCOMPARE(whole.pixel(x, y), (y == 10 || y == 11) ? qRgb(0, 0, 0) : White);
        const QImage part = colour::isolateCurve(plot, QRect(50, 5, 30, 10), red);
        QCOMPARE(part.size(), QSize(10, 10));
        QCOMPARE(part, whole.copy(50, 5, 10, 10));
        QVERIFY(colour::isolateCurve(plot, QRect(70, 0, 5, 5), red).isNull());
        QVERIFY(colour::isolateCurve(QImage(), red).isNull());
    }

    // A click on a curve's pale edge gives its full colour; beside a crossing, not the other
    // curve's; on the paper, the paper's.
    void pickGivesTheCurvesFullColour_data() {
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<QRgb>("picked");
        QTest::newRow("the curve") << QPoint(10, 20) << Red;
        QTest::newRow("its pale edge") << QPoint(10, 21) << Red;
        QTest::newRow("its paler edge two rows off") << QPoint(10, 22) << Red;
        QTest::newRow("red edge beside the blue curve") << QPoint(30, 21) << Red;
        QTest::newRow("blue beside the red curve") << QPoint(30, 23) << Blue;
        QTest::newRow("the paper") << QPoint(10, 5) << White;
        QTest::newRow("outside") << QPoint(60, 5) << QRgb(0);
    }
    void pickGivesTheCurvesFullColour() {
        QFETCH(QPoint, click);
        QFETCH(QRgb, picked);
        QImage plot(40, 40, QImage::Format_RGB32);
        plot.fill(White);
        for (int x = 0; x < 40; ++x) {
            plot.setPixel(x, 20, Red);
            plot.setPixel(x, 21, onWhite(Red, 0.6));
            plot.setPixel(x, 22, onWhite(Red, 0.3));
        }
        for (int y = 22; y < 40; ++y)
            plot.setPixel(30, y, Blue);
        QCOMPARE(colour::pickCurveColour(plot, click, White), picked);
    }

    // A thin anti-aliased line, whose pixels are mostly blends with the paper, comes out solid:
    // a pixel in every column, each column's pixels touching the next column's.
    void antialiasedLineComesOutSolid_data() {
        QTest::addColumn<double>("slope");
        for (double slope : {0.05, 0.1, 0.2, 0.37, 0.5, 0.8, 1.3, 2.5})
            QTest::newRow(qPrintable(QStringLiteral("slope %1").arg(slope))) << slope;
    }
    void antialiasedLineComesOutSolid() {
        QFETCH(double, slope);
        // As far right as the line stays 10 px inside the picture.
        const int run = int(std::min(180.0, 150.0 / slope));
        QImage plot(200, 170, QImage::Format_RGB32);
        plot.fill(White);
        {
            QPainter painter(&plot);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor::fromRgb(Red), 1.0));
            painter.drawLine(QPointF(10, 10.3), QPointF(10 + run, 10.3 + run * slope));
        }
        const QImage kept =
            colour::isolateCurve(plot, CurveColour{Red, White, colour::DefaultTolerance});
        int previousTop = -1, previousBottom = -1;
        for (int x = 12; x < 8 + run; ++x) {
            int top = -1, bottom = -1;
            for (int y = 0; y < kept.height(); ++y)
                if (kept.pixel(x, y) == qRgb(0, 0, 0)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            QVERIFY2(top >= 0, qPrintable(QStringLiteral("column %1 is empty").arg(x)));
            if (previousTop >= 0)
                QVERIFY2(top <= previousBottom + 1 && bottom >= previousTop - 1,
                         qPrintable(QStringLiteral("gap before column %1").arg(x)));
            previousTop = top;
            previousBottom = bottom;
        }
    }

    // The main colours come most common first, each with its share; a scanner's noise around a
    // colour and the blends at its edges do not split it, rare colours are left out.
    void mainColoursWithShares() {
        QImage plot(200, 100, QImage::Format_RGB32);
        plot.fill(White);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const int noise = (x * 7 + y * 13) % 9 - 4;
                if (x < 40)
                    plot.setPixel(x, y, qRgb(214 + noise, 39 - noise, 40 + noise));
                else if (x < 60)
                    plot.setPixel(x, y, Blue);
                else if (x < 63) // the blue's anti-aliased edge
                    plot.setPixel(x, y, onWhite(Blue, 0.3 + 0.2 * (x - 60)));
            }
        plot.setPixel(199, 99, Green);
        const QList<colour::MainColour> colours = colour::mainColours(plot, 8);
        QCOMPARE(colours.size(), 3);
        QCOMPARE(colours[0].colour, White);
        QCOMPARE(colours[0].share, 0.685 - 1.0 / 20000);
        QVERIFY(std::abs(qRed(colours[1].colour) - 214) <= 4);
        QVERIFY(std::abs(qGreen(colours[1].colour) - 39) <= 4);
        QCOMPARE(colours[1].share, 0.2);
        QCOMPARE(colours[2].colour, Blue);
        QCOMPARE(colours[2].share, 0.115);
        QCOMPARE(colour::mainColours(plot, 2).size(), 2);
    }

    // A JPEG file draws one curve in shades farther apart than a scan's noise (#509952 and
    // #3C9B3D, 29 apart): within the tolerance they are listed once, the more common naming
    // it, with the shares added; the paper is never merged with a pale colour.
    void coloursWithinTheToleranceAreOne_data() {
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QList<QRgb>>("listed");
        QTest::addColumn<QList<double>>("shares");
        const QRgb shade1 = qRgb(0x50, 0x99, 0x52);
        const QRgb shade2 = qRgb(0x3C, 0x9B, 0x3D);
        const QRgb pale = qRgb(230, 190, 190);
        QTest::newRow("tolerance 50")
            << 50 << QList<QRgb>{White, shade1, pale} << QList<double>{0.75, 0.2, 0.05};
        QTest::newRow("tolerance 20") << 20 << QList<QRgb>{White, shade1, shade2, pale}
                                      << QList<double>{0.75, 0.12, 0.08, 0.05};
        QTest::newRow("tolerance 120, the pale pink within it of the paper")
            << 120 << QList<QRgb>{White, shade1, pale} << QList<double>{0.75, 0.2, 0.05};
    }
    void coloursWithinTheToleranceAreOne() {
        QFETCH(int, tolerance);
        QFETCH(QList<QRgb>, listed);
        QFETCH(QList<double>, shares);
        QImage plot(100, 100, QImage::Format_RGB32);
        plot.fill(White);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 25; ++x)
                plot.setPixel(x, y,
                              x < 12 ? qRgb(0x50, 0x99, 0x52)
                                     : (x < 20 ? qRgb(0x3C, 0x9B, 0x3D) : qRgb(230, 190, 190)));
        const QList<colour::MainColour> colours = colour::mainColours(plot, 8, tolerance);
        QCOMPARE(colours.size(), listed.size());
        for (qsizetype i = 0; i < colours.size(); ++i) {
            QCOMPARE(colours[i].colour, listed[i]);
            QCOMPARE(colours[i].share, shares[i]);
        }
    }

    // Each of three curves crossing each other over a grey or a coloured grid, isolated by its
    // colour and traced: at least 95 % of its columns, no point more than 3 px off, median within
    // 0.5 px.
    void tracesEachCurveOfAColourPlot_data() {
        QTest::addColumn<int>("curve");
        QTest::addColumn<bool>("antialiased");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<QRgb>("grid");
        const char* names[] = {"red", "blue", "green"};
        const std::pair<const char*, QRgb> grids[] = {{"grey grid", qRgb(190, 190, 190)},
                                                      {"yellow grid", qRgb(240, 230, 140)}};
        for (const auto& [gridName, grid] : grids)
            for (bool antialiased : {true, false})
                for (bool smooth : {false, true})
                    for (int curve = 0; curve < 3; ++curve)
                        QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3, %4")
                                                     .arg(names[curve])
                                                     .arg(antialiased ? "anti-aliased" : "aliased")
                                                     .arg(smooth ? "TraceSmooth" : "TraceNew")
                                                     .arg(gridName)))
                            << curve << antialiased << smooth << grid;
    }
    void tracesEachCurveOfAColourPlot() {
        QFETCH(int, curve);
        QFETCH(bool, antialiased);
        QFETCH(bool, smooth);
        QFETCH(QRgb, grid);
        const PlotFixture truth(threeCurves());
        const std::vector<QRgb> colours{Red, Blue, Green};
        const QImage plot = testing::drawColourPlot(truth, {colours, grid, antialiased});
        const QPoint press = truth.pointOn(curve, truth.layout().frame.left() + 4);
        // The colour the user picks with a click on the curve where the trace starts.
        const QImage isolated =
            colour::isolateCurve(plot, CurveColour{colour::pickCurveColour(plot, press, White),
                                                   White, colour::DefaultTolerance});
        const testing::TraceFigures f =
            testing::measureTrace(truth, curve, press.x(), trace(isolated, press, smooth));
        // The same tracer on the same curve drawn black alone: TraceSmooth keeps about half a
        // pixel off a falling line even there, and isolating may add nothing to that.
        const testing::TraceFigures alone = testing::measureTrace(
            truth, curve, press.x(), trace(truth.curve(curve), press, smooth));
        qInfo().noquote() << figures(f) << "| drawn black alone:" << figures(alone);
        QVERIFY2(f.captured >= 0.95, qPrintable(figures(f)));
        QVERIFY2(f.maxError <= 3, qPrintable(figures(f)));
        QVERIFY2(f.medianError <= std::max(0.5, alone.medianError + 0.1), qPrintable(figures(f)));
    }
};

GRAPHIZE_TEST_MAIN(ColourIsolationTest)
#include "test_colour_isolation.moc"
