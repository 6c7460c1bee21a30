#pragma once

#include "calibration/calibration_math.h"

#include <cstdint>

namespace capture {

// Where the tracers and the area scan put what they find: the pointer-move update of a marked
// pixel, the point store and the calibration's conversion.
class PointSink {
public:
    virtual ~PointSink() = default;

    // The plot's pointer-move update at (x, y) with no button and no shift: the read-outs and,
    // when calibrated, CurX/CurY.
    virtual void pointerMoved(float x, float y) = 0;
    // Appends (CurX, CurY), or the given real point, to the point store; true when the store
    // was already full and nothing was appended (the limit message has then been shown).
    virtual bool AddPoint(bool refresh) = 0;
    virtual bool AddPointXY(bool refresh, float x, float y) = 0;
    // The calibration's conversion of a pixel (column, row counted upward) to real values. When
    // the outcome is not Converted nothing is written and no message has been shown.
    virtual ConversionOutcome Pixels2Real(float x, float yUp, float& rx, float& ry) = 0;
    // The last-point position (column, row counted upward) the marker is drawn at.
    virtual void setLastPix(std::int16_t x, std::int16_t yUp) = 0;
    // Number of captured points.
    virtual int DataCount() const = 0;
};

} // namespace capture
