// Keys that act on the plot: pointer moves, the zoom keys and Enter as a click.
#include "app/graphize.h"

#include "image/plot_widget.h"
#include "platform/pointer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QWindow>

bool Graphize::pointerOverPlot() const {
    return platform::WidgetAt(platform::PointerPos()) == plot_;
}

bool Graphize::eventFilter(QObject* watched, QEvent* event) {
    // Key preview. A key press for this window arrives once at its platform window, which hands
    // it to the focused control, from where it may travel up through the parents: previewed at
    // the platform window, each press acts exactly once, before any control sees it. Keys that go
    // to an open pop-up (a menu, a list) are not this window's.
    if (event->type() == QEvent::KeyPress && watched == static_cast<QObject*>(windowHandle()) &&
        QApplication::activePopupWidget() == nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyDown(key->key(), key->modifiers()))
            return true;
        if (keyPress(key->text(), key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Graphize::keyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!pointerOverPlot())
        return false;
    const int shift = PlotWidget::shiftCode(modifiers);
    const int step = shift == 2 ? 10 : 1;
    QPoint delta;
    switch (key) {
    case Qt::Key_PageUp:
        delta = {step, -step};
        break;
    case Qt::Key_PageDown:
        delta = {step, step};
        break;
    case Qt::Key_End:
        delta = {-step, step};
        break;
    case Qt::Key_Home:
        delta = {-step, -step};
        break;
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Down:
        delta = {0, step};
        break;
    default:
        return false;
    }
    platform::SetPointerPos(platform::PointerPos() + delta);
    // Over the plot the key moves the pointer only: a focused slider or box must not take it too.
    return true;
}

bool Graphize::keyPress(const QString& text, int key) {
    if (!pointerOverPlot())
        return false;
    if (text == QLatin1String(">")) {
        if (zoomer_->value() < zoomer_->maximum())
            zoomer_->setValue(zoomer_->value() + 1);
        return true;
    }
    if (text == QLatin1String("<")) {
        if (zoomer_->value() > zoomer_->minimum())
            zoomer_->setValue(zoomer_->value() - 1);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit plot_->clicked();
        return true;
    }
    return false;
}
