/*
 * Converts between image pixels and plot values on linear and logarithmic axes that may be rotated
 * in the image. PrepareConversion() checks the origin values and reduces a Calibration to a
 * ConversionPlan, from which Pixels2Real() rotates a pixel's offset into the axes and scales it;
 * one plan can serve many pixels. Real2Pixels() goes the other way, directly from the Calibration.
 * Sums and products are formed in double and narrowed through store().
 */
#include "calibration/calibration_math.h"

#include "calibration/checked_single.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <cmath>

using checked_single::divide;
using checked_single::store;

namespace {

// ln 10 and 100 ln 10 to seven figures: the resolution of a log axis per pixel step.
constexpr double Ln10 = 2.302585;
// Already holds the factor 100, so percent mode needs no further scaling.
constexpr double Ln10Percent = 230.2585;
// Values are computed with the full figure; the two shorter constants serve only the resolution.
constexpr double Ln10Exact = 2.302585092994045684;

// The scale of one axis (kX or kY) and its base: the origin value, or its logarithm.
void axisScale(bool log, float v0, float v1, float& scale, float& base) {
    if (log) {
        // The scale is the number of decades between the two points: 10 and 1000 give scale 2 and
        // base 1.
        scale = Log10(store(divide(v1, v0)));
        base = Log10(v0);
    } else {
        scale = store(double(v1) - double(v0));
        base = v0;
    }
}

// An offset of 0 gives the origin value and a full axis length the value of the axis point.
// Halfway between 10 and 1000 on a log axis the exponent is 0.5 * 2 + 1 = 2, so the value is 100.
float axisValue(bool log, float along, float axisLen, float scale, float base) {
    const float linear = store(divide(along, axisLen) * scale + base);
    if (!log)
        return linear;
    // 10 to the exponent through exp: a third of pow's cost on every pointer move and scanned
    // pixel, and the two differ far below a single's precision.
    return store(std::exp(double(linear) * Ln10Exact));
}

float resolution(bool log, bool percentMode, double perPixel, float value, float previous) {
    if (log)
        return percentMode ? store(perPixel * Ln10Percent) : store(perPixel * value * Ln10);
    if (!percentMode)
        return store(perPixel);
    // A percentage of 0 has no meaning: the previous figure stays.
    if (value == 0)
        return previous;
    return store(perPixel / value * 100);
}

// The signed distance from the origin along one axis for a value, the inverse of axisValue.
float axisOffset(bool log, float value, float v0, float v1, float axisLen) {
    if (log) {
        // With 10 and 1000 on an axis of 200 pixels, the value 100 gives (2 - 1) * 200 / 2 = 100
        // pixels.
        const float decades = Log10(store(divide(v1, v0)));
        return store(divide((double(Log10(value)) - Log10(v0)) * axisLen, decades));
    }
    return store(divide((double(value) - v0) * axisLen, double(v1) - double(v0)));
}

} // namespace

std::optional<CalibrationMessage> conversionMessage(ConversionOutcome outcome) {
    switch (outcome) {
    case ConversionOutcome::XOriginNotPositive:
        return CalibrationMessage{QStringLiteral("X origin must be positive for Log Axis"),
                                  platform::Msg::Critical};
    case ConversionOutcome::YOriginNotPositive:
        return CalibrationMessage{QStringLiteral("Y origin must be positive for Log Axis"),
                                  platform::Msg::Critical};
    case ConversionOutcome::Converted:
    // With both axes logarithmic a refused origin has no message, so a caller has to look at the
    // outcome itself.
    case ConversionOutcome::LogOriginNotPositive:
        break;
    }
    return std::nullopt;
}

CalibrationMessage errorMessage(const RuntimeError& error) {
    return {error.description(), platform::Msg::Critical};
}

// Zero, negative numbers and NaN all give 0, the same result as for 1; where the difference
// matters, test the sign first, as PrepareConversion() does.
float Log10(float value) {
    if (value > 0)
        return store(std::log(double(value)) / std::log(10.0));
    return 0;
}

