/*
 * Runs the capture algorithms on hosts.capture and then brings hosts.views up to date, so no
 * algorithm touches the window itself. Traces, scans and the Grid Buster work inside a
 * LongCommand, a local object whose scope marks how long the window shows them as busy. The
 * blocker commands need no such frame: they change the Document, paint or refresh the canvas, and
 * switch the blocker menu entries when the count moves between 0 and 1.
 */
#include "app/capture_commands.h"

#include "app/long_command.h"
#include "platform/runtime_error.h"

namespace app {

namespace {

const QString TracerStopHint = QStringLiteral("To stop the Tracer, hold down the ESC key");
const QString ScanStopHint = QStringLiteral("To stop the Scan hold down the ESC key");

// The callable runs at once, inside the life of command, so the lambdas below may capture their
// arguments by reference. An exception from it skips both view updates.
template <typename Trace> void runTrace(const CommandHosts& hosts, Trace trace) {
    const LongCommand command(hosts.shell, TracerStopHint);
    trace();
    hosts.views.ShowLastLines();
    hosts.views.showPointCount();
}

void refreshOverlay(const CommandHosts& hosts) {
    hosts.capture.canvas.clearTransient();
    if (!hosts.views.minimised() && hosts.views.imageShown())
        hosts.views.RedrawPlotView();
}

} // namespace

void RunTraceNew(const CommandHosts& hosts, float X, float Y, const capture::TracerControl& control,
                 const capture::TraceSettings& settings, bool capture) {
    runTrace(hosts, [&] { capture::TraceNew(hosts.capture, X, Y, control, settings, capture); });
}

void RunTraceSmooth(const CommandHosts& hosts, float X, float Y,
                    const capture::TracerControl& control, const capture::TraceSettings& settings,
                    bool capture) {
    runTrace(hosts, [&] { capture::TraceSmooth(hosts.capture, X, Y, control, settings, capture); });
}

void ScanArea(const CommandHosts& hosts, const capture::ScanRectangle& rect,
              const capture::ScanSettings& settings) {
    const capture::CaptureTargets& c = hosts.capture;
    LongCommand command(hosts.shell, ScanStopHint);
    command.disableWindow();
    // The bar is set to 0 before it is shown, so no value left from an earlier command appears.
    c.progress.setProgress(0);
    command.showProgress();
    c.progress.yield();

    std::optional<CalibrationMessage> message;
    try {
        const capture::ScanFound found =
            capture::ScanCollect(c.canvas, c.points, c.progress, rect, settings);
        // The adding pass runs with the window enabled, as it always did.
        command.enableWindow();
        // Without the capture setting the found pixels are dropped here and message stays empty.
        if (settings.capture)
            message = capture::ScanAdd(c.points, c.progress, found);
    } catch (const RuntimeError& e) {
        // Shown once; the scan then ends with its usual final steps.
        message = errorMessage(e);
    }
    if (message)
        command.showMessage(*message);

    // The count covers points from before the scan too, so a scan that failed still enables the
    // commands when older points exist.
    if (c.points.DataCount() >= 1)
        hosts.views.EnableDataCommands(true);
    hosts.views.showPointCount();
    hosts.views.ShowLastLines();
}

void ScanBandEnd(const CommandHosts& hosts, const capture::ScanBandState& band, int button,
                 const capture::ScanSettings& settings) {
    if (!capture::ScanBandReleased(band, button))
        return;
    if (capture::ScanRectangleDragged(band.ScanRect))
        ScanArea(hosts, band.ScanRect, settings);
    // Reached after a run-time error in the scan as well, because ScanArea catches it.
    capture::RemoveScanFrame(hosts.capture.canvas, band);
}

bool GridBusterButtonDown(const CommandHosts& hosts, capture::GridCrossings& crossings,
                          const Calibration& calibration, int button, int shift, float X, float Y) {
    if (!capture::GridBusterArmed(calibration))
        return false;
    {
        // The inner block ends the command, and with it the hourglass, before the plot is redrawn.
        const LongCommand command(hosts.shell, QString(), LongCommand::PointerAtEnd::AsBefore);
        capture::GridBusterButtonDown(hosts.capture.canvas, hosts.capture.progress, crossings,
                                      calibration, button, shift, X, Y);
    }
    hosts.views.RedrawPlotView();
    return true;
}

bool PlaceBlocker(const CommandHosts& hosts, Document& document, std::int16_t CurPixX,
                  std::int16_t CurPixY, int blockSize, int BlockColor) {
    if (document.blockers().BlockCount >= capture::BlockerList::MaxBlockers)
        return false;
    const capture::Blocker blocker =
        capture::BlockerAt(hosts.capture.canvas, CurPixX, CurPixY, blockSize);
    document.addBlocker(blocker);
    capture::PaintBlocker(hosts.capture.canvas, blocker, BlockColor);
    // Tested after the adding, so 1 means that this blocker was the first; later ones find the
    // commands already enabled.
    if (document.blockers().BlockCount == 1)
        hosts.views.EnableBlockerCommands(true);
    return true;
}

void RemoveLastBlocker(const CommandHosts& hosts, Document& document) {
    // With an empty list nothing is removed, yet the overlay is still refreshed.
    if (document.blockers().BlockCount > 0) {
        document.removeLastBlocker();
        if (document.blockers().BlockCount == 0)
            hosts.views.EnableBlockerCommands(false);
    }
    refreshOverlay(hosts);
}

void ClearBlockers(const CommandHosts& hosts, Document& document) {
    document.clearBlockers();
    hosts.views.EnableBlockerCommands(false);
    refreshOverlay(hosts);
}

} // namespace app
