/*
 * Stores each new point in the captured points and the working list, enlarging the arrays where
 * needed before the values are written.
 */
#include "app/point_store.h"

#include "platform/numbers.h"

namespace {

// Upper bound after reaching count: the integer part of count / 500, times 500, plus 500.
int grownBound(int count) {
    return (count / PointStore::GrowthBlock) * PointStore::GrowthBlock + PointStore::GrowthBlock;
}

void growIfAtBlock(QVector<float>& xs, QVector<float>& ys, int count) {
    // Called with the count already raised: at 500 both arrays go to 1001 elements, last index
    // 1000, so counts 501 to 999 need no resize.
    if (count % PointStore::GrowthBlock == 0) {
        xs.resize(grownBound(count) + 1);
        ys.resize(grownBound(count) + 1);
    }
}

} // namespace

void PointStore::dimension() {
    for (QVector<float>* v : {&DataX, &DataY, &ListX, &ListY}) {
        v->clear();
        v->resize(GrowthBlock + 1);
    }
    DataCount = 0;
    ListCount = 0;
}

void PointStore::append(float x, float y) {
    DataCount = numbers::add16(DataCount, 1);
    growIfAtBlock(DataX, DataY, DataCount);
    ListCount = numbers::add16(ListCount, 1);
    growIfAtBlock(ListX, ListY, ListCount);
    DataX[DataCount] = x;
    DataY[DataCount] = y;
    ListX[ListCount] = DataX[DataCount];
    ListY[ListCount] = DataY[DataCount];
}
