// Keys that act on the plot: pointer moves, the zoom keys and Enter as a click.
#include "app/graphize.h"

#include "image/plot_widget.h"
#include "platform/pointer.h"

#include <QKeyEvent>
#include <QSlider>

bool Graphize::pointerOverPlot() const {
    return platform::WidgetAt(platform::PointerPos()) == plot_;
}

bool Graphize::eventFilter(QObject* watched, QEvent* event) {
    // Key preview covers this window and its children only, not the secondary windows. A key
    // that the focused control ignores travels on to its parents: preview it once, on arrival.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* receiver = static_cast<QWidget*>(watched);
        const bool propagated = event == previewedEvent_ && previewedReceiver_ &&
                                receiver->isAncestorOf(previewedReceiver_);
        previewedEvent_ = event;
        previewedReceiver_ = receiver;
        if (propagated)
            return QMainWindow::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        keyDown(key->key(), key->modifiers());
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
    return false;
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
