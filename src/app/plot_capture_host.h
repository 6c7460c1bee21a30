#pragma once

#include "app/capture_commands.h"
#include "app/point_commands.h"

#include "platform/coarse_timer.h"

class Graphize;

// The main window as the host of the tracers, blockers, area scan, Grid Buster and draw/erase:
// the plot's layers, the pointer-move update, the point store, the view's scroll bars, the
// Escape key and progress for the algorithms; the views and the caption, pointer and message
// box for the commands around them; the list panel, the plot's marks and the questions for the
// point commands.
class PlotCaptureHost final : public capture::Canvas,
                              public capture::PointSink,
                              public capture::ViewScroll,
                              public capture::Progress,
                              public app::PlotViews,
                              public app::CommandShell,
                              public app::PointListHost {
public:
    explicit PlotCaptureHost(Graphize& window);

    // All of it, for the capture commands.
    const app::CommandHosts& hosts() const { return hosts_; }
    // The commands on the points and the list.
    app::PointCommands& points() { return points_; }

    const QImage& display() const override;
    void paintPixel(int x, int y, int colour) override;
    void paintLine(QPoint from, QPoint to, int colour, int penWidth) override;
    void paintBox(const QRect& box, int colour, bool filled) override;
    void paintDot(QPoint centre, int diameter, int colour) override;
    void drawFocusRect(QPoint corner1, QPoint corner2) override;
    void clearTransient() override;
    void RedrawPlotView() override;
    void DrawLastPoint() override;

    void pointerMoved(float x, float y) override;
    bool AddPoint(bool refresh) override;
    bool AddPointXY(bool refresh, float x, float y) override;
    ConversionOutcome Pixels2Real(float x, float yUp, float& rx, float& ry) override;
    void setLastPix(std::int16_t x, std::int16_t yUp) override;
    int DataCount() const override;
    void EnableDataCommands(bool enable) override;
    void EnableBlockerCommands(bool enable) override;
    void ShowLastLines() override;
    void showPointCount() override;

    int viewWidth() const override;
    int viewHeight() const override;
    capture::ScrollBarState horizontalScroll() const override;
    capture::ScrollBarState verticalScroll() const override;
    void setHorizontalScroll(int value) override;
    void setVerticalScroll(int value) override;

    bool EscapeHeld() override;
    int escapeHeldWithin(int queries) override;
    void yield() override;

    QString caption() const override;
    void setCaption(const QString& caption) override;
    int mousePointer() const override;
    void setMousePointer(int pointer) override;
    void setStatusText(const QString& text) override;
    void showProgress(bool visible) override;
    void setProgress(int value) override;
    void setMainWindowEnabled(bool enabled) override;
    bool minimised() const override;
    bool imageShown() const override;
    void showMessage(const QString& text, int style) override;
    void holdDocumentViews(bool held) override;

    void ClearList() override;
    void DeleteSelected() override;
    void clearMarks() override;
    void RefreshPlot() override;
    int ask(const QString& text, int style) override;
    std::optional<QString> askText(const QString& prompt, const QString& title) override;
    platform::FileDialogResult chooseFile(const platform::FileDialogRequest& request) override;
    QStringList entryLines() const override;

private:
    // The plot repaints the marks' area when events run next, once for all the marks made
    // meanwhile.
    void marked(const QRect& area);
    // The progress set since events last ran, shown now.
    void showPendingProgress();

    Graphize& w_;
    const app::CommandHosts hosts_;
    app::PointCommands points_;
    platform::CoarseTimer sinceEvents_;
    // The progress set since events last ran: shown when they run next.
    int pendingProgress_ = -1;
};
