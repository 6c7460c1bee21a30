// The calibration arithmetic: recording the three points and the axis geometry, pixel-to-real
// conversion with its resolution outputs, the inverse, and every refusal and arithmetic error.
// Expected values are worked out by hand or by an independent geometric model of the axes.
#include "calibration/axis_values.h"
#include "calibration/calibration_math.h"
#include "calibration/define_axis.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>

namespace {

// Three calibration clicks: pixel positions (rows counted upward) and the typed values.
struct Setup {
    // The setups are filled by position, so the order of these fields is part of every constant
    // below: origin, X-axis point and Y-axis point, each as column then row.
    int ox, oy, xx, xy, yx, yy;
    // Four values are enough, because the two axis points borrow their other coordinate from the
    // origin. They are doubles here and are narrowed to single precision once recorded.
    double X0, Y0, X1, Y2;
    bool xLog, yLog;
};

// One recording: the point, the typed texts and the live pixel captions.
struct Click {
    // The values stay texts so that a case can type something that is not a number, such as an
    // empty box or a date. The index is 0 for the origin, 1 for the X-axis point and 2 for the
    // Y-axis point.
    int index;
    QString xText, yText, xPixel, yPixel;
};

} // namespace

// QTest keeps table columns as meta types, so both structs must be declared before addColumn and
// QFETCH use them. The macro has to stand at global scope, which is why the unnamed namespace is
// closed and opened again around it.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Click)

