#pragma once

#include <cstdint>

// The pointer the plot shows: the system cross-hair or one of the three custom pictures.
enum class PlotCursor { CrossHair, Image0, Image1, Image2 };

// The main window's placement in twips and its state (0 normal, 1 minimised, 2 maximised).
struct WindowPlacement {
    std::int16_t WindowState = 0;
    float Top = 0;
    float Left = 0;
    float Width = 0;
    float Height = 0;
};

// What the settings do to the main window, and the window state they save. The main window
// implements it; the settings store only decides what to apply and in which order.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;

    // Repaints the point-list lines with the current formats.
    virtual void RedrawLines() = 0;
    // Sets up the tracer controls for a trace algorithm.
    virtual void ApplyTraceType(std::int16_t TraceType) = 0;
    // The check marks of "Show Last Point" and "Overlay Data".
    virtual bool showLastPointChecked() const = 0;
    virtual void setShowLastPointChecked(bool checked) = 0;
    virtual bool overlayChecked() const = 0;
    virtual void setOverlayChecked(bool checked) = 0;

    // The window's state and its current (for a maximised window, maximised) bounds.
    virtual WindowPlacement windowPlacement() const = 0;
    // Sets the window state, as stored: 0 normal, 1 minimised, 2 maximised.
    virtual void setWindowState(std::int16_t state) = 0;
    // Moves or sizes the window one edge at a time, in twips.
    virtual void setWindowTop(float twips) = 0;
    virtual void setWindowLeft(float twips) = 0;
    virtual void setWindowWidth(float twips) = 0;
    virtual void setWindowHeight(float twips) = 0;
    // Moves and sizes the window in one move, in twips.
    virtual void moveWindow(float left, float top, float width, float height) = 0;
    virtual bool windowMinimised() const = 0;

    // Shows or hides the magnifier with its slider and label.
    virtual void setZoomWindowVisible(bool visible) = 0;
    // Sets the pointer shown over the plot.
    virtual void setPlotCursor(PlotCursor cursor) = 0;
    // Sets the blocker-size slider.
    virtual void setBlockSize(int size) = 0;
    // The main window's layout routine.
    virtual void LayoutWindow() = 0;
    // Whether an image is shown, and the redraw of the overlay over it.
    virtual bool imageShown() const = 0;
    virtual void RedrawPlotView() = 0;
};
