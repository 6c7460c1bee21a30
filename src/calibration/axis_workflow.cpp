/*
 * Holds the rules of the three-click calibration as functions on plain values, without widgets.
 * AxisIndex names the point the next click records; CalibrationClick moves it from 0 to 2, and
 * ReDefine sets it back. Each step edits the controls it is given and returns what else is wanted,
 * such as a focus or a message. The flags AxisAwaited and OriginFocus decide where FocusAxisBox
 * sends the focus between clicks.
 */
#include "calibration/axis_workflow.h"

#include "platform/numbers.h"

#include <QLocale>
#include <cstdlib>

// A number as plain text without a leading blank: at most 15 significant digits, trailing
// zeros dropped, exponent form ("1.5E+20", "1E-05") only for very large or small magnitudes.
QString plainNumberText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    QString scientific = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype ePos = scientific.indexOf(u'e');
    QString mantissa = scientific.left(ePos);
    // The shortest exact form can need up to 17 digits. 0.1 + 0.2 gives 3.0000000000000004e-01, is
    // written again with 14 decimals and, once its zeros are dropped, ends as "0.3".
    if (mantissa.size() - mantissa.count(u'-') - mantissa.count(u'.') > 15) {
        scientific = QString::number(value, 'e', 14);
        mantissa = scientific.left(scientific.indexOf(u'e'));
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
    }
    // Read only now, because rounding to 15 digits can carry into the next power of ten and change
    // the exponent.
    const int exponent = scientific.mid(scientific.indexOf(u'e') + 1).toInt();
    const bool negative = mantissa.startsWith(u'-');
    QString digits = mantissa;
    digits.remove(u'-').remove(u'.');

    QString text;
    // 1.5e20 has the digits "15" and exponent 20 and becomes "1.5E+20"; 0.00001 becomes "1E-05",
    // the exponent padded to two places.
    if (exponent >= 15 || exponent < -4) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += u'.' + digits.mid(1);
        text += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
                QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent < 0) {
        // 0.00025 has the digits "25" and exponent -4: three zeros after the point give "0.00025".
        text = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        // 1200 has the digits "12" and exponent 3, so two zeros are added.
        text = digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        // 12.5 has the digits "125" and exponent 1, so the point goes after the second digit.
        text = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    }
    return negative ? u'-' + text : text;
}

namespace {

void setBoxes(AxisDefControls& controls, bool enabled) {
    for (int k = 0; k < 3; ++k) {
        controls.xPosEnabled[k] = enabled;
        controls.yPosEnabled[k] = enabled;
    }
}

} // namespace

// The enabled state of the origin's two boxes is left alone here; EnterAxisDefMode opens them.
void InitAxisDefFrame(Calibration& cal, AxisDefControls& controls) {
    for (int k = 0; k < 3; ++k) {
        controls.xPixel[k].clear();
        controls.yPixel[k].clear();
        controls.xPosText[k].clear();
        controls.yPosText[k].clear();
        cal.AxisDefined[k] = false;
        cal.AxisAwaited[k] = false;
        controls.reDefineEnabled[k] = false;
    }
    for (int k = 1; k <= 2; ++k) {
        controls.xPosEnabled[k] = false;
        controls.yPosEnabled[k] = false;
    }
    cal.AxisAwaited[0] = true;
    cal.AxisIndex = 0;
    cal.OriginFocus = true;
    controls.tips = AxisTips::Origin;
}

AxisStepResult EnterAxisDefMode(const Calibration& cal, AxisDefControls& controls) {
    setBoxes(controls, false);
    AxisStepResult result;
    // AxisIndex stays at 2 after the last point, so a recorded point at this index means the
    // calibration is complete.
    const int next = cal.AxisIndex;
    if (cal.AxisDefined[next])
        return result;
    // The X axis point lies at the origin's Y and the Y axis point at its X: those boxes are
    // filled, not typed.
    const AxisBox typed = next == 2 ? AxisBox::y(2) : AxisBox::x(next);
    // The origin is the one point with two typed values; its X box is opened by the line below.
    if (next == 0)
        controls.yPosEnabled[0] = true;
    (typed.yColumn ? controls.yPosEnabled : controls.xPosEnabled)[next] = true;
    result.focus = typed;
    return result;
}

