#pragma once

#include "calibration/calibration_math.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

namespace capture {

// Mouse pointers the long commands set and restore, in the old numbering. A host may report
// other values for its own pointers; they are handed back unchanged.
namespace MousePointer {
inline constexpr int Default = 0;
inline constexpr int Hourglass = 11;
} // namespace MousePointer

// One scroll bar of the plot view: setting a value scrolls the plot that many pixels.
struct ScrollBarState {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};

// What the tracers, the blockers, the area scan, the Grid Buster and draw/erase need from the
// main window. The window implements it over its plot and controls; tests and benchmarks over a
// plain image. Colours are indexes into the classic palette. Painting follows the plot's
// persistent-drawing switch (transient marks, or part of the image while the switch is on).
class CaptureHost {
public:
    virtual ~CaptureHost() = default;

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
    // The overlay redraw (blockers first, then the marker and the data dots).
    virtual void RedrawPlotView() = 0;
    // The last-point marker of the overlay.
    virtual void DrawLastPoint() = 0;

    // The plot's pointer-move update at (x, y) with no button and no shift: the read-outs and,
    // when calibrated, CurX/CurY.
    virtual void pointerMoved(float x, float y) = 0;
    // Appends (CurX, CurY), or the given real point, to the point store; true when the store
    // was already full and nothing was appended (the limit message has then been shown).
    virtual bool AddPoint(bool refresh) = 0;
    virtual bool AddPointXY(bool refresh, float x, float y) = 0;
    // The calibration's conversion of a pixel (column, row counted upward) to real values. When
    // the outcome is not Converted nothing is written and no message has been shown yet.
    virtual ConversionOutcome Pixels2Real(float x, float yUp, float& rx, float& ry) = 0;
    // The last-point position (column, row counted upward) the marker is drawn at.
    virtual void setLastPix(std::int16_t x, std::int16_t yUp) = 0;
    // Number of captured points.
    virtual int DataCount() const = 0;
    virtual void EnableDataCommands(bool enable) = 0;
    virtual void EnableBlockerCommands(bool enable) = 0;
    // The last lines of the point list, and the count label npts ("###0" of ListCount).
    virtual void ShowLastLines() = 0;
    virtual void showPointCount() = 0;

    // The viewport around the plot, in pixels, and its two scroll bars.
    virtual int viewWidth() const = 0;
    virtual int viewHeight() const = 0;
    virtual ScrollBarState horizontalScroll() const = 0;
    virtual ScrollBarState verticalScroll() const = 0;
    virtual void setHorizontalScroll(int value) = 0;
    virtual void setVerticalScroll(int value) = 0;

    // Escape held down: down now and already at the previous query, with no new press between.
    virtual bool EscapeHeld() = 0;
    // The same query asked `queries` times in a row with nothing run in between (no events,
    // no paint): the 0-based number of the first that answers held, or -1. A host whose key
    // state cannot change between such queries answers it without asking every time.
    virtual int escapeHeldWithin(int queries) {
        for (int i = 0; i < queries; ++i)
            if (EscapeHeld())
                return i;
        return -1;
    }
    // Handles the pending window events.
    virtual void yield() = 0;

    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
    // The status bar panel "status".
    virtual void setStatusText(const QString& text) = 0;
    // The progress bar over the status bar (range 0..100).
    virtual void showProgress(bool visible) = 0;
    virtual void setProgress(int value) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual bool minimised() const = 0;
    // An image is shown (from a file, pasted or scanned).
    virtual bool imageShown() const = 0;
    // A modal message box titled with the program's name; style as the old style numbers.
    virtual void showMessage(const QString& text, int style) = 0;
};

} // namespace capture
