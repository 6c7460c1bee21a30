/*
 * Changes the document's state and emits the matching signal once the fields hold their new
 * values, so a listener can read them at once. Point operations are passed to PointStore or to
 * free functions and are announced even if nothing changed. The setters for tool, image and
 * blockers, and the calibration change, stay silent when the state remains the same.
 */
#include "document/document.h"

#include "data/list_scroll.h"
#include "data/resample.h"

// current starts at 0 and must name an existing entry, so the list needs its first curve from the
// beginning.
Document::Document(QObject* parent) : QObject(parent) {
    resetCurves();
}

void Document::dimensionPoints() {
    points_.dimension();
    emit pointsChanged();
}

void Document::appendPoint(float x, float y) {
    try {
        points_.append(x, y);
    } catch (...) {
        // The arithmetic failed half-way: the stores may have changed.
        emit pointsChanged();
        throw;
    }
    emit pointsChanged();
}

void Document::clearList() {
    truncateList(0);
}

void Document::truncateList(int count) {
    points_.setListCount(count);
    emit pointsChanged();
}

void Document::removeSelectedEntries(ListScroll& selection) {
    ::removeSelectedEntries(points_, selection);
    emit pointsChanged();
}

// With 10 captured points and a list cut to 7, the captured count becomes 7 too.
void Document::dataCountFollowsList() {
    points_.setDataCount(points_.ListCount());
    emit pointsChanged();
}

void Document::copyDataToList() {
    points_.copyDataToList();
    emit pointsChanged();
}

void Document::setListHolds(bool data, bool length) {
    ListIsData_ = data;
    ListIsLength_ = length;
    emit pointsChanged();
}

void Document::sortListAscending() {
    sortAscending(points_);
    emit pointsChanged();
}

void Document::sortListDescending() {
    sortDescending(points_);
    emit pointsChanged();
}

void Document::swapListXY() {
    swapXY(points_);
    emit pointsChanged();
}

CurveLengthTotals Document::curveLength() {
    const CurveLengthTotals totals = ::curveLength(points_, ListIsData_, ListIsLength_);
    emit pointsChanged();
    return totals;
}

// Both flags are passed by reference and updated along with the list. The signal also follows a
// rejected result, which changes nothing.
void Document::applyResample(const ResampleResult& result) {
    ::applyResample(result, points_, ListIsData_, ListIsLength_);
    emit pointsChanged();
}

void Document::setTool(Tool tool) {
    if (tool == tool_)
        return;
    tool_ = tool;
    emit toolChanged(tool);
}

// The callback edits the live calibration. If it throws, whatever it had already changed stays,
// and the exception goes on to the caller after the signal.
void Document::changeCalibration(const std::function<void(Calibration&)>& change) {
    const Calibration before = calibration_;
    try {
        change(calibration_);
    } catch (...) {
        if (!(calibration_ == before))
            emit calibrationChanged();
        throw;
    }
    if (!(calibration_ == before))
        emit calibrationChanged();
}

bool Document::addBlocker(const capture::Blocker& blocker) {
    if (blockers_.BlockCount >= capture::BlockerList::MaxBlockers)
        return false;
    // Blockers are numbered from 1: the count is raised first and then serves as the index, so the
    // first one lands in slot 1 and slot 0 stays unused.
    ++blockers_.BlockCount;
    blockers_.Blockers[std::size_t(blockers_.BlockCount)] = blocker;
    emit blockersChanged();
    return true;
}

void Document::removeLastBlocker() {
    if (blockers_.BlockCount == 0)
        return;
    capture::RemoveLastBlocker(blockers_);
    emit blockersChanged();
}

void Document::clearBlockers() {
    if (blockers_.BlockCount == 0)
        return;
    capture::ClearBlockers(blockers_);
    emit blockersChanged();
}

// Opening a second file leaves both flags as they were and announces nothing here; the new name
// does that through setDocName.
void Document::setImageSource(bool fromFile, bool fromClipboard) {
    if (fromFile == ImageFromFile_ && fromClipboard == ImageFromClipboard_)
        return;
    ImageFromFile_ = fromFile;
    ImageFromClipboard_ = fromClipboard;
    emit imageChanged();
}

void Document::setDocName(const QString& name) {
    if (name == DocName_)
        return;
    DocName_ = name;
    emit imageChanged();
}

// Tool, blockers and image source are not part of a snapshot, so restoring one leaves them alone.
DocumentSnapshot Document::snapshot() const {
    DocumentSnapshot s;
    s.points = points_;
    s.ListIsData = ListIsData_;
    s.ListIsLength = ListIsLength_;
    s.curves = curves_;
    s.calibration = calibration_;
    return s;
}

// points_ belongs to the curve that curves_ marks as current, so both are replaced before the
// first signal; a listener would otherwise pair the points with the wrong curve. The snapshot's
// calibration is not applied here: restoreCalibration does that separately.
void Document::restore(const DocumentSnapshot& snapshot) {
    points_ = snapshot.points;
    ListIsData_ = snapshot.ListIsData;
    ListIsLength_ = snapshot.ListIsLength;
    curves_ = snapshot.curves;
    emit pointsChanged();
    emit curvesChanged();
}

void Document::restoreCalibration(const Calibration& calibration) {
    changeCalibration([&calibration](Calibration& c) { c = calibration; });
}
