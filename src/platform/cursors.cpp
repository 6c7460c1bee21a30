/*
 * Works on Qt's stack of override cursors and looks only at its top, so an arrow pushed above the
 * hourglass hides it.
 */
#include "platform/cursors.h"

#include <QApplication>

namespace platform {

void ShowHourglass() {
    if (!HourglassShown())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void RestorePointer() {
    while (HourglassShown())
        QApplication::restoreOverrideCursor();
}

bool HourglassShown() {
    const QCursor* c = QApplication::overrideCursor();
    return c != nullptr && c->shape() == Qt::WaitCursor;
}

} // namespace platform
