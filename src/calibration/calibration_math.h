#pragma once

#include "calibration/calibration.h"
#include "platform/runtime_error.h"

#include <QString>
#include <cstdint>
#include <optional>

// A message the caller shows in the program's message box (title "Graphize-Pro"): its text and
// its platform::Msg style (buttons plus icon).
struct CalibrationMessage {
    QString text;
    int style = 0;

    bool operator==(const CalibrationMessage&) const = default;
};

// How a conversion by Pixels2Real ended.
enum class ConversionOutcome {
    // The outputs were written.
    Converted,
    // Log X only, with an origin X value not above 0: nothing written, a message is due.
    XOriginNotPositive,
    // Log Y only, with an origin Y value not above 0: nothing written, a message is due.
    YOriginNotPositive,
    // Both axes logarithmic and an origin value not above 0: nothing written, silently.
    LogOriginNotPositive,
};

// The message a conversion outcome asks the caller to show, if any.
std::optional<CalibrationMessage> conversionMessage(ConversionOutcome outcome);

// The message that reports a run-time error which abandoned a conversion or a recording: its
// description ("Overflow", "Division by zero"...) with the critical icon.
CalibrationMessage errorMessage(const RuntimeError& error);

// Base-10 logarithm in single precision; 0 for values not above 0, which the log-axis
// arithmetic of the conversions and of resampling and integration relies on.
float Log10(float value);

// The constants of the conversion for one state of the record (values, geometry, log flags).
// A run of conversions over an unchanged record, such as the area scan, prepares it once and
// converts every pixel with it; any change to the record needs a new plan.
struct ConversionPlan {
    // Converted, or why no conversion takes place.
    ConversionOutcome outcome = ConversionOutcome::Converted;
    bool xLog = false;
    bool yLog = false;
    // The origin's pixel, the axis geometry, and per axis the scale (the value span or the
    // decades between the origin and the axis point), the base (the origin value or its
    // logarithm) and the change per pixel step.
    float originX = 0;
    float originY = 0;
    float cosAngle = 0;
    float sinAngle = 0;
    float xAxisLen = 0;
    float yAxisLen = 0;
    float scaleX = 0;
    float scaleY = 0;
    float baseX = 0;
    float baseY = 0;
    double perPixelX = 0;
    double perPixelY = 0;
};

// Works out the plan of the record. RuntimeError on overflow or division by zero (a record
// without axis lengths).
ConversionPlan PrepareConversion(const Calibration& cal);

// Converts the pixel position (px, py), column from the left and row counted upward from the
// bottom edge, into real values (rx, ry) and the size of one pixel step (resX, resY) in real
// units, or in percent of the value when percent mode (the "%" box) is on. Meaningful once the
// calibration is complete. An output the chosen branch does not compute keeps the caller's
// value; when the outcome is not Converted nothing is written. RuntimeError on overflow or
// division by zero, with nothing written.
ConversionOutcome Pixels2Real(const Calibration& cal, float px, float py, float& rx, float& ry,
                              float& resX, float& resY, bool percentMode);
// The same with a prepared plan: the same results, without the per-record work.
ConversionOutcome Pixels2Real(const ConversionPlan& plan, float px, float py, float& rx, float& ry,
                              float& resX, float& resY, bool percentMode);

// Converts real values back into the plot pixel (px, py), py counted from the top edge of a plot
// plotHeight pixels high, ready for drawing. A value not above 0 on a log axis counts as
// logarithm 0. RuntimeError(DivisionByZero) for a calibration without an inverse (equal values,
// or a log ratio not positive or equal to 1), RuntimeError(Overflow) outside the 16-bit range;
// the outputs are written only on success.
void Real2Pixels(const Calibration& cal, float rx, float ry, int plotHeight, std::int16_t& px,
                 std::int16_t& py);
