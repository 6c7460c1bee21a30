#pragma once

namespace platform {

// The hourglass for the whole application while a long command runs; calling it again while it
// shows changes nothing.
void ShowHourglass();
// The default pointer again, whatever number of hourglass calls came before.
void RestorePointer();
// True while the hourglass shows.
bool HourglassShown();

} // namespace platform
