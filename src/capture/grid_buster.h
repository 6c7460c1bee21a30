#pragma once

#include "calibration/calibration.h"
#include "capture/canvas.h"
#include "capture/progress.h"

#include <array>
#include <cstdint>

namespace capture {

// Crossings found by one walk of the Grid Buster, entries 1..n (index 0 unused): where a grid
// line of the other direction crosses the walk line, and how long the crossing is along it.
struct GridCrossings {
    static constexpr int MaxCrossings = 80;
    std::array<std::int16_t, MaxCrossings + 1> GridX{};
    std::array<std::int16_t, MaxCrossings + 1> GridY{};
    std::array<std::int16_t, MaxCrossings + 1> GridW{};
};

// Which grid lines are erased: parallel to the Y axis (constant X) or to the X axis.
enum class GridLine { ConstantX, ConstantY };

// The status text shown while grid lines are removed.
inline const QString GridBusterStatus = QStringLiteral("Removing grid lines please wait...");

// Whether a click busts grid lines: the X-axis point of the calibration is recorded.
bool GridBusterArmed(const Calibration& calibration);

// The Grid Buster's button-down: when armed, busts the grid lines at (X, Y) with p = 8 and
// w = 8 (auto mode when any of Shift, Ctrl, Alt is held). False, doing nothing, while the X
// axis is undefined.
bool GridBusterButtonDown(Canvas& host, Progress& progress, GridCrossings& crossings,
                          const Calibration& calibration, int button, int shift, float X, float Y);

// Removes grid lines from the click (X, Y): the left button the lines of constant X, the
// right button those of constant Y; a plain click the one line at the click, auto mode every
// line met from the click to the edge of the image. t is the tangent of the axis angle.
// The status text names each line while it is erased.
void BustGridLines(Canvas& host, Progress& progress, GridCrossings& crossings, double t, float X,
                   float Y, int p, int w, int button, bool autoMode);

// The walk along the line parallel to the X axis through (X, Y), from the click to the right
// edge (with oneShot only over the next w + 1 columns): the crossings with lines of constant X,
// where the black run across the walk reaches farther than p pixels. Returns their number.
std::int16_t FindXGridLines(Canvas& host, GridCrossings& crossings, double t, float X, float Y,
                            bool oneShot, int p, int w);
// The same walk down the line parallel to the Y axis, for the lines of constant Y.
std::int16_t FindYGridLines(Canvas& host, GridCrossings& crossings, double t, float X, float Y,
                            bool oneShot, int p, int w);

// Paints white the grid line through crossing i, from one row below (one column right of) the
// click to the edge of the image: only the line's own band, measured along it, and not where
// a curve crosses or touches the line, so curves are not cut. A crossing whose line is black
// over less than half the way (a curve met by the walk) erases nothing. slope is t for lines
// of constant X and -t for lines of constant Y.
void EraseGridLine(Canvas& host, const GridCrossings& crossings, GridLine direction, float X,
                   float Y, double slope, int i);

} // namespace capture
