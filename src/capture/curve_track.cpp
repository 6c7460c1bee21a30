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
// Columns over which the slope is taken when a neighbour comes near: enough for a shallow curve
// that steps a row only every few columns, few enough for a bending one.
constexpr std::size_t HeldSpan = 12;
// Columns after a neighbouring run was seen during which a run grown beyond the curve's
// thickness is taken as the curve merged with that neighbour.
constexpr int RivalMemory = 8;
// Columns back along which a neighbour lying straight along one row is a grid line: longer than
// two curves crossing at a shallow angle cover one row, the more the thicker they are.
constexpr int LineSpan = 48;
constexpr int LineSpanPerRow = 8;
// Columns of the curve's own path kept to tell where its marks may hide a line: the longest
// look back along a line.
constexpr std::size_t PathRemembered = 512;
// Slope (rows a column) beyond which a curve meeting a line crosses it rather than runs along it.
constexpr double SteepOntoLine = 0.75;
} // namespace

std::vector<RowRun> blackRuns(const PixelView& image, int x, int from, int to) {
    std::vector<RowRun> runs;
    for (int y = from; y <= to; ++y) {
        if (!image.black(x, y))
            continue;
        if (!runs.empty() && runs.back().bottom == y - 1)
            runs.back().bottom = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

CurveTrack::Followed CurveTrack::follow(const PixelView& image, int x,
                                        const std::vector<RowRun>& runs, int yRange) {
    const RowRun whole{runs.front().top, runs.back().bottom};
    if (empty()) {
        record(x, whole);
        return {whole, false};
    }
    RowRun chosen = whole;
    const bool alone = runs.size() == 1 || choose(image, x, runs, chosen);
    // The heading to tell the curve by when it parts from the neighbour it is about to meet.
    if (!alone && rivalNear_ == 0 && columns_.size() > 1) {
        const Column& from = columns_[columns_.size() - std::min(columns_.size(), HeldSpan)];
        heldSlope_ =
            (columns_.back().run.centre() - from.run.centre()) / double(columns_.back().x - from.x);
    }
    if (!alone)
        seeRival(image, x, runs, chosen);
    rivalNear_ = alone ? std::max(0, rivalNear_ - 1) : RivalMemory;
    if (chosen.height() > obstacleHeight(yRange))
        return {predictedRun(x), true};
    // Only a grid line, off the curve's course: the curve has a gap here (a dashed curve), so
    // it is looked for further along its course.
    const RowRun expected = predictedRun(x);
    if ((chosen.bottom < expected.top || chosen.top > expected.bottom) && isLine(image, x, chosen))
        return {expected, true};
    // Grown on one side by more than the curve is thick, with no neighbour seen before:
    // something runs into the curve from that side (a steep curve meeting it without coming
    // near it first). That part is taken for the neighbour.
    const int thickness = expectedHeight();
    if (rivalNear_ == 0 && columns_.size() > 1) {
        const int grownAbove = expected.top - chosen.top;
        const int grownBelow = chosen.bottom - expected.bottom;
        const RowRun grown = grownAbove > thickness ? RowRun{chosen.top, expected.top - 1}
                                                    : RowRun{expected.bottom + 1, chosen.bottom};
        if ((grownAbove > thickness) != (grownBelow > thickness) && apartBefore(image, x, grown)) {
            rival_ = grown;
            rivalX_ = x;
            rivalSlope_ = 0;
            rivalIsLine_ = false;
            rivalNear_ = RivalMemory;
        }
    }
    // Merged with a neighbour seen just before: the curve keeps its own course through.
    // A thick curve growing steeper grows its run by more than its slope from one column to
    // the next; merging with a neighbour grows it by more still. A run grown where the
    // neighbour cannot have reached it is the curve itself, widening where it grows steeper
    // or where its edge is ragged.
    const int lastHeight = columns_.back().run.height();
    if (rivalNear_ > 0 && rivalReaches(x, chosen) &&
        chosen.height() > std::max(expectedHeight(), lastHeight + lastHeight / 8)) {
        rivalNear_ = RivalMemory;
        // Where the merged run reaches beyond the neighbour on one side only, that edge is
        // the curve's: it keeps the curve's course as its slope changes through the merge.
        const int height = expected.height();
        const double shift = rivalSlope_ * (x - rivalX_);
        const bool outAbove = chosen.top < rival_.top + shift - 0.5;
        const bool outBelow = chosen.bottom > rival_.bottom + shift + 0.5;
        if (rivalIsLine_ && outAbove != outBelow && chosen.height() > height) {
            const RowRun edge = outAbove ? RowRun{chosen.top, chosen.top + height - 1}
                                         : RowRun{chosen.bottom - height + 1, chosen.bottom};
            record(x, edge);
            return {edge, false};
        }
        // Beyond the line on both sides by more than it is thick: a thick curve with the line
        // hidden inside it.
        if (rivalIsLine_ && chosen.top < rival_.top - rival_.height() &&
            chosen.bottom > rival_.bottom + rival_.height()) {
            record(x, chosen);
            return {chosen, false};
        }
        const RowRun narrowed{std::max(chosen.top, expected.top),
                              std::min(chosen.bottom, expected.bottom)};
        return {narrowed.height() > 0 ? narrowed : chosen, false};
    }
    // Run into a line that crosses its course (a frame, an axis, a grid line the curve meets
    // steeply): the line is not the curve. The curve is looked for on its course beyond it, and
    // where it does not come out again (it left the plot) the trace ends there.
    if (std::fabs(slope()) > SteepOntoLine && chosen.height() <= thickness + 1 &&
        crossesALine(image, x, chosen))
        return {expected, true};
    record(x, chosen);
    return {chosen, false};
}

void CurveTrack::seeRival(const PixelView& image, int x, const std::vector<RowRun>& runs,
                          const RowRun& chosen) {
    const RowRun* nearest = nullptr;
    for (const RowRun& run : runs) {
        if (run.bottom >= chosen.top && run.top <= chosen.bottom)
            continue;
        if (!nearest || std::fabs(run.centre() - chosen.centre()) <
                            std::fabs(nearest->centre() - chosen.centre()))
            nearest = &run;
    }
    if (!nearest)
        return;
    // Seen in the column before: its heading, to tell where it is while merged with the curve.
    rivalSlope_ = rivalX_ == x - 1 ? nearest->centre() - rival_.centre() : 0;
    rival_ = *nearest;
    rivalX_ = x;
    rivalIsLine_ = isLine(image, x, *nearest);
}

bool CurveTrack::isLine(const PixelView& image, int x, const RowRun& run) const {
    // Black along its middle row far back, mostly where the curve was elsewhere: a line
    // across the plot, not another curve nor the curve itself lying flat. Where the curve lay
    // on that row the trace's marks may hide it: a few gaps are the marks of earlier crossings.
    const int row = (run.top + run.bottom) / 2;
    const int span =
        std::min(int(PathRemembered), std::max(LineSpan, LineSpanPerRow * expectedHeight()));
    int apart = 0;
    int gaps = 0;
    for (int k = 1; k <= span; ++k) {
        const bool covered = coveredRow(x - k, row);
        if (!covered && !image.black(x - k, row) && ++gaps > span / 8)
            return false;
        apart += !covered;
    }
    return 2 * apart >= span;
}

bool CurveTrack::crossesALine(const PixelView& image, int x, const RowRun& run) const {
    // A steep curve's own row is white a few columns back; only a line is black there.
    const int row = (run.top + run.bottom) / 2;
    return image.black(x - 4, row) && image.black(x - 8, row) && isLine(image, x, run);
}

bool CurveTrack::rivalReaches(int x, const RowRun& run) const {
    const double shift = rivalSlope_ * (x - rivalX_);
    // A row of the neighbour's course per column since it was seen, at least one.
    const double slack = 1 + std::max(1.0, std::fabs(rivalSlope_)) * (x - rivalX_ - 1);
    return run.top <= rival_.bottom + shift + slack && run.bottom >= rival_.top + shift - slack;
}

bool CurveTrack::apartBefore(const PixelView& image, int x, const RowRun& rows) const {
    const Column& last = columns_.back();
    if (last.x != x - 1)
        return false;
    // Black in the column before, with white between it and the curve there.
    const bool above = rows.bottom < last.run.top;
    for (int y = rows.top; y <= rows.bottom; ++y) {
        if (!image.black(x - 1, y))
            continue;
        bool gap = false;
        for (int g = above ? y + 1 : last.run.bottom + 1; g < (above ? last.run.top : y); ++g)
            gap = gap || !image.black(x - 1, g);
        if (gap)
            return true;
    }
    return false;
}

bool CurveTrack::coveredRow(int x, int row) const {
    const auto c = std::lower_bound(path_.begin(), path_.end(), x,
                                    [](const Column& column, int at) { return column.x < at; });
    return c != path_.end() && c->x == x && c->run.top - 1 <= row && row <= c->run.bottom + 1;
}

void CurveTrack::record(int x, const RowRun& run) {
    columns_.push_back({x, run});
    if (columns_.size() > Remembered)
        columns_.pop_front();
    // Asked for several times a column: kept up to date here, once.
    thinnest_ = std::numeric_limits<int>::max();
    for (const Column& c : columns_)
        thinnest_ = std::min(thinnest_, c.run.height());
    path_.push_back({x, run});
    if (path_.size() > PathRemembered)
        path_.pop_front();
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
    return thinnestHeight() + int(std::ceil(std::fabs(slope())));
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

bool CurveTrack::choose(const PixelView& image, int x, const std::vector<RowRun>& runs,
                        RowRun& chosen) const {
    const double centre = predictedCentre(x);
    const int expected = expectedHeight();
    std::vector<double> scores;
    // A grid line beside the curve is no piece of it, wherever it lies.
    std::vector<bool> lines;
    for (const RowRun& run : runs) {
        scores.push_back(std::fabs(run.centre() - centre) + std::abs(run.height() - expected));
        lines.push_back(isLine(image, x, run));
    }
    const bool allLines = std::find(lines.begin(), lines.end(), false) == lines.end();
    std::size_t best = runs.size();
    for (std::size_t i = 0; i < runs.size(); ++i)
        if ((allLines || !lines[i]) && (best == runs.size() || scores[i] < scores[best]))
            best = i;
    // Two curves that crossed and part again lie about as far either side of the middle they
    // had while merged: then the curve is the one on the side it was heading to before, unless
    // the other continues it clearly better (by more than a row).
    if (rivalNear_ > 0 && heldSlope_ != 0) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double side = (runs[i].centre() - centre) * heldSlope_;
            if (i != best && (allLines || !lines[i]) && scores[i] < scores[best] + 1.25 &&
                side > 0 && (runs[best].centre() - centre) * heldSlope_ < 0)
                best = i;
        }
    }
    std::size_t first = best;
    std::size_t last = best;
    // Pieces of one curve (a thick line with holes, two close strokes followed from the start)
    // stay together as long as they are no thicker than the curve has been.
    const auto fits = [&](std::size_t a, std::size_t b) {
        return runs[b].bottom - runs[a].top + 1 <= expected + 1 &&
               (allLines || (!lines[a] && !lines[b]));
    };
    while (first > 0 && fits(first - 1, last))
        --first;
    while (last + 1 < runs.size() && fits(first, last + 1))
        ++last;
    chosen = {runs[first].top, runs[last].bottom};
    return first == 0 && last + 1 == runs.size();
}

} // namespace capture
