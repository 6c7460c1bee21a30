#pragma once

#include "data/point_store.h"
#include "document/curve_list.h"

// Everything an undoable change may alter, taken whole: the current curve's captured points,
// its working list and what the list holds, and the other curves. The point arrays are shared with
// the document until either side writes, so taking one costs no copy. What the document comes to
// own later (the calibration) joins here, and every undo step then covers it too.
struct DocumentSnapshot {
    PointStore points;
    bool ListIsData = true;
    bool ListIsLength = false;
    CurveList curves;

    // Bit for bit, bounds included: a change that wrote the same values back is no change.
    bool sameAs(const DocumentSnapshot& other) const;
};
