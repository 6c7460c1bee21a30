// The mouse on the plot: the read-outs of every pointer move and the routing of presses,
// releases and clicks by the pressed mode button.
#include "app/graphize.h"

#include "app/plot_capture_host.h"
#include "app/snap.h"
#include "app/trace_start.h"
#include "calibration/axis_def_frame.h"
#include "calibration/calibration_math.h"
#include "data/picture_format.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/escape_key.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QCheckBox>
#include <QSlider>

namespace {
const QString ValuePattern = QStringLiteral("#.00000E+###");
const QString PercentPattern = QStringLiteral("###.##");
} // namespace

capture::TracerControl Graphize::tracerControl() const {
    capture::TracerControl c;
    // The ranges are typed text, and reading them can raise a RuntimeError. plotButtonDown()
    // therefore calls this inside its try block.
    c.xRange = capture::TracerIncrement(xRange_->text());
    c.yRange = capture::TracerIncrement(yRange_->text());
    c.above = traceChecks_[0]->isChecked();
    c.center = traceChecks_[1]->isChecked();
    c.below = traceChecks_[2]->isChecked();
    return c;
}

capture::TraceSettings Graphize::traceSettings() const {
    const Settings& s = state_.settings;
    return {s.XJump, s.YJump, int(s.TraceColor), s.RefreshList != 0};
}

void Graphize::plotButtonDown(int button, int shift, float x, float y) {
    escapeKey_->commandStarts();
    // Must come before the recordings below. The trace, the drag moves, the release and the click
    // all record with Gesture::Joins, and plotClick() ends the gesture, so one press and what
    // follows it make one step.
    history_.gestureStarts();
    clickFollowsTrace_ = false;
    if (document_.tool() == Tool::GridBuster) {
        const DocumentHistory::Recording recording(history_, ChangeKind::GridBuster);
        // A press taken by the grid buster goes no further: no trace, blocker or snapping follows.
        // If it returns false, the press is handled like any other.
        if (app::GridBusterButtonDown(captureHost_->hosts(), state_.gridCrossings,
                                      document_.calibration(), button, shift, x, y)) {
            RedrawPlotView();
            return;
        }
    }
    app::TraceStartRequest trace;
    trace.button = button;
    trace.X = x;
    trace.Y = y;
    trace.graphizePressed = document_.tool() == Tool::Graphize;
    trace.blocktestPressed = document_.tool() == Tool::BlockTest;
    trace.traceType = state_.settings.TraceType;
    // A run-time error while reading the tracer controls abandons the trace start only.
    try {
        trace.control = tracerControl();
        trace.settings = traceSettings();
        const DocumentHistory::Recording recording(history_, ChangeKind::Trace,
                                                   DocumentHistory::Gesture::Joins);
        // StartTrace() stands first in the condition, so it runs for every trace type. The flag
        // becomes true only when it succeeds with a type other than Scan, and plotClick() then
        // keeps the marks of that trace on screen.
        clickFollowsTrace_ =
            app::StartTrace(captureHost_->hosts(), state_.Tracing, state_.scan, trace) &&
            trace.traceType != app::TraceType::Scan;
    } catch (const RuntimeError& e) {
        platform::MsgBox(e.description(), platform::Msg::Critical);
    }
    // Pointer moves during a trace only store their latest read-out. It is shown here, also when
    // the trace ended in an error.
    showPendingReadout();
    // plotClick() places a blocker only when this is set. A click by Enter has no press before it
    // and goes by the last one.
    state_.BlockArmed = capture::BlockArmed(button, document_.tool() == Tool::BlockTest);
    if (document_.tool() == Tool::DrawErase)
        capture::StrokeStart(state_.stroke, x, y);
    if (document_.tool() == Tool::Graphize) {
        // The snapped position is fed back as a pointer move with button 0. That sets CurPixX,
        // CurPixY and the read-outs to the snapped place, while the 0 keeps it from drawing or
        // erasing.
        if (const std::optional<QPointF> snapped = SnapToXY(
                plot_->surface().displayAround(SnapWindow(x, y, state_.settings.SnapDistance)), x,
                y, state_.settings.SnapMode, state_.settings.SnapDistance))
            plotPointerMoved(0, 0, float(snapped->x()), float(snapped->y()));
    }
}