namespace {

AxisEntry entry(double vx, double vy, int px, int py) {
    // Ten significant digits are more than a single can hold, so passing the value through text
    // does not change what is recorded.
    return {QString::number(vx, 'g', 10), QString::number(vy, 'g', 10), QString::number(px),
            QString::number(py)};
}

// Records the three points of a setup as the workflow does (the X-axis point carries the
// origin's Y, the Y-axis point the origin's X); false if any point was refused.
bool calibrate(const Setup& s, Calibration& cal) {
    cal.XLog = s.xLog;
    cal.YLog = s.yLog;
    // The order 0, 1, 2 matters: the length of the Y axis is worked out from the angle that point
    // 1 sets. The && chain stops at the first refusal, so later points are then not tried.
    return DefineAxis(cal, 0, entry(s.X0, s.Y0, s.ox, s.oy)).recorded &&
           DefineAxis(cal, 1, entry(s.X1, s.Y0, s.xx, s.xy)).recorded &&
           DefineAxis(cal, 2, entry(s.X0, s.Y2, s.yx, s.yy)).recorded;
}

// A calibration as it may come from elsewhere than the clicks (a project file): recorded with
// distinct values, then given the setup's values, even equal ones that a click refuses.
bool calibrateWithValues(const Setup& s, Calibration& cal) {
    Setup distinct = s;
    distinct.X1 = s.X0 + 1;
    distinct.Y2 = s.Y0 + 1;
    if (!calibrate(distinct, cal))
        return false;
    cal.AxisValX[1] = float(s.X1);
    cal.AxisValY[2] = float(s.Y2);
    return true;
}

Click click(int index, const QString& x, const QString& y, int px, int py) {
    return {index, x, y, QString::number(px), QString::number(py)};
}

// A RuntimeError from DefineAxis passes straight through; the tests of abandoned recordings depend
// on catching it.
DefineAxisResult apply(Calibration& cal, const Click& c) {
    return DefineAxis(cal, std::int16_t(c.index), {c.xText, c.yText, c.xPixel, c.yPixel});
}

// The independent model: the X axis is the line from the origin to the X-axis point; the Y axis
// is its perpendicular through the origin, and the Y-axis point counts as lying on it at its
// row. Returns how far (px, py) lies along each axis as a fraction of the way to the axis point.
void fractions(const Setup& s, double px, double py, double& fx, double& fy) {
    const double ax = s.xx - s.ox;
    const double ay = s.xy - s.oy;
    const double len = std::hypot(ax, ay);
    const double ex = ax / len;
    const double ey = ay / len;
    const double dx = px - s.ox;
    const double dy = py - s.oy;
    // The bracket is the distance along the axis in pixels, since (ex, ey) has length 1. Dividing
    // by len turns it into a share of the way to the X-axis point; it may be negative or above 1.
    fx = (dx * ex + dy * ey) / len;
    // This is the signed distance from the X axis line. With the X point left of the origin its
    // sign flips, but yPointAcross flips too, so fy stays positive towards the Y-axis point: for
    // XLeft at row 140 it is -100 / -200 = 0.5.
    const double across = -dx * ey + dy * ex;
    // Only the row of the Y-axis point is used, not its column. For Tilted, 100 rows divided by
    // 0.998752 give 100.125 pixels along the perpendicular. ex is not zero in a valid setup,
    // because an X point in the origin's column is refused.
    const double yPointAcross = (s.yy - s.oy) / ex;
    fy = across / yPointAcross;
}

double axisValue(double v0, double v1, double f, bool log) {
    // A log axis moves by equal factors: from 1 to 1000, a third of the way gives 1 * 1000^(1/3) =
    // 10. This needs a v0 other than zero and both values of the same sign.
    return log ? v0 * std::pow(v1 / v0, f) : v0 + (v1 - v0) * f;
}

double modelX(const Setup& s, double px, double py) {
    double fx, fy;
    fractions(s, px, py, fx, fy);
    return axisValue(s.X0, s.X1, fx, s.xLog);
}

double modelY(const Setup& s, double px, double py) {
    double fx, fy;
    fractions(s, px, py, fx, fy);
    return axisValue(s.Y0, s.Y2, fy, s.yLog);
}

bool near(double actual, double expected, double scale, double tolerance = 2e-5) {
    // The margin is relative to the expected value but does not shrink below tolerance * scale.
    // With an expected 0 and a scale of 10 an error of 0.0002 passes; a scale of 0 makes the check
    // purely relative, which suits values that cannot be zero.
    return std::fabs(actual - expected) <= tolerance * std::max(std::fabs(expected), scale);
}

// Nine significant digits are enough to tell any two neighbouring singles apart in the failure
// text.
QString mismatch(const char* what, double actual, double expected) {
    return QStringLiteral("%1: got %2, expected %3")
        .arg(QLatin1String(what))
        .arg(actual, 0, 'g', 9)
        .arg(expected, 0, 'g', 9);
}

// This has to be a macro: QVERIFY2 leaves the function it stands in, and from a helper function
// the test slot would run on after a failure. Each argument is used more than once, so it must not
// have side effects.
#define QVERIFY_NEAR(actual, expected, scale)                                                      \
    QVERIFY2(near((actual), (expected), (scale)),                                                  \
             qPrintable(mismatch(#actual, (actual), (expected))))

// 300 columns span 10 X units and 200 rows span 100 Y units, so one column is 1/30 and one row is
// 0.5.
const Setup Unrotated{50, 40, 350, 40, 50, 240, 0, 0, 10, 100, false, false};
// The X values grow to the left: 30 units over 300 columns, measured from an origin at column 400.
// This is the setup that yields a negative X axis length.
const Setup XLeft{400, 40, 100, 40, 400, 240, 0, 0, 30, 100, false, false};
// X-axis point 100 right and 5 up; the Y-axis point lies on the perpendicular.
const Setup Tilted{100, 100, 200, 105, 95, 200, 0, 2, 1, 3, false, false};
// About 10 degrees: 295 right, 52 up; the Y-axis point 52 left, 295 up.
const Setup Ten{100, 100, 395, 152, 48, 395, 2, -1, 9, 4, false, false};
// About -9.5 degrees, the Y-axis point off the perpendicular.
const Setup Down{100, 300, 400, 250, 150, 600, -3, 5, 7, 25, false, false};
// Three decades over 300 columns, so 100 columns multiply X by ten. LogY below has two decades
// over 200 rows, which is the same 100 pixels per decade.
const Setup LogX{50, 50, 350, 50, 50, 250, 1, 0, 1000, 10, true, false};
const Setup LogY{50, 50, 350, 50, 50, 250, 0, 1, 10, 100, false, true};
const Setup LogLog{50, 50, 350, 50, 50, 250, 1, 1, 1000, 100, true, true};

Setup withLogs(Setup s, bool xLog, bool yLog) {
    s.xLog = xLog;
    s.yLog = yLog;
    // Log axes need positive values on both points.
    if (xLog) {
        // The setup is a copy, so the shared constants keep their linear values.
        s.X0 = 0.5;
        s.X1 = 200;
    }
    if (yLog) {
        // This Y axis falls by two decades, from 3 to 0.03, so a log axis whose ratio is below 1
        // is covered as well as the rising X axis.
        s.Y0 = 3;
        s.Y2 = 0.03;
    }
    return s;
}

// Outputs are preset to this value to prove that a call left them alone. It is exact in single
// precision and is not a result that these cases would produce.
const float Sentinel = 7.5f;

} // namespace

class CalibrationMathTest : public QObject {
    Q_OBJECT
private slots:
    void log10_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("expected");
        QTest::newRow("1000") << 1000.0f << 3.0f;
        QTest::newRow("1") << 1.0f << 0.0f;
        QTest::newRow("0.01") << 0.01f << -2.0f;
        QTest::newRow("2") << 2.0f << 0.30103f;
        // Zero and negative numbers have no logarithm, and Log10 answers 0 for them instead of
        // raising an error. Later cases rest on this: such a value is treated like the value 1,
        // and a negative ratio gives an axis without extent.
        QTest::newRow("zero gives 0") << 0.0f << 0.0f;
        QTest::newRow("negative gives 0") << -5.0f << 0.0f;
    }
    void log10() {
        QFETCH(float, value);
        QFETCH(float, expected);
        // Where 0 is expected, the scale of 1e-6 leaves a margin of just 2e-11, so those rows have
        // to be practically exact.
        QVERIFY_NEAR(Log10(value), expected, 1e-6);
    }

    void recordsAxisGeometry_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("sine");
        QTest::addColumn<double>("cosine");
        QTest::addColumn<double>("xAxisLen");
        QTest::addColumn<double>("yAxisLen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("unrotated") << Unrotated << 0.0 << 0.0 << 1.0 << 300.0 << 200.0 << "0.0";
        QTest::newRow("X point left of origin")
            << XLeft << 0.0 << 0.0 << 1.0 << -300.0 << 200.0 << "0.0";
        // atan(5 / 100) = 0.049958. The X length is hypot(100, 5) = 100.125, and the Y length is
        // the 100 rows up to the Y point divided by the cosine, again 100.125.
        QTest::newRow("100 right, 5 up") << Tilted << 0.049958396 << 0.049937617 << 0.998752339
                                         << 100.124922 << 100.124922 << "2.9";
        QTest::newRow("about 10 degrees") << Ten << 0.174478813 << 0.173594887 << 0.984817148
                                          << 299.547993 << 299.547993 << "10.0";
        // 63.4671 degrees with 3.14 for pi, 63.4349 with pi itself.
        const Setup steep{100, 100, 200, 300, 0, 400, 0, 0, 1, 1, false, false};
        // The Y length shows how strongly the angle counts: 300 rows divided by the cosine 0.4472
        // give 670.82. The X length is hypot(100, 200) = 223.61.
        QTest::newRow("steep, caption with 3.14")
            << steep << 1.1071487 << 0.8944272 << 0.4472136 << 223.6068 << 670.8204 << "63.5";
        // The X point lies 50 rows below the origin over 300 columns, so angle, sine and caption
        // are negative. Both lengths stay positive, because the sign of the X length follows the
        // column direction and not the tilt.
        QTest::newRow("about -9.5 degrees") << Down << -0.165148677 << -0.164398987 << 0.986393924
                                            << 304.138127 << 304.138127 << "-9.5";
    }
    void recordsAxisGeometry() {
        QFETCH(Setup, setup);
        QFETCH(double, angle);
        QFETCH(double, sine);
        QFETCH(double, cosine);
        QFETCH(double, xAxisLen);
        QFETCH(double, yAxisLen);
        QFETCH(QString, caption);
        Calibration cal;
        QVERIFY(DefineAxis(cal, 0, entry(setup.X0, setup.Y0, setup.ox, setup.oy)).recorded);
        // The points are recorded one at a time here, not through calibrate, because the angle
        // caption is part of the result of point 1 and would be lost.
        const DefineAxisResult x =
            DefineAxis(cal, 1, entry(setup.X1, setup.Y0, setup.xx, setup.xy));
        QVERIFY(x.recorded);
        QCOMPARE(x.angleCaption, std::optional<QString>(caption));
        QVERIFY(DefineAxis(cal, 2, entry(setup.X0, setup.Y2, setup.yx, setup.yy)).recorded);
        QVERIFY(cal.complete());
        QVERIFY_NEAR(cal.AxisAngle, angle, 1e-6);
        QVERIFY_NEAR(cal.SinAngle, sine, 1e-6);
        QVERIFY_NEAR(cal.CosAngle, cosine, 1e-6);
        QVERIFY_NEAR(cal.XAxisLen, xAxisLen, 1);
        QVERIFY_NEAR(cal.YAxisLen, yAxisLen, 1);
        QCOMPARE(int(cal.AxisPixX[1]), setup.xx);
        QCOMPARE(int(cal.AxisPixY[2]), setup.yy);
        QCOMPARE(cal.AxisValX[1], float(setup.X1));
        QCOMPARE(cal.AxisValY[2], float(setup.Y2));
    }

    void yPointColumnHasNoInfluence() {
        Setup offset = Unrotated;
        // The Y-axis point is moved 30 columns sideways in the same row. Users rarely hit the axis
        // exactly, and this must not change the conversion.
        offset.yx += 30;
        Calibration straight, shifted;
        QVERIFY(calibrate(Unrotated, straight));
        QVERIFY(calibrate(offset, shifted));
        QCOMPARE(shifted.YAxisLen, straight.YAxisLen);
        for (float px : {0.0f, 120.0f, 333.5f})
            for (float py : {-20.0f, 40.0f, 410.0f}) {
                // The two sets of outputs start from different values, 0 and 1. If neither call
                // wrote an output, the comparison would fail instead of passing on equal
                // leftovers.
                float rx1 = 0, ry1 = 0, ex1 = 0, ey1 = 0, rx2 = 1, ry2 = 1, ex2 = 1, ey2 = 1;
                Pixels2Real(straight, px, py, rx1, ry1, ex1, ey1, false);
                Pixels2Real(shifted, px, py, rx2, ry2, ex2, ey2, false);
                QCOMPARE(rx2, rx1);
                QCOMPARE(ry2, ry1);
                QCOMPARE(ex2, ex1);
                QCOMPARE(ey2, ey1);
            }
    }

    void convertsPositions_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<float>("px");
        QTest::addColumn<float>("py");
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("ry");
        // Column 200 is 150 of 300 columns from the origin, half of 10; row 140 is 100 of 200 rows
        // up, half of 100.
        QTest::newRow("unrotated middle") << Unrotated << 200.0f << 140.0f << 5.0 << 50.0;
        QTest::newRow("unrotated origin") << Unrotated << 50.0f << 40.0f << 0.0 << 0.0;
        // Positions outside the axis points are extended, not clamped: 600 of 300 columns give 20,
        // and 200 rows below the origin give -100.
        QTest::newRow("unrotated beyond the points")
            << Unrotated << 650.0f << -160.0f << 20.0 << -100.0;
        QTest::newRow("X left, halfway") << XLeft << 250.0f << 40.0f << 15.0 << 0.0;
        // Column 500 lies 100 columns on the far side of the origin from the X point, so X is -100
        // / 300 * 30 = -10.
        QTest::newRow("X left, right of origin") << XLeft << 500.0f << 140.0f << -10.0 << 50.0;
        QTest::newRow("tilted, on the X axis line") << Tilted << 160.0f << 103.0f << 0.6 << 2.0;
        QTest::newRow("tilted, X point") << Tilted << 200.0f << 105.0f << 1.0 << 2.0;
        QTest::newRow("tilted, Y point") << Tilted << 95.0f << 200.0f << 0.0 << 3.0;
        // (247.5, 126) is the midpoint between origin and X point, so X is halfway between 2 and 9
        // while Y keeps the origin's -1. The next row does the same along the Y axis: halfway
        // between -1 and 4 is 1.5.
        QTest::newRow("10 degrees, on the X axis line") << Ten << 247.5f << 126.0f << 5.5 << -1.0;
        QTest::newRow("10 degrees, on the Y axis line") << Ten << 74.0f << 247.5f << 2.0 << 1.5;
        QTest::newRow("log X, a third") << LogX << 150.0f << 50.0f << 10.0 << 0.0;
        // 150 columns are 1.5 decades, and 10^1.5 = 31.62. In the next row, 50 columns left of the
        // origin are half a decade down: 10^-0.5 = 0.316.
        QTest::newRow("log X, middle") << LogX << 200.0f << 150.0f << 31.6227766 << 5.0;
        QTest::newRow("log X, left of origin") << LogX << 0.0f << 50.0f << 0.316227766 << 0.0;
        QTest::newRow("log Y, middle") << LogY << 200.0f << 150.0f << 5.0 << 10.0;
        QTest::newRow("log Y, top") << LogY << 200.0f << 250.0f << 5.0 << 100.0;
        QTest::newRow("log Y, below origin") << LogY << 200.0f << 0.0f << 5.0 << 0.316227766;
        QTest::newRow("log-log, middle") << LogLog << 200.0f << 150.0f << 31.6227766 << 10.0;
        // Rotation and logarithm are combined: the point is 0.6 of the way along a single decade
        // from 1 to 10, so X is 10^0.6 = 3.98, and Y keeps the origin's 10.
        Setup tiltedLogLog = Tilted;
        tiltedLogLog.xLog = tiltedLogLog.yLog = true;
        tiltedLogLog.X0 = 1;
        tiltedLogLog.X1 = 10;
        tiltedLogLog.Y0 = 10;
        tiltedLogLog.Y2 = 1000;
        QTest::newRow("tilted log-log, on the X axis line")
            << tiltedLogLog << 160.0f << 103.0f << 3.98107171 << 10.0;
    }
    void convertsPositions() {
        QFETCH(Setup, setup);
        QFETCH(float, px);
        QFETCH(float, py);
        QFETCH(double, rx);
        QFETCH(double, ry);
        Calibration cal;
        QVERIFY(calibrate(setup, cal));
        float x = 0, y = 0, resX = 0, resY = 0;
        QCOMPARE(Pixels2Real(cal, px, py, x, y, resX, resY, false), ConversionOutcome::Converted);
        // The span of the axis serves as the scale, so positions whose expected value is 0 get a
        // margin in proportion to the axis instead of none.
        QVERIFY_NEAR(x, rx, std::fabs(setup.X1 - setup.X0));
        QVERIFY_NEAR(y, ry, std::fabs(setup.Y2 - setup.Y0));
    }

    // Every case, rotation and log combination over a grid, against the geometric model: the
    // values, the resolution as the change per pixel step (pixel mode) and as percent of the
    // value (percent mode).
    void matchesGeometricModel_data() {
        QTest::addColumn<Setup>("setup");
        const std::pair<const char*, Setup> shapes[] = {{"unrotated", Unrotated},
                                                        {"X left", XLeft},
                                                        {"tilted", Tilted},
                                                        {"10 degrees", Ten},
                                                        {"-9.5 degrees", Down}};
        for (const auto& [name, shape] : shapes)
            for (int logs = 0; logs < 4; ++logs) {
                // The two bits of logs choose the log axes: 0 for none, 1 for X, 2 for Y and 3 for
                // both. With five shapes this makes twenty rows.
                Setup s = withLogs(shape, logs & 1, logs & 2);
                // Keep exact zeros off the grid: percent mode leaves a zero value's figure alone.
                if (!s.xLog)
                    s.X0 = 2, s.X1 = 9;
                if (!s.yLog)
                    s.Y0 = -2, s.Y2 = 5;
                QTest::newRow(qPrintable(QStringLiteral("%1, X %2, Y %3")
                                             .arg(QLatin1String(name))
                                             .arg(s.xLog ? "log" : "linear")
                                             .arg(s.yLog ? "log" : "linear")))
                    << s;
            }
    }
    void matchesGeometricModel() {
        QFETCH(Setup, setup);
        Calibration cal;
        QVERIFY(calibrate(setup, cal));
        // The plan is prepared once and used for the entire grid, so the test also shows that
        // converting with it does not alter it.
        const ConversionPlan plan = PrepareConversion(cal);
        const double h = 1e-3;
        // The grid reaches past the axis points on both sides and below zero. It has 17 columns by
        // 16 rows, 272 positions for each setup.
        for (int px = -40; px <= 560; px += 37)
            for (int py = -30; py <= 620; py += 41) {
                const double ex = modelX(setup, px, py);
                const double ey = modelY(setup, px, py);
                // The slope is a central difference over a tiny step on either side. Only the
                // column moves for X and only the row for Y, which is what the resolution outputs
                // mean on a rotated plot.
                const double slopeX =
                    (modelX(setup, px + h, py) - modelX(setup, px - h, py)) / (2 * h);
                const double slopeY =
                    (modelY(setup, px, py + h) - modelY(setup, px, py - h)) / (2 * h);
                const double rangeX = std::fabs(setup.X1 - setup.X0);
                const double rangeY = std::fabs(setup.Y2 - setup.Y0);

                float rx = 0, ry = 0, resX = 0, resY = 0;
                QCOMPARE(Pixels2Real(cal, float(px), float(py), rx, ry, resX, resY, false),
                         ConversionOutcome::Converted);
                // A log axis value is never zero, so its check can be purely relative. A linear
                // axis may pass close to zero and gets its span as scale.
                QVERIFY_NEAR(rx, ex, setup.xLog ? 0 : rangeX);
                QVERIFY_NEAR(ry, ey, setup.yLog ? 0 : rangeY);
                QVERIFY_NEAR(resX, slopeX, 0);
                QVERIFY_NEAR(resY, slopeY, 0);

                float pctX = 0, pctY = 0;
                QCOMPARE(Pixels2Real(cal, float(px), float(py), rx, ry, pctX, pctY, true),
                         ConversionOutcome::Converted);
                // The percentage keeps its sign: where the value is negative on a rising axis, the
                // expected figure is negative as well.
                QVERIFY_NEAR(pctX, slopeX / ex * 100, 0);
                QVERIFY_NEAR(pctY, slopeY / ey * 100, 0);

                // A prepared plan converts to the very same singles.
                float planX = 0, planY = 0, planResX = 0, planResY = 0;
                // Conversion from the record and from the plan must agree in percent mode, the
                // last mode used above; planX and planY are therefore compared with the rx and ry
                // of that second call.
                QCOMPARE(
                    Pixels2Real(plan, float(px), float(py), planX, planY, planResX, planResY, true),
                    ConversionOutcome::Converted);
                QCOMPARE(planX, rx);
                QCOMPARE(planY, ry);
                QCOMPARE(planResX, pctX);
                QCOMPARE(planResY, pctY);
            }
    }

    void logXResolutionIsConstantInPercent() {
        Calibration cal;
        QVERIFY(calibrate(LogX, cal));
        // The columns run from 1.5 decades below the origin to 8.5 above it, so X spans ten
        // decades while its percentage must not move.
        for (float px : {-100.0f, 50.0f, 123.0f, 200.0f, 350.0f, 900.0f}) {
            float rx = 0, ry = 0, resX = 0, resY = 0;
            Pixels2Real(cal, px, 70.0f, rx, ry, resX, resY, true);
            // One column is 0.01 decade, and the relative step is 0.01 * ln 10 = 0.02302585, or
            // 2.302585 percent, whatever the column.
            QVERIFY_NEAR(resX, 2.302585, 0);
            // A linear Y in percent: 10 units over 200 rows is 0.05 per row; the value is 1.
            QVERIFY_NEAR(resY, 5.0, 0);
            Pixels2Real(cal, px, 70.0f, rx, ry, resX, resY, false);
            // 0.01 decade per pixel: the step is 0.01 * ln 10 of the value.
            QVERIFY_NEAR(resX, 0.01 * 2.302585 * std::pow(10.0, (px - 50) / 100.0), 0);
            QVERIFY_NEAR(resY, 0.05, 0);
        }
    }

    void percentAtZeroKeepsPreviousResolution() {
        // X runs from -5 to 5 over 300 columns and Y from -50 to 50 over 200 rows. Both axes thus
        // cross zero between their points, at column 200 and row 140.
        const Setup s{50, 40, 350, 40, 50, 240, -5, -50, 5, 50, false, false};
        Calibration cal;
        QVERIFY(calibrate(s, cal));
        // rx and ry start at 1 so that the zeros found below are known to have been written, while
        // the two resolutions start at the sentinel to show when they are not.
        float rx = 1, ry = 1, resX = Sentinel, resY = Sentinel;
        // Column 200 is X = 0; row 190 is Y = 25, so only the X figure stays.
        QCOMPARE(Pixels2Real(cal, 200, 190, rx, ry, resX, resY, true),
                 ConversionOutcome::Converted);
        // QCOMPARE allows floats a small relative difference, which shrinks to nothing against
        // zero: here the result must be exactly 0, the condition for leaving out the percentage.
        QCOMPARE(rx, 0.0f);
        QCOMPARE(ry, 25.0f);
        QCOMPARE(resX, Sentinel);
        // One row is 100 / 200 = 0.5 units, and 0.5 of 25 is 2 percent.
        QVERIFY_NEAR(resY, 0.5 / 25 * 100, 0);
        // Row 140 is Y = 0: both stay.
        resX = resY = Sentinel;
        Pixels2Real(cal, 200, 140, rx, ry, resX, resY, true);
        QCOMPARE(ry, 0.0f);
        QCOMPARE(resX, Sentinel);
        QCOMPARE(resY, Sentinel);
        // Pixel mode has no such exception.
        Pixels2Real(cal, 200, 140, rx, ry, resX, resY, false);
        QVERIFY_NEAR(resX, 10.0 / 300, 0);
        QVERIFY_NEAR(resY, 0.5, 0);
    }

    void logOriginNotPositive_data() {
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        QTest::addColumn<double>("X0");
        QTest::addColumn<double>("Y0");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // The outcomes travel through the table as plain ints, which QTest can store without a
        // declaration for the enum.
        const int xBad = int(ConversionOutcome::XOriginNotPositive);
        const int yBad = int(ConversionOutcome::YOriginNotPositive);
        // When both axes are logarithmic, a bad origin gives one shared outcome that carries no
        // message, whichever of the two values is at fault.
        const int silent = int(ConversionOutcome::LogOriginNotPositive);
        const QString xText = QStringLiteral("X origin must be positive for Log Axis");
        const QString yText = QStringLiteral("Y origin must be positive for Log Axis");
        QTest::newRow("log X, X0 = 0") << true << false << 0.0 << 1.0 << xBad << xText;
        // Y0 is negative here too, but its axis is linear, so only the X origin is reported. The
        // Y0 < 0 row below mirrors this with a negative X0.
        QTest::newRow("log X, X0 < 0") << true << false << -2.0 << -1.0 << xBad << xText;
        QTest::newRow("log Y, Y0 = 0") << false << true << 1.0 << 0.0 << yBad << yText;
        QTest::newRow("log Y, Y0 < 0") << false << true << -1.0 << -3.0 << yBad << yText;
        QTest::newRow("both log, Y0 = 0") << true << true << 1.0 << 0.0 << silent << QString();
        QTest::newRow("both log, X0 < 0") << true << true << -1.0 << 2.0 << silent << QString();
    }
    void logOriginNotPositive() {
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        QFETCH(double, X0);
        QFETCH(double, Y0);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        const Setup s{50, 50, 350, 50, 50, 250, X0, Y0, 1000, 100, xLog, yLog};
        Calibration cal;
        // Recording accepts a zero or negative origin even on a log axis; the check comes at
        // conversion. The box may be ticked after the point was recorded.
        QVERIFY(calibrate(s, cal));
        float rx = Sentinel, ry = Sentinel, resX = Sentinel, resY = Sentinel;
        const ConversionOutcome got = Pixels2Real(cal, 200, 150, rx, ry, resX, resY, false);
        QCOMPARE(int(got), outcome);
        QCOMPARE(int(Pixels2Real(PrepareConversion(cal), 200, 150, rx, ry, resX, resY, false)),
                 outcome);
        // Both overloads have been called by now, and neither may have written an output.
        for (float out : {rx, ry, resX, resY})
            QCOMPARE(out, Sentinel);
        const std::optional<CalibrationMessage> shown = conversionMessage(got);
        if (message.isEmpty()) {
            QVERIFY(!shown);
        } else {
            QVERIFY(shown);
            QCOMPARE(shown->text, message);
            QCOMPARE(shown->style, platform::Msg::Critical);
        }
    }

    void nonPositiveLogRatioMapsToOrigin() {
        // X1 / X0 < 0 on a log axis: the logarithm of the ratio is 0, every column gives X0.
        const Setup s{50, 50, 350, 50, 50, 250, 4, 0, -8, 10, true, false};
        // X1 / X0 is -8 / 4 = -2, for which Log10 answers 0. The conversion then has no X extent,
        // which is an accepted result here, unlike in the inverse, where it means a division by
        // zero.
        Calibration cal;
        QVERIFY(calibrate(s, cal));
        for (float px : {0.0f, 200.0f, 500.0f}) {
            float rx = 0, ry = 0, resX = Sentinel, resY = 0;
            QCOMPARE(Pixels2Real(cal, px, 150, rx, ry, resX, resY, false),
                     ConversionOutcome::Converted);
            QCOMPARE(rx, 4.0f);
            QCOMPARE(resX, 0.0f);
            QVERIFY_NEAR(ry, 5.0, 10);
        }
    }

    void messagesOfOutcomesAndErrors() {
        QVERIFY(!conversionMessage(ConversionOutcome::Converted));
        // This outcome is a failure without a text, so a caller must look at the outcome itself
        // and not take a missing message for success.
        QVERIFY(!conversionMessage(ConversionOutcome::LogOriginNotPositive));
        const CalibrationMessage m = errorMessage(divisionByZeroError());
        QCOMPARE(m.text, QStringLiteral("Division by zero"));
        QCOMPARE(m.style, platform::Msg::Critical);
        QCOMPARE(errorMessage(overflowError()).text, QStringLiteral("Overflow"));
    }

    void conversionErrorsWriteNothing_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<float>("px");
        QTest::addColumn<int>("error");
        // The setup is only a filler in this row: with calibrated false the record stays as
        // constructed, and its zero lengths make the first division fail.
        QTest::newRow("no calibration yet: zero axis lengths")
            << Unrotated << false << 10.0f << ErrorNumber::DivisionByZero;
        // Three decades per 10 pixels: 200 pixels out is 10^60, beyond the single range.
        const Setup steep{0, 0, 10, 0, 0, 10, 1, 1, 1000, 10, true, false};
        QTest::newRow("power of ten beyond single range")
            << steep << true << 200.0f << ErrorNumber::Overflow;
        Setup wide = Unrotated;
        // Each end fits a single, whose largest value is about 3.4e38, but the distance between
        // them is 6e38. The error arises from the scale, so any column would raise it.
        wide.X0 = -3e38;
        wide.X1 = 3e38;
        QTest::newRow("scale beyond single range")
            << wide << true << 10.0f << ErrorNumber::Overflow;
    }
    void conversionErrorsWriteNothing() {
        QFETCH(Setup, setup);
        QFETCH(bool, calibrated);
        QFETCH(float, px);
        QFETCH(int, error);
        Calibration cal;
        if (calibrated)
            QVERIFY(calibrate(setup, cal));
        float rx = Sentinel, ry = Sentinel, resX = Sentinel, resY = Sentinel;
        try {
            Pixels2Real(cal, px, 5.0f, rx, ry, resX, resY, false);
            // QFAIL returns from the slot, so the sentinel check below runs only after the
            // expected error was caught.
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), error);
        }
        for (float out : {rx, ry, resX, resY})
            QCOMPARE(out, Sentinel);
    }

    void planOfUncalibratedRecordIsAnError() {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, PrepareConversion(Calibration{}));
        // A log origin that is not positive decides before any arithmetic.
        Calibration cal;
        // The origin value of a fresh record is 0, which is not positive. The outcome is returned
        // before the zero axis lengths are divided by, so no error is raised although nothing is
        // calibrated.
        cal.XLog = true;
        QCOMPARE(PrepareConversion(cal).outcome, ConversionOutcome::XOriginNotPositive);
    }

    void farOutsideALogAxisUnderflowsToZero() {
        const Setup steep{0, 0, 10, 0, 0, 10, 1, 1, 1000, 10, true, false};
        Calibration cal;
        QVERIFY(calibrate(steep, cal));
        float rx = Sentinel, ry = 0, resX = 0, resY = 0;
        // 200 columns left of the origin are 60 decades down, and 10^-60 is below the smallest
        // single. It becomes 0 and counts as converted, whereas the same distance to the right
        // raises an overflow.
        QCOMPARE(Pixels2Real(cal, -200, 5, rx, ry, resX, resY, false),
                 ConversionOutcome::Converted);
        QCOMPARE(rx, 0.0f);
    }

    void real2PixelsHandValues_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<float>("rx");
        QTest::addColumn<float>("ry");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("rowFromTop");
        // The inverse returns rows counted from the top: Y = 50 lies on row 140 from the bottom,
        // which in a plot of 500 rows is 360.
        QTest::newRow("unrotated") << Unrotated << 5.0f << 50.0f << 200 << 500 - 140;
        QTest::newRow("X left") << XLeft << 15.0f << 50.0f << 250 << 500 - 140;
        QTest::newRow("tilted, on the axis") << Tilted << 0.6f << 2.0f << 160 << 500 - 103;
        // The values of the Y-axis point itself must lead back to its clicked pixel, column 48 and
        // row 395, despite the rotation.
        QTest::newRow("10 degrees, Y point") << Ten << 2.0f << 4.0f << 48 << 500 - 395;
        QTest::newRow("log X") << LogX << 31.6227766f << 5.0f << 200 << 500 - 150;
        QTest::newRow("log Y") << LogY << 5.0f << 10.0f << 200 << 500 - 150;
        QTest::newRow("log-log") << LogLog << 1000.0f << 1.0f << 350 << 500 - 50;
        // log10 of 0 and of -3 count as 0, the place of the value 1: one decade left of X0 = 10.
        const Setup decades{50, 50, 250, 50, 50, 250, 10, 0, 1000, 10, true, false};
        // Two decades over 200 columns make 100 columns per decade. The value 1 is one decade
        // below the origin's 10, so its column is 50 - 100 = -50, and negative columns are
        // returned as they are.
        QTest::newRow("log X, value 0") << decades << 0.0f << 0.0f << -50 << 500 - 50;
        QTest::newRow("log X, value -3") << decades << -3.0f << 0.0f << -50 << 500 - 50;
    }
    void real2PixelsHandValues() {
        QFETCH(Setup, setup);
        QFETCH(float, rx);
        QFETCH(float, ry);
        QFETCH(int, column);
        QFETCH(int, rowFromTop);
        Calibration cal;
        QVERIFY(calibrate(setup, cal));
        std::int16_t px = -1, py = -1;
        Real2Pixels(cal, rx, ry, 500, px, py);
        QCOMPARE(int(px), column);
        QCOMPARE(int(py), rowFromTop);
    }

    void real2PixelsErrors_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<float>("rx");
        QTest::addColumn<int>("plotHeight");
        QTest::addColumn<int>("error");
        Setup s = Unrotated;
        // A click would refuse equal values, so these rows are recorded through
        // calibrateWithValues. The inverse divides by the difference of the values, which is zero
        // here.
        s.X1 = s.X0;
        QTest::newRow("equal X values") << s << 1.0f << 500 << ErrorNumber::DivisionByZero;
        s = Unrotated;
        s.Y2 = s.Y0;
        QTest::newRow("equal Y values") << s << 1.0f << 500 << ErrorNumber::DivisionByZero;
        s = LogX;
        // On a log axis the divisor is the logarithm of the ratio. A ratio of 1 gives 0, and the
        // negative ratio in the next row gives 0 too, since Log10 answers 0 for it.
        s.X1 = s.X0;
        QTest::newRow("log ratio 1") << s << 1.0f << 500 << ErrorNumber::DivisionByZero;
        s = LogX;
        s.X1 = -10;
        QTest::newRow("log ratio negative") << s << 1.0f << 500 << ErrorNumber::DivisionByZero;
        s = LogX;
        s.X0 = 0;
        QTest::newRow("log X origin 0") << s << 1.0f << 500 << ErrorNumber::DivisionByZero;
        // 10000 units at 30 columns each lead to column 300050, far above the 16-bit limit of
        // 32767.
        QTest::newRow("column beyond 16 bits")
            << Unrotated << 1.0e4f << 500 << ErrorNumber::Overflow;
        // Column 200 would fit, but the row is 40000 - 40 = 39960. As px must still hold 77
        // afterwards, neither output may be written until both are known to fit.
        QTest::newRow("row from top beyond 16 bits")
            << Unrotated << 5.0f << 40000 << ErrorNumber::Overflow;
    }
    void real2PixelsErrors() {
        QFETCH(Setup, setup);
        QFETCH(float, rx);
        QFETCH(int, plotHeight);
        QFETCH(int, error);
        Calibration cal;
        QVERIFY(calibrateWithValues(setup, cal));
        std::int16_t px = 77, py = 88;
        try {
            Real2Pixels(cal, rx, setup.Y0, plotHeight, px, py);
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), error);
        }
        QCOMPARE(int(px), 77);
        QCOMPARE(int(py), 88);
    }

    // QTest finds the table by the slot's name plus _data, so this forwarder is needed to run the
    // round trip on the same twenty setups.
    void roundTripLandsOnThePixel_data() { matchesGeometricModel_data(); }
    void roundTripLandsOnThePixel() {
        QFETCH(Setup, setup);
        Calibration cal;
        QVERIFY(calibrate(setup, cal));
        // The height only mirrors the row, and the check mirrors it back, so its exact size does
        // not matter as long as the rows fit 16 bits.
        const int height = 700;
        for (int px = -40; px <= 640; px += 23)
            for (int py = -20; py <= 680; py += 29) {
                float rx = 0, ry = 0, resX = 0, resY = 0;
                QCOMPARE(Pixels2Real(cal, float(px), float(py), rx, ry, resX, resY, false),
                         ConversionOutcome::Converted);
                std::int16_t column = 0, row = 0;
                Real2Pixels(cal, rx, ry, height, column, row);
                // The values pass through single precision and come back a hair off the whole
                // pixel. The result must be rounded to the nearest one; cutting off the fraction
                // could land a pixel away.
                QCOMPARE(int(column), px);
                QCOMPARE(height - int(row), py);
            }
    }

    void refusals_data() {
        QTest::addColumn<QList<Click>>("before");
        QTest::addColumn<Click>("click");
        QTest::addColumn<QString>("message");
        // This column separates two kinds of refusal. Texts are checked before anything is stored,
        // so the record stays untouched; a badly placed point is noticed after its pixels and
        // values were copied.
        QTest::addColumn<bool>("pixelsCopied");
        const QList<Click> none;
        const QList<Click> origin{click(0, "1", "2", 50, 40)};
        // The X point sits three rows above the origin, so the angle is not zero and a wrongly
        // reset geometry would show.
        const QList<Click> xPoint{click(0, "1", "2", 50, 40), click(1, "5", "2", 350, 43)};
        const QString empty =
            QStringLiteral("Please enter values in the X,Y boxes and then click on the plot");
        const QString sameX =
            QStringLiteral("Origin and axis point can't be same, Please ReDefine X axis");
        const QString sameY =
            QStringLiteral("Origin and axis point can't be identical, Please ReDefine Y axis");
        QTest::newRow("empty X box") << none << click(0, "", "2", 50, 40) << empty << false;
        QTest::newRow("empty Y box") << none << click(0, "1", "", 50, 40) << empty << false;
        QTest::newRow("empty X box, X-axis point")
            << origin << click(1, "", "2", 300, 40) << empty << false;
        QTest::newRow("X point straight above the origin")
            << origin << click(1, "5", "2", 50, 140) << sameX << true;
        QTest::newRow("X point on the origin")
            << origin << click(1, "5", "2", 50, 40) << sameX << true;
        // The column differs from the origin's by 40, yet the point is refused: only the row of
        // the Y-axis point counts, and equal rows would give an axis of length zero.
        QTest::newRow("Y point in the origin's row")
            << xPoint << click(2, "1", "9", 90, 40) << sameY << true;
        QTest::newRow("Y point on the origin")
            << xPoint << click(2, "1", "9", 50, 40) << sameY << true;
    }
    void refusals() {
        QFETCH(QList<Click>, before);
        // Inside this slot the fetched click hides the helper function of the same name.
        QFETCH(Click, click);
        QFETCH(QString, message);
        QFETCH(bool, pixelsCopied);
        Calibration cal;
        for (const Click& c : before)
            QVERIFY(apply(cal, c).recorded);
        const Calibration previous = cal;
        const DefineAxisResult result = apply(cal, click);
        QVERIFY(!result.recorded);
        QCOMPARE(result.pixelsCopied, pixelsCopied);
        QVERIFY(!result.angleCaption);
        QVERIFY(result.message);
        QCOMPARE(result.message->text, message);
        QCOMPARE(result.message->style, platform::Msg::Information);
        const int i = click.index;
        if (!pixelsCopied) {
            QVERIFY(cal == previous);
            return;
        }
        // The refused point is neither defined nor awaited any more, so whoever called DefineAxis
        // has to set the awaited flag again before the user can retry.
        QVERIFY(!cal.AxisDefined[i]);
        QVERIFY(!cal.AxisAwaited[i]);
        // The refused point keeps what it read; the next point is marked awaited.
        QCOMPARE(QString::number(cal.AxisPixX[i]), click.xPixel);
        QCOMPARE(QString::number(cal.AxisPixY[i]), click.yPixel);
        QCOMPARE(cal.AxisValX[i], click.xText.toFloat());
        if (i == 1) {
            QVERIFY(cal.AxisAwaited[2]);
            // The position is checked before angle and length are worked out, so the earlier
            // geometry survives a refusal.
            QCOMPARE(cal.AxisAngle, previous.AxisAngle);
            QCOMPARE(cal.XAxisLen, previous.XAxisLen);
        } else {
            QCOMPARE(cal.YAxisLen, previous.YAxisLen);
        }
    }

    void recordedPointIsLeftAlone() {
        Calibration cal;
        QVERIFY(calibrate(Tilted, cal));
        const Calibration previous = cal;
        // A defined point is skipped without any message, for each of the three indexes.
        // Redefining a point must therefore clear its AxisDefined flag first, or the new click has
        // no effect.
        for (std::int16_t i = 0; i < 3; ++i) {
            const DefineAxisResult r = DefineAxis(cal, i, entry(9, 9, 321, 123));
            QVERIFY(!r.recorded);
            QVERIFY(!r.pixelsCopied);
            QVERIFY(!r.message);
            QVERIFY(!r.angleCaption);
            QVERIFY(cal == previous);
        }
    }

    void recordingSetsTheWorkflowFlags() {
        Calibration cal;
        // The flag is set by hand so that its clearing can be seen. From there on each recording
        // clears its own flag and sets the next point's; the last point has no successor.
        cal.AxisAwaited[0] = true;
        QVERIFY(DefineAxis(cal, 0, entry(0, 0, 10, 10)).recorded);
        QCOMPARE(cal.AxisAwaited[0], false);
        QCOMPARE(cal.AxisAwaited[1], true);
        QVERIFY(DefineAxis(cal, 1, entry(5, 0, 110, 10)).recorded);
        QCOMPARE(cal.AxisAwaited[1], false);
        QCOMPARE(cal.AxisAwaited[2], true);
        QVERIFY(DefineAxis(cal, 2, entry(0, 5, 10, 110)).recorded);
        QCOMPARE(cal.AxisAwaited[2], false);
        QVERIFY(cal.AxisDefined[0] && cal.AxisDefined[1] && cal.AxisDefined[2]);
        // Recording never moves the index: that is the click handler's part.
        QCOMPARE(int(cal.AxisIndex), 0);
    }

    void readsWholeNumbers_data() {
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("pixelText");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("pixel");
        QTest::newRow("1e3") << "1e3"
                             << "10" << 1000.0f << 10;
        QTest::newRow("blanks around") << " 12 "
                                       << " 37 " << 12.0f << 37;
        QTest::newRow("1.50") << "1.50"
                              << "10" << 1.5f << 10;
        QTest::newRow("negative exponent") << "-2.5E-1"
                                           << "-4" << -0.25f << -4;
        // Halves go to the even neighbour, so 12.5 becomes 12 and 13.5 becomes 14. Rounding halves
        // up would give 13 for the first.
        QTest::newRow("half pixel to even, down") << "1"
                                                  << "12.5" << 1.0f << 12;
        QTest::newRow("half pixel to even, up") << "1"
                                                << "13.5" << 1.0f << 14;
    }
    void readsWholeNumbers() {
        QFETCH(QString, valueText);
        QFETCH(QString, pixelText);
        QFETCH(float, value);
        QFETCH(int, pixel);
        Calibration cal;
        QVERIFY(DefineAxis(cal, 0, {valueText, valueText, pixelText, pixelText}).recorded);
        QCOMPARE(cal.AxisValX[0], value);
        QCOMPARE(cal.AxisValY[0], value);
        QCOMPARE(int(cal.AxisPixX[0]), pixel);
        QCOMPARE(int(cal.AxisPixY[0]), pixel);
    }

    // Only a whole text that is one number is an axis value: a date, a comma or trailing
    // letters used to be read as the leading number, so 2024-01-15 and 2024-03-15 were both
    // 2024.
    void refusesTextsThatAreNotNumbers_data() {
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QString>("yText");
        QTest::addColumn<QString>("named");
        QTest::newRow("date") << "2024-01-15"
                              << "0"
                              << "2024-01-15";
        QTest::newRow("letters") << "abc"
                                 << "0"
                                 << "abc";
        // The leading blank shows that the message quotes the trimmed text, not the raw content of
        // the box.
        QTest::newRow("trailing letters in Y") << "0"
                                               << " 12abc"
                                               << "12abc";
        QTest::newRow("comma") << "1,5"
                               << "0"
                               << "1,5";
        QTest::newRow("group separator") << "1,000"
                                         << "0"
                                         << "1,000";
        // Number parsers commonly accept this word as infinity, but an axis cannot be scaled with
        // it, so it is refused like any other text.
        QTest::newRow("infinity") << "inf"
                                  << "0"
                                  << "inf";
    }
    void refusesTextsThatAreNotNumbers() {
        QFETCH(QString, xText);
        QFETCH(QString, yText);
        QFETCH(QString, named);
        Calibration cal;
        const DefineAxisResult r = DefineAxis(cal, 0, {xText, yText, "10", "10"});
        QVERIFY(!r.recorded && !r.pixelsCopied);
        QCOMPARE(r.message, std::optional<CalibrationMessage>(notANumberMessage(named)));
        QVERIFY(r.message->text.startsWith('"' + named + "\" is not a number."));
        // The pixel texts were valid, yet none of them may have been stored: the record must equal
        // a freshly made one.
        QVERIFY(cal == Calibration{});
    }

    // An axis whose two values are equal is refused at the click that records its second
    // value; the record is left as it was before that click.
    void refusesEqualValuesOnAnAxis_data() {
        QTest::addColumn<int>("point");
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QString>("yText");
        QTest::addColumn<QString>("message");
        QTest::newRow("X") << 1 << "2024"
                           << "ignored"
                           << "The X axis value is the origin's (2024): every point would get "
                              "the same X.\r\nPlease enter another X axis value.";
        // Singles near 2024 are about 0.00012 apart, so 2024.00001 is stored as 2024. The
        // comparison has to be made after narrowing, or this axis would pass with no extent.
        QTest::newRow("X equal once stored in single precision")
            << 1 << "2024.00001"
            << "ignored"
            << "The X axis value is the origin's (2024): every point would get the same "
               "X.\r\nPlease enter another X axis value.";
        QTest::newRow("Y") << 2 << "ignored"
                           << "5"
                           << "The Y axis value is the origin's (5): every point would get the "
                              "same Y.\r\nPlease enter another Y axis value.";
    }
    void refusesEqualValuesOnAnAxis() {
        QFETCH(int, point);
        QFETCH(QString, xText);
        QFETCH(QString, yText);
        QFETCH(QString, message);
        Calibration cal;
        QVERIFY(DefineAxis(cal, 0, entry(2024, 5, 10, 10)).recorded);
        // The Y-axis point needs the angle set by the X-axis point, so a valid X point comes first
        // in that case.
        if (point == 2)
            QVERIFY(DefineAxis(cal, 1, entry(2030, 5, 110, 10)).recorded);
        const Calibration before = cal;
        // The text "ignored" from the table never reaches DefineAxis: the coordinate not under
        // test gets the origin's value. Pixel (300, 200) shares neither row nor column with the
        // origin, so the equal value is the one reason to refuse.
        const AxisEntry typed{point == 1 ? xText : QStringLiteral("2024"),
                              point == 2 ? yText : QStringLiteral("5"), "300", "200"};
        const DefineAxisResult r = DefineAxis(cal, std::int16_t(point), typed);
        QVERIFY(!r.recorded && !r.pixelsCopied && !r.angleCaption);
        QCOMPARE(r.message->text, message);
        QVERIFY(cal == before);
        // The record that is left behind must not count as having equal values, although one or
        // both axis points are still undefined.
        QVERIFY(!equalAxisValuesFault(cal));
    }

    void abandonedRecordingLeavesRecord_data() {
        QTest::addColumn<QList<Click>>("before");
        QTest::addColumn<Click>("click");
        QTest::addColumn<int>("error");
        const int overflow = ErrorNumber::Overflow;
        // Each coordinate fits 16 bits, but a difference need not: from -30000 to 30000 it is
        // 60000, above 32767. The rows differ by up to 40000 in the same way.
        const QList<Click> farLeft{click(0, "0", "0", -30000, -20000)};
        const QList<Click> farLow{click(0, "0", "0", -30000, -20000),
                                  click(1, "5", "0", -29000, -20000)};
        QTest::newRow("X-axis column difference")
            << farLeft << click(1, "5", "0", 30000, -20000) << overflow;
        QTest::newRow("X-axis row difference")
            << farLeft << click(1, "5", "0", -29000, 20000) << overflow;
        QTest::newRow("Y-axis row difference")
            << farLow << click(2, "0", "5", -30000, 20000) << overflow;
        QTest::newRow("pixel beyond 16 bits")
            << QList<Click>{} << Click{0, "1", "1", "40000", "10"} << overflow;
        QTest::newRow("value beyond single range")
            << QList<Click>{} << click(0, "1", "1e39", 10, 10) << overflow;
        // The text is a well-formed number that even a double cannot hold. It must raise an
        // overflow, not be refused as something that is not a number.
        QTest::newRow("value beyond double range")
            << QList<Click>{} << click(0, "1e400", "1", 10, 10) << overflow;
        // The length of the Y axis is its row difference divided by the cosine, which is still
        // zero while no X axis has been recorded.
        QTest::newRow("Y-axis point before the X axis")
            << QList<Click>{click(0, "0", "0", 10, 10)} << click(2, "0", "5", 10, 100)
            << ErrorNumber::DivisionByZero;
    }
    void abandonedRecordingLeavesRecord() {
        QFETCH(QList<Click>, before);
        QFETCH(Click, click);
        QFETCH(int, error);
        Calibration cal;
        for (const Click& c : before)
            QVERIFY(apply(cal, c).recorded);
        const Calibration previous = cal;
        try {
            apply(cal, click);
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), error);
        }
        // An arithmetic error leaves the whole record as it was, including the pixels. This
        // differs from a refusal for position, which keeps what it read.
        QVERIFY(cal == previous);
    }

    void retryAfterAbandonedRecording() {
        Calibration cal;
        QVERIFY(apply(cal, click(0, "0", "0", -30000, 0)).recorded);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, apply(cal, click(1, "5", "0", 30000, 0)));
        // The retry is accepted only because the failed call did not mark point 1 as defined; a
        // defined point would be skipped. The length is -29700 + 30000 = 300.
        const DefineAxisResult retry = apply(cal, click(1, "5", "0", -29700, 0));
        QVERIFY(retry.recorded);
        QCOMPARE(cal.XAxisLen, 300.0f);
    }

    void indexOutsidePointsIsAnError() {
        Calibration cal;
        try {
            // The valid indexes are 0 to 2. An index of 3 must raise an error before it is used on
            // the three-element arrays.
            DefineAxis(cal, 3, entry(1, 1, 1, 1));
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::SubscriptOutOfRange);
        }
    }
};

GRAPHIZE_TEST_MAIN(CalibrationMathTest)
#include "test_calibration_math.moc"
