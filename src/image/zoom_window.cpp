/*
 * Keeps an enlarged square of the plot in an image of the widget's own size, which painting merely
 * copies to the screen and frames. Dragging moves a rubber band instead of the magnifier itself;
 * its visibility is the drag state that the move and release handlers test. The release only
 * reports the pointer position, and the receiver of the signal does the moving.
 */
#include "image/zoom_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace {
const QColor CrossHair(0, 128, 0); // classic colour 2
const QColor OutsideImage(128, 128, 128);
} // namespace

ZoomWindow::ZoomWindow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

// The new buffer starts plain grey: the enlarged square is not redrawn until the next showSquare.
void ZoomWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(OutsideImage);
}

void ZoomWindow::showSquare(const QImage& source, int sx, int sy, int span) {
    if (picture_.size() != size())
        picture_ = QImage(size(), QImage::Format_RGB32);
    const QRect wanted(sx, sy, span, span);
    const QRect inside = wanted.intersected(source.rect());
    // Only the part of the square inside the image is copied; the rest shows grey.
    if (span <= 0 || inside != wanted || source.hasAlphaChannel())
        picture_.fill(OutsideImage);
    if (span > 0) {
        QPainter p(&picture_);
        const double scaleX = double(width()) / span;
        const double scaleY = double(height()) / span;
        if (!inside.isEmpty()) {
            // The target is offset by what the square lacks on its left and top. With sx = -10,
            // span 40 and a width of 200, the scale is 5: 50 grey pixels, then 30 source columns
            // over 150.
            const QRectF target((inside.x() - sx) * scaleX, (inside.y() - sy) * scaleY,
                                inside.width() * scaleX, inside.height() * scaleY);
            p.drawImage(target, source, inside);
        }
        p.setPen(QPen(CrossHair, 1));
        p.drawLine(0, height() / 2, width(), height() / 2);
        p.drawLine(width() / 2, 0, width() / 2, height());
    }
    update();
}

void ZoomWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    p.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // -1 the right and bottom edges would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ZoomWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    grabOffset_ = event->position().toPoint();
    // Made on the first drag and reused; the parent widget owns it, so it can move beyond the
    // magnifier's edges.
    if (outline_ == nullptr)
        outline_ = new QRubberBand(QRubberBand::Rectangle, parentWidget());
    outline_->setGeometry(geometry());
    outline_->show();
    setCursor(Qt::SizeAllCursor);
}

void ZoomWindow::mouseMoveEvent(QMouseEvent* event) {
    if (outline_ == nullptr || !outline_->isVisible()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Taking off the grab offset keeps the grabbed spot under the pointer: a magnifier at (200,
    // 100) grabbed at (30, 20), with the pointer now at (80, 50), puts the outline at (250, 130).
    const QPoint inParent = mapToParent(event->position().toPoint()) - grabOffset_;
    outline_->move(inParent);
}

void ZoomWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (outline_ == nullptr || !outline_->isVisible())
        return;
    outline_->hide();
    setCursor(Qt::ArrowCursor);
    emit dropped(event->globalPosition().toPoint());
}
