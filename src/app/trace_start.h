#pragma once

#include "app/capture_commands.h"

namespace app {

// The trace algorithms a right-button press can start (the TraceType setting).
namespace TraceType {
inline constexpr std::int16_t New = 0;
inline constexpr std::int16_t Smooth = 1;
inline constexpr std::int16_t Scan = 2;
} // namespace TraceType

// What the button-down on the plot knows when it may start a trace.
struct TraceStartRequest {
    int button = 0;
    float X = 0;
    float Y = 0;
    // The capture tool ("graphize") and the blocker tool ("blocktest") buttons.
    bool graphizePressed = false;
    bool blocktestPressed = false;
    std::int16_t traceType = TraceType::New;
    capture::TracerControl control;
    capture::TraceSettings settings;
};

// The trace start of the plot's button-down: with the right button, an image shown and the
// capture or blocker tool pressed, Tracing is set and ScanBand cleared while the chosen tracer
// runs (capturing only with the capture tool) or the scan rectangle starts; then Tracing is
// cleared and the last-point marker drawn. False when the press does not start a trace.
bool StartTrace(const CommandHosts& hosts, bool& Tracing, capture::ScanBandState& band,
                const TraceStartRequest& request);

} // namespace app
