#include "image/plot_viewport.h"

#include "image/plot_widget.h"
#include "image/zoom_window.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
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
        bar->setMaximum(numbers::toInt16(std::fabs(d)));
        // The steps follow the view, not the picture: a large page is crossed in a few clicks,
        // and the handle shows how much of the picture is in view.
        const int view = int(inner);
        bar->setSingleStep(std::max(1, view / 20));
        bar->setPageStep(std::max(1, view - bar->singleStep()));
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
    // Subtracting the scroll value turns a plot pixel into a viewport pixel: 500 with the bar at
    // 300 and a magnifier 100 wide gives 500 - 50 - 300 = 150.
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

void PlotViewport::scrollByWheel(QScrollBar* bar, double notches, int pixels, double& unscrolled) {
    if (!bar->isEnabled())
        return;
    // A notch scrolls as many arrow clicks as the desktop's wheel setting asks; a touchpad
    // reports its own distance in pixels.
    unscrolled -=
        pixels != 0 ? pixels : notches * QApplication::wheelScrollLines() * bar->singleStep();
    const int step = int(unscrolled);
    unscrolled -= step;
    bar->setValue(bar->value() + step);
}

void PlotViewport::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QPoint angle = event->angleDelta();
    QPoint pixels = event->pixelDelta();
    // Shift turns the vertical wheel sideways (a tilting wheel already is).
    if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0) {
        angle = {angle.y(), 0};
        pixels = {pixels.y(), 0};
    }
    constexpr double unitsPerNotch = 120.0;
    const QPoint before = plot_->pos();
    if (angle.x() != 0 || pixels.x() != 0)
        scrollByWheel(horizontal_, angle.x() / unitsPerNotch, pixels.x(), unscrolledX_);
    if (angle.y() != 0 || pixels.y() != 0)
        scrollByWheel(vertical_, angle.y() / unitsPerNotch, pixels.y(), unscrolledY_);
    event->accept();
    // The picture moved under a pointer that did not: the read-outs, and the point that Enter
    // takes, follow the pixel it points at now, as after a move of the mouse.
    const QPointF at = plot_->mapFromGlobal(event->globalPosition());
    if (plot_->pos() != before && plot_->rect().contains(at.toPoint())) {
        QMouseEvent move(QEvent::MouseMove, at, event->globalPosition(), Qt::NoButton,
                         event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(plot_, &move);
    }
}

void PlotViewport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize therefore also takes both bars back to 0.
    ResetScrBars();
}
