#include "platform/x11_keymap.h"

#include <QGuiApplication>

// X11 headers define macros that clash with Qt names: keep them after every Qt header, and in
// this file alone.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform {

std::optional<bool> x11EscapeDown() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr)
        return std::nullopt;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

} // namespace platform
