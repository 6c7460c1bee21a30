#pragma once

// Real key presses on the X server (through its XTest extension), for the tests that need the
// server's own keyboard state rather than Qt's key events.
namespace testing {

// Presses (down) or releases the Escape key on the X server of the running application and waits
// until the server has done it. False without an X server or its XTest extension.
bool setEscapeOnServer(bool down);

} // namespace testing
