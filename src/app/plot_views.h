#pragma once

namespace app {

// The views a capture command refreshes when it ends: the plot's overlay, the menus that depend
// on points and blockers, the list panel and the point count.
class PlotViews {
public:
    virtual ~PlotViews() = default;

    // The overlay redraw (blockers first, then the marker and the data dots).
    virtual void RedrawPlotView() = 0;
    // The last-point marker of the overlay.
    virtual void DrawLastPoint() = 0;
    virtual void EnableDataCommands(bool enable) = 0;
    virtual void EnableBlockerCommands(bool enable) = 0;
    // The last lines of the point list, and the count label npts ("###0" of ListCount).
    virtual void ShowLastLines() = 0;
    virtual void showPointCount() = 0;
    virtual bool minimised() const = 0;
    // An image is shown (from a file, pasted or scanned).
    virtual bool imageShown() const = 0;
};

} // namespace app
