#pragma once

#include "capture/canvas.h"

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

// The blocker of diameter blockSize at the last pointer position (CurPixX, and CurPixY counted
// upward).
Blocker BlockerAt(const Canvas& host, std::int16_t CurPixX, std::int16_t CurPixY, int blockSize);

// Paints one blocker by the drawing rule: every pixel under the dot gets the colour.
void PaintBlocker(Canvas& host, const Blocker& blocker, int BlockColor);
// Paints blockers 1..BlockCount in order (the first step of the overlay redraw).
void PaintBlockers(Canvas& host, const BlockerList& list, int BlockColor);

// Forgets the most recent blocker, if any.
void RemoveLastBlocker(BlockerList& list);
// Forgets all blockers.
void ClearBlockers(BlockerList& list);

} // namespace capture
