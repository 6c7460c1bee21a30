/*
 * Turns the text of an axis box into a number and words the messages for values that cannot be
 * used. The text is checked against a strict pattern before it is converted, and recorded values
 * are compared in pairs, origin against axis point. Faults come back as message values for the
 * caller to show.
 */
#include "calibration/axis_values.h"

#include "platform/message_box.h"

#include "platform/numbers.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("AxisValues", text);
}

CalibrationMessage equalValues(const char* text, float value) {
    return {translated(text).arg(double(value)), platform::Msg::Information};
}

} // namespace

std::optional<double> axisValueOf(const QString& text) {
    // Digits may stand on either side of the point, so "5." and ".5" pass while a lone "." does
    // not. Being static, the pattern is built once.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    return numbers::val(trimmed);
}

CalibrationMessage notANumberMessage(const QString& text) {
    return {translated("\"%1\" is not a number.\r\nPlease type the axis values as plain numbers, "
                       "such as 2.5 or 1E3 (dates cannot be used as axis values).")
                .arg(text.trimmed()),
            platform::Msg::Information};
}

// The comparison is exact: 2 and 2.001 pass, 2 and 2 do not. When both axes are at fault, the X
// axis is reported first.
std::optional<CalibrationMessage> equalAxisValuesFault(const Calibration& cal) {
    if (cal.AxisDefined[1] && cal.AxisValX[1] == cal.AxisValX[0])
        return equalValues("The X axis value is the origin's (%1): every point would get the same "
                           "X.\r\nPlease enter another X axis value.",
                           cal.AxisValX[0]);
    if (cal.AxisDefined[2] && cal.AxisValY[2] == cal.AxisValY[0])
        return equalValues("The Y axis value is the origin's (%1): every point would get the same "
                           "Y.\r\nPlease enter another Y axis value.",
                           cal.AxisValY[0]);
    return std::nullopt;
}
