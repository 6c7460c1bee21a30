#include "capture/gap_bridge.h"

#include <algorithm>
#include <QPoint>
#include <cmath>
#include <vector>

namespace capture {

namespace {

// How far the ink of the last dash is followed to learn its heading.
constexpr int DashReach = 40;

// The heading of the dash or dot that ends at the run in column x: the long axis of the ink
// joined to it (near the run, so a dash joined to a line is not measured as the line). The
// trace's own marks, painted over the dash's middle, are ink of the dash.
// None when those pixels are not clearly longer one way than the other (a dot) or run on
// beyond the reach (the curve meets something else there).
std::optional<double> dashSlope(const PixelView& image, int x, const RowRun& run) {
    const QPoint seed(x, (run.top + run.bottom) / 2);
    std::vector<QPoint> todo{seed};
    std::vector<QPoint> seen;
    const auto within = [&](QPoint p) {
        return std::abs(p.x() - seed.x()) <= DashReach && std::abs(p.y() - seed.y()) <= DashReach;
    };
    std::vector<bool> visited(std::size_t((2 * DashReach + 1) * (2 * DashReach + 1)), false);
    const auto index = [&](QPoint p) {
        return std::size_t((p.y() - seed.y() + DashReach) * (2 * DashReach + 1) +
                           (p.x() - seed.x() + DashReach));
    };
    const auto ink = [&image](int px, int py) {
        return image.black(px, py) || image.painted(px, py);
    };
    if (!ink(seed.x(), seed.y()))
        return std::nullopt;
    visited[index(seed)] = true;
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        seen.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                if (!ink(q.x(), q.y()))
                    continue;
                if (!within(q))
                    return std::nullopt;
                if (visited[index(q)])
                    continue;
                visited[index(q)] = true;
                todo.push_back(q);
            }
    }
    double mx = 0, my = 0;
    for (const QPoint& p : seen) {
        mx += p.x();
        my += p.y();
    }
    mx /= double(seen.size());
    my /= double(seen.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (const QPoint& p : seen) {
        sxx += (p.x() - mx) * (p.x() - mx);
        syy += (p.y() - my) * (p.y() - my);
        sxy += (p.x() - mx) * (p.y() - my);
    }
    // The axes' spreads: the eigenvalues of the pixels' covariance.
    const double mean = (sxx + syy) / 2;
    const double spread = std::hypot((sxx - syy) / 2, sxy);
    const double major = mean + spread;
    const double minor = mean - spread;
    if (major < 4 * std::max(minor, 0.25) || sxx <= 0)
        return std::nullopt;
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    if (std::fabs(std::cos(angle)) < 0.05)
        return std::nullopt;
    return std::tan(angle);
}

// Whether ink goes on from the run into the next column, as a dash or a dot does and a speck
// does not.
bool goesOn(const PixelView& image, int x, const RowRun& run, double slope) {
    const int spread = 1 + int(std::ceil(std::fabs(slope)));
    for (int y = run.top - spread; y <= run.bottom + spread; ++y)
        if (image.black(x + 1, y))
            return true;
    return false;
}

// Whether the course crosses something painted on the plot in column x (a blocker, the marks
// of an earlier trace): what the user placed to stop a trace is never bridged.
bool barred(const PixelView& image, int x, double centre, int tallest) {
    const int middle = int(std::lround(centre));
    for (int y = middle - tallest / 2 - 1; y <= middle + tallest / 2 + 1; ++y)
        if (image.painted(x, y))
            return true;
    return false;
}

// The heading of the ink leading to the run in column x, followed back leftwards run by run as
// long as it stays as thick: for a trace pressed near a dash's end, whose own columns are too few
// to tell a slope. None when fewer than three columns lead there.
std::optional<double> slopeBehind(const PixelView& image, int x, const RowRun& run) {
    constexpr int Back = 12;
    std::vector<std::pair<int, double>> centres{{x, run.centre()}};
    RowRun at = run;
    const int thickest = 2 * run.height() + 2;
    for (int c = x - 1; c >= x - Back; --c) {
        const RowRun* next = nullptr;
        const std::vector<RowRun> runs =
            blackRuns(image, c, at.top - thickest, at.bottom + thickest);
        for (const RowRun& r : runs)
            if (r.bottom >= at.top - 1 && r.top <= at.bottom + 1)
                next = next ? nullptr : &r;
        if (!next || next->height() > thickest)
            break;
        at = *next;
        centres.push_back({c, at.centre()});
    }
    if (centres.size() < 3)
        return std::nullopt;
    double mx = 0, my = 0;
    for (const auto& [cx, cy] : centres) {
        mx += cx;
        my += cy;
    }
    mx /= double(centres.size());
    my /= double(centres.size());
    double sxx = 0, sxy = 0;
    for (const auto& [cx, cy] : centres) {
        sxx += (cx - mx) * (cx - mx);
        sxy += (cx - mx) * (cy - my);
    }
    return sxy / sxx;
}

} // namespace

std::optional<Landing> GapBridge::across(const PixelView& image, const CurveTrack& track, int from,
                                         int xRange) {
    if (track.empty())
        return std::nullopt;
    const int lastX = track.lastX();
    // The heading of the last dash where it can be measured, else the track's, else that of
    // the ink leading to the press.
    std::optional<double> heading = dashSlope(image, lastX, track.lastRun());
    if (!heading && track.seenColumns() < 3)
        heading = slopeBehind(image, lastX, track.lastRun());
    const double slope =
        heading.value_or(track.predictedCentre(lastX + 1) - track.predictedCentre(lastX));
    const int thickness = track.thinnestHeight();
    // Gaps of dashed and dotted lines are a few times the line's width; once the curve has shown
    // a longer one, twice that is in reach.
    const int reach = std::max({xRange + 1, 4 * thickness + 4, 2 * longestGap_ + 2});
    const int tallest = track.expectedHeight() + 2;
    const double from0 = track.lastRun().centre();
    for (int x = lastX + 1; x <= lastX + 1 + reach && x < image.width(); ++x) {
        const int distance = x - lastX;
        const double centre = track.lastRun().centre() + slope * distance;
        if (barred(image, x, centre, tallest))
            return std::nullopt;
        // The walk has searched up to `from` itself: the curve goes on beyond it.
        if (x < from)
            continue;
        // The heading from the last run seen to a landing may differ from the track's: its
        // slope is measured over a few columns, at a dash's ends the least sure, and the curve
        // bends. The nearer the landing, the more its rows may differ from the straight course.
        const double turn = 0.25 + 0.75 * std::fabs(slope) + (thickness + 1.0) / distance;
        const int margin = int(std::ceil(turn * distance)) + 2 * tallest + 2;
        const int top = int(std::floor(centre)) - margin;
        const int bottom = int(std::ceil(centre)) + margin;
        const RowRun* best = nullptr;
        double bestTurn = turn;
        const std::vector<RowRun> runs = blackRuns(image, x, top, bottom);
        for (const RowRun& run : runs) {
            const double heading = (run.centre() - from0) / distance;
            // A run reaching the window's edge is taller than the window: a line across.
            if (run.top == top || run.bottom == bottom || run.height() > tallest ||
                std::fabs(heading - slope) > bestTurn || !goesOn(image, x, run, slope))
                continue;
            best = &run;
            bestTurn = std::fabs(heading - slope);
        }
        if (best) {
            longestGap_ = std::max(longestGap_, distance - 1);
            return Landing{x, *best};
        }
    }
    return std::nullopt;
}

} // namespace capture