void Graphize::plotPointerMoved(int button, int shift, float x, float y) {
    Q_UNUSED(shift);
    if (!state_.Tracing)
        setStatusText(QStringLiteral(" "));
    // A failing conversion ends this update silently; the next movement tries again.
    try {
        PointerReadout readout;
        readout.x = x;
        readout.y = y;
        // Widget rows count down from the top, while calibration counts up from the bottom. With a
        // scale height of 400, y = 30 becomes 370.
        readout.upward = float(plot_->scaleHeight()) - y;
        state_.CurPixX = numbers::toInt16(x);
        state_.CurPixY = numbers::toInt16(readout.upward);
        if (document_.tool() == Tool::AxisDef) {
            // While the axes are being defined only the live pixel is passed on. The read-out
            // stays uncalibrated, and showReadout() then leaves the position boxes alone.
            axisDefFrame_->setLivePixel(state_.CurPixX, state_.CurPixY);
        } else if (document_.calibration().complete()) {
            readout.calibrated = true;
            // The conversion works on copies that start from the current values. CurX and CurY
            // take the result only when the outcome is Converted, so a failed conversion leaves
            // the last good pair in place.
            readout.rx = state_.CurX;
            readout.ry = state_.CurY;
            const ConversionOutcome outcome =
                Pixels2Real(document_.calibration(), x, readout.upward, readout.rx, readout.ry,
                            state_.ResX, state_.ResY, optPct_->isChecked());
            if (const std::optional<CalibrationMessage> m = conversionMessage(outcome))
                platform::MsgBox(m->text, m->style);
            if (outcome == ConversionOutcome::Converted) {
                readout.converted = true;
                state_.CurX = readout.rx;
                state_.CurY = readout.ry;
            }
        }
        if (state_.Tracing)
            pendingReadout_ = readout;
        else
            showReadout(readout);
        capture::ScanBandMove(*captureHost_, state_.scan, button, x, y);
        // Only button values 1 and 2 draw or erase. A move with any other value, such as the 0
        // used for snapping, just updates the read-outs.
        if (document_.tool() == Tool::DrawErase && (button == 1 || button == 2)) {
            // The moves of one drag become one step.
            const DocumentHistory::Recording recording(history_, ChangeKind::DrawErase,
                                                       DocumentHistory::Gesture::Joins);
            capture::DrawEraseMove(*captureHost_, state_.stroke, button, x, y, blockSize_->value(),
                                   state_.Tracing);
        }
        if (document_.tool() == Tool::AxisDef)
            axisDefFrame_->FocusAxisBox();
    } catch (const RuntimeError&) {
    }
}

void Graphize::showReadout(const PointerReadout& r) {
    const QChar point = picture::systemDecimalSeparator();
    if (r.calibrated) {
        // When the conversion gave no value, the value boxes keep their last text, but the
        // position boxes below are still updated.
        if (r.converted) {
            xValue_->setText(picture::formatNumber(r.rx, ValuePattern, point));
            showNow(xValue_);
            yValue_->setText(picture::formatNumber(r.ry, ValuePattern, point));
            showNow(yValue_);
        }
        if (optPixel_->isChecked()) {
            xPos_->setText(picture::generalNumber(r.x, point));
            yPos_->setText(picture::generalNumber(r.upward, point));
        } else if (optPct_->isChecked()) {
            // ResX and ResY come from state_, not from the read-out. Pixels2Real() was told
            // whether percent is chosen, so they are only formatted here.
            xPos_->setText(picture::formatNumber(state_.ResX, PercentPattern, point) + "%");
            yPos_->setText(picture::formatNumber(state_.ResY, PercentPattern, point) + "%");
        } else {
            xPos_->setText(picture::formatNumber(state_.ResX, ValuePattern, point));
            yPos_->setText(picture::formatNumber(state_.ResY, ValuePattern, point));
        }
        showNow(xPos_);
        showNow(yPos_);
    } else if (document_.tool() != Tool::AxisDef) {
        // Without a calibration the position is shown in pixels whichever option is checked.
        xPos_->setText(picture::generalNumber(r.x, point));
        yPos_->setText(picture::generalNumber(r.upward, point));
    }
    // The magnifier takes y counted from the top, so r.y is passed and not r.upward.
    // zoomerChanged() has only the upward CurPixY and has to turn it back first.
    if (state_.settings.ZoomWindow == 1)
        picture2_->UpdateZoom(numbers::toInt32(r.x), numbers::toInt32(r.y), state_.ZoomSpan);
}

