#pragma once

#include "capture/plot_pixels.h"

#include <deque>
#include <limits>
#include <vector>

namespace capture {

// A vertical run of black rows in one column, both ends included.
struct RowRun {
    int top;
    int bottom;
    int height() const { return bottom - top + 1; }
    double centre() const { return (top + bottom) / 2.0; }
};

// Where a trace goes on after something it passed without following (a gap in the ink, a
// marker on the line): the column and the curve's run there.
struct Landing {
    int x;
    RowRun run;
};

// The black runs of column x between rows from and to, top first.
std::vector<RowRun> blackRuns(const PixelView& image, int x, int from, int to);

// What a tracer has learned of its own curve over the last columns: where its black run lay,
// how thick it is and where it heads. It tells a run that continues the curve from a grid
// line, a frame or a crossing curve met in the same column.
class CurveTrack {
public:
    // The rows of the curve among the black runs of column x (top first, not empty): the run
    // that continues the curve, narrowed to its expected rows where it has merged with a
    // neighbour seen just before (or, merged with a grid line, the curve's edge beyond it), or
    // the expected rows alone (predicted) where something far thicker than the curve lies
    // across it or only a grid line lies off the curve's course. A grid line (black far back
    // along its row) is never taken as a piece of the curve. Learns from the columns where the
    // curve is seen alone; the first column is taken whole.
    struct Followed {
        RowRun run;
        bool predicted = false;
    };
    Followed follow(const PixelView& image, int x, const std::vector<RowRun>& runs, int yRange);

    bool empty() const { return columns_.empty(); }
    // How many of the last columns the track remembers, and the last of them.
    std::size_t seenColumns() const { return columns_.size(); }
    int lastX() const { return columns_.back().x; }
    const RowRun& lastRun() const { return columns_.back().run; }

    // The run the curve had in column x.
    void record(int x, const RowRun& run);

    // Height beyond which a run in column x is something lying across the curve, not the
    // curve itself: far taller than the curve has been in the last columns.
    int obstacleHeight(int yRange) const;
    // The thinnest run of the last columns: the curve's thickness.
    int thinnestHeight() const { return thinnest_; }
    // The curve's own height to expect in the next column: its thickness plus its slope.
    int expectedHeight() const;
    // The row where the curve's centre is expected in column x, on its recent slope.
    double predictedCentre(int x) const;
    // The band of rows where the curve is expected in column x.
    RowRun predictedRun(int x) const;

    // The runs of one column that continue the curve: the one nearest the prediction, with
    // its neighbours as long as together they stay as thick as the curve. False when the
    // column holds more than that (something else lies beside the curve).
    bool choose(const PixelView& image, int x, const std::vector<RowRun>& runs,
                RowRun& chosen) const;

private:
    struct Column {
        int x;
        RowRun run;
    };
    double slope() const;
    // Whether the run in column x lies along a line running straight back across the plot.
    bool isLine(const PixelView& image, int x, const RowRun& run) const;
    // Whether the run in column x, met by the curve steeply, is a line across its course.
    bool crossesALine(const PixelView& image, int x, const RowRun& run) const;
    // Whether the column before x is black within rows apart from the curve's run there: a
    // neighbour already beside the curve.
    bool apartBefore(const PixelView& image, int x, const RowRun& rows) const;
    // Whether the curve's run recorded for column x reached row (or a row next to it).
    bool coveredRow(int x, int row) const;
    // Remembers the neighbour nearest the curve among the runs of column x.
    void seeRival(const PixelView& image, int x, const std::vector<RowRun>& runs,
                  const RowRun& chosen);
    // Whether the neighbour, on its course since it was seen, can have reached the run.
    bool rivalReaches(int x, const RowRun& run) const;

    std::deque<Column> columns_;
    int thinnest_ = std::numeric_limits<int>::max();
    // The runs recorded further back, for telling the curve's own path from a line.
    std::deque<Column> path_;
    // Columns still to go during which a run grown beyond the curve's thickness is taken as
    // the curve merged with a neighbour seen before.
    int rivalNear_ = 0;
    // The curve's slope when the neighbour was first seen.
    double heldSlope_ = 0;
    // Where the neighbour was last seen beside the curve, and its heading then.
    RowRun rival_{0, -1};
    bool rivalIsLine_ = false;
    int rivalX_ = 0;
    double rivalSlope_ = 0;
};

} // namespace capture
