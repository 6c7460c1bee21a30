#include "capture/trace_frame.h"

#include "capture/plot_pixels.h"

#include <algorithm>

namespace capture {

namespace {
const QString StopHint = QStringLiteral("To stop the Tracer, hold down the ESC key");
} // namespace

TraceFrame::TraceFrame(CaptureHost& host, const TracerControl& control,
                       const TraceSettings& settings, bool capture)
    : host_(host), control_(control), settings_(settings), capture_(capture),
      caption_(host.caption()) {
    host_.setMousePointer(MousePointer::Hourglass);
    host_.setCaption(StopHint);
}

void TraceFrame::scrollToColumn(int x) {
    const ScrollBarState bar = host_.horizontalScroll();
    if (x > (bar.value + host_.viewWidth()) - settings_.XJump / 2.0) {
        const int v = x - host_.viewWidth() + settings_.XJump;
        host_.setHorizontalScroll(std::clamp(v, bar.minimum, std::max(bar.minimum, bar.maximum)));
        host_.yield();
    }
}

void TraceFrame::setVertical(int value) {
    const ScrollBarState bar = host_.verticalScroll();
    host_.setVerticalScroll(std::clamp(value, bar.minimum, std::max(bar.minimum, bar.maximum)));
    host_.yield();
}

void TraceFrame::scrollToRow(int y) {
    const int scrollY = host_.verticalScroll().value;
    if (y > (scrollY + host_.viewHeight()) - settings_.YJump)
        setVertical(y - host_.viewHeight() + 2 * settings_.YJump);
    else if (scrollY + settings_.YJump >= y)
        setVertical(y - 2 * settings_.YJump);
}

bool TraceFrame::scrollDownTo(int y) {
    if (y <= (host_.verticalScroll().value + host_.viewHeight()) - settings_.YJump)
        return false;
    setVertical(y - host_.viewHeight() + 2 * settings_.YJump);
    return true;
}

bool TraceFrame::scrollUpTo(int y) {
    if (host_.verticalScroll().value + settings_.YJump <= y)
        return false;
    setVertical(y - 2 * settings_.YJump);
    return true;
}

bool TraceFrame::mark(int xc, float row) {
    host_.paintPixel(xc, nearestPixel(row), settings_.TraceColor);
    host_.pointerMoved(float(xc), row);
    return !(capture_ && host_.AddPoint(settings_.RefreshList));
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

void TraceFrame::end() {
    host_.ShowLastLines();
    host_.showPointCount();
    host_.setCaption(caption_);
    host_.setMousePointer(MousePointer::Default);
}

} // namespace capture
