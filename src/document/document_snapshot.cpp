#include "document/document_snapshot.h"

#include <cstring>

namespace {

bool sameBits(std::span<const float> a, std::span<const float> b) {
    if (a.size() != b.size())
        return false;
    // Arrays still shared with the other snapshot are the same without reading them.
    return a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

} // namespace

bool DocumentSnapshot::sameAs(const DocumentSnapshot& other) const {
    const PointStore& p = points;
    const PointStore& q = other.points;
    return ListIsData == other.ListIsData && ListIsLength == other.ListIsLength &&
           p.DataCount() == q.DataCount() && p.ListCount() == q.ListCount() &&
           sameBits(p.DataX(), q.DataX()) && sameBits(p.DataY(), q.DataY()) &&
           sameBits(p.ListX(), q.ListX()) && sameBits(p.ListY(), q.ListY()) &&
           !calibrationDiffers(other);
}

bool DocumentSnapshot::calibrationDiffers(const DocumentSnapshot& other) const {
    return !(calibration == other.calibration) || !face.sameAs(other.face);
}
