/*
 * Works out whether a project's three reference points can be put back, by replaying them on a
 * scratch calibration, and words the refusal if they cannot. calibrationRefusal wraps the detail
 * that refusalDetail finds. That function first checks the stored points as they are, then records
 * them in order through enterAxisPoint and CalibrationClick, and last checks the logarithmic axes
 * on the record that results. The Project is only read, so the check can run before anything is
 * restored.
 */
#include "project/project_calibration.h"

#include "platform/runtime_error.h"
#include "project/project_texts.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace project {

namespace {

QString pointName(int k) {
    switch (k) {
    case 0:
        return ProjectFile::tr("the origin");
    case 1:
        return ProjectFile::tr("the X axis point");
    default:
        return ProjectFile::tr("the Y axis point");
    }
}

// A value as the file writes it, also when it is not a number.
QString fileNumber(float value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return valueText(value);
}

QString pixelText(const AxisPoint& a) {
    return QStringLiteral("(%1, %2)").arg(a.pixX).arg(a.pixY);
}

// The detail of the refusal, or nothing.
std::optional<QString> refusalDetail(const Project& p) {
    for (int k = 0; k < 3; ++k) {
        const AxisPoint& a = p.axes[std::size_t(k)];
        // The X of point 2 and the Y of point 1 are skipped because enterAxisPoint does not type
        // them; a NaN there does no harm to the replay.
        for (const auto& [typed, value, axis] :
             {std::tuple{k != 2, a.valueX, 'X'}, std::tuple{k != 1, a.valueY, 'Y'}}) {
            if (a.defined && typed && !std::isfinite(value))
                return ProjectFile::tr("the %1 value of %2 is %3")
                    .arg(QChar::fromLatin1(axis), pointName(k), fileNumber(value));
        }
        // The replay below stops at the first point that is not recorded. With the flags true,
        // false, true it would leave out point 2 without a word, so the gap is refused here.
        if (a.defined && k > 0 && !p.axes[std::size_t(k - 1)].defined)
            return ProjectFile::tr("%1 is recorded but %2 is not")
                .arg(pointName(k), pointName(k - 1));
    }

    Calibration cal;
    AxisDefControls controls;
    InitAxisDefFrame(cal, controls);
    // One cal and one controls serve all the rounds, since points 1 and 2 are recorded relative to
    // the origin entered before them.
    for (int k = 0; k < 3 && p.axes[std::size_t(k)].defined; ++k) {
        const AxisPoint& a = p.axes[std::size_t(k)];
        enterAxisPoint(p, k, controls);
        try {
            CalibrationClick(cal, controls);
        } catch (const RuntimeError& e) {
            return ProjectFile::tr("%1 at the pixel %2 cannot be recorded with the origin at %3 "
                                   "(%4)")
                .arg(pointName(k), pixelText(a), pixelText(p.axes[0]), e.description());
        }
        // A click can also return without an exception and leave the point unrecorded; the flag is
        // what shows it.
        if (!cal.AxisDefined[k])
            return (k == 1 ? ProjectFile::tr("the X axis point %1 lies in the origin's pixel "
                                             "column (origin %2)")
                           : ProjectFile::tr("the Y axis point %1 lies in the origin's pixel row "
                                             "(origin %2)"))
                .arg(pixelText(a), pixelText(p.axes[0]));
    }
    // Without a recorded origin there is nothing to check, so an uncalibrated project passes. The
    // negated comparison refuses a NaN as well as 0 and below.
    if (cal.AxisDefined[0]) {
        if (p.xLog && !(cal.AxisValX[0] > 0))
            return ProjectFile::tr("the X axis is logarithmic but the origin's X value %1 is not "
                                   "above 0")
                .arg(fileNumber(cal.AxisValX[0]));
        if (p.yLog && !(cal.AxisValY[0] > 0))
            return ProjectFile::tr("the Y axis is logarithmic but the origin's Y value %1 is not "
                                   "above 0")
                .arg(fileNumber(cal.AxisValY[0]));
    }
    return std::nullopt;
}

} // namespace

QString valueText(float value) {
    char text[32];
    // to_chars writes no terminator, hence the byte held back for it. Its shortest text is parsed
    // again as a double because widening the float would show its rounding: 0.1f would become
    // 0.10000000149, while the text "0.1" gives 0.1.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, value);
    *end.ptr = '\0';
    return plainNumberText(std::strtod(text, nullptr));
}

void enterAxisPoint(const Project& p, int k, AxisDefControls& controls) {
    const AxisPoint& a = p.axes[std::size_t(k)];
    // The workflow fills the other box of points 1 and 2 from the origin, as it did then.
    if (k != 2)
        controls.xPosText[k] = valueText(a.valueX);
    if (k != 1)
        controls.yPosText[k] = valueText(a.valueY);
    controls.xRTPixel = QString::number(a.pixX);
    controls.yRTPixel = QString::number(a.pixY);
}

std::optional<QString> calibrationRefusal(const Project& p, const QString& projectName) {
    if (const std::optional<QString> detail = refusalDetail(p))
        return ProjectFile::tr("The calibration of the project %1 cannot be restored: %2. Nothing "
                               "of the project was opened.")
            .arg(projectName, *detail);
    return std::nullopt;
}

} // namespace project
