// The area scan and the rectangle drag that starts it.
#include "capture/scan_area.h"

#include "capture/black_samples.h"
#include "capture/plot_pixels.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace capture {

namespace {

constexpr int RightButton = 2;

// One bound of an inclusive sampling loop that counts up with a positive step and down with a
// negative one. A step of 0 samples nothing: it would never leave the first column or row.
bool withinBound(int value, int bound, int step) {
    return step > 0 ? value <= bound : step < 0 && value >= bound;
}

class Scan {
public:
    Scan(Canvas& host, PointSink& points, Progress& progress, const ScanRectangle& rect,
         const ScanSettings& settings)
        : host_(host), points_(points), progress_(progress), rect_(rect), settings_(settings) {
        found_.height = numbers::checked16(host.display().height());
    }

    ScanFound run() {
        if (collect())
            finishCollecting();
        return std::move(found_);
    }

private:
    // The first pass: false when Escape stopped it.
    bool collect() {
        const int x1 = numbers::checked16(rect_.Left + 2LL);
        const int y1 = numbers::checked16(rect_.Top + 2LL);
        const int x2 = numbers::checked16(rect_.Right - 2LL);
        y2_ = numbers::checked16(rect_.Bottom - 2LL);
        const int xStep = settings_.xStep;
        const int yStep = settings_.yStep;
        const float total = float(double(x2) * y2_);
        found_.positions.clear();
        if (!withinBound(y1, y2_, yStep))
            return true;
        const int rows = yStep > 0 ? (y2_ - y1) / yStep + 1 : (y1 - y2_) / -yStep + 1;

        // The pixel tests read ahead, a group of columns at a time: nothing but the scan's own
        // marks changes the display meanwhile (the window is disabled), and those fall on
        // samples already tested. Every sample asks about Escape; the samples up to the next
        // progress report ask in one go, since nothing runs between their queries that could
        // change the key's state.
        // Groups start narrow and widen, so that a scan that soon fills its found list reads
        // little ahead.
        BlackSamples group;
        int groupColumns = 0;
        int column = 0;
        for (int x = x1; withinBound(x, x2, xStep); x += xStep, ++column) {
            if (column == groupColumns) {
                const int left = xStep > 0 ? (x2 - x) / xStep + 1 : (x - x2) / -xStep + 1;
                groupColumns =
                    std::min({left, std::max(2 * groupColumns, 32), BlackSamples::GroupColumns});
                group.read(PixelView(host_.display()), x, xStep, groupColumns, y1, yStep, rows);
                column = 0;
            }
            const std::vector<int>& black = group.black(column);
            std::size_t next = 0; // the next black sample of the column
            int k = 0;
            for (int y = y1; withinBound(y, y2_, yStep);) {
                const Stretch stretch =
                    stretchFrom(x, y, MaxScanPositions - int(found_.positions.size()));
                const int held = progress_.escapeHeldWithin(stretch.samples);
                const int tested = held >= 0 ? held : stretch.samples;
                const bool progress = stretch.endsWithProgress && held < 0;
                const int plain = progress ? tested - 1 : tested;
                for (; next < black.size() && black[next] < k + plain; ++next)
                    if (mark(x, y1 + black[next] * yStep))
                        return true;
                k += plain;
                y += plain * yStep;
                if (progress) {
                    if (total == 0)
                        throw divisionByZeroError();
                    progress_.setProgress(
                        int(numbers::intPart(double(progressP(x, y)) / total * 100)));
                    progress_.yield();
                    if (next < black.size() && black[next] == k) {
                        ++next;
                        if (mark(x, y))
                            return true;
                    }
                    ++k;
                    y += yStep;
                }
                if (held >= 0)
                    return false;
            }
        }
        return true;
    }

    // Paints and keeps a found position; true when the found list is full.
    bool mark(int x, int y) {
        host_.paintPixel(x, y, settings_.TraceColor);
        found_.positions.push_back({std::int16_t(x), std::int16_t(y)});
        return int(found_.positions.size()) == MaxScanPositions;
    }

    // The progress position of a sample, in single precision.
    float progressP(int x, int y) const { return float(double(x - 1) * y2_ + y); }

    // Whether a sample reports the progress: its position leaves a remainder below 2 by 500.
    bool reportsProgress(int x, int y) const { return numbers::toInt32(progressP(x, y)) % 500 < 2; }

