#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace capture {

// The plot's drawing layers as the capture algorithms see them: pixels to read and marks to
// paint. The window implements it over its plot surface; tests and benchmarks over a plain
// image. Colours are indexes into the classic palette. Painting follows the plot's
// persistent-drawing switch (transient marks, or part of the image while the switch is on).
class Canvas {
public:
    virtual ~Canvas() = default;

    // The plot's display layer (image plus everything painted), 32 bits per pixel in one of the
    // RGB32 formats. The pixel tests read its scan lines directly, so every paint below must be
    // visible in it at once.
    virtual const QImage& display() const = 0;

    // One pixel; positions outside the image change nothing.
    virtual void paintPixel(int x, int y, int colour) = 0;
    // A straight line of the given pen width, both end points included.
    virtual void paintLine(QPoint from, QPoint to, int colour, int penWidth) = 0;
    // The outline (pen width 1) or the filled area of the box with these corners, both included.
    virtual void paintBox(const QRect& box, int colour, bool filled) = 0;
    // A filled round dot of the given diameter centred on the pixel: every pixel under it gets
    // the colour, with no blending at its rim.
    virtual void paintDot(QPoint centre, int diameter, int colour) = 0;
    // The dotted frame drawn by inversion between two corners (either order): drawing the same
    // frame again removes it.
    virtual void drawFocusRect(QPoint corner1, QPoint corner2) = 0;
    // Removes the transient drawings (marks, blockers, overlay): the display shows the image.
    virtual void clearTransient() = 0;
};

} // namespace capture
