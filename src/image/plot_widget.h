#pragma once

#include "image/plot_surface.h"

#include <QWidget>

// The plot picture: shows the surface's display layer at one screen pixel per image pixel and
// reports the mouse in the old terms (buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
// 4 Alt; positions in image pixels). A click is raised after the release of the left or right
// button over the plot, after the button-up report, so the order is down, up, click.
class PlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit PlotWidget(QWidget* parent = nullptr);

    PlotSurface& surface() { return surface_; }
    const PlotSurface& surface() const { return surface_; }
    // Shows a new image and takes its size.
    void setImage(const QImage& image);
    // The same for the shown image changed as a whole (PlotSurface::replaceImage).
    void replaceImage(const QImage& image);
    // The inner height in pixels: rows counted upward are scaleHeight() - y.
    int scaleHeight() const { return height(); }

    // Asks for a repaint of area as update() does, for callers that mark thousands of small
    // places between two paints: the first asks the window for a paint, the others only widen
    // what that paint covers.
    void updateSoon(const QRect& area);

    // The old button and shift codes of a Qt event.
    static int buttonCode(Qt::MouseButtons buttons);
    static int shiftCode(Qt::KeyboardModifiers modifiers);

signals:
    void buttonDown(int button, int shift, float x, float y);
    void pointerMoved(int button, int shift, float x, float y);
    void buttonUp(int button, int shift, float x, float y);
    void clicked();
    // Raised before each repaint of the widget, so the overlay can be drawn into the surface.
    void repainting();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Hands the marked area to the window's paint just before it paints.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlotSurface surface_;
    // Marked since the window was asked to paint, and whether it was.
    QRect unshown_;
    bool paintAsked_ = false;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
};
