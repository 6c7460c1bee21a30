#pragma once

#include "capture/canvas.h"
#include "capture/point_sink.h"
#include "capture/progress.h"
#include "capture/view_scroll.h"

namespace capture {

// The four narrow interfaces together, for what works on all of them (the tracers) and for
// the window-side commands that pick the ones each algorithm takes.
struct CaptureTargets {
    Canvas& canvas;
    PointSink& points;
    ViewScroll& view;
    Progress& progress;
};

} // namespace capture
