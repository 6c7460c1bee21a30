#include "capture/marker_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {

// Columns of course the track needs before a marker can be told from the curve's own start.
constexpr std::size_t CourseColumns = 3;

struct Window {
    int top;
    int bottom;
    std::vector<RowRun> runs;
    // Whether ink reaches the window's edge: something larger than a marker.
    bool open() const {
        return !runs.empty() && (runs.front().top == top || runs.back().bottom == bottom);
    }
    int ink() const {
        int rows = 0;
        for (const RowRun& r : runs)
            rows += r.height();
        return rows;
    }
};

Window windowAt(const PixelView& image, int x, double centre, int halfHeight) {
    Window w{int(std::floor(centre)) - halfHeight, int(std::ceil(centre)) + halfHeight, {}};
    w.runs = blackRuns(image, x, w.top, w.bottom);
    return w;
}

// Whether the line goes on alone for a marker's size from the run in column x: where two curves
// cross, their merged run is alone for a few columns only, and the other curve reappears beside
// it after.
bool aloneAfter(const PixelView& image, int x, const RowRun& run, double heading, int half,
                int expected) {
    for (int k = 1; k <= half && x + k < image.width(); ++k) {
        const Window w = windowAt(image, x + k, run.centre() + heading * k, half);
        if (w.open() || w.runs.size() > 1 ||
            (w.runs.size() == 1 && w.runs.front().height() > expected + 2))
            return false;
    }
    return true;
}

} // namespace

std::optional<Landing> MarkerPass::through(const PixelView& image, const CurveTrack& track, int x) {
    if (track.seenColumns() < CourseColumns || x != track.lastX() + 1)
        return std::nullopt;
    const int thickness = track.thinnestHeight();
    const int expected = track.expectedHeight();
    const double slope = track.predictedCentre(x) - track.predictedCentre(x - 1);
    // Half a marker's size: markers are drawn a few times wider than their line.
    const int half = 3 * thickness + 8 + int(std::ceil(std::fabs(slope)));
    const double centre = track.predictedCentre(x);
    // On a flank steeper than a marker is wide, the curve's own run is as tall as a marker.
    if (2 * expected > half)
        return std::nullopt;
    const Window first = windowAt(image, x, centre, half);
    // A marker drawn over the line: one run holding the curve's expected rows, grown beyond them
    // by more than the line is thick. A curve about to cross is seen apart from the curve first.
    const RowRun band = track.predictedRun(x);
    if (first.open())
        return std::nullopt;
    // Runs a line's width apart are one blob: an outline touching the line at a corner.
    std::vector<RowRun> blobs;
    for (const RowRun& r : first.runs) {
        if (!blobs.empty() && r.top - blobs.back().bottom - 1 <= thickness + 1)
            blobs.back().bottom = r.bottom;
        else
            blobs.push_back(r);
    }
    if (blobs.size() != 1)
        return std::nullopt;
    const RowRun& blob = blobs.front();
    if (blob.top > band.top || blob.bottom < band.bottom ||
        std::max(band.top - blob.top, blob.bottom - band.bottom) < thickness ||
        blob.height() < expected + thickness + 2)
        return std::nullopt;
    // Black along the blob's rows far back: a grid line or a frame across, not a marker.
    for (int row : {blob.top, blob.bottom})
        if (image.black(x - 2 * half, row) && image.black(x - 3 * half, row))
            return std::nullopt;
    const double from = track.lastRun().centre();
    // The blob's rows over the columns it spans so far.
    int blobTop = blob.top;
    int blobBottom = blob.bottom;
    for (int c = x + 1; c <= x + 2 * half + 2 && c < image.width(); ++c) {
        const int distance = c - track.lastX();
        // Centred on the marker, which sits on the course: at a bend the course turns inside it.
        const Window w = windowAt(image, c, (blobTop + blobBottom) / 2.0, half);
        if (w.open())
            return std::nullopt;
        const int height = blobBottom - blobTop + 1;
        if (w.runs.size() == 1) {
            const RowRun& run = w.runs.front();
            const double heading = (run.centre() - from) / distance;
            // A line leaves a marker in any direction that continues its course: a marker at a
            // bend sits where the course turns. Alone, as thick as it is on its heading, not two
            // lines merged, and alone for a marker's size after.
            const double turn = 0.5 + std::fabs(slope) + (half + thickness) / double(distance);
            const bool lineOut =
                run.height() <= thickness + int(std::ceil(std::fabs(heading))) + 1 &&
                std::fabs(heading - slope) <= turn &&
                aloneAfter(image, c, run, heading, half, expected);
            if (lineOut) {
                // A marker is about as wide as it is tall and sits on the line between where it
                // went in and where it comes out; a flank, a step or a line's end is not.
                const int width = c - x;
                const double middle = from + heading * ((x + c) / 2.0 - track.lastX());
                const bool markerShaped =
                    2 * width >= height && width <= 2 * height + 2 &&
                    std::fabs((blobTop + blobBottom) / 2.0 - middle) <= height / 3.0 + 1;
                if (!markerShaped)
                    return std::nullopt;
                return Landing{c, run};
            }
        }
        for (const RowRun& r : w.runs) {
            blobTop = std::min(blobTop, r.top);
            blobBottom = std::max(blobBottom, r.bottom);
        }
        if (blobBottom - blobTop + 1 > 2 * half)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace capture
