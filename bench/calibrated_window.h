#pragma once

// A window benchmark's calibration: one unit per pixel, unrotated, from an origin pixel, as the
// three clicks of the axis frame would record it.
#include "app/graphize.h"

namespace bench {

inline void calibrateUnitPixels(Graphize& w, int originX, int originY, int xLength, int yLength) {
    w.document().changeCalibration([=](Calibration& c) {
        c.AxisPixX[0] = std::int16_t(originX), c.AxisPixY[0] = std::int16_t(originY);
        c.AxisPixX[1] = std::int16_t(originX + xLength), c.AxisPixY[1] = std::int16_t(originY);
        c.AxisPixX[2] = std::int16_t(originX), c.AxisPixY[2] = std::int16_t(originY + yLength);
        c.AxisValX[1] = float(xLength), c.AxisValY[2] = float(yLength);
        c.AxisAngle = 0, c.SinAngle = 0, c.CosAngle = 1;
        c.XAxisLen = float(xLength), c.YAxisLen = float(yLength);
        c.AxisDefined[0] = c.AxisDefined[1] = c.AxisDefined[2] = true;
    });
}

} // namespace bench
