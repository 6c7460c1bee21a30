#include "image/plot_viewport.h"

#include "image/plot_widget.h"
#include "image/zoom_window.h"
#include "platform/numbers.h"

#include <QScrollBar>
#include <cmath>

PlotViewport::PlotViewport(QScrollBar* horizontal, QScrollBar* vertical, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), vertical_(vertical), plot_(new PlotWidget(this)),
      zoom_(new ZoomWindow(this)) {
    setMouseTracking(true);
    // A right press on the magnifier or beside the plot opens no context menu either.
    setContextMenuPolicy(Qt::PreventContextMenu);
    plot_->resize(0, 0);
    connect(zoom_, &ZoomWindow::dropped, this, &PlotViewport::zoomDropped);
}

void PlotViewport::resetScrollBar(QScrollBar* bar, double inner, double outer) {
    bar->setValue(0);
    const float d = float(inner - outer);
    bar->setEnabled(d <= 0);
    if (d <= 0) {
        const int maximum = numbers::toInt16(std::fabs(d));
        bar->setMaximum(maximum);
        bar->setPageStep(int(numbers::intPart(maximum / 10.0)) + 1);
    }
}

void PlotViewport::ResetScrBars() {
    resetScrollBar(vertical_, height(), plot_->height());
    resetScrollBar(horizontal_, width(), plot_->width());
}

void PlotViewport::placePlot() {
    plot_->move(-horizontal_->value(), -vertical_->value());
}

void PlotViewport::UpdateZoom(int x, int y, int span) {
    const int sx = numbers::toInt32(x - span / 2.0);
    const int sy = numbers::toInt32(y - span / 2.0);
    zoom_->showSquare(plot_->surface().displayAround(QRect(sx, sy, span, span)), sx, sy, span);
}

void PlotViewport::moveZoomIfInside(int left, int top) {
    if (left > 0 && top > 0)
        zoom_->move(left, top);
}

void PlotViewport::dropZoomOnPlot(int x, int y) {
    moveZoomIfInside(x - zoom_->width() / 2 - horizontal_->value(),
                     y - zoom_->height() / 2 - vertical_->value());
}

void PlotViewport::dropZoomOnViewport(int x, int y) {
    moveZoomIfInside(x - zoom_->width() / 2, y - zoom_->height() / 2);
}

void PlotViewport::zoomDropped(QPoint globalPos) {
    const QPoint onPlot = plot_->mapFromGlobal(globalPos);
    if (plot_->rect().contains(onPlot)) {
        dropZoomOnPlot(onPlot.x(), onPlot.y());
        return;
    }
    const QPoint onViewport = mapFromGlobal(globalPos);
    if (rect().contains(onViewport))
        dropZoomOnViewport(onViewport.x(), onViewport.y());
}

void PlotViewport::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved();
    QWidget::mouseMoveEvent(event);
}

void PlotViewport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResetScrBars();
}
