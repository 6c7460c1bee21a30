#pragma once

#include "calibration/calibration.h"
#include "calibration/calibration_math.h"

#include <QString>
#include <cstdint>
#include <optional>

// What the axis-definition frame holds for the point being recorded when the plot is clicked.
struct AxisEntry {
    // Texts of the point's entry boxes TXT_XPos(i) and TXT_YPos(i).
    QString xText;
    QString yText;
    // Captions of the live pixel labels LBL_XRTPixel and LBL_YRTPixel: column, and row counted
    // upward, under the mouse.
    QString xPixelText;
    QString yPixelText;
};

// What a recording asks of the frame.
struct DefineAxisResult {
    // The point was recorded.
    bool recorded = false;
    // The live pixel captions go into the point's recorded-pixel labels LBL_Xpixel(i) and
    // LBL_Ypixel(i); also true for a point rejected for its position.
    bool pixelsCopied = false;
    // The new rotation caption of LBL_Angle, in degrees, once the X-axis point fixed the angle.
    std::optional<QString> angleCaption;
    // The message to show, if any.
    std::optional<CalibrationMessage> message;
};

// Records calibration point index (0 origin, 1 X-axis point, 2 Y-axis point) from the entry and
// derives the axis geometry. An already recorded point is left alone; an empty entry box, a text
// that is not a number (axisValueOf), a point in the origin's column (X axis) or row (Y axis)
// and an axis value equal to the origin's (equalAxisValuesFault) are refused with a message;
// the last leaves the record and the recorded pixels as they were before the click.
// RuntimeError on overflow (a pixel outside 16 bits, a 16-bit difference, a value beyond the
// single range) or division by zero; the record is then left exactly as it was, so the same
// click can be retried.
DefineAxisResult DefineAxis(Calibration& cal, std::int16_t index, const AxisEntry& entry);
