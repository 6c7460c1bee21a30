#pragma once

#include "data/point_store.h"

#include <cstdint>

// The list panel's selection: the run SelFirst..SelLast of list indexes (empty when
// SelLast < SelFirst), whether an anchor exists, and whether the lines are being rebuilt.
struct ListScroll {
    std::int16_t SelFirst = 0;
    std::int16_t SelLast = 0;
    bool SelActive = false;
    bool ListBusy = false;

    bool selected(int index) const { return SelFirst <= index && index <= SelLast; }
};

// A click on the line showing list index `index`: with a modifier and an anchor the run is
// extended to it, otherwise the click sets a new anchor there.
void selectLine(ListScroll& sel, int index, bool modifier);

// Removes the selected run from the captured points and the list (the two are one sequence
// while the list holds the captured points) and ends the selection. Nothing happens without an
// anchor or with an empty run.
void removeSelectedEntries(PointStore& points, ListScroll& sel);
