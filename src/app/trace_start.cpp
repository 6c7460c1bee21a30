/*
 * Decides whether a button press starts a trace and runs the chosen one, holding the caller's
 * Tracing flag set through a scope object meanwhile. Presses that fail the first test return
 * before any state changes.
 */
#include "app/trace_start.h"

namespace app {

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

bool StartTrace(const CommandHosts& hosts, bool& Tracing, capture::ScanBandState& band,
                const TraceStartRequest& request) {
    if (request.button != RightButton || !hosts.views.imageShown() ||
        !(request.blocktestPressed || request.graphizePressed))
        return false;
    {
        // The inner block ends this object's life before DrawLastPoint, which therefore runs with
        // Tracing already false.
        const TracingFlag tracing(Tracing);
        band.ScanBand = false;
        switch (request.traceType) {
        case TraceType::New:
            RunTraceNew(hosts, request.X, request.Y, request.control, request.settings,
                        request.graphizePressed);
            break;
        case TraceType::Smooth:
            RunTraceSmooth(hosts, request.X, request.Y, request.control, request.settings,
                           request.graphizePressed);
            break;
        case TraceType::Scan:
            capture::ScanBandStart(hosts.capture.canvas, band, request.X, request.Y);
            break;
        // An unknown type runs no tracer, yet ScanBand is cleared, the marker is drawn and the
        // result is true.
        default:
            break;
        }
    }
    hosts.views.DrawLastPoint();
    return true;
}

} // namespace app