AxisStepResult CalibrationClick(Calibration& cal, AxisDefControls& controls) {
    // Kept in a local because AxisIndex moves on at the end, while the texts, labels and switch
    // all concern the point just clicked.
    const std::int16_t i = cal.AxisIndex;
    const DefineAxisResult recording = DefineAxis(
        cal, i, {controls.xPosText[i], controls.yPosText[i], controls.xRTPixel, controls.yRTPixel});
    AxisStepResult result;
    result.message = recording.message;
    if (recording.pixelsCopied) {
        controls.xPixel[i] = controls.xRTPixel;
        controls.yPixel[i] = controls.yRTPixel;
    }
    if (recording.angleCaption)
        controls.angle = *recording.angleCaption;
    // AxisIndex has not moved, so the next click tries the same point again.
    if (!recording.recorded)
        return result;

    switch (i) {
    case 0:
        controls.xPosEnabled[1] = true;
        controls.yPosEnabled[1] = false;
        controls.xPosEnabled[0] = false;
        controls.yPosEnabled[0] = false;
        // The text is converted and written afresh, so an origin Y typed as "1E3" appears here as
        // "1000".
        controls.yPosText[1] = plainNumberText(numbers::val(controls.yPosText[0]));
        controls.tips = AxisTips::XAxis;
        result.focus = AxisBox::x(1);
        controls.reDefineEnabled[0] = true;
        break;
    case 1:
        controls.xPosEnabled[2] = false;
        controls.yPosEnabled[2] = true;
        controls.xPosEnabled[1] = false;
        controls.yPosEnabled[1] = false;
        controls.xPosText[2] = plainNumberText(numbers::val(controls.xPosText[0]));
        controls.tips = AxisTips::YAxis;
        result.focus = AxisBox::y(2);
        controls.reDefineEnabled[1] = true;
        break;
    default:
        controls.yPosEnabled[2] = false;
        controls.tips = AxisTips::Done;
        for (bool& enabled : controls.reDefineEnabled)
            enabled = true;
        result.enableCaptureTools = true;
        break;
    }
    // Runs 0, 1, 2 and then stays, which keeps the index inside the three-element arrays.
    if (cal.AxisIndex < 2)
        ++cal.AxisIndex;
    return result;
}

AxisStepResult ReDefine(Calibration& cal, AxisDefControls& controls, int k) {
    setBoxes(controls, false);
    controls.xPosEnabled[k] = true;
    controls.yPosEnabled[k] = true;
    cal.AxisAwaited[k] = true;
    cal.AxisIndex = std::int16_t(k);

    AxisStepResult result;
    if (k == 0) {
        cal.OriginFocus = true;
        controls.tips = AxisTips::Origin;
        result.focus = AxisBox::x(0);
    } else if (k == 1) {
        controls.tips = AxisTips::XAxis;
        result.focus = AxisBox::x(1);
    } else {
        controls.tips = AxisTips::YRedefine;
        result.focus = AxisBox::y(2);
    }
    // Redefining point 1 also drops point 2 but keeps the origin, so the clicks that follow run
    // through to the last point again.
    for (int j = k; j <= 2; ++j)
        cal.AxisDefined[j] = false;
    // CalibrationClick opens the buttons again as the points are recorded.
    for (bool& enabled : controls.reDefineEnabled)
        enabled = false;
    result.disableGraphize = true;
    return result;
}

// The lowest awaited point wins. While the origin is awaited with OriginFocus off, the later
// points are not looked at and the focus stays put.
std::optional<AxisBox> FocusAxisBox(const Calibration& cal, const AxisDefControls& controls) {
    std::optional<AxisBox> target;
    if (cal.AxisAwaited[0]) {
        if (cal.OriginFocus)
            target = AxisBox::x(0);
    } else if (cal.AxisAwaited[1]) {
        target = AxisBox::x(1);
    } else if (cal.AxisAwaited[2]) {
        target = AxisBox::y(2);
    }
    // After a refused X-axis point the Y-axis point is awaited while its box is still closed.
    if (target && !controls.enabled(*target))
        return std::nullopt;
    return target;
}

// Without this, a pointer move would take the user out of the origin's Y box while typing.
// InitAxisDefFrame and ReDefine of point 0 turn the flag on again.
void AxisBoxGotFocus(Calibration& cal, AxisBox box) {
    if (box == AxisBox::y(0))
        cal.OriginFocus = false;
}
