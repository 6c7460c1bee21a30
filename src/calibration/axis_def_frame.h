#pragma once

#include "calibration/axis_workflow.h"
#include "calibration/calibration_face.h"
#include "calibration/calibration_owner.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame "Axis Definitions": the entry boxes, pixel labels and tips of the three-click
// calibration. Every rule lives in the workflow functions; the frame reads its controls into
// them and shows the result.
class AxisDefFrame : public QGroupBox {
    Q_OBJECT
public:
    AxisDefFrame(CalibrationOwner& calibration, QWidget* parent = nullptr);

    void InitAxisDefFrame();
    // Entering axis-definition mode: only the boxes of the point the next click records open.
    void enterMode();
    // A click on the plot in axis-definition mode.
    void calibrationClick();
    // Redefine from point k (the "Redefine" buttons).
    void reDefine(int k);
    // The pointer moved over the plot: the focus goes back to the awaited box.
    void FocusAxisBox();
    // The live pixel position under the pointer (column, row counted upward).
    void setLivePixel(int column, int row);

    // Ticks the log boxes as a user would (the calibration follows them).
    void setLogScales(bool xLog, bool yLog);

    // Who makes the user's steps (a point recorded, a Redefine, a log box) undoable; without
    // one they simply run.
    void setStepRecorder(CalibrationStepRecorder recorder) { recorder_ = std::move(recorder); }
    // The controls as shown, and showing them again as a step left them, with the log boxes of
    // the calibration put back; the live pixel labels keep following the pointer.
    AxisDefControls shownControls() const { return readControls(); }
    void showAgain(const AxisDefControls& controls, bool xLog, bool yLog);

    QLineEdit* xBox(int k) const { return xPos_[k]; }
    QLineEdit* yBox(int k) const { return yPos_[k]; }

signals:
    // The calibration is complete: capture and grid removal become available.
    void captureToolsAvailable();
    // A point is being redefined: capture is unavailable until it is recorded again.
    void captureUnavailable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AxisDefControls readControls() const;
    void showControls(const AxisDefControls& controls);
    void apply(const AxisStepResult& result);
    void step(CalibrationStep kind, const std::function<void()>& run);
    void focusBox(AxisBox box);
    bool handsUndoToTheWindow(QObject* watched, QEvent* event) const;
    QLineEdit* box(AxisBox box) const { return box.yColumn ? yPos_[box.point] : xPos_[box.point]; }

    CalibrationOwner& cal_;
    QLineEdit* xPos_[3] = {};
    QLineEdit* yPos_[3] = {};
    QLabel* xPixel_[3] = {};
    QLabel* yPixel_[3] = {};
    QPushButton* reDefine_[3] = {};
    QLabel* tips_ = nullptr;
    QLabel* angle_ = nullptr;
    QLabel* xRTPixel_ = nullptr;
    QLabel* yRTPixel_ = nullptr;
    QCheckBox* xLog_ = nullptr;
    QCheckBox* yLog_ = nullptr;
    CalibrationStepRecorder recorder_;
};
