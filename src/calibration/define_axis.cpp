#include "calibration/define_axis.h"

#include "calibration/axis_values.h"
#include "calibration/checked_single.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <cmath>

using checked_single::divide;
using checked_single::store;

namespace {

// The rotation in degrees with the "#0.0" picture, converted with 3.14 for pi: the caption
// reads about 0.05 % high, a figure users of the program know and compare.
QString angleCaption(float angle) {
    return QString::number(double(angle) / 3.14 * 180, 'f', 1);
}

CalibrationMessage information(const char* text) {
    return {QString::fromLatin1(text), platform::Msg::Information};
}

void record(Calibration& cal, std::int16_t i, double x, double y, const AxisEntry& entry,
            DefineAxisResult& result) {
    result.pixelsCopied = true;
    cal.AxisPixX[i] = numbers::toInt16(numbers::val(entry.xPixelText));
    cal.AxisPixY[i] = numbers::toInt16(numbers::val(entry.yPixelText));
    cal.AxisValY[i] = store(y);
    cal.AxisValX[i] = store(x);

    cal.AxisDefined[i] = true;
    cal.AxisAwaited[i] = false;
    if (i < 2)
        cal.AxisAwaited[i + 1] = true;

    if (i == 1) {
        const std::int16_t dx = numbers::sub16(cal.AxisPixX[1], cal.AxisPixX[0]);
        const std::int16_t dy = numbers::sub16(cal.AxisPixY[1], cal.AxisPixY[0]);
        if (dx == 0) {
            result.message =
                information("Origin and axis point can't be same, Please ReDefine X axis");
            // Unrecorded again (its awaited flag is already clear); point 2 stays awaited.
            cal.AxisDefined[1] = false;
            return;
        }
        cal.AxisAngle = store(std::atan(divide(dy, dx)));
        result.angleCaption = angleCaption(cal.AxisAngle);
        cal.SinAngle = store(std::sin(double(cal.AxisAngle)));
        cal.CosAngle = store(std::cos(double(cal.AxisAngle)));
        cal.XAxisLen = store(divide(dx, cal.CosAngle));
    } else if (i == 2) {
        const std::int16_t dy2 = numbers::sub16(cal.AxisPixY[2], cal.AxisPixY[0]);
        if (dy2 == 0) {
            result.message =
                information("Origin and axis point can't be identical, Please ReDefine Y axis");
            cal.AxisDefined[2] = false;
            return;
        }
        cal.YAxisLen = store(divide(dy2, cal.CosAngle));
    }
    result.recorded = true;
}

} // namespace

DefineAxisResult DefineAxis(Calibration& cal, std::int16_t index, const AxisEntry& entry) {
    if (index < 0 || index > 2)
        throw RuntimeError(ErrorNumber::SubscriptOutOfRange,
                           QStringLiteral("Subscript out of range"));
    DefineAxisResult result;
    if (cal.AxisDefined[index])
        return result;
    if (entry.xText.isEmpty() || entry.yText.isEmpty()) {
        result.message =
            information("Please enter values in the X,Y boxes and then click on the plot");
        return result;
    }
    const std::optional<double> x = axisValueOf(entry.xText);
    const std::optional<double> y = axisValueOf(entry.yText);
    if (!x || !y) {
        result.message = notANumberMessage(x ? entry.yText : entry.xText);
        return result;
    }
    // A recording abandoned half-way would leave the point marked recorded without its geometry,
    // and a recorded point refuses every further click: undo it all instead.
    const Calibration before = cal;
    try {
        record(cal, index, *x, *y, entry, result);
    } catch (const RuntimeError&) {
        cal = before;
        throw;
    }
    // The second value of an axis equal to the first: the point is refused, and nothing of the
    // click stays, not even its pixels.
    if (result.recorded) {
        if (const std::optional<CalibrationMessage> fault = equalAxisValuesFault(cal)) {
            cal = before;
            result = DefineAxisResult{};
            result.message = fault;
        }
    }
    return result;
}
