#include "data/data_operations.h"

#include "data/exchange_order.h"
#include "platform/message_box.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The exchange loops' order (exchangeSortOrder, the loops' own permutation found without their
// quadratic work), applied to whole entries.
void exchangeSort(PointStore& store, bool ascending) {
    const int count = store.ListCount;
    if (count < 2)
        return;
    const std::vector<int> order = exchangeSortOrder(store.ListX.data() + 1, count, ascending);
    const QVector<float> x = store.ListX;
    const QVector<float> y = store.ListY;
    for (int k = 0; k < count; ++k) {
        store.ListX[k + 1] = x[order[std::size_t(k)] + 1];
        store.ListY[k + 1] = y[order[std::size_t(k)] + 1];
    }
}

} // namespace

void growListToHold(PointStore& store, int count) {
    // Grown to the next block boundary, so that appending goes on without a gap in the growth.
    const int bound =
        (count / PointStore::GrowthBlock) * PointStore::GrowthBlock + PointStore::GrowthBlock;
    if (store.listUpperBound() >= bound)
        return;
    store.ListX.resize(bound + 1);
    store.ListY.resize(bound + 1);
}

DataMenuEnabling dataMenuEnabling(std::int16_t DataCount) {
    DataMenuEnabling e;
    e.sortSwapUndo = DataCount >= 1;
    e.sampleCurveLength = DataCount >= 2;
    e.integrate = DataCount >= 3;
    return e;
}

void sortAscending(PointStore& store) {
    exchangeSort(store, true);
}

void sortDescending(PointStore& store) {
    exchangeSort(store, false);
}

void swapXY(PointStore& store) {
    for (int i = 1; i <= store.ListCount; ++i)
        std::swap(store.ListX[i], store.ListY[i]);
}

CurveLengthTotals curveLength(PointStore& store, bool& ListIsData, bool& ListIsLength) {
    CurveLengthTotals totals;
    // A single captured point has no segment: the list is then empty, never of count -1.
    const int segments = store.DataCount > 1 ? store.DataCount - 1 : 0;
    store.ListCount = 0;
    growListToHold(store, segments);
    for (int i = 2; i <= store.DataCount; ++i) {
        const double dx = double(store.DataX[i]) - store.DataX[i - 1];
        const double dy = double(store.DataY[i]) - store.DataY[i - 1];
        totals.XLength = float(totals.XLength + std::abs(dx));
        totals.YLength = float(totals.YLength + std::abs(dy));
        const float segment = float(std::sqrt(dx * dx + dy * dy));
        totals.Total = float(double(totals.Total) + segment);
        store.ListX[i - 1] = float(i - 1);
        store.ListY[i - 1] = segment;
    }
    store.ListCount = std::int16_t(segments);
    ListIsData = false;
    ListIsLength = true;
    return totals;
}

DataMessage curveLengthMessage(const CurveLengthTotals& totals, const PatternFormat& format) {
    const QString lineBreak = QStringLiteral("\r\n");
    QString text =
        QStringLiteral("X,Y List-box now containes distance between points ") + lineBreak;
    text += lineBreak;
    text +=
        QStringLiteral("Total curve length = ") + format(totals.Total, ExponentPattern) + lineBreak;
    text += QStringLiteral("X-length = ") + format(totals.XLength, ExponentPattern) + lineBreak;
    text += QStringLiteral("Y-length = ") + format(totals.YLength, ExponentPattern) + lineBreak;
    return {text, platform::Msg::Information};
}
