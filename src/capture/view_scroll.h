#pragma once

namespace capture {

// One scroll bar of the plot view: setting a value scrolls the plot that many pixels.
struct ScrollBarState {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};

// The viewport around the plot, in pixels, and its two scroll bars: what the tracers' auto-scroll
// reads and moves.
class ViewScroll {
public:
    virtual ~ViewScroll() = default;

    virtual int viewWidth() const = 0;
    virtual int viewHeight() const = 0;
    virtual ScrollBarState horizontalScroll() const = 0;
    virtual ScrollBarState verticalScroll() const = 0;
    virtual void setHorizontalScroll(int value) = 0;
    virtual void setVerticalScroll(int value) = 0;
};

} // namespace capture
