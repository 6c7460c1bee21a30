/*
 * Builds blocker dots from pointer positions, paints them on the canvas and shortens their list
 * without touching the canvas.
 */
#include "capture/blockers.h"

#include "platform/numbers.h"

namespace capture {

namespace {

constexpr int LeftButton = 1;

} // namespace

bool BlockArmed(int button, bool blocktestPressed) {
    return button == LeftButton && blocktestPressed;
}

Blocker BlockerAt(const Canvas& host, std::int16_t CurPixX, std::int16_t CurPixY, int blockSize) {
    Blocker blocker;
    blocker.X = CurPixX;
    // On a display 600 rows high, an upward count of 100 gives row 500.
    blocker.Y = numbers::sub16(host.display().height(), CurPixY);
    blocker.Size = blockSize;
    return blocker;
}

void PaintBlocker(Canvas& host, const Blocker& blocker, int BlockColor) {
    host.paintDot(QPoint(blocker.X, blocker.Y), blocker.Size, BlockColor);
}

void PaintBlockers(Canvas& host, const BlockerList& list, int BlockColor) {
    for (int i = 1; i <= list.BlockCount; ++i)
        PaintBlocker(host, list.Blockers[std::size_t(i)], BlockColor);
}

void RemoveLastBlocker(BlockerList& list) {
    // Only the count drops; the old entry stays in the array, beyond the range PaintBlockers
    // walks.
    if (list.BlockCount > 0)
        --list.BlockCount;
}

void ClearBlockers(BlockerList& list) {
    list.BlockCount = 0;
}

} // namespace capture
