/*
 * Does the Integrate dialog's arithmetic without touching a widget: checkRange vets the 1-based
 * point range first, then the area sum or the comb walks it.
 */
#include "data/integration.h"

#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <algorithm>
#include <cstdlib>

namespace {

void checkRange(std::span<const float> DataX, std::span<const float> DataY, int IntLo, int IntHi) {
    // An empty range passes even with empty arrays, because no point is read for it.
    if (IntLo > IntHi)
        return;
    const int size = int(std::min(DataX.size(), DataY.size()));
    if (IntLo < 1 || IntHi >= size)
        throw RuntimeError(ErrorNumber::SubscriptOutOfRange,
                           QStringLiteral("Subscript out of range"));
}

} // namespace

int integrationTickFrequency(int DataCount) {
    return numbers::toInt32(std::abs(DataCount - 1) / 10.0);
}

bool integrationSliderAccepts(int lowValue, int highValue) {
    return lowValue < highValue - 2;
}

float trapezoidArea(std::span<const float> DataX, std::span<const float> DataY, int IntLo,
                    int IntHi) {
    checkRange(DataX, DataY, IntLo, IntHi);
    float area = 0;
    for (int i = IntLo + 1; i <= IntHi; ++i) {
        // Half the step in X, to be multiplied by the sum of both Y values: X from 1 to 3 with Y 2
        // and 4 gives h = 1 and adds 6.
        const float h = float((double(DataX[i]) - DataX[i - 1]) / 2);
        area = float(area + (double(DataY[i - 1]) + DataY[i]) * h);
    }
    return area;
}

QVector<QLine> integrationHatching(std::span<const float> DataX, std::span<const float> DataY,
                                   int IntLo, int IntHi, const Real2PixelsFunction& Real2Pixels,
                                   int lastColumn, int innerHeight) {
    QVector<QLine> lines;
    checkRange(DataX, DataY, IntLo, IntHi);
    if (IntLo > IntHi)
        return lines;
    const int baseline = Real2Pixels(0, 0).y();
    for (int i = IntLo; i <= IntHi; ++i) {
        const QPoint pixel = Real2Pixels(DataX[i], DataY[i]);
        // A point outside the columns is left out, while a row outside the plot is only clamped,
        // so its line still reaches the edge.
        if (pixel.x() < 0 || pixel.x() > lastColumn)
            continue;
        int row = pixel.y();
        if (row < 0)
            row = 0;
        else if (row > innerHeight)
            row = innerHeight;
        lines.append(QLine(pixel.x(), baseline, pixel.x(), row));
    }
    return lines;
}
