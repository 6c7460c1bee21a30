#pragma once

#include <QWidget>

class QScrollBar;
class PlotWidget;
class ZoomWindow;

// The viewport: clips the plot, which it moves to negative positions to scroll, and holds the
// magnifier above it.
class PlotViewport : public QWidget {
    Q_OBJECT
public:
    PlotViewport(QScrollBar* horizontal, QScrollBar* vertical, QWidget* parent = nullptr);

    PlotWidget* plot() const { return plot_; }
    ZoomWindow* zoom() const { return zoom_; }

    // Both scroll bars to 0, enabled exactly when the image does not fit, with their ranges and
    // steps: an arrow click moves a twentieth of the view, a click beside the handle the rest.
    void ResetScrBars();
    // Puts the plot where the scroll bars say.
    void placePlot();
    // Shows the span x span square around the plot position (x, y) in the magnifier.
    void UpdateZoom(int x, int y, int span);

    // The end of a magnifier drag: on the plot at image pixel (x, y), or on the viewport at
    // viewport pixel (x, y). The magnifier moves only when its new corner is right of and below
    // the viewport's top-left corner.
    void dropZoomOnPlot(int x, int y);
    void dropZoomOnViewport(int x, int y);

signals:
    // The pointer moved over the viewport where the plot does not cover it.
    void pointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // The scroll ranges follow the viewport's own size once the layout has given it.
    void resizeEvent(QResizeEvent* event) override;
    // The wheel scrolls the view up and down, with Shift left and right; Ctrl+wheel is not taken.
    void wheelEvent(QWheelEvent* event) override;

private:
    void resetScrollBar(QScrollBar* bar, double inner, double outer);
    void zoomDropped(QPoint globalPos);
    void moveZoomIfInside(int left, int top);
    void scrollByWheel(QScrollBar* bar, double notches, int pixels, double& unscrolled);

    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    PlotWidget* plot_;
    ZoomWindow* zoom_;
    // What fine wheels turned by less than one pixel, kept for their next turn.
    double unscrolledX_ = 0;
    double unscrolledY_ = 0;
};
