#pragma once

// Real input for the window benchmarks, timed to the painted result. Under X a pointer move or a
// button goes to the X server through its XTest extension and comes back to the program as the
// user's would; on the other platforms it goes through the window's normal event delivery
// (QTest on the window, never an event sent straight to a widget).
#include <QPoint>
#include <Qt>

class QWidget;

namespace bench {

// Moves the pointer to local (in widget) and waits until the program has handled the move and
// its window has painted what changed. False when that did not happen within two seconds.
bool movePointer(QWidget* widget, QPoint local);
// Moves the pointer into the widget's window, which takes the first move as the pointer's entry,
// and waits until the widget has seen it enter.
void enterWindow(QWidget* widget);
// Presses or releases button at local (where the pointer already is), waiting the same way;
// with paints false only until the program has handled it.
bool pressButton(QWidget* widget, QPoint local, Qt::MouseButton button, bool paints = true);
bool releaseButton(QWidget* widget, QPoint local, Qt::MouseButton button, bool paints = true);

// The CPU time of this process (every thread) so far, in microseconds.
double processCpuMicroseconds();

} // namespace bench
