#pragma once

#include "calibration/calibration.h"

#include <functional>

// Who keeps the calibration (the document): the axis frame reads it here and changes it only
// through changeCalibration, so that every change is announced.
class CalibrationOwner {
public:
    virtual const Calibration& calibration() const = 0;
    // Runs the change on the calibration; an error thrown by it leaves the calibration as far as
    // the change got, and is passed on.
    virtual void changeCalibration(const std::function<void(Calibration&)>& change) = 0;

protected:
    ~CalibrationOwner() = default;
};
