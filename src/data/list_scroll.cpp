#include "data/list_scroll.h"

#include "platform/numbers.h"

void selectLine(ListScroll& sel, int index, bool modifier) {
    if (modifier && sel.SelActive) {
        sel.SelLast = numbers::checked16(index);
        return;
    }
    sel.SelFirst = sel.SelLast = numbers::checked16(index);
    sel.SelActive = true;
}

void removeSelectedEntries(PointStore& points, ListScroll& sel) {
    if (!sel.SelActive || sel.SelFirst > sel.SelLast)
        return;
    const int count = sel.SelLast - sel.SelFirst + 1;
    for (int j = 1; j <= points.ListCount - sel.SelLast; ++j) {
        const int from = sel.SelLast + j;
        const int to = sel.SelFirst + j - 1;
        // The captured points may be shorter than the list; move what each holds.
        if (from < points.DataX.size()) {
            points.DataX[to] = points.DataX[from];
            points.DataY[to] = points.DataY[from];
        }
        points.ListX[to] = points.ListX[from];
        points.ListY[to] = points.ListY[from];
    }
    points.ListCount = numbers::checked16(points.ListCount - count);
    sel.SelFirst = sel.SelLast = 0;
    sel.SelActive = false;
}
