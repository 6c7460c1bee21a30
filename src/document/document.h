#pragma once

#include "data/data_operations.h"
#include "data/point_store.h"
#include "document/document_snapshot.h"
#include "document/tool.h"

#include <QObject>

struct ListScroll;
struct ResampleResult;

// What the user works on: the captured points with the working list, what that list holds, and
// the current tool. It changes only through the methods below, each announcing the change;
// windows and dialogs read it and observe it.
class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    const PointStore& points() const { return points_; }
    // What the working list holds: the captured points, or segment lengths (or neither, after a
    // resample).
    bool ListIsData() const { return ListIsData_; }
    bool ListIsLength() const { return ListIsLength_; }
    Tool tool() const { return tool_; }

    // Both stores emptied and dimensioned again.
    void dimensionPoints();
    // One point appended to both stores; the caller checks points().full() first. A run-time
    // error of the count arithmetic leaves the stores as far as they got.
    void appendPoint(float x, float y);
    // The list emptied (its count only).
    void clearList();
    // The list cut to its first count entries.
    void truncateList(int count);
    // The selected run leaves the captured points and the list; the selection ends.
    void removeSelectedEntries(ListScroll& selection);
    // The captured points end where the list ends, after entries left it.
    void dataCountFollowsList();
    // The list rebuilt from the captured points; it holds the captured points again.
    void copyDataToList();
    void setListHolds(bool data, bool length);
    void sortListAscending();
    void sortListDescending();
    void swapListXY();
    // The list becomes the segment lengths of the captured curve.
    CurveLengthTotals curveLength();
    // A finished resample's list replaces the working list.
    void applyResample(const ResampleResult& result);

    void setTool(Tool tool);

    // What an undo step keeps, and putting such a state back (announced as any change).
    DocumentSnapshot snapshot() const;
    void restore(const DocumentSnapshot& snapshot);

signals:
    void pointsChanged();
    void toolChanged(Tool tool);

private:
    PointStore points_;
    bool ListIsData_ = true;
    bool ListIsLength_ = false;
    Tool tool_ = Tool::None;
};
