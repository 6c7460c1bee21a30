#include "capture/curve_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace capture {

namespace {
// Columns remembered: enough for the thinnest recent run, the slope and the recent heights.
constexpr std::size_t Remembered = 32;
constexpr std::size_t SlopeSpan = 4;
constexpr std::size_t HeightSpan = 4;
} // namespace

void CurveTrack::record(int x, const RowRun& run) {
    columns_.push_back({x, run});
    if (columns_.size() > Remembered)
        columns_.pop_front();
}

double CurveTrack::slope() const {
    if (columns_.size() < 2)
        return 0;
    const std::size_t back = std::min(SlopeSpan, columns_.size() - 1);
    const Column& last = columns_.back();
    const Column& first = columns_[columns_.size() - 1 - back];
    return (last.run.centre() - first.run.centre()) / double(last.x - first.x);
}

int CurveTrack::obstacleHeight(int yRange) const {
    if (columns_.empty())
        return std::numeric_limits<int>::max() / 4;
    int tallest = 0;
    const std::size_t n = std::min(HeightSpan, columns_.size());
    for (std::size_t i = columns_.size() - n; i < columns_.size(); ++i)
        tallest = std::max(tallest, columns_[i].run.height());
    // A steep flank may double its run from one column to the next; a grid line or a frame
    // runs far beyond that.
    return 2 * tallest + 2 * yRange + 6;
}

int CurveTrack::expectedHeight() const {
    int thinnest = std::numeric_limits<int>::max();
    for (const Column& c : columns_)
        thinnest = std::min(thinnest, c.run.height());
    return thinnest + int(std::ceil(std::fabs(slope())));
}

double CurveTrack::predictedCentre(int x) const {
    const Column& last = columns_.back();
    return last.run.centre() + slope() * (x - last.x);
}

RowRun CurveTrack::predictedRun(int x) const {
    const int height = std::max(1, std::min(expectedHeight(), columns_.back().run.height()));
    const int top = int(std::lround(predictedCentre(x) - (height - 1) / 2.0));
    return {top, top + height - 1};
}

bool CurveTrack::choose(int x, const std::vector<RowRun>& runs, RowRun& chosen) const {
    const double centre = predictedCentre(x);
    const int expected = expectedHeight();
    std::size_t best = 0;
    double bestScore = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double score =
            std::fabs(runs[i].centre() - centre) + std::abs(runs[i].height() - expected);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    std::size_t first = best;
    std::size_t last = best;
    // Pieces of one curve (a thick line with holes, two close strokes followed from the start)
    // stay together as long as they are no thicker than the curve has been.
    const auto fits = [&](std::size_t a, std::size_t b) {
        return runs[b].bottom - runs[a].top + 1 <= expected + 1;
    };
    while (first > 0 && fits(first - 1, last))
        --first;
    while (last + 1 < runs.size() && fits(first, last + 1))
        ++last;
    chosen = {runs[first].top, runs[last].bottom};
    return first == 0 && last + 1 == runs.size();
}

} // namespace capture
