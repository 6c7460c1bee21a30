/*
 * Turns a click into white strokes over grid lines in two passes. A walk from the click along one
 * axis direction looks for stretches where black reaches far across it and stores their middles
 * and lengths in GridCrossings. EraseGridLine then follows the line through one such crossing,
 * measures the black run at each position and paints what lineBand returns. The next walk
 * overwrites the crossings from entry 1, so a walk's results have to be erased before another
 * starts.
 */
#include "capture/grid_buster.h"

#include "capture/classic_palette.h"
#include "capture/grid_line_band.h"
#include "capture/plot_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace capture {

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int EditP = 8;
constexpr int EditW = 8;

// A walk line far outside the image still records a crossing position, saturated to 16 bits
// rather than overflowing.
std::int16_t saturated16(long long value) {
    return std::int16_t(std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
                                              std::numeric_limits<std::int16_t>::max()));
}

// Whether the walk crosses a thin line at one position: within p of the walk line there are
// two neighbouring non-black pixels on either side. blackAcross(d) tests the pixel d away from
// the walk line, across it.
template <typename Black> bool thinAt(const Black& blackAcross, int p) {
    // One white pixel does not end a run; it takes two in a row. With p = 8, black at offsets -1
    // to -7 and white at -8 and -9 is thin on this side, while black up to -8 is not. A position
    // with no black at all is thin too.
    bool before = false;
    for (int d = 1; d <= p; ++d) {
        if (!blackAcross(-d) && !blackAcross(-d - 1)) {
            before = true;
            break;
        }
    }
    if (!before)
        return false;
    // The pixel just after the line is not looked at first.
    for (int d = 2; d <= p; ++d) {
        if (!blackAcross(d) && !blackAcross(d + 1))
            return true;
    }
    return false;
}

} // namespace

bool GridBusterArmed(const Calibration& calibration) {
    return calibration.AxisDefined[1];
}

bool GridBusterButtonDown(Canvas& host, Progress& progress, GridCrossings& crossings,
                          const Calibration& calibration, int button, int shift, float X, float Y) {
    if (!GridBusterArmed(calibration))
        return false;
    const double t = double(calibration.SinAngle) / double(calibration.CosAngle);
    BustGridLines(host, progress, crossings, t, X, Y, EditP, EditW, button, shift != 0);
    return true;
}

void BustGridLines(Canvas& host, Progress& progress, GridCrossings& crossings, double t, float X,
                   float Y, int p, int w, int button, bool autoMode) {
    progress.setStatusText(GridBusterStatus);
    progress.yield();

    if (button == LeftButton && autoMode) {
        // The walk finishes before the first line is erased, so painting cannot disturb the search
        // for later crossings.
        const int n = FindXGridLines(host, crossings, t, X, Y, false, p, w);
        for (int i = 1; i <= n; ++i) {
            progress.setStatusText(GridBusterStatus + u' ' + QString::number(i));
            EraseGridLine(host, crossings, GridLine::ConstantX, X, Y, t, i);
        }
    } else if (button == RightButton && autoMode) {
        const int n = FindYGridLines(host, crossings, t, X, Y, false, p, w);
        for (int i = 1; i <= n; ++i) {
            progress.setStatusText(GridBusterStatus + u' ' + QString::number(i));
            // Lines of constant Y follow y = -t * x + c, the same course the walk in
            // FindXGridLines takes, hence the reversed sign.
            EraseGridLine(host, crossings, GridLine::ConstantY, X, Y, -t, i);
        }
    } else if (button == LeftButton) {
        if (FindXGridLines(host, crossings, t, X, Y, true, p, w) > 0)
            EraseGridLine(host, crossings, GridLine::ConstantX, X, Y, t, 1);
    } else if (button == RightButton) {
        if (FindYGridLines(host, crossings, t, X, Y, true, p, w) > 0)
            EraseGridLine(host, crossings, GridLine::ConstantY, X, Y, -t, 1);
    }
}

