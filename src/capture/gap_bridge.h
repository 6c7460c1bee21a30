#pragma once

#include "capture/curve_track.h"
#include "capture/trace_frame.h"

#include <optional>

namespace capture {

// Carries a trace across a gap in its curve's ink (the space between two dashes or dots, a spot
// painted over or erased): where the walk finds nothing within the X increment, it looks further
// along the curve's course, on its recent slope, for ink no thicker than the curve that goes on
// into the next column. How far it looks grows with the longest gap the curve has shown, so a
// dashed line teaches its own period.
class GapBridge {
public:
    struct Landing {
        // The column where the curve's ink starts again, and its run there.
        int x;
        RowRun run;
    };

    // Where the curve goes on after the last column seen in track, from column `from` on; none
    // when no such ink lies within reach, something painted on the plot (a blocker) lies on the
    // course before it, or the track has not learned a course yet. Where it goes on, the columns
    // from x up to the landing are held on the frame as predicted marks, on the straight line
    // between the curve's last run and the landing (kept once the curve is seen again).
    // edgeOffset: rows from a run's edge to its edge mark (1 where the edge marks lie just
    // outside the line).
    std::optional<Landing> holdAcross(const PixelView& image, const CurveTrack& track,
                                      TraceFrame& frame, int x, int from, int xRange,
                                      int edgeOffset);

private:
    std::optional<Landing> across(const PixelView& image, const CurveTrack& track, int from,
                                  int xRange);

    int longestGap_ = 0;
};

} // namespace capture
