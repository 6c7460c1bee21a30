#include "support/x11_keys.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testing {

bool setEscapeOnServer(bool down) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return false;
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    if (code == 0 || !XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime))
        return false;
    XSync(display, False);
    return true;
}

} // namespace testing