std::int16_t FindXGridLines(Canvas& host, GridCrossings& crossings, double t, float X, float Y,
                            bool oneShot, int p, int w) {
    const PixelView image(host.display());
    // Chosen so the walk line passes through the click: with t = 0.5, X = 100 and Y = 50, c is 100
    // and column 120 gives row 40.
    const float c = float(Y + t * X);
    int n = 0;
    int segStart = 0;
    const int last = nearestPixel(image.width() - 2.0);
    for (int x = nearestPixel(X); x <= last; ++x) {
        const int yl = nearestPixel(-t * x + c);
        const bool thin = thinAt([&](int d) { return image.black(x, yl + d); }, p);
        if (!thin) {
            if (segStart == 0)
                segStart = x;
        } else if (segStart != 0) {
            // A crossing is stored only once a thin position follows it. Black from column 40 to
            // 43 with column 44 thin gives the middle 42 and length 5, one more than the columns
            // covered. Past MaxCrossings the walk goes on but stores nothing, which keeps n within
            // the arrays.
            if (n < GridCrossings::MaxCrossings) {
                ++n;
                crossings.GridX[n] = saturated16(nearestPixel((segStart + x) / 2.0));
                crossings.GridY[n] = saturated16(yl);
                crossings.GridW[n] = saturated16(std::abs(x - segStart) + 1LL);
            }
            segStart = 0;
        }
        // Tested after the column is handled: with X = 100 and w = 8 the walk still examines
        // column 109 before it stops.
        if (oneShot && std::fabs(double(X) - x) > w)
            break;
    }
    return std::int16_t(n);
}

std::int16_t FindYGridLines(Canvas& host, GridCrossings& crossings, double t, float X, float Y,
                            bool oneShot, int p, int w) {
    const PixelView image(host.display());
    // Rows and columns swap roles here: x is derived from y, so the slope enters with the opposite
    // sign.
    const float c = float(X - t * Y);
    int n = 0;
    int segStart = 0;
    const int last = nearestPixel(image.height() - 2.0);
    for (int y = nearestPixel(Y); y <= last; ++y) {
        const int xl = nearestPixel(t * y + c);
        const bool thin = thinAt([&](int d) { return image.black(xl + d, y); }, p);
        if (!thin) {
            if (segStart == 0)
                segStart = y;
        } else if (segStart != 0) {
            if (n < GridCrossings::MaxCrossings) {
                ++n;
                crossings.GridX[n] = saturated16(xl);
                crossings.GridY[n] = saturated16(nearestPixel((y + segStart) / 2.0));
                crossings.GridW[n] = saturated16(std::abs(y - segStart) + 1LL);
            }
            segStart = 0;
        }
        if (oneShot && std::fabs(double(Y) - y) > w)
            break;
    }
    return std::int16_t(n);
}

void EraseGridLine(Canvas& host, const GridCrossings& crossings, GridLine direction, float X,
                   float Y, double slope, int i) {
    PixelView image(host.display());
    const std::size_t at = std::size_t(i);
    // A stored length of 5 lets the search for black stray 3 pixels to either side of the computed
    // centre.
    const int reach = crossings.GridW[at] / 2 + 1;
    const bool constantX = direction == GridLine::ConstantX;
    const float c = constantX ? float(crossings.GridX[at] - slope * crossings.GridY[at])
                              : float(crossings.GridY[at] - slope * crossings.GridX[at]);
    // Whole rows (columns) from the click: a click half-way between rows would otherwise round
    // every second row onto its neighbour and leave the rows between untouched.
    const int start = nearestPixel(constantX ? Y : X) + 1;
    const int end = constantX ? image.height() : image.width();
    std::vector<LineCrossSection> sections;
    for (int k = std::max(start, 0); k < end; ++k) {
        const int centre = nearestPixel(float(slope * k + c));
        const auto across = [&](int d) {
            return constantX ? image.black(centre + d, k) : image.black(k, centre + d);
        };
        sections.push_back(crossSection(across, k, centre, reach));
    }
    // The whole line is measured before anything is painted, because lineBand judges each position
    // against the thickness and place typical of the line.
    const std::vector<LineCrossSection> erased = lineBand(sections, end - start);
    for (const LineCrossSection& s : erased) {
        if (constantX)
            host.paintLine(QPoint(s.centre + s.from, s.at), QPoint(s.centre + s.to, s.at), White,
                           1);
        else
            host.paintLine(QPoint(s.at, s.centre + s.from), QPoint(s.at, s.centre + s.to), White,
                           1);
    }
}

} // namespace capture
