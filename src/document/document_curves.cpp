// The document's curves: the current one's points are the document's own, the others wait in
// their entries until they become current.
#include "document/document.h"

// The current curve's entry holds no points while it is shown, so its index must be answered from
// points_. The reference for that index follows whichever curve becomes current later.
const PointStore& Document::curvePoints(int index) const {
    return index == curves_.current ? points_ : curves_.entries.at(index).points;
}

bool Document::anyCurveHasPoints() const {
    for (int i = 0; i < curveCount(); ++i)
        if (curvePoints(i).DataCount() > 0)
            return true;
    return false;
}

bool Document::curveListIsLength(int index) const {
    return index == curves_.current ? ListIsLength_ : curves_.entries.at(index).ListIsLength;
}

void Document::addCurve(const QString& name, const QColor& colour) {
    // The new entry starts with no points, its list flagged as data and not as length; selectCurve
    // then stores the old curve's points and emits both signals.
    curves_.entries.append({name, colour, {}, true, false});
    selectCurve(curveCount() - 1);
}

void Document::renameCurve(int index, const QString& name) {
    curves_.entries[index].name = name;
    emit curvesChanged();
}

void Document::setCurveColour(int index, const QColor& colour) {
    curves_.entries[index].colour = colour;
    emit curvesChanged();
}

void Document::deleteCurve(int index) {
    // The last curve is kept, so that current still has an entry to name; nothing is emitted.
    if (curveCount() <= 1)
        return;
    if (index == curves_.current) {
        // Its neighbour's points become the document's; the deleted curve's go with it.
        const int next = index + 1 < curveCount() ? index + 1 : index - 1;
        CurveEntry& shown = curves_.entries[next];
        points_ = shown.points;
        ListIsData_ = shown.ListIsData;
        ListIsLength_ = shown.ListIsLength;
        shown.points = PointStore();
        curves_.current = next;
    }
    curves_.entries.removeAt(index);
    // Entries after the removed one move down by one. Deleting current curve 1 of 3 makes next 2,
    // which becomes 1 here; deleting current curve 2 makes next 1, which stays.
    if (curves_.current > index)
        --curves_.current;
    emit pointsChanged();
    emit curvesChanged();
}

void Document::selectCurve(int index) {
    if (index == curves_.current)
        return;
    // The outgoing state must be stored before points_ and the flags are overwritten below.
    CurveEntry& left = curves_.entries[curves_.current];
    left.points = points_;
    left.ListIsData = ListIsData_;
    left.ListIsLength = ListIsLength_;
    CurveEntry& shown = curves_.entries[index];
    points_ = shown.points;
    ListIsData_ = shown.ListIsData;
    ListIsLength_ = shown.ListIsLength;
    // Leaves points_ as the one holder, so the entry's share forces no copy on the next write.
    shown.points = PointStore();
    curves_.current = index;
    emit pointsChanged();
    emit curvesChanged();
}

// Replaces only the list of entries: points_ and the two list flags keep their values, and
// pointsChanged is not emitted.
void Document::resetCurves() {
    curves_ = CurveList();
    curves_.entries.append({tr("Curve 1"), curveColour(0), {}, true, false});
    emit curvesChanged();
}