ConversionPlan PrepareConversion(const Calibration& cal) {
    ConversionPlan plan;
    const float x0v = cal.AxisValX[0];
    const float y0v = cal.AxisValY[0];
    if (cal.XLog && cal.YLog) {
        // Written as a negated comparison so that NaN is refused too.
        if (!(x0v > 0) || !(y0v > 0))
            plan.outcome = ConversionOutcome::LogOriginNotPositive;
    } else if (cal.XLog && !(x0v > 0)) {
        plan.outcome = ConversionOutcome::XOriginNotPositive;
    } else if (cal.YLog && !(y0v > 0)) {
        plan.outcome = ConversionOutcome::YOriginNotPositive;
    }
    // Only the outcome of such a plan means anything, which is why Pixels2Real() tests it first.
    if (plan.outcome != ConversionOutcome::Converted)
        return plan;

    plan.xLog = cal.XLog;
    plan.yLog = cal.YLog;
    plan.originX = float(cal.AxisPixX[0]);
    plan.originY = float(cal.AxisPixY[0]);
    plan.cosAngle = cal.CosAngle;
    plan.sinAngle = cal.SinAngle;
    plan.xAxisLen = cal.XAxisLen;
    plan.yAxisLen = cal.YAxisLen;
    axisScale(cal.XLog, x0v, cal.AxisValX[1], plan.scaleX, plan.baseX);
    axisScale(cal.YLog, y0v, cal.AxisValY[2], plan.scaleY, plan.baseY);
    // One column moves the point by the cosine along the axis. An upright axis of 200 pixels
    // spanning 10 units gives 1 / 200 * 10 = 0.05 per pixel.
    plan.perPixelX = divide(cal.CosAngle, cal.XAxisLen) * plan.scaleX;
    plan.perPixelY = divide(cal.CosAngle, cal.YAxisLen) * plan.scaleY;
    return plan;
}

ConversionOutcome Pixels2Real(const ConversionPlan& plan, float px, float py, float& rx, float& ry,
                              float& resX, float& resY, bool percentMode) {
    if (plan.outcome != ConversionOutcome::Converted)
        return plan.outcome;
    const double dx = double(px) - plan.originX;
    const double dy = double(py) - plan.originY;
    // Turns the offset back by the axis angle: with cosine 0.8 and sine 0.6 the offset (8, 6)
    // gives u = 10 and v = 0, a point on the X axis.
    const float u = store(dx * plan.cosAngle + dy * plan.sinAngle);
    const float v = store(dy * plan.cosAngle - dx * plan.sinAngle);
    const float x = axisValue(plan.xLog, u, plan.xAxisLen, plan.scaleX, plan.baseX);
    const float y = axisValue(plan.yLog, v, plan.yAxisLen, plan.scaleY, plan.baseY);
    const float newResX = resolution(plan.xLog, percentMode, plan.perPixelX, x, resX);
    const float newResY = resolution(plan.yLog, percentMode, plan.perPixelY, y, resY);
    // Assigned last, so anything thrown on the way leaves the caller's values alone. resX and resY
    // were also read above, as the figures to keep when a percentage has no meaning.
    rx = x;
    ry = y;
    resX = newResX;
    resY = newResY;
    return ConversionOutcome::Converted;
}

ConversionOutcome Pixels2Real(const Calibration& cal, float px, float py, float& rx, float& ry,
                              float& resX, float& resY, bool percentMode) {
    // Builds a new plan for each call; in a loop over pixels, prepare one plan and use the other
    // overload.
    return Pixels2Real(PrepareConversion(cal), px, py, rx, ry, resX, resY, percentMode);
}

void Real2Pixels(const Calibration& cal, float rx, float ry, int plotHeight, std::int16_t& px,
                 std::int16_t& py) {
    const float u = axisOffset(cal.XLog, rx, cal.AxisValX[0], cal.AxisValX[1], cal.XAxisLen);
    const float v = axisOffset(cal.YLog, ry, cal.AxisValY[0], cal.AxisValY[2], cal.YAxisLen);
    // The rotation in the other direction: u = 10 and v = 0 with cosine 0.8 and sine 0.6 lead back
    // to the offset (8, 6).
    const std::int16_t column =
        numbers::toInt16(double(cal.CosAngle) * u - double(cal.SinAngle) * v + cal.AxisPixX[0]);
    const std::int16_t rowUp =
        numbers::toInt16(double(cal.SinAngle) * u + double(cal.CosAngle) * v + cal.AxisPixY[0]);
    // The calibration counts rows upward, the result counts them downward: with a height of 100,
    // row 6 from below becomes 94.
    const std::int16_t row = numbers::toInt16(double(plotHeight) - rowUp);
    px = column;
    py = row;
}
