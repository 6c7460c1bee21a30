// The area scan and the rectangle drag that starts it.
#include "capture/scan_area.h"

#include "capture/plot_pixels.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <vector>

namespace capture {

namespace {

constexpr int RightButton = 2;
const QString StopHint = QStringLiteral("To stop the Scan hold down the ESC key");

struct Position {
    std::int16_t x;
    std::int16_t y;
};

// One bound of an inclusive sampling loop that counts up with a positive step and down with a
// negative one. A step of 0 samples nothing: it would never leave the first column or row.
bool withinBound(int value, int bound, int step) {
    return step > 0 ? value <= bound : step < 0 && value >= bound;
}

class Scan {
public:
    Scan(CaptureHost& host, const ScanRectangle& rect, const ScanSettings& settings)
        : host_(host), rect_(rect), settings_(settings),
          H_(numbers::checked16(host.display().height())) {}

    void run() {
        if (collect())
            finishCollecting();
        host_.setMainWindowEnabled(true);
        host_.setMousePointer(MousePointer::Hourglass);
        if (settings_.capture)
            add();
    }

private:
    // The first pass: false when Escape stopped it.
    bool collect() {
        const int x1 = numbers::checked16(rect_.Left + 2LL);
        const int y1 = numbers::checked16(rect_.Top + 2LL);
        const int x2 = numbers::checked16(rect_.Right - 2LL);
        const int y2 = numbers::checked16(rect_.Bottom - 2LL);
        const int xStep = settings_.xStep;
        const int yStep = settings_.yStep;
        const float total = float(double(x2) * y2);
        PixelView image(host_.display());
        found_.clear();

        for (int x = x1; withinBound(x, x2, xStep); x += xStep) {
            for (int y = y1; withinBound(y, y2, yStep); y += yStep) {
                if (host_.EscapeHeld())
                    return false;
                const float p = float(double(x - 1) * y2 + y);
                if (numbers::toInt32(p) % 500 < 2) {
                    if (total == 0)
                        throw divisionByZeroError();
                    host_.setProgress(int(numbers::intPart(double(p) / total * 100)));
                    host_.yield();
                    image.refresh(host_.display());
                }
                if (image.black(x, y)) {
                    host_.paintPixel(x, y, settings_.TraceColor);
                    image.refresh(host_.display());
                    found_.push_back({std::int16_t(x), std::int16_t(y)});
                    if (int(found_.size()) == MaxScanPositions)
                        return true;
                }
            }
        }
        return true;
    }

    void finishCollecting() {
        host_.setProgress(100);
        host_.yield();
        if (!found_.empty()) {
            const Position& last = found_.back();
            host_.setLastPix(last.x, numbers::sub16(H_, last.y));
        }
    }

    // The second pass.
    void add() {
        host_.setProgress(0);
        const int count = int(found_.size());
        for (int i = 1; i <= count; ++i) {
            if (host_.EscapeHeld())
                return;
            if (i % 10 == 0) {
                host_.setProgress(int(numbers::intPart(double(i) / count * 100)));
                host_.yield();
            }
            const Position& position = found_[std::size_t(i - 1)];
            float rx = 0;
            float ry = 0;
            const ConversionOutcome outcome =
                host_.Pixels2Real(float(position.x), float(H_ - position.y), rx, ry);
            if (outcome != ConversionOutcome::Converted) {
                // The calibration refuses every pixel alike: one message, and no point at all.
                if (const std::optional<CalibrationMessage> m = conversionMessage(outcome))
                    host_.showMessage(m->text, m->style);
                return;
            }
            if (host_.AddPointXY(false, rx, ry))
                return;
        }
        host_.setProgress(100);
    }

    CaptureHost& host_;
    const ScanRectangle& rect_;
    const ScanSettings& settings_;
    const int H_;
    std::vector<Position> found_;
};

} // namespace

std::int16_t ScanStep(QStringView text) {
    return numbers::toInt16(numbers::val(text));
}

void ScanBandStart(CaptureHost& host, ScanBandState& band, float X, float Y) {
    band.ScanBand = true;
    const std::int32_t x = numbers::toInt32(X);
    const std::int32_t y = numbers::toInt32(Y);
    band.ScanRect = {x, y, x, y};
    host.drawFocusRect(QPoint(x, y), QPoint(x, y));
}

void ScanBandMove(CaptureHost& host, ScanBandState& band, int button, float X, float Y) {
    if (button != RightButton || !band.ScanBand)
        return;
    ScanRectangle& r = band.ScanRect;
    host.drawFocusRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
    r.Right = numbers::toInt32(X);
    r.Bottom = numbers::toInt32(Y);
    host.drawFocusRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

void ScanBandEnd(CaptureHost& host, const ScanBandState& band, int button,
                 const ScanSettings& settings) {
    if (button != RightButton || !band.ScanBand)
        return;
    const ScanRectangle& r = band.ScanRect;
    if (r.Left < r.Right && r.Top < r.Bottom)
        ScanArea(host, r, settings);
    host.drawFocusRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

void ScanArea(CaptureHost& host, const ScanRectangle& rect, const ScanSettings& settings) {
    host.setMousePointer(MousePointer::Hourglass);
    const QString caption = host.caption();
    host.setCaption(StopHint);
    host.setMainWindowEnabled(false);
    host.setProgress(0);
    host.showProgress(true);
    host.yield();

    try {
        Scan(host, rect, settings).run();
    } catch (const RuntimeError& e) {
        // Shown once; the scan then ends with its usual final steps.
        host.showMessage(e.description(), platform::Msg::Critical);
    }

    if (host.DataCount() >= 1)
        host.EnableDataCommands(true);
    host.showPointCount();
    host.ShowLastLines();
    host.setCaption(caption);
    host.setMainWindowEnabled(true);
    host.setMousePointer(MousePointer::Default);
    host.showProgress(false);
}

} // namespace capture
