#pragma once

#include "calibration/axis_workflow.h"

#include <functional>

// What the window shows of the calibration beside the record itself: the frame's controls and
// whether the tools that need a calibration are available. An undo step keeps it, so that
// taking back a calibration step puts the window back exactly as it was.
struct CalibrationFace {
    AxisDefControls controls;
    // The toolbar buttons "graphize" and "gridbuster".
    bool captureTool = false;
    bool gridBuster = false;

    // The live pixel labels follow the pointer, not the steps: they are left out.
    bool sameAs(const CalibrationFace& other) const {
        AxisDefControls mine = controls;
        mine.xRTPixel = other.controls.xRTPixel;
        mine.yRTPixel = other.controls.yRTPixel;
        return mine == other.controls && captureTool == other.captureTool &&
               gridBuster == other.gridBuster;
    }
};

// The frame's steps the user may take back.
enum class CalibrationStep { Point, Redefine, XLog, YLog };

// Runs one step of the frame, whole; whoever keeps the undo history records it around the run.
using CalibrationStepRecorder = std::function<void(CalibrationStep, const std::function<void()>&)>;
