#pragma once

#include <QVector>
#include <cstdint>

// The captured points and the working list, each stored from index 1 (index 0 unused) in
// single precision. Arrays grow in blocks of 500 so their upper bound never falls below the count.
struct PointStore {
    // Capacity: every count and growth bound (last multiple of 500 reached, plus 500) stays within
    // 16 bits.
    static constexpr std::int16_t MaxPoints = 32000;
    static constexpr int GrowthBlock = 500;

    QVector<float> DataX, DataY, ListX, ListY;
    std::int16_t DataCount = 0;
    std::int16_t ListCount = 0;

    PointStore() { dimension(); }

    // Both stores emptied and dimensioned to 0..500.
    void dimension();
    bool full() const { return DataCount >= MaxPoints; }
    // Appends one point to both stores, each at its own count, growing an array when its count
    // reaches a multiple of 500. The caller checks full() first.
    void append(float x, float y);
    // The upper bounds of the arrays (the last valid index).
    int dataUpperBound() const { return int(DataX.size()) - 1; }
    int listUpperBound() const { return int(ListX.size()) - 1; }
};
