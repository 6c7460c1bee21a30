/*
 * Turns pointer moves into painting on the canvas, with StrokeState carrying the last rounded
 * position from one call to the next. StrokeStart has to set that position first, because drawing
 * joins it to the pointer and erasing uses it to find the outline left behind. DrawStroke and
 * EraseStroke then advance it themselves.
 */
#include "capture/draw_erase.h"

#include "capture/classic_palette.h"
#include "platform/numbers.h"

namespace capture {

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;

// The square with corners (x - reach, y - reach) and (x + reach, y + reach), each corner
// rounded on its own.
QRect square(double x, double y, int reach) {
    return QRect(QPoint(numbers::toInt32(x - reach), numbers::toInt32(y - reach)),
                 QPoint(numbers::toInt32(x + reach), numbers::toInt32(y + reach)));
}

void moveStroke(StrokeState& stroke, float X, float Y) {
    stroke.StrokeX = numbers::toInt16(X);
    stroke.StrokeY = numbers::toInt16(Y);
}

} // namespace

void StrokeStart(StrokeState& stroke, float X, float Y) {
    moveStroke(stroke, X, Y);
}

void DrawEraseMove(Canvas& host, StrokeState& stroke, int button, float X, float Y, int blockSize,
                   bool Tracing) {
    if (Tracing)
        return;
    if (button == RightButton)
        EraseStroke(host, stroke, X, Y, blockSize);
    else if (button == LeftButton)
        DrawStroke(host, stroke, X, Y, blockSize);
}

void DrawStroke(Canvas& host, StrokeState& stroke, float X, float Y, int blockSize) {
    host.paintLine(QPoint(stroke.StrokeX, stroke.StrokeY),
                   QPoint(numbers::toInt32(X), numbers::toInt32(Y)), Black, blockSize);
    moveStroke(stroke, X, Y);
}

void EraseStroke(Canvas& host, StrokeState& stroke, float X, float Y, int blockSize) {
    const int s = blockSize;
    // The old outline goes first: painted after the new one, it would cut white gaps into it
    // wherever the two overlap.
    host.paintBox(square(stroke.StrokeX, stroke.StrokeY, s + 1), White, false);
    host.paintBox(square(X, Y, s), White, true);
    host.paintBox(square(X, Y, s + 1), Black, false);
    moveStroke(stroke, X, Y);
}

void RemoveEraserOutline(Canvas& host, const StrokeState& stroke, int blockSize) {
    // blockSize must match the last EraseStroke call, or the white outline misses the black one.
    host.paintBox(square(stroke.StrokeX, stroke.StrokeY, blockSize + 1), White, false);
}

} // namespace capture
