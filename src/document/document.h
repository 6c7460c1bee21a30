#pragma once

#include "calibration/calibration_owner.h"
#include "capture/blockers.h"
#include "data/data_operations.h"
#include "data/point_store.h"
#include "document/document_snapshot.h"
#include "document/tool.h"

#include <QObject>

struct ListScroll;
struct ResampleResult;

// What the user works on: the captured points with the working list, what that list holds, the
// calibration, the blockers, where the shown image came from and the current tool. It changes only
// through the methods below, each announcing the change; windows and dialogs read it and observe
// it.
class Document : public QObject, public CalibrationOwner {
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

    const Calibration& calibration() const override { return calibration_; }
    // Announced when the change changed anything, also when it then failed.
    void changeCalibration(const std::function<void(Calibration&)>& change) override;

    // Where the shown image came from (a file, which can be reloaded; or pasted or scanned) and
    // its name: the file name in lower case, or "untitled.dat" after a paste or a scan. The
    // pixels themselves stay in the window's imaging buffer.
    bool ImageFromFile() const { return ImageFromFile_; }
    bool ImageFromClipboard() const { return ImageFromClipboard_; }
    bool imageShown() const { return ImageFromFile_ || ImageFromClipboard_; }
    const QString& DocName() const { return DocName_; }
    void setImageSource(bool fromFile, bool fromClipboard);
    void setDocName(const QString& name);

    const capture::BlockerList& blockers() const { return blockers_; }
    // Appends a blocker; false, changing nothing, when 100 are already placed.
    bool addBlocker(const capture::Blocker& blocker);
    // Forgets the most recent blocker, if there is one.
    void removeLastBlocker();
    void clearBlockers();

    // The curves (document_curves.cpp). The points above are the current curve's; the other
    // curves keep theirs in their entries.
    const CurveList& curves() const { return curves_; }
    int curveCount() const { return int(curves_.entries.size()); }
    int currentCurve() const { return curves_.current; }
    // A curve's captured points and working list, and whether the list holds lengths.
    const PointStore& curvePoints(int index) const;
    // Whether any curve holds captured points.
    bool anyCurveHasPoints() const;
    bool curveListIsLength(int index) const;
    // A new empty curve after the others; it becomes the current one.
    void addCurve(const QString& name, const QColor& colour);
    void renameCurve(int index, const QString& name);
    void setCurveColour(int index, const QColor& colour);
    // The curve and its points go; the one after it (or before, for the last) becomes current
    // when it was. The only curve is kept.
    void deleteCurve(int index);
    // Another curve becomes the current one: the point list, the menus and the overlay work on
    // its points from now on.
    void selectCurve(int index);
    // The other curves go and the current one, its points kept, is the only curve, named as the
    // first curve of a new document (a new image).
    void resetCurves();

    // What an undo step keeps, and putting such a state back (announced as any change).
    DocumentSnapshot snapshot() const;
    void restore(const DocumentSnapshot& snapshot);
    // An undo step's calibration put back whole (announced when it differs).
    void restoreCalibration(const Calibration& calibration);

signals:
    void pointsChanged();
    void toolChanged(Tool tool);
    void calibrationChanged();
    void blockersChanged();
    // The shown image's source or name changed.
    void imageChanged();
    // The curves, their names or colours, or the current one changed.
    void curvesChanged();

private:
    PointStore points_;
    bool ListIsData_ = true;
    bool ListIsLength_ = false;
    Tool tool_ = Tool::None;
    Calibration calibration_;
    bool ImageFromFile_ = false;
    bool ImageFromClipboard_ = false;
    QString DocName_;
    capture::BlockerList blockers_;
    CurveList curves_;
};
