/*
 * Turns clicks into a selected run and passes that run to PointStore for deletion.
 */
#include "data/list_scroll.h"

#include "platform/numbers.h"

void selectLine(ListScroll& sel, int index, bool modifier) {
    if (modifier && sel.SelActive) {
        // SelFirst stays put, so clicking 3 with the anchor at 5 gives the empty run 5..3.
        sel.SelLast = numbers::checked16(index);
        return;
    }
    sel.SelFirst = sel.SelLast = numbers::checked16(index);
    sel.SelActive = true;
}

void removeSelectedEntries(PointStore& points, ListScroll& sel) {
    if (!sel.SelActive || sel.SelFirst > sel.SelLast)
        return;
    points.removeRun(sel.SelFirst, sel.SelLast);
    sel.SelFirst = sel.SelLast = 0;
    sel.SelActive = false;
}