void Graphize::showPendingReadout() {
    if (!pendingReadout_)
        return;
    const PointerReadout readout = *pendingReadout_;
    // Emptied before it is shown, so a read-out that fails to format is dropped and not tried
    // again.
    pendingReadout_.reset();
    try {
        showReadout(readout);
    } catch (const RuntimeError&) {
    }
}

void Graphize::plotButtonUp(int button, int shift, float x, float y) {
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    escapeKey_->commandStarts();
    if (document_.tool() == Tool::DrawErase && button == 2) {
        // Removing the eraser's outline also goes through a recording, so it joins the step of the
        // drag that drew it.
        const DocumentHistory::Recording recording(history_, ChangeKind::DrawErase,
                                                   DocumentHistory::Gesture::Joins);
        capture::RemoveEraserOutline(*captureHost_, state_.stroke, blockSize_->value());
    }
    capture::ScanSettings scan;
    // The steps are read from the same two boxes as the tracer's increments, but at release, so
    // they reflect the text at that moment.
    scan.xStep = capture::ScanStep(xRange_->text());
    scan.yStep = capture::ScanStep(yRange_->text());
    scan.TraceColor = int(state_.settings.TraceColor);
    scan.capture = document_.tool() == Tool::Graphize;
    const DocumentHistory::Recording recording(history_, ChangeKind::AreaScan,
                                               DocumentHistory::Gesture::Joins);
    app::ScanBandEnd(captureHost_->hosts(), state_.scan, button, scan);
}

void Graphize::plotClick() {
    // Comes before the guard on purpose: a click that arrives while a trace runs must not end the
    // gesture the trace is recorded in.
    if (state_.Tracing)
        return;
    // Enter clicks without a button going down: its point is a step of its own.
    const auto gestureEnds = qScopeGuard([this] {
        // Runs on every return below, including the swallowed scan click, so the next press never
        // joins this step.
        history_.gestureEnds();
        clickFollowsTrace_ = false;
    });
    // The click that follows a scan rectangle's release.
    if (state_.scan.ScanBand) {
        // Cleared at once, so just one click is swallowed and the next one acts again.
        state_.scan.ScanBand = false;
        return;
    }
    if (document_.tool() == Tool::AxisDef)
        axisDefFrame_->calibrationClick();
    if (document_.tool() == Tool::Graphize) {
        const DocumentHistory::Recording recording(history_, ChangeKind::CapturePoint,
                                                   DocumentHistory::Gesture::Joins);
        // On true the marks are left as they are and nothing is redrawn here.
        if (AddPoint(true))
            return;
        // The marks of the trace just made stay until the user clears them.
        if (clickFollowsTrace_) {
            // The surface is not cleared in this case, so the new point's circle is simply added
            // over the trace's marks.
            DrawLastPoint();
            plot_->update(lastPointArea());
        } else {
            // The repaint draws the marks again; on screen only the cleared ones' places and the
            // new point's marker and dot change.
            plot_->update(plot_->surface().clear() | lastPointArea());
        }
    }
    // The blocker goes to the place stored by the last pointer move, with CurPixY counted upward
    // from the bottom.
    if (document_.tool() == Tool::BlockTest && state_.BlockArmed)
        app::PlaceBlocker(captureHost_->hosts(), document_, state_.CurPixX, state_.CurPixY,
                          blockSize_->value(), int(state_.settings.BlockColor));
}
