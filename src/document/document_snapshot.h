#pragma once

#include "calibration/calibration.h"
#include "calibration/calibration_face.h"
#include "data/point_store.h"
#include "document/curve_list.h"

// Everything an undoable change may alter, taken whole: the current curve's captured points,
// its working list and what the list holds, the other curves, the calibration and what the window
// shows of it. The point arrays are shared with the document until either side writes, so taking
// one costs no copy.
struct DocumentSnapshot {
    PointStore points;
    bool ListIsData = true;
    bool ListIsLength = false;
    CurveList curves;
    Calibration calibration;
    // Not the document's: the history reads it from the window.
    CalibrationFace face;

    // Bit for bit, bounds included: a change that wrote the same values back is no change.
    bool sameAs(const DocumentSnapshot& other) const;
    // Whether the calibration or its face differ.
    bool calibrationDiffers(const DocumentSnapshot& other) const;
};
