/*
 * Paints the plot picture from its surface and turns mouse events into signals. Small marks take a
 * collected path: updateSoon passes the first area to Qt and puts an event filter on the window,
 * later areas gather in unshown_, and eventFilter adds them when the window's paint request
 * arrives. paintEvent emits repainting before it reads the surface, so what a slot draws there
 * still shows. The press handler leaves its button in pressedButton_ for the release handler to
 * compare.
 */
#include "image/plot_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // The right button starts a trace or a scan: its press must never open a context menu, here
    // or in a parent (the main window's own menu would open and grab the mouse).
    setContextMenuPolicy(Qt::PreventContextMenu);
    // With this set Qt erases nothing under the widget, so paintEvent must fill its whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Plot"));
}

void PlotWidget::setImage(const QImage& image) {
    surface_.setImage(image);
    resize(image.size());
    // For an image of the same size resize does nothing, so the repaint is asked for here.
    update();
}

void PlotWidget::replaceImage(const QImage& image) {
    surface_.replaceImage(image);
    resize(image.size());
    update();
}

int PlotWidget::buttonCode(Qt::MouseButtons buttons) {
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) |
           (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int PlotWidget::shiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

void PlotWidget::updateSoon(const QRect& area) {
    if (paintAsked_) {
        // The union is a bounding rectangle: marks at (0, 0) and (100, 100) repaint everything
        // between them.
        unshown_ |= area;
        return;
    }
    // Hidden, the plot paints all of itself when it shows.
    if (!isVisible())
        return;
    update(area);
    paintAsked_ = true;
    window()->installEventFilter(this);
}

bool PlotWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && watched == window()) {
        watched->removeEventFilter(this);
        // Cleared before the window paints, so a mark made during that paint asks for a new one.
        paintAsked_ = false;
        if (!unshown_.isEmpty())
            update(std::exchange(unshown_, QRect()));
    }
    return QWidget::eventFilter(watched, event);
}

void PlotWidget::paintEvent(QPaintEvent* event) {
    emit repainting();
    QPainter p(this);
    const QRect r = event->rect();
    // The image is opaque: only what it does not cover needs the background first.
    const QRect covered =
        surface_.hasImage() ? r & QRect(0, 0, surface_.width(), surface_.height()) : QRect();
    if (covered != r)
        p.fillRect(r, palette().window());
    if (!covered.isEmpty())
        surface_.drawDisplay(p, covered);
}

void PlotWidget::mousePressEvent(QMouseEvent* event) {
    pressedButton_ = event->button();
    const QPointF pos = event->position();
    emit buttonDown(buttonCode(event->button()), shiftCode(event->modifiers()), float(pos.x()),
                    float(pos.y()));
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit pointerMoved(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(pos.x()),
                      float(pos.y()));
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit buttonUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(pos.x()),
                  float(pos.y()));
    const bool clickButton =
        event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    // pressedButton_ holds the latest press: after left down, right down, left up, the buttons
    // differ and no click follows.
    if (clickButton && event->button() == pressedButton_ && rect().contains(pos.toPoint()))
        emit clicked();
    pressedButton_ = Qt::NoButton;
}
