#pragma once

#include "capture/capture_targets.h"

#include <QStringView>
#include <cstdint>

namespace capture {

// The increments the frame's up-down controls offer: a step of 0 would never end a scan.
inline constexpr int MinIncrement = 1;
inline constexpr int MaxIncrement = 99;

// The "Tracer Control" frame as a trace reads it when it starts.
struct TracerControl {
    // X increment: further columns tried after the current one.
    std::int16_t xRange = 2;
    // Y increment: the largest vertical gap bridged, and the vertical search margin.
    std::int16_t yRange = 3;
    // The check boxes CHK_Center, CHK_Below and CHK_Above.
    bool center = true;
    bool below = false;
    bool above = false;
};

// The settings a trace reads.
struct TraceSettings {
    // Scroll jumps of the auto-scroll, in pixels.
    std::int16_t XJump = 50;
    std::int16_t YJump = 50;
    // Palette index of the trace marks.
    int TraceColor = 14;
    // Passed on to AddPoint: refresh the list after every point.
    bool RefreshList = false;
};

// The increment a tracer takes from the text of Xrange or Yrange: the integer part of its
// leading number (0 when it has none). RuntimeError(Overflow) beyond 16 bits.
std::int16_t TracerIncrement(QStringView text);

// The run-following tracer: from the press position (X, Y) it walks the black curve column by
// column to the right, marking the centre and the edges of the run and, when capture is true,
// appending a point for each mark. Ends at the right edge, when nothing continues within
// xRange columns, when Escape is held or when the point store is full.
void TraceNew(const CaptureTargets& host, float X, float Y, const TracerControl& control,
              const TraceSettings& settings, bool capture);

// The averaging tracer: in every column it averages the black rows near the row followed so
// far, marks the average and the outermost rows, and retries twice from the last edges when a
// column has nothing near.
void TraceSmooth(const CaptureTargets& host, float X, float Y, const TracerControl& control,
                 const TraceSettings& settings, bool capture);

} // namespace capture
