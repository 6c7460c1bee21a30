// The run-following tracer.
#include "capture/curve_track.h"
#include "capture/gap_bridge.h"
#include "capture/marker_pass.h"
#include "capture/plot_pixels.h"
#include "capture/trace_frame.h"
#include "capture/tracer.h"

#include "platform/numbers.h"

#include <algorithm>
#include <vector>

namespace capture {

namespace {

// Resumed: the walk passed a marker and goes on at resumeAt().
enum class Step { Found, Nothing, StoreFull, Resumed };

// The black run followed from column to column: its rows lie one outside the run once a column
// has been extended.
struct Run {
    int yTop;
    int yBot;
};

class TraceNewWalk {
public:
    TraceNewWalk(Canvas& host, TraceFrame& frame, const TracerControl& control, int y0)
        : host_(host), frame_(frame), yRange_(control.yRange),
          H_(numbers::checked16(host.display().height())), run_{y0, y0} {}

    // One column step on column xc, looking for the run's continuation in the next column.
    Step column(int xc) {
        PixelView image(host_.display());
        if (const std::optional<Landing> out = MarkerPass::through(image, track_, xc)) {
            run_ = {out->run.top, out->run.bottom};
            resumeAt_ = out->x;
            return Step::Resumed;
        }
        const int nx = xc + 1;
        int above = -1;
        int below = -1;

        for (int y = run_.yTop; y <= run_.yBot; ++y) {
            if (!image.black(xc, y))
                continue;
            if (image.black(nx, y))
                above = below = y;
            else if (image.black(nx, y - 1))
                above = below = y - 1;
            else if (image.black(nx, y + 1))
                above = below = y + 1;
        }

        int yb = run_.yBot;
        int gap = 0;
        do {
            if (image.black(xc, yb)) {
                if (image.black(nx, yb))
                    below = yb;
                if (image.black(nx, yb + 1))
                    below = yb + 1;
                gap = 0;
            } else {
                ++gap;
            }
            ++yb;
            if (frame_.scrollDownTo(yb))
                image.refresh(host_.display());
        } while (gap <= yRange_ && yb <= H_);
        run_.yBot = yb - gap;

        yb = run_.yTop;
        gap = 0;
        do {
            if (image.black(xc, yb)) {
                if (image.black(nx, yb))
                    above = yb;
                if (image.black(nx, yb - 1))
                    above = yb - 1;
                gap = 0;
            } else {
                ++gap;
            }
            --yb;
            if (frame_.scrollUpTo(yb))
                image.refresh(host_.display());
        } while (gap <= yRange_ && yb >= 2);
        run_.yTop = yb + gap;

        if (above == -1 && below == -1) {
            // Pressed on the last column of a dash: that column is where the curve was last
            // seen, for the gap after it.
            if (track_.empty()) {
                const std::vector<RowRun> runs = blackRuns(image, xc, run_.yTop + 1, run_.yBot - 1);
                if (!runs.empty())
                    track_.follow(image, xc, runs, yRange_);
            }
            return Step::Nothing;
        }
        const bool predicted = keepToTheCurve(image, xc, above, below);
        if (below == -1)
            below = above;
        if (above == -1)
            above = below;

        const TraceFrame::ColumnMarks marks{xc, float((run_.yBot + run_.yTop) / 2.0),
                                            float(run_.yBot), float(run_.yTop)};
        run_ = {above, below};
        if (!frame_.markOrHold(marks, predicted))
            return Step::StoreFull;
        return Step::Found;
    }

    // After the column search from x found nothing up to column beyond: the walk goes on at the
    // column where the curve's ink starts again along its course (the frame marks the columns
    // between). False when no ink continues the curve within reach.
    int resumeAt() const { return resumeAt_; }

    bool resumeAfterGap(int& x, int beyond, int xRange) {
        const std::optional<Landing> landing =
            bridge_.across(PixelView(host_.display()), track_, beyond, xRange);
        if (!landing)
            return false;
        run_ = {landing->run.top, landing->run.bottom};
        x = landing->x;
        return true;
    }

private:
    // Narrows the run extended in column xc to the curve followed so far: a neighbouring run
    // (another curve, a grid line beside it) is left out, and a run grown far beyond the
    // curve's thickness (a grid line or frame across it) is replaced by the rows where the
    // curve is expected. The continuation rows above and below then come from that band.
    // True where the band is only the predicted rows.
    bool keepToTheCurve(const PixelView& image, int xc, int& above, int& below) {
        const std::vector<RowRun> runs = blackRuns(image, xc, run_.yTop + 1, run_.yBot - 1);
        if (runs.empty())
            return false;
        const RowRun whole{runs.front().top, runs.back().bottom};
        const CurveTrack::Followed followed = track_.follow(image, xc, runs, yRange_);
        const RowRun chosen = followed.run;
        const bool obstacle = followed.predicted;
        if (chosen.top == whole.top && chosen.bottom == whole.bottom)
            return obstacle;
        run_ = {chosen.top - 1, chosen.bottom + 1};
        above = below = -1;
        const int nx = xc + 1;
        for (int y = chosen.top; y <= chosen.bottom; ++y) {
            if (!obstacle && !image.black(xc, y))
                continue;
            for (int d = -1; d <= 1; ++d) {
                const int ny = y + d;
                if (ny < chosen.top - 1 || ny > chosen.bottom + 1 || !image.black(nx, ny))
                    continue;
                above = above == -1 ? ny : std::min(above, ny);
                below = std::max(below, ny);
            }
        }
        if (above == -1) {
            // Nothing continues inside the band yet: look for the curve there next column.
            above = chosen.top;
            below = chosen.bottom;
        }
        return obstacle;
    }

    Canvas& host_;
    TraceFrame& frame_;
    const int yRange_;
    const int H_;
    Run run_;
    CurveTrack track_;
    GapBridge bridge_;
    int resumeAt_ = 0;
};

} // namespace

void TraceNew(const CaptureTargets& host, float X, float Y, const TracerControl& control,
              const TraceSettings& settings, bool capture) {
    TraceFrame frame(host, control, settings, capture);
    const int xRange = control.xRange;
    int x = numbers::toInt16(X);
    const int y0 = numbers::toInt16(Y);
    const int W = numbers::checked16(host.canvas.display().width());
    TraceNewWalk walk(host.canvas, frame, control, y0);

    bool goOn = true;
    while (goOn && x < W && !host.progress.EscapeHeld()) {
        frame.scrollToColumn(x);
        goOn = false;
        const int last = x + xRange;
        Step step = Step::Nothing;
        for (int xc = x; xc <= last; ++xc) {
            step = walk.column(xc);
            if (step == Step::StoreFull)
                break;
            if (step == Step::Resumed) {
                x = walk.resumeAt();
                goOn = true;
                break;
            }
            if (step == Step::Found) {
                x = xc + 1;
                if (x < W) {
                    goOn = true;
                    break;
                }
            }
        }
        if (!goOn && step == Step::Nothing && x < W)
            goOn = walk.resumeAfterGap(x, last + 1, xRange);
    }
}

} // namespace capture
