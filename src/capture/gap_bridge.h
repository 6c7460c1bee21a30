#pragma once

#include "capture/curve_track.h"

#include <optional>

namespace capture {

// Carries a trace across a gap in its curve's ink (the space between two dashes or dots, a spot
// painted over or erased): where the walk finds nothing within the X increment, it looks further
// along the curve's course, on its recent slope, for ink no thicker than the curve that goes on
// into the next column. How far it looks grows with the longest gap the curve has shown, so a
// dashed line teaches its own period.
class GapBridge {
public:
    // Where the curve goes on after the last column seen in track, from column `from` on; none
    // when no such ink lies within reach, something painted on the plot (a blocker) lies on the
    // course before it, or the track has not learned a course yet.
    std::optional<Landing> across(const PixelView& image, const CurveTrack& track, int from,
                                  int xRange);

private:
    int longestGap_ = 0;
};

} // namespace capture
