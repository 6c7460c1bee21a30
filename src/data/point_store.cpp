/*
 * Keeps captured points and list in parallel X/Y arrays whose sizes run ahead of two separate
 * counts. Appending grows them block by block; bulk writers call growListToHold before
 * setListEntry and setListCount, because setting an entry or a count never resizes.
 */
#include "data/point_store.h"

#include "platform/numbers.h"

namespace {

// Upper bound after reaching count: the integer part of count / 500, times 500, plus 500.
int grownBound(int count) {
    // Integer division drops the remainder: 499 gives 500, while 500 already gives 1000.
    return (count / PointStore::GrowthBlock) * PointStore::GrowthBlock + PointStore::GrowthBlock;
}

void growIfAtBlock(QVector<float>& xs, QVector<float>& ys, int count) {
    if (count % PointStore::GrowthBlock == 0) {
        xs.resize(grownBound(count) + 1);
        ys.resize(grownBound(count) + 1);
    }
}

} // namespace

void PointStore::dimension() {
    for (QVector<float>* v : {&dataX_, &dataY_, &listX_, &listY_}) {
        // Clearing first makes resize fill the slots with zero instead of keeping old values.
        v->clear();
        v->resize(GrowthBlock + 1);
    }
    dataCount_ = 0;
    listCount_ = 0;
}

void PointStore::append(float x, float y) {
    dataCount_ = numbers::add16(dataCount_, 1);
    growIfAtBlock(dataX_, dataY_, dataCount_);
    listCount_ = numbers::add16(listCount_, 1);
    growIfAtBlock(listX_, listY_, listCount_);
    dataX_[dataCount_] = x;
    dataY_[dataCount_] = y;
    listX_[listCount_] = dataX_[dataCount_];
    listY_[listCount_] = dataY_[dataCount_];
}

void PointStore::removeRun(int first, int last) {
    const int count = last - first + 1;
    // Ascending order matters: each target lies below its source, so no entry is overwritten
    // before it has moved. Removing 3..5 of 10 moves 6..10 to 3..7 and leaves 7.
    for (int j = 1; j <= listCount_ - last; ++j) {
        const int from = last + j;
        const int to = first + j - 1;
        // The captured points may be shorter than the list; move what each holds.
        if (from < dataX_.size()) {
            dataX_[to] = dataX_[from];
            dataY_[to] = dataY_[from];
        }
        listX_[to] = listX_[from];
        listY_[to] = listY_[from];
    }
    listCount_ = numbers::checked16(listCount_ - count);
}

void PointStore::copyDataToList() {
    if (dataCount_ > 0) {
        listX_ = dataX_;
        listY_ = dataY_;
    }
    listCount_ = dataCount_;
}

void PointStore::growListToHold(int count) {
    const int bound = grownBound(count);
    if (listUpperBound() >= bound)
        return;
    listX_.resize(bound + 1);
    listY_.resize(bound + 1);
}

void PointStore::setListEntry(int i, float x, float y) {
    listX_[i] = x;
    listY_[i] = y;
}

void PointStore::setListCount(int count) {
    listCount_ = numbers::checked16(count);
}

void PointStore::setDataCount(int count) {
    dataCount_ = numbers::checked16(count);
}

PointStore::ListValues PointStore::listValues() {
    // The extra element is index 0. Non-const data() detaches arrays still shared after
    // copyDataToList, so writes through the spans leave the captured points alone; a later resize
    // can invalidate the spans.
    return {std::span<float>(listX_.data(), listCount_ + 1),
            std::span<float>(listY_.data(), listCount_ + 1)};
}
