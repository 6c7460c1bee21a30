#pragma once

class Document;
class DocumentHistory;
class ListPanel;
class PlotWidget;
class QSize;
class QString;
class QWidget;
class SettingsTarget;
struct Graphize1;

// What the dialogs and commands outside the main window may ask of it: the document, the
// shared session state, the plot and the list panel, and the few refreshes they trigger. The
// main window implements it; a dialog holds this interface, never the window's class.
class MainView {
public:
    virtual ~MainView() = default;

    virtual Document& document() = 0;
    // Where a command records what it changes in the document, as one undo step.
    virtual DocumentHistory& history() = 0;
    virtual Graphize1& state() = 0;
    // The window as the parent of dialogs and the edge they are placed against.
    virtual QWidget* dialogParent() = 0;
    // What the settings change in the window.
    virtual SettingsTarget& settingsTarget() = 0;
    // The screen's size in twips, for the placement defaults.
    virtual QSize screenSizeTwips() const = 0;
    virtual PlotWidget* plot() const = 0;
    virtual ListPanel* listPanel() const = 0;
    // The point-count label npts, repainted at once.
    virtual void setNpts(int count) = 0;
    // The "status" panel's text, shown at once.
    virtual void setStatusNow(const QString& text) = 0;
    // Removes the transient marks and repaints, unless an editing mode is on.
    virtual void RefreshPlot() = 0;
    // Puts the plot where the scroll bars say and draws the transient marks over it.
    virtual void RedrawPlotView() = 0;
};
