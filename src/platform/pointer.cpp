/*
 * Forwards pointer reads, pointer moves and widget lookups to Qt, in global screen coordinates
 * throughout.
 */
#include "platform/pointer.h"

#include <QApplication>
#include <QCursor>

namespace platform {

QPoint PointerPos() {
    return QCursor::pos();
}

void SetPointerPos(const QPoint& screenPos) {
    QCursor::setPos(screenPos);
}

QWidget* WidgetAt(const QPoint& screenPos) {
    return QApplication::widgetAt(screenPos);
}

} // namespace platform
