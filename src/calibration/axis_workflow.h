#pragma once

#include "calibration/calibration.h"
#include "calibration/define_axis.h"

#include <QString>
#include <optional>

// One of the six entry boxes of the axis-definition frame: TXT_XPos(point) or TXT_YPos(point).
struct AxisBox {
    bool yColumn = false;
    int point = 0;

    static AxisBox x(int point) { return {false, point}; }
    static AxisBox y(int point) { return {true, point}; }
    bool operator==(const AxisBox&) const = default;
};

// The controls of the axis-definition frame FRM_AxisDef as plain values: the frame reads its
// widgets into this before a workflow step and shows it again afterwards, so every rule about
// which box is enabled and what the labels say lives here, without widgets.
struct AxisDefControls {
    // Texts and enabled state of TXT_XPos(k) and TXT_YPos(k).
    QString xPosText[3];
    QString yPosText[3];
    bool xPosEnabled[3] = {true, true, true};
    bool yPosEnabled[3] = {true, true, true};
    // Recorded pixel labels LBL_Xpixel(k) and LBL_Ypixel(k).
    QString xPixel[3];
    QString yPixel[3];
    // Enabled state of the "Redefine" buttons CMD_ReDefine(k).
    bool reDefineEnabled[3] = {true, true, true};
    // Guidance text LBL_Tips and rotation caption LBL_Angle.
    QString tips;
    QString angle = QStringLiteral("0");
    // Live pixel labels LBL_XRTPixel and LBL_YRTPixel, kept up to date by the pointer moves.
    QString xRTPixel;
    QString yRTPixel;

    // Field by field: tells whether a step changed any control.
    bool operator==(const AxisDefControls&) const = default;
    // Whether the given box is enabled.
    bool enabled(AxisBox box) const {
        return box.yColumn ? yPosEnabled[box.point] : xPosEnabled[box.point];
    }
};

// The guidance texts, exactly as the user sees them.
namespace AxisTips {
inline const QString Origin =
    QStringLiteral("Enter the origin X,Y values in the text box and click on the plot origin");
inline const QString XAxis =
    QStringLiteral("Enter an X axis value and click on the apropriate location on the plot");
inline const QString YAxis =
    QStringLiteral("Enter a Y axis value and click on the apropriate location on the plot");
inline const QString YRedefine =
    QStringLiteral("Enter an Y axis value and click on the apropriate location on the plot");
inline const QString Done = QStringLiteral("To continue, click the Graphize button");
} // namespace AxisTips

// What a workflow step asks of the main window beyond the frame's own controls.
struct AxisStepResult {
    // Give the keyboard focus to this box and repaint it at once.
    std::optional<AxisBox> focus;
    // The toolbar buttons "graphize" and "gridbuster" become available (calibration complete).
    bool enableCaptureTools = false;
    // The toolbar button "graphize" becomes unavailable (a point is being redefined).
    bool disableGraphize = false;
    // The message of the recording, if any.
    std::optional<CalibrationMessage> message;
};

// A number as the frame writes it into a box: plain text without a leading blank, at most 15
// significant digits, exponent form ("1.5E+20", "1E-05") only for very large or small
// magnitudes.
QString plainNumberText(double value);

// Restarts the definition: boxes and pixel labels emptied, every point unrecorded, the origin
// awaited. The log flags, the recorded values and the rotation caption stay.
void InitAxisDefFrame(Calibration& cal, AxisDefControls& controls);

// Entering the axis-definition mode: only the boxes whose values the next click records are
// open, with the focus in the first of them (the origin's at the start: TXT_XPos(0)). A complete
// calibration opens none, since a click records nothing until a point is redefined.
AxisStepResult EnterAxisDefMode(const Calibration& cal, AxisDefControls& controls);

// A click on the plot in axis-definition mode: records point AxisIndex from the frame's texts
// and live pixel labels, moves the frame on to the next point and advances AxisIndex. A refused
// point changes no control. RuntimeError from the recording escapes with record and controls
// untouched.
AxisStepResult CalibrationClick(Calibration& cal, AxisDefControls& controls);

// CMD_ReDefine(k): the definition starts again from point k; earlier points stay recorded.
AxisStepResult ReDefine(Calibration& cal, AxisDefControls& controls, int k);

// The box the keyboard focus belongs in while the mouse moves over the plot: the awaited
// point's box, except the origin's X box once the origin's Y box was focused, and never a
// disabled box. No value: leave the focus where it is.
std::optional<AxisBox> FocusAxisBox(const Calibration& cal, const AxisDefControls& controls);

// An entry box received the focus (the frame also selects its whole text): once the origin's Y
// box had it, the mouse moves stop pulling the focus back to the origin's X box.
void AxisBoxGotFocus(Calibration& cal, AxisBox box);
