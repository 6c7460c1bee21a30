#pragma once

#include "capture/tracer.h"

#include <optional>
#include <vector>

namespace capture {

// The steps both tracers share: the auto-scroll and the marking of a point. Made when a trace
// starts.
class TraceFrame {
public:
    TraceFrame(const CaptureTargets& host, const TracerControl& control,
               const TraceSettings& settings, bool capture);

    // Scrolls right when column x nears the right edge of the view.
    void scrollToColumn(int x);
    // Scrolls down when row y nears the bottom of the view, up when it nears the top.
    void scrollToRow(int y);
    // The scroll of a pass walking down (up) a column, at row y. True when it scrolled, and so
    // handled window events.
    bool scrollDownTo(int y);
    bool scrollUpTo(int y);

    // Marks the ticked points of column xc in the order centre, below, above: paint, pointer
    // update, AddPoint. False when the store became full, which ends the trace at once.
    bool markColumn(int xc, float centre, float below, float above);

    // A column's marks: its centre and the edges of its band.
    struct ColumnMarks {
        int x;
        float centre;
        float below;
        float above;
    };
    // Marks the column once the curve is seen in it. Columns where it was only predicted (hidden
    // by a line or a black area) and columns the walk stepped over (a gap in the curve's ink)
    // get their marks once the curve is seen again, on the straight line between the two
    // columns where it was seen, so a curve that ends in a frame leaves none there. False when
    // the store became full.
    bool markOrHold(const ColumnMarks& marks, bool predicted);

private:
    bool markAfterGap(const ColumnMarks& marks);
    bool mark(int xc, float row);
    void setVertical(int value);

    const CaptureTargets& host_;
    const TracerControl& control_;
    const TraceSettings& settings_;
    const bool capture_;
    std::optional<ColumnMarks> lastMarked_;
};

} // namespace capture
