/*
 * Sends fake key and button events through the X server, so that they come back to the application
 * as real input would. Each public function first gets the display from xTestDisplay() and gives
 * up with false when there is none. The fake events are only requests queued on Qt's own
 * connection, so each sequence ends with XSync, which sends them and waits until the server has
 * handled them.
 */
#include "support/x11_keys.h"

#include <QGuiApplication>

#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testing {

namespace {

// Null without an application object, on a platform other than X11 (such as offscreen), or when
// the server lacks XTest.
Display* xTestDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return nullptr;
    return display;
}

} // namespace

bool setEscapeOnServer(bool down) {
    Display* display = xTestDisplay();
    if (display == nullptr)
        return false;
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    if (code == 0 || !XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime))
        return false;
    // False keeps events already waiting in the queue, so Qt still receives them.
    XSync(display, False);
    return true;
}

namespace {

// Holds Shift and Ctrl as asked around what happens on the server in between.
template <typename Between>
bool withModifiers(Display* display, bool shift, bool ctrl, Between between) {
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode ctrlCode = XKeysymToKeycode(display, XK_Control_L);
    bool done = true;
    if (ctrl)
        done = done && XTestFakeKeyEvent(display, ctrlCode, True, CurrentTime);
    if (shift)
        done = done && XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    // The modifiers go down before this call and come up after it in reverse order, so the events
    // in between arrive with them held.
    done = done && between();
    if (shift)
        done = done && XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    if (ctrl)
        done = done && XTestFakeKeyEvent(display, ctrlCode, False, CurrentTime);
    XSync(display, False);
    return done;
}

} // namespace

bool typeKeyOnServer(unsigned long keysym, bool ctrl) {
    Display* display = xTestDisplay();
    if (display == nullptr)
        return false;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return false;
    // Compares with the key's unshifted symbol in the first layout group. On a usual Latin layout
    // XK_a matches and needs no Shift, while XK_A sits on the same key but differs, so Shift is
    // held.
    const bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
    return withModifiers(display, shift, ctrl, [&] {
        return XTestFakeKeyEvent(display, code, True, CurrentTime) &&
               XTestFakeKeyEvent(display, code, False, CurrentTime);
    });
}

bool turnWheelOnServer(int clicks, bool shift, bool ctrl) {
    Display* display = xTestDisplay();
    if (display == nullptr)
        return false;
    // The wheel is buttons 4 (up) and 5 (down); each notch is one press and release.
    const unsigned int button = clicks > 0 ? 5 : 4;
    // With clicks 3, button 5 is pressed and released three times; with -2, button 4 twice. Zero
    // sends no button event and still counts as done.
    return withModifiers(display, shift, ctrl, [&] {
        bool done = true;
        for (int i = 0; i < std::abs(clicks); ++i)
            done = done && XTestFakeButtonEvent(display, button, True, CurrentTime) &&
                   XTestFakeButtonEvent(display, button, False, CurrentTime);
        return done;
    });
}

} // namespace testing
