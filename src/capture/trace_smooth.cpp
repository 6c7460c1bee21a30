// The averaging tracer.
#include "capture/curve_track.h"
#include "capture/gap_bridge.h"
#include "capture/marker_pass.h"
#include "capture/plot_pixels.h"
#include "capture/trace_frame.h"
#include "capture/tracer.h"

#include "platform/numbers.h"

#include <vector>

namespace capture {

namespace {

// Resumed: the walk passed a marker and goes on at resumeAt().
enum class Step { Found, Retry, Nothing, StoreFull, Resumed };

class TraceSmoothWalk {
public:
    TraceSmoothWalk(Canvas& host, TraceFrame& frame, const TracerControl& control, int y0)
        : host_(host), frame_(frame), yRange_(control.yRange), twoR_(2 * control.yRange),
          H_(numbers::checked16(host.display().height())), y0_(y0), keepUp_(y0), keepDown_(y0) {}

    int y0() const { return y0_; }

    // One column step on column xc around the row y0.
    Step column(int xc) {
        const PixelView image(host_.display());
        if (const std::optional<Landing> out = MarkerPass::through(image, track_, xc)) {
            goOnAt(*out);
            resumeAt_ = out->x;
            return Step::Resumed;
        }
        float sum = 0;
        // Wider than 16 bits: a fully black column of the tallest image counts one row twice.
        int count = 0;

        int yb = y0_;
        int lastDown = y0_;
        do {
            if (image.black(xc, yb)) {
                ++count;
                sum = float(double(sum) + yb);
                lastDown = yb;
            }
            ++yb;
        } while ((yb - lastDown <= yRange_ || count <= 0) && yb - lastDown <= twoR_ && yb < H_);

        // The upward pass starts on the row the downward one began with: that row is one of
        // the curve's rows once, not twice, or the centre leans towards the row followed.
        yb = y0_;
        int lastUp = y0_;
        do {
            if (image.black(xc, yb)) {
                if (yb != y0_) {
                    ++count;
                    sum = float(double(sum) + yb);
                }
                lastUp = yb;
            }
            --yb;
        } while ((lastUp - yb <= yRange_ || count <= 0) && lastUp - yb <= twoR_ && yb > 0);

        if (count > 0) {
            const bool predicted = keepToTheCurve(image, xc, sum, count, lastUp, lastDown);
            // The centre of the rows found, as exact as they give it; the row followed on is the
            // pixel it falls in.
            const double centre = double(sum) / count;
            if (!frame_.markOrHold({xc, float(centre), float(lastDown), float(lastUp)}, predicted))
                return Step::StoreFull;
            slope_ = float(centre - y0_);
            y0_ = nearestPixel(centre);
            keepUp_ = lastUp;
            keepDown_ = lastDown;
            firstRetryUsed_ = false;
            secondRetryUsed_ = false;
            return Step::Found;
        }
        if (secondRetryUsed_)
            return Step::Nothing;
        if (firstRetryUsed_) {
            secondRetryUsed_ = true;
            y0_ = slope_ > 0 ? keepDown_ : keepUp_;
        } else {
            firstRetryUsed_ = true;
            y0_ = slope_ > 0 ? keepUp_ : keepDown_;
        }
        return Step::Retry;
    }

    // After the column search from x found nothing up to column beyond: the walk goes on at the
    // column where the curve's ink starts again along its course (the frame marks the columns
    // between). False when no ink continues the curve within reach.
    bool resumeAfterGap(int& x, int beyond, int xRange) {
        const std::optional<Landing> landing =
            bridge_.across(PixelView(host_.display()), track_, beyond, xRange);
        if (!landing)
            return false;
        goOnAt(*landing);
        x = landing->x;
        return true;
    }

    int resumeAt() const { return resumeAt_; }

private:
    // The walk goes on at the landing's column from its run.
    void goOnAt(const Landing& landing) {
        y0_ = nearestPixel(landing.run.centre());
        keepUp_ = landing.run.top;
        keepDown_ = landing.run.bottom;
        firstRetryUsed_ = false;
        secondRetryUsed_ = false;
    }

    // Narrows the rows averaged in column xc to the curve followed so far: a neighbouring run
    // (another curve, a grid line beside it) is left out, and where something far thicker
    // than the curve lies across it (a grid line, a frame) only the rows where the curve is
    // expected are averaged.
    // True where only the predicted rows are averaged.
    bool keepToTheCurve(const PixelView& image, int xc, float& sum, int& count, int& lastUp,
                        int& lastDown) {
        const std::vector<RowRun> runs = blackRuns(image, xc, lastUp, lastDown);
        const CurveTrack::Followed followed = track_.follow(image, xc, runs, yRange_);
        const RowRun kept = followed.run;
        // The edges found by the passes may lie on white rows (the search starts at y0), so
        // the curve alone is told by its runs.
        if (kept.top == runs.front().top && kept.bottom == runs.back().bottom)
            return followed.predicted;
        sum = 0;
        count = 0;
        for (int y = kept.top; y <= kept.bottom; ++y) {
            if (image.black(xc, y)) {
                ++count;
                sum = float(double(sum) + y);
            }
        }
        if (count == 0) {
            // Nothing black where the curve is expected: mark the expected centre.
            count = 2;
            sum = float(kept.top + kept.bottom);
        }
        lastUp = kept.top;
        lastDown = kept.bottom;
        return followed.predicted;
    }

    Canvas& host_;
    TraceFrame& frame_;
    const int yRange_;
    const int twoR_;
    const int H_;
    int y0_;
    float slope_ = 0;
    // The edges of the last found column. Before the first one they are the press row: the
    // retries then search where the user pressed, not at the top of the image.
    int keepUp_;
    int keepDown_;
    bool firstRetryUsed_ = false;
    bool secondRetryUsed_ = false;
    CurveTrack track_;
    GapBridge bridge_;
    int resumeAt_ = 0;
};

} // namespace

void TraceSmooth(const CaptureTargets& host, float X, float Y, const TracerControl& control,
                 const TraceSettings& settings, bool capture) {
    TraceFrame frame(host, control, settings, capture);
    const int xRange = control.xRange;
    int x = numbers::toInt16(X);
    const int W = numbers::checked16(host.canvas.display().width());
    TraceSmoothWalk walk(host.canvas, frame, control, numbers::toInt16(Y));

    bool goOn = true;
    while (goOn && x < W && !host.progress.EscapeHeld()) {
        frame.scrollToColumn(x);
        frame.scrollToRow(walk.y0());
        goOn = false;
        const int last = x + xRange;
        Step step = Step::Nothing;
        for (int xc = x; xc <= last; ++xc) {
            step = walk.column(xc);
            if (step == Step::StoreFull)
                break;
            if (step == Step::Resumed) {
                x = walk.resumeAt();
                goOn = x < W;
                break;
            }
            if (step == Step::Found)
                x = xc + 1;
            if ((step == Step::Found || step == Step::Retry) && x < W) {
                goOn = true;
                break;
            }
        }
        if (!goOn && step == Step::Nothing && x < W)
            goOn = walk.resumeAfterGap(x, last + 1, xRange);
    }
}

} // namespace capture
