#pragma once

#include "capture/canvas.h"

#include <cstdint>

namespace capture {

// Where the current draw/erase stroke last was, in plot pixels.
struct StrokeState {
    std::int16_t StrokeX = 0;
    std::int16_t StrokeY = 0;
};

// Any button down with the draw/erase tool: the stroke starts at the rounded position.
void StrokeStart(StrokeState& stroke, float X, float Y);

// A pointer move with the draw/erase tool: exactly the right button erases, exactly the left
// button draws, anything else (both buttons included) does nothing; nothing while Tracing.
void DrawEraseMove(Canvas& host, StrokeState& stroke, int button, float X, float Y, int blockSize,
                   bool Tracing);

// A black line of pen width blockSize from the stroke's last position to (X, Y).
void DrawStroke(Canvas& host, StrokeState& stroke, float X, float Y, int blockSize);

// Removes the eraser outline at the last position, paints white the square reaching blockSize
// pixels to each side of (X, Y) and shows the black eraser outline just outside it.
void EraseStroke(Canvas& host, StrokeState& stroke, float X, float Y, int blockSize);

// The right button's release: paints the eraser outline at the last position white.
void RemoveEraserOutline(Canvas& host, const StrokeState& stroke, int blockSize);

} // namespace capture
