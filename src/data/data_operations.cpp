/*
 * Does the arithmetic behind the Data menu directly on a PointStore: sorting and swapping the
 * working list, and replacing it with the segment lengths of the captured curve. The lists are
 * used from index 1. The functions know nothing of the window; results go back as values,
 * including the text of the curve length message.
 */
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
    // Fewer than two entries are already in order.
    const int count = store.ListCount();
    if (count < 2)
        return;
    const PointStore::ListValues list = store.listValues();
    const std::vector<int> order = exchangeSortOrder(list.x.data() + 1, count, ascending);
    // The values are copied first because the loop overwrites the list it sorts. The copies start
    // at 0 while the list starts at 1. For X values 3, 1, 2 and an order of 1, 2, 0 the list
    // becomes 1, 2, 3, and each Y moves with its X.
    const std::vector<float> x(list.x.begin() + 1, list.x.begin() + 1 + count);
    const std::vector<float> y(list.y.begin() + 1, list.y.begin() + 1 + count);
    for (int k = 0; k < count; ++k) {
        list.x[std::size_t(k) + 1] = x[std::size_t(order[std::size_t(k)])];
        list.y[std::size_t(k) + 1] = y[std::size_t(order[std::size_t(k)])];
    }
}

} // namespace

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
    // These values refer to the store's own list, so swapping them changes the store.
    const PointStore::ListValues list = store.listValues();
    for (int i = 1; i <= store.ListCount(); ++i)
        std::swap(list.x[i], list.y[i]);
}

// Writes one entry per segment, with the segment's number as X and its length as Y. The points
// (0,0), (3,4) and (3,10) give the entries (1,5) and (2,6), with XLength 3, YLength 10 and Total
// 11. With no point or one point the list is empty and the totals keep their initial values.
CurveLengthTotals curveLength(PointStore& store, bool& ListIsData, bool& ListIsLength) {
    CurveLengthTotals totals;
    // A single captured point has no segment: the list is then empty, never of count -1.
    const int segments = store.DataCount() > 1 ? store.DataCount() - 1 : 0;
    store.setListCount(0);
    store.growListToHold(segments);
    const std::span<const float> x = store.DataX(), y = store.DataY();
    for (int i = 2; i <= store.DataCount(); ++i) {
        // Differences are taken in double, but every total is rounded to float after each segment.
        // Summing in double and rounding once at the end could change the last digits.
        const double dx = double(x[i]) - x[i - 1];
        const double dy = double(y[i]) - y[i - 1];
        totals.XLength = float(totals.XLength + std::abs(dx));
        totals.YLength = float(totals.YLength + std::abs(dy));
        const float segment = float(std::sqrt(dx * dx + dy * dy));
        totals.Total = float(double(totals.Total) + segment);
        store.setListEntry(i - 1, float(i - 1), segment);
    }
    // The count is set only after all entries are written, and the flags then mark the list as
    // lengths instead of captured data.
    store.setListCount(segments);
    ListIsData = false;
    ListIsLength = true;
    return totals;
}

// The caller supplies the number formatting, so this text can be built without knowing the
// system's decimal separator.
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
