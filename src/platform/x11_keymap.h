#pragma once

#include <optional>

namespace platform {

// Whether Escape is down now according to the X server's keymap; nothing when the program does
// not run on X11 (offscreen, Wayland).
std::optional<bool> x11EscapeDown();

} // namespace platform
