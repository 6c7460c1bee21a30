#include "data/data_operations.h"

#include "platform/message_box.h"

#include <cmath>
#include <utility>

namespace {

// The exchange loops: entry i is exchanged with every later entry j for which exchange(X(i),
// X(j)) holds. Entry i is held in locals while j runs (through raw pointers, so that the
// quadratic loops pay no container check per access) and written back once.
template <typename Exchange> void exchangeSort(PointStore& store, Exchange exchange) {
    const PointStore::ListValues list = store.listValues();
    float* x = list.x.data();
    float* y = list.y.data();
    const int count = store.ListCount();
    for (int i = 1; i <= count - 1; ++i) {
        float xi = x[i], yi = y[i];
        for (int j = i + 1; j <= count; ++j) {
            if (exchange(xi, x[j])) {
                std::swap(xi, x[j]);
                std::swap(yi, y[j]);
            }
        }
        x[i] = xi;
        y[i] = yi;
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
    exchangeSort(store, [](float xi, float xj) { return xi > xj; });
}

void sortDescending(PointStore& store) {
    exchangeSort(store, [](float xi, float xj) { return xi < xj; });
}

void swapXY(PointStore& store) {
    const PointStore::ListValues list = store.listValues();
    for (int i = 1; i <= store.ListCount(); ++i)
        std::swap(list.x[i], list.y[i]);
}

CurveLengthTotals curveLength(PointStore& store, bool& ListIsData, bool& ListIsLength) {
    CurveLengthTotals totals;
    // A single captured point has no segment: the list is then empty, never of count -1.
    const int segments = store.DataCount() > 1 ? store.DataCount() - 1 : 0;
    store.setListCount(0);
    store.growListToHold(segments);
    const std::span<const float> x = store.DataX(), y = store.DataY();
    for (int i = 2; i <= store.DataCount(); ++i) {
        const double dx = double(x[i]) - x[i - 1];
        const double dy = double(y[i]) - y[i - 1];
        totals.XLength = float(totals.XLength + std::abs(dx));
        totals.YLength = float(totals.YLength + std::abs(dy));
        const float segment = float(std::sqrt(dx * dx + dy * dy));
        totals.Total = float(double(totals.Total) + segment);
        store.setListEntry(i - 1, float(i - 1), segment);
    }
    store.setListCount(segments);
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
