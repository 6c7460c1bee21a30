/*
 * Compares whole document states, letting the history skip commands that changed nothing and
 * restore calibration only where a step altered it.
 */
#include "document/document_snapshot.h"

bool DocumentSnapshot::sameAs(const DocumentSnapshot& other) const {
    return ListIsData == other.ListIsData && ListIsLength == other.ListIsLength &&
           samePoints(points, other.points) && curves.sameAs(other.curves) &&
           !calibrationDiffers(other);
}

bool DocumentSnapshot::calibrationDiffers(const DocumentSnapshot& other) const {
    return !(calibration == other.calibration) || !face.sameAs(other.face);
}
