#include "platform/input_hold.h"

#include <QApplication>

namespace platform {

namespace {

// What a disabled control would not get. A leave passes, so that a hover shown before the hold
// does not stay lit.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

const QWidget* topOwner(const QWidget* widget) {
    while (widget != nullptr && widget->parentWidget() != nullptr)
        widget = widget->parentWidget();
    return widget;
}

} // namespace

InputHold::InputHold(QWidget& window) : QObject(&window), window_(window), shortcuts_(*this) {}

InputHold::~InputHold() {
    setHeld(false);
}

void InputHold::setHeld(bool held) {
    if (held == held_)
        return;
    held_ = held;
    if (held) {
        // The platform's input reaches each window first: held there, the application's own
        // filters have already seen it.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (topOwner(top) == &window_ && top->windowHandle() != nullptr) {
                top->windowHandle()->installEventFilter(this);
                windows_.emplace_back(top->windowHandle());
            }
        }
        qApp->installEventFilter(&shortcuts_);
    } else {
        qApp->removeEventFilter(&shortcuts_);
        for (const QPointer<QWindow>& w : windows_)
            if (w)
                w->removeEventFilter(this);
        windows_.clear();
    }
}

bool InputHold::owns(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && topOwner(widget) == &window_;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (isInput(event->type()))
        return true;
    return QObject::eventFilter(watched, event);
}

bool InputHold::ShortcutRefusal::eventFilter(QObject* watched, QEvent* event) {
    // An accepted override makes the key a plain key press, which the window then drops.
    if (event->type() == QEvent::ShortcutOverride && hold_.owns(watched)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
