#pragma once

#include "capture/capture_host.h"

#include <array>
#include <cstdint>

namespace capture {

// A round dot painted to stop the tracers: centre column, centre row from the top, diameter.
struct Blocker {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int32_t Size = 0;
};

// The blockers in the order they were placed, entries 1..BlockCount (index 0 unused).
struct BlockerList {
    static constexpr std::int16_t MaxBlockers = 100;
    std::array<Blocker, MaxBlockers + 1> Blockers{};
    std::int16_t BlockCount = 0;
};

// Whether the button-down arms the next click to place a blocker: the left button with the
// blocker tool pressed.
bool BlockArmed(int button, bool blocktestPressed);

// Places a blocker of diameter blockSize at the last pointer position (CurPixX, and CurPixY
// counted upward) and paints it in the colour BlockColor; the first one enables the blocker
// commands. False, with nothing added or painted, when 100 are already placed.
bool PlaceBlocker(CaptureHost& host, BlockerList& list, std::int16_t CurPixX, std::int16_t CurPixY,
                  int blockSize, int BlockColor);

// Paints one blocker by the drawing rule: every pixel under the dot gets the colour.
void PaintBlocker(CaptureHost& host, const Blocker& blocker, int BlockColor);
// Paints blockers 1..BlockCount in order (the first step of the overlay redraw).
void PaintBlockers(CaptureHost& host, const BlockerList& list, int BlockColor);

// Forgets the most recent blocker (disabling the commands when none is left), then clears the
// transient drawings and, when not minimised with an image shown, redraws the overlay.
void RemoveLastBlocker(CaptureHost& host, BlockerList& list);
// Forgets all blockers, disables the commands, clears and redraws as RemoveLastBlocker does.
void ClearBlockers(CaptureHost& host, BlockerList& list);

} // namespace capture
