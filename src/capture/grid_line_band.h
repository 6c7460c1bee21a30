#pragma once

#include <vector>

namespace capture {

// The black run across a grid line at one position along it (a row of a line of constant X, a
// column of a line of constant Y): offsets from..to from the line's centre pixel there, both
// included.
struct LineCrossSection {
    int at = 0;
    int centre = 0;
    bool found = false;
    int from = 0;
    int to = 0;
    int width() const { return to - from + 1; }
};

// The run through the black pixel nearest the centre, at most reach away from it.
// blackAcross(d) tests the pixel d away from the centre, across the line.
template <typename Black>
LineCrossSection crossSection(const Black& blackAcross, int at, int centre, int reach) {
    // Runs are followed this far beyond the search window: far enough to tell a curve lying
    // along the line from the line itself, bounded so a fully black area stays cheap.
    const int longest = reach + 64;
    LineCrossSection s{at, centre};
    for (int d = 0; d <= reach && !s.found; ++d) {
        for (int offset : {-d, d}) {
            if (blackAcross(offset)) {
                s = {at, centre, true, offset, offset};
                break;
            }
        }
    }
    if (!s.found)
        return s;
    while (s.from > -longest && blackAcross(s.from - 1))
        --s.from;
    while (s.to < longest && blackAcross(s.to + 1))
        ++s.to;
    return s;
}

// Of the cross sections of consecutive positions along a walk of `walk` positions, those that
// are the grid line alone and may be erased. The line's own thickness and place are measured
// over the walk; a position is kept where the black run reaches beyond them on both sides (a
// curve crossing the line) and where a curve passes inside the line's band between neighbouring
// positions it reaches beyond on opposite sides. Where the run reaches beyond on one side only,
// the band is erased but for what that curve covers of it (a curve touching or leaving the
// line), unless what touches reaches out farther than it runs along the line (another line
// ending on it), which keeps the band. Nothing is erased when the line is black over less than
// half the walk: then it is no grid line but a curve met by the walk.
std::vector<LineCrossSection> lineBand(const std::vector<LineCrossSection>& sections, int walk);

} // namespace capture
