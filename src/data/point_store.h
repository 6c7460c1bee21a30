#pragma once

#include <QVector>
#include <cstdint>
#include <span>

// The captured points and the working list, each stored from index 1 (index 0 unused) in
// single precision. Arrays grow in blocks of 500 so their upper bound never falls below the count.
// The arrays and counts change only through the operations below; readers get them as spans.
class PointStore {
public:
    // Capacity: every count and growth bound (last multiple of 500 reached, plus 500) stays within
    // 16 bits.
    static constexpr std::int16_t MaxPoints = 32000;
    static constexpr int GrowthBlock = 500;

    PointStore() { dimension(); }

    std::int16_t DataCount() const { return dataCount_; }
    std::int16_t ListCount() const { return listCount_; }
    // The arrays from index 0 to their upper bound (not only to the count).
    std::span<const float> DataX() const { return dataX_; }
    std::span<const float> DataY() const { return dataY_; }
    std::span<const float> ListX() const { return listX_; }
    std::span<const float> ListY() const { return listY_; }
    // The upper bounds of the arrays (the last valid index).
    int dataUpperBound() const { return int(dataX_.size()) - 1; }
    int listUpperBound() const { return int(listX_.size()) - 1; }
    bool full() const { return dataCount_ >= MaxPoints; }

    // Both stores emptied and dimensioned to 0..500.
    void dimension();
    // Appends one point to both stores, each at its own count, growing an array when its count
    // reaches a multiple of 500. The caller checks full() first.
    void append(float x, float y);
    // Removes the working list's entries first..last and the captured points at the same
    // indices, as far as the captured points' arrays reach; the list's count drops by the run.
    void removeRun(int first, int last);
    // The working list becomes a copy of the captured points (with their arrays' bounds when
    // there are points, its count only when there are none).
    void copyDataToList();
    // Grows the working-list arrays, keeping their contents, so that they hold count entries and
    // further points can be appended: the upper bound becomes at least the growth bound of count
    // (the last multiple of 500 reached, plus 500). Never shrinks them.
    void growListToHold(int count);
    // Entry i of the working list, within its arrays' bounds.
    void setListEntry(int i, float x, float y);
    // The counts as a data operation leaves them; the arrays are not resized.
    void setListCount(int count);
    void setDataCount(int count);

    // The working list's values for rewriting in place (sorting, swapping X and Y): entries
    // 0..ListCount. Counts and bounds stay as they are.
    struct ListValues {
        std::span<float> x, y;
    };
    ListValues listValues();

private:
    QVector<float> dataX_, dataY_, listX_, listY_;
    std::int16_t dataCount_ = 0;
    std::int16_t listCount_ = 0;
};
