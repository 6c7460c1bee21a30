#pragma once

#include <cstdint>

// The calibration of the shown image: three reference points (0 origin, 1 on the X axis, 2 on
// the Y axis) with their pixel positions (rows counted upward from the bottom edge) and typed
// real values, the log flags and the derived axis geometry. Everything starts at zero / false.
struct Calibration {
    std::int16_t AxisPixX[3] = {};
    std::int16_t AxisPixY[3] = {};
    float AxisValX[3] = {};
    float AxisValY[3] = {};
    bool AxisDefined[3] = {};
    bool XLog = false;
    bool YLog = false;
    // Angle of the X axis against the image rows, radians, with its sine and cosine.
    float AxisAngle = 0;
    float SinAngle = 0;
    float CosAngle = 0;
    // Signed pixel lengths from the origin along the X axis and perpendicular to it.
    float XAxisLen = 0;
    float YAxisLen = 0;
    // Workflow of the three clicks.
    bool AxisAwaited[3] = {};
    std::int16_t AxisIndex = 0;
    bool OriginFocus = false;

    bool complete() const { return AxisDefined[2]; }
    // Field by field: tells whether a refused or abandoned recording left the record alone.
    bool operator==(const Calibration&) const = default;
};
