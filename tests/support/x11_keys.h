#pragma once

// Real key presses and wheel turns on the X server (through its XTest extension), for the tests
// that need the server's own input rather than Qt's events.
namespace testing {

// Presses (down) or releases the Escape key on the X server of the running application and waits
// until the server has done it. False without an X server or its XTest extension.
bool setEscapeOnServer(bool down);

// Types the key with this X keysym once on the X server (down and up, with Shift when the
// keyboard map has the symbol on its shifted level, with Ctrl held when asked) and waits until
// the server has done it. False without an X server, its XTest extension or a key for keysym.
bool typeKeyOnServer(unsigned long keysym, bool ctrl = false);

// Turns the mouse wheel on the X server by clicks notches (positive towards the user, that is
// down), with Shift or Ctrl held when asked, and waits until the server has done it.
bool turnWheelOnServer(int clicks, bool shift = false, bool ctrl = false);

} // namespace testing
