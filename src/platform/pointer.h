#pragma once

#include <QPoint>

class QWidget;

namespace platform {

// The pointer's position on the screen.
QPoint PointerPos();
// Moves the pointer to a screen position.
void SetPointerPos(const QPoint& screenPos);
// The widget under a screen position, or nullptr.
QWidget* WidgetAt(const QPoint& screenPos);

} // namespace platform
