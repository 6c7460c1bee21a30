#pragma once

#include "capture/curve_track.h"

#include <optional>

namespace capture {

// Carries a trace through a marker drawn on its curve (a circle, square, triangle or diamond,
// filled or open, much wider than the line and centred on its course): where the ink around the
// curve's course suddenly grows in a column, it looks ahead for the column where the line comes
// out of it again alone, on the side that continues the course best. The ink must stay within a
// marker's size of the course all the way (what runs on beyond that is a line crossing the
// curve, which the track itself tells apart), and must not lie along a line far back.
class MarkerPass {
public:
    // Where the curve comes out of a marker that starts in column x; none when column x holds
    // no marker on the curve's course.
    static std::optional<Landing> through(const PixelView& image, const CurveTrack& track, int x);
};

} // namespace capture
