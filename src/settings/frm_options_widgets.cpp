/*
 * Turns mouse events into label clicks and into dots on a test image, and maps stored colour
 * indexes and cursor choices to Qt objects. CursorTestArea draws only into image_, which
 * paintEvent copies to the screen, so each change to the image ends in update(). The two lookup
 * functions at the end keep no state.
 */
#include "settings/frm_options_widgets.h"

#include "capture/classic_palette.h"

#include "settings/settings.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // The callback comes last, with pressed_ cleared and the base class done, so it may run its
    // own event loop.
    if (click && onClick)
        onClick();
}

CursorTestArea::CursorTestArea(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 90);
    // Qt does not erase the background first, so paintEvent has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CursorTestArea::prepare() {
    image_ = QImage(size().expandedTo(minimumSize()), QImage::Format_RGB32);
    image_.fill(Qt::white);
    QPainter p(&image_);
    p.setPen(QColor(220, 220, 220));
    for (int x = 10; x < image_.width(); x += 10)
        p.drawLine(x, 0, x, image_.height() - 1);
    for (int y = 10; y < image_.height(); y += 10)
        p.drawLine(0, y, image_.width() - 1, y);
    update();
}

void CursorTestArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void CursorTestArea::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Before the first prepare() the image is null, so valid() is false and the press is ignored.
    if (image_.valid(at)) {
        image_.setPixel(at, qRgb(0, 0, 0));
        update();
    }
}

void CursorTestArea::resizeEvent(QResizeEvent*) {
    // The grid and the dots belong to one size of the area; a new size starts afresh.
    if (image_.size() != size())
        prepare();
}

QColor classicPaletteColor(std::int32_t index) {
    if (index < 0 || index > 15)
        return {};
    return QColor(capture::ClassicPalette[index]);
}

QCursor cursorFor(PlotCursor cursor) {
    if (cursor == PlotCursor::CrossHair)
        return QCursor(Qt::CrossCursor);
    const CursorPicture picture = plotCursorPicture(cursor);
    return QCursor(QIcon(picture.resource).pixmap(32, 32), picture.hotX, picture.hotY);
}
