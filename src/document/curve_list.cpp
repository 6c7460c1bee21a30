/*
 * Decides whether two curve states are identical, and supplies the colours of curves. Comparison
 * descends from the list to its entries to their point stores, testing counts, names and flags
 * before any float array is read.
 */
#include "document/curve_list.h"

#include <array>
#include <cstring>

namespace {

// Compares bits, not values: a NaN matches an identical NaN, while 0.0 and -0.0 differ.
bool sameBits(std::span<const float> a, std::span<const float> b) {
    if (a.size() != b.size())
        return false;
    // Arrays still shared with the other snapshot are the same without reading them.
    return a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

} // namespace

bool samePoints(const PointStore& p, const PointStore& q) {
    return p.DataCount() == q.DataCount() && p.ListCount() == q.ListCount() &&
           sameBits(p.DataX(), q.DataX()) && sameBits(p.DataY(), q.DataY()) &&
           sameBits(p.ListX(), q.ListX()) && sameBits(p.ListY(), q.ListY());
}

bool CurveEntry::sameAs(const CurveEntry& other) const {
    return name == other.name && colour == other.colour && ListIsData == other.ListIsData &&
           ListIsLength == other.ListIsLength && samePoints(points, other.points);
}

bool CurveList::sameAs(const CurveList& other) const {
    if (current != other.current || entries.size() != other.entries.size())
        return false;
    // Order counts: the same curves in another sequence are a different list.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!entries[i].sameAs(other.entries[i]))
            return false;
    return true;
}

// The index wraps around the eight colours, so 8 gives the first again and 9 the second.
QColor curveColour(int index) {
    static constexpr std::array<QRgb, 8> Colours = {
        qRgb(220, 0, 0),   qRgb(0, 90, 230),  qRgb(0, 150, 0),  qRgb(200, 0, 200),
        qRgb(240, 130, 0), qRgb(0, 170, 170), qRgb(130, 70, 0), qRgb(110, 0, 170),
    };
    return QColor::fromRgb(Colours[std::size_t(index) % Colours.size()]);
}