    // Samples of column x from row y on, at most limit of them and up to the first that
    // reports the progress.
    struct Stretch {
        int samples;
        bool endsWithProgress;
    };
    Stretch stretchFrom(int x, int y, int limit) const {
        const int step = settings_.yStep;
        const long long left = step > 0 ? (y2_ - y) / step : (y - y2_) / -step;
        const int samples = int(std::min<long long>(left + 1, limit));
        if (step > 0)
            return stretchCountingUp(x, y, samples);
        for (int k = 0; k < samples; ++k)
            if (reportsProgress(x, y + k * step))
                return {k + 1, true};
        return {samples, false};
    }

    // With a positive step the positions grow, and so do their single-precision values, which
    // lie within half a unit in the last place of the position. A sample that does not report
    // tells the next multiple of 500 its value can reach; no sample before the first whose
    // position comes within half a unit of that multiple can report, so the search jumps
    // there: a few tests per stretch, whatever the magnitude of the positions.
    Stretch stretchCountingUp(int x, int y, int samples) const {
        const long long first = (x - 1LL) * y2_ + y;
        const int step = settings_.yStep;
        long long k = 0;
        while (k < samples) {
            const std::int32_t value = numbers::toInt32(progressP(x, int(y + k * step)));
            const int remainder = value % 500;
            if (remainder < 2)
                return {int(k) + 1, true};
            const long long next = value - remainder + 500LL;
            const long long reach = next - halfUnitInLastPlace(next);
            k = std::max(k + 1, (reach - first + step - 1) / step);
        }
        return {samples, false};
    }

    // Half the spacing of single-precision numbers at a positive whole number, rounded down
    // (0 while they hold every whole number).
    static long long halfUnitInLastPlace(long long value) {
        constexpr int SignificandBits = 24;
        const int bits = std::bit_width(static_cast<unsigned long long>(value));
        return bits > SignificandBits ? 1LL << (bits - SignificandBits - 1) : 0;
    }

    void finishCollecting() {
        progress_.setProgress(100);
        progress_.yield();
        if (!found_.positions.empty()) {
            const ScanPosition& last = found_.positions.back();
            points_.setLastPix(last.x, numbers::sub16(found_.height, last.y));
        }
    }

    Canvas& host_;
    PointSink& points_;
    Progress& progress_;
    const ScanRectangle& rect_;
    const ScanSettings& settings_;
    int y2_ = 0;
    ScanFound found_;
};

} // namespace

std::int16_t ScanStep(QStringView text) {
    return numbers::toInt16(numbers::val(text));
}

void ScanBandStart(Canvas& host, ScanBandState& band, float X, float Y) {
    band.ScanBand = true;
    const std::int32_t x = numbers::toInt32(X);
    const std::int32_t y = numbers::toInt32(Y);
    band.ScanRect = {x, y, x, y};
    host.drawFocusRect(QPoint(x, y), QPoint(x, y));
}

void ScanBandMove(Canvas& host, ScanBandState& band, int button, float X, float Y) {
    if (button != RightButton || !band.ScanBand)
        return;
    ScanRectangle& r = band.ScanRect;
    host.drawFocusRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
    r.Right = numbers::toInt32(X);
    r.Bottom = numbers::toInt32(Y);
    host.drawFocusRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

bool ScanBandReleased(const ScanBandState& band, int button) {
    return button == RightButton && band.ScanBand;
}

bool ScanRectangleDragged(const ScanRectangle& r) {
    return r.Left < r.Right && r.Top < r.Bottom;
}

void RemoveScanFrame(Canvas& host, const ScanBandState& band) {
    const ScanRectangle& r = band.ScanRect;
    host.drawFocusRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

ScanFound ScanCollect(Canvas& host, PointSink& points, Progress& progress,
                      const ScanRectangle& rect, const ScanSettings& settings) {
    return Scan(host, points, progress, rect, settings).run();
}

std::optional<CalibrationMessage> ScanAdd(PointSink& points, Progress& progress,
                                          const ScanFound& found) {
    progress.setProgress(0);
    const int count = int(found.positions.size());
    for (int i = 1; i <= count; ++i) {
        if (progress.EscapeHeld())
            return std::nullopt;
        if (i % 10 == 0) {
            progress.setProgress(int(numbers::intPart(double(i) / count * 100)));
            progress.yield();
        }
        const ScanPosition& position = found.positions[std::size_t(i - 1)];
        float rx = 0;
        float ry = 0;
        const ConversionOutcome outcome =
            points.Pixels2Real(float(position.x), float(found.height - position.y), rx, ry);
        // The calibration refuses every pixel alike: one message, and no point at all.
        if (outcome != ConversionOutcome::Converted)
            return conversionMessage(outcome);
        if (points.AddPointXY(false, rx, ry))
            return std::nullopt;
    }
    progress.setProgress(100);
    return std::nullopt;
}

} // namespace capture
