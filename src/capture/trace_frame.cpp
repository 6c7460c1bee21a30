/*
 * Keeps the traced position in view by scrolling, and turns a column's curve position into painted
 * pixels and, when capturing, stored points. Marks pass from markOrHold through markAfterGap and
 * markColumn to mark, and a false result travels back up once the point store is full. The last
 * marked column is kept between calls so that skipped columns can be filled in later.
 */
#include "capture/trace_frame.h"

#include "capture/plot_pixels.h"
#include "platform/numbers.h"

#include <algorithm>

namespace capture {

// The fraction is dropped before the conversion, so "2.7" gives 2, where ScanStep would round it
// to 3.
std::int16_t TracerIncrement(QStringView text) {
    return numbers::toInt16(numbers::intPart(numbers::val(text)));
}

TraceFrame::TraceFrame(const CaptureTargets& host, const TracerControl& control,
                       const TraceSettings& settings, bool capture)
    : host_(host), control_(control), settings_(settings), capture_(capture) {}

void TraceFrame::scrollToColumn(int x) {
    const ScrollBarState bar = host_.view.horizontalScroll();
    if (x > (bar.value + host_.view.viewWidth()) - settings_.XJump / 2.0) {
        const int v = x - host_.view.viewWidth() + settings_.XJump;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        host_.view.setHorizontalScroll(
            std::clamp(v, bar.minimum, std::max(bar.minimum, bar.maximum)));
        // Handling events can move the image's bits, so a PixelView held across a scroll must be
        // refreshed.
        host_.progress.yield();
    }
}

void TraceFrame::setVertical(int value) {
    const ScrollBarState bar = host_.view.verticalScroll();
    host_.view.setVerticalScroll(
        std::clamp(value, bar.minimum, std::max(bar.minimum, bar.maximum)));
    host_.progress.yield();
}

void TraceFrame::scrollToRow(int y) {
    const int scrollY = host_.view.verticalScroll().value;
    // Scrolling leaves the row two YJump from the edge it neared, beyond the one-YJump margin that
    // triggers it.
    if (y > (scrollY + host_.view.viewHeight()) - settings_.YJump)
        setVertical(y - host_.view.viewHeight() + 2 * settings_.YJump);
    else if (scrollY + settings_.YJump >= y)
        setVertical(y - 2 * settings_.YJump);
}

bool TraceFrame::scrollDownTo(int y) {
    if (y <= (host_.view.verticalScroll().value + host_.view.viewHeight()) - settings_.YJump)
        return false;
    setVertical(y - host_.view.viewHeight() + 2 * settings_.YJump);
    return true;
}

bool TraceFrame::scrollUpTo(int y) {
    if (host_.view.verticalScroll().value + settings_.YJump <= y)
        return false;
    setVertical(y - 2 * settings_.YJump);
    return true;
}

bool TraceFrame::mark(int xc, float row) {
    host_.canvas.paintPixel(xc, nearestPixel(row), settings_.TraceColor);
    // This must precede AddPoint, which appends the CurX/CurY updated here.
    host_.points.pointerMoved(float(xc), row);
    return !(capture_ && host_.points.AddPoint(settings_.RefreshList));
}

bool TraceFrame::markOrHold(const ColumnMarks& marks, bool predicted) {
    // Where the curve is only predicted, its marks come once it is seen again, on the straight
    // line from where it was last seen.
    if (predicted)
        return true;
    return markAfterGap(marks);
}

bool TraceFrame::markAfterGap(const ColumnMarks& marks) {
    if (lastMarked_) {
        const ColumnMarks& from = *lastMarked_;
        for (int x = from.x + 1; x < marks.x; ++x) {
            // From column 10 at centre 20 to column 14 at centre 28, column 11 has t = 0.25 and
            // centre 22.
            const float t = float(x - from.x) / float(marks.x - from.x);
            const auto between = [t](float a, float b) { return a + t * (b - a); };
            if (!markColumn(x, between(from.centre, marks.centre), between(from.below, marks.below),
                            between(from.above, marks.above)))
                return false;
        }
    }
    lastMarked_ = marks;
    return markColumn(marks.x, marks.centre, marks.below, marks.above);
}

bool TraceFrame::markColumn(int xc, float centre, float below, float above) {
    if (control_.center && !mark(xc, centre))
        return false;
    if (control_.below && !mark(xc, below))
        return false;
    if (control_.above && !mark(xc, above))
        return false;
    return true;
}

} // namespace capture
