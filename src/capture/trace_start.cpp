/*
 * Decides whether a press on the image starts a trace and, if so, runs the tracer or scan band
 * chosen in the request. The press counts only with the right button, an image shown and one of
 * the two modes pressed. TracerIncrement supplies the 16-bit increments that tracers work with.
 */
#include "capture/trace_start.h"

#include "platform/numbers.h"

namespace capture {

namespace {

constexpr int RightButton = 2;

// Tracing is cleared however the trace ends, so a failed trace cannot leave clicks ignored.
class TracingFlag {
public:
    explicit TracingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~TracingFlag() { flag_ = false; }
    TracingFlag(const TracingFlag&) = delete;
    TracingFlag& operator=(const TracingFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

std::int16_t TracerIncrement(QStringView text) {
    return numbers::toInt16(numbers::intPart(numbers::val(text)));
}

bool StartTrace(CaptureHost& host, bool& Tracing, ScanBandState& band,
                const TraceStartRequest& request) {
    if (request.button != RightButton || !host.imageShown() ||
        !(request.blocktestPressed || request.graphizePressed))
        return false;
    {
        // The block bounds the flag's life, so Tracing is false again before DrawLastPoint runs.
        const TracingFlag tracing(Tracing);
        band.ScanBand = false;
        switch (request.traceType) {
        case TraceType::New:
            TraceNew(host, request.X, request.Y, request.control, request.settings,
                     request.graphizePressed);
            break;
        case TraceType::Smooth:
            TraceSmooth(host, request.X, request.Y, request.control, request.settings,
                        request.graphizePressed);
            break;
        case TraceType::Scan:
            ScanBandStart(host, band, request.X, request.Y);
            break;
        // Another trace type traces nothing, yet the press still counts as handled: the last point
        // is redrawn and the result is true.
        default:
            break;
        }
    }
    host.DrawLastPoint();
    return true;
}

} // namespace capture
