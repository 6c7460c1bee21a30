#pragma once

#include "calibration/calibration.h"
#include "calibration/calibration_math.h"

#include <QString>
#include <optional>

// The real values typed for the calibration points, and the checks that keep a calibration from
// mapping every point to one value.

// The value of an axis box's text: the whole text, blanks around it aside, must be one number
// with "." as the decimal point and an optional exponent ("2.5", "-3", "1E3"). No value for
// anything else: an empty text, a date such as 2024-01-15, "1,5", "12abc", "inf".
// RuntimeError(Overflow) for a number beyond the double range; one too small for it is 0.
std::optional<double> axisValueOf(const QString& text);

// The message that refuses a text which is not a number.
CalibrationMessage notANumberMessage(const QString& text);

// The message for an axis whose two recorded values are equal, or none: the X axis once its
// point is recorded (origin and X axis point), then the Y axis once its point is recorded
// (origin and Y axis point). With equal values every point would read the same on that axis
// (and the inverse conversion divides by their difference), so such a calibration is refused
// wherever it comes from.
std::optional<CalibrationMessage> equalAxisValuesFault(const Calibration& cal);
