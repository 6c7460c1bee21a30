#include "platform/escape_key.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/x11_keymap.h"

namespace platform {

EscapeKey::EscapeKey(QObject* parent) : QObject(parent) {
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

EscapeKey::~EscapeKey() = default;

void EscapeKey::setProbe(std::function<bool()> probe) {
    probe_ = std::move(probe);
}

bool EscapeKey::keyDownNow() {
    if (probe_)
        return probe_();
    // Each keymap query is a round trip to the X server, and a trace asks once per column:
    // the server's answer (or its absence) stands for a few milliseconds, far below any human
    // key press.
    constexpr qint64 KeymapIntervalMs = 5;
    if (!keymapAsked_.isValid() || keymapAsked_.elapsed() >= KeymapIntervalMs) {
        downInKeymap_ = x11EscapeDown();
        keymapAsked_.start();
    }
    return downInKeymap_ ? *downInKeymap_ : downByEvents_;
}

void EscapeKey::commandStarts() {
    keymapAsked_.invalidate();
}

bool EscapeKey::EscapeHeld() {
    const bool down = keyDownNow();
    const bool held = down && downAtLastQuery_ && !pressedSinceQuery_;
    downAtLastQuery_ = down;
    pressedSinceQuery_ = false;
    return held;
}

int EscapeKey::heldWithin(int queries) {
    if (queries <= 0)
        return -1;
    if (EscapeHeld())
        return 0;
    // From the second query on nothing can have been pressed in between and the key is as it
    // was at the first: held exactly when it is down, which the next query answers.
    if (queries > 1 && EscapeHeld())
        return 1;
    return -1;
}

bool EscapeKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            const bool press = event->type() == QEvent::KeyPress;
            // A fresh press between two queries must not count as a held key.
            if (press)
                pressedSinceQuery_ = true;
            downByEvents_ = press;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
