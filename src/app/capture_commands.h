#pragma once

// The capture algorithms as commands of the window: each runs the algorithm over the narrow
// capture interfaces and does around it what the user sees (the long-command frame, messages,
// the refreshed views and menus).

#include "app/command_shell.h"
#include "app/plot_views.h"
#include "calibration/calibration.h"
#include "document/document.h"
#include "capture/blockers.h"
#include "capture/grid_buster.h"
#include "capture/scan_area.h"
#include "capture/tracer.h"

namespace app {

// Everything a capture command reaches: the algorithms' interfaces and the window's views and
// shell.
struct CommandHosts {
    capture::CaptureTargets capture;
    PlotViews& views;
    CommandShell& shell;
};

// A trace with the hourglass and the stop hint in the caption; at its end the list and the
// count are shown, the caption and the pointer restored.
void RunTraceNew(const CommandHosts& hosts, float X, float Y, const capture::TracerControl& control,
                 const capture::TraceSettings& settings, bool capture);
void RunTraceSmooth(const CommandHosts& hosts, float X, float Y,
                    const capture::TracerControl& control, const capture::TraceSettings& settings,
                    bool capture);

// The area scan of a rectangle: the window is disabled while the pixels are found and marked,
// then, with the capture tool, they are converted and appended. A run-time error or the
// calibration's refusal (a log axis whose origin value is not above 0: no point added) is shown
// once; then the data commands (with points), the count and the list, and the caption, window,
// pointer and progress bar are restored.
void ScanArea(const CommandHosts& hosts, const capture::ScanRectangle& rect,
              const capture::ScanSettings& settings);
// The button release of the rectangle drag: with the right button while the band is set, the
// rectangle is scanned when it was dragged down and to the right, and its frame removed in any
// case.
void ScanBandEnd(const CommandHosts& hosts, const capture::ScanBandState& band, int button,
                 const capture::ScanSettings& settings);

// The Grid Buster's button-down under the hourglass (the pointer shown before comes back), then
// the overlay redrawn. False, doing nothing, while the X axis is undefined.
bool GridBusterButtonDown(const CommandHosts& hosts, capture::GridCrossings& crossings,
                          const Calibration& calibration, int button, int shift, float X, float Y);

// A blocker of diameter blockSize placed in the document at the last pointer position (CurPixX,
// and CurPixY counted upward) and painted in the colour BlockColor; the first one enables the
// blocker commands. False, with nothing added or painted, when 100 are already placed.
bool PlaceBlocker(const CommandHosts& hosts, Document& document, std::int16_t CurPixX,
                  std::int16_t CurPixY, int blockSize, int BlockColor);
// The most recent blocker forgotten (the commands disabled when none is left), or all of them;
// then the transient drawings cleared and, when not minimised with an image shown, the overlay
// redrawn.
void RemoveLastBlocker(const CommandHosts& hosts, Document& document);
void ClearBlockers(const CommandHosts& hosts, Document& document);

} // namespace app
