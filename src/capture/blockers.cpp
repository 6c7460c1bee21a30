#include "capture/blockers.h"

#include "platform/numbers.h"

namespace capture {

namespace {

constexpr int LeftButton = 1;

void refreshOverlay(CaptureHost& host) {
    host.clearTransient();
    if (!host.minimised() && host.imageShown())
        host.RedrawPlotView();
}

} // namespace

bool BlockArmed(int button, bool blocktestPressed) {
    return button == LeftButton && blocktestPressed;
}

bool PlaceBlocker(CaptureHost& host, BlockerList& list, std::int16_t CurPixX, std::int16_t CurPixY,
                  int blockSize, int BlockColor) {
    if (list.BlockCount >= BlockerList::MaxBlockers)
        return false;
    Blocker& blocker = list.Blockers[std::size_t(list.BlockCount + 1)];
    blocker.X = CurPixX;
    blocker.Y = numbers::sub16(host.display().height(), CurPixY);
    blocker.Size = blockSize;
    ++list.BlockCount;
    PaintBlocker(host, blocker, BlockColor);
    if (list.BlockCount == 1)
        host.EnableBlockerCommands(true);
    return true;
}

void PaintBlocker(CaptureHost& host, const Blocker& blocker, int BlockColor) {
    host.paintDot(QPoint(blocker.X, blocker.Y), blocker.Size, BlockColor);
}

void PaintBlockers(CaptureHost& host, const BlockerList& list, int BlockColor) {
    for (int i = 1; i <= list.BlockCount; ++i)
        PaintBlocker(host, list.Blockers[std::size_t(i)], BlockColor);
}

void RemoveLastBlocker(CaptureHost& host, BlockerList& list) {
    if (list.BlockCount > 0) {
        --list.BlockCount;
        if (list.BlockCount == 0)
            host.EnableBlockerCommands(false);
    }
    refreshOverlay(host);
}

void ClearBlockers(CaptureHost& host, BlockerList& list) {
    list.BlockCount = 0;
    host.EnableBlockerCommands(false);
    refreshOverlay(host);
}

} // namespace capture
