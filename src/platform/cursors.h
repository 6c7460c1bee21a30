#pragma once

namespace platform {

// The hourglass for the whole application while a long command runs; calling it again while it
// shows changes nothing.
void ShowHourglass();
// The default pointer again, whatever number of hourglass calls came before.
void RestorePointer();
// True while the hourglass shows.
bool HourglassShown();

// The hourglass while this lives: the default pointer comes back at the end of the scope, or
// earlier with restore() (before a message, say), as RestorePointer brings it back.
class ScopedHourglass {
public:
    ScopedHourglass() { ShowHourglass(); }
    ~ScopedHourglass() { restore(); }
    ScopedHourglass(const ScopedHourglass&) = delete;
    ScopedHourglass& operator=(const ScopedHourglass&) = delete;
    void restore() {
        if (active_)
            RestorePointer();
        active_ = false;
    }

private:
    bool active_ = true;
};

} // namespace platform
