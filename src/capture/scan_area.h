#pragma once

#include "calibration/calibration_math.h"
#include "capture/canvas.h"
#include "capture/point_sink.h"
#include "capture/progress.h"

#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace capture {

// The dragged rectangle in plot pixels (rows from the top): Left/Top where the right button
// went down, Right/Bottom where the pointer is.
struct ScanRectangle {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// The rectangle drag of the area scan: ScanBand is set from the right-button press until the
// click that follows the release.
struct ScanBandState {
    bool ScanBand = false;
    ScanRectangle ScanRect;
};

// How a scan samples and marks.
struct ScanSettings {
    // Steps of the sampling grid (the Xrange and Yrange texts).
    std::int16_t xStep = 2;
    std::int16_t yStep = 2;
    // Palette index of the marks.
    int TraceColor = 14;
    // The capture tool is pressed: found pixels become points; otherwise they are only marked.
    bool capture = true;
};

// Most positions one scan collects; collecting stops when the list is full.
inline constexpr int MaxScanPositions = 32767;

// A sampling step from the text of Xrange or Yrange: its leading number rounded half to even.
std::int16_t ScanStep(QStringView text);

// The right-button press that starts a rectangle: the band is set and its frame drawn.
void ScanBandStart(Canvas& host, ScanBandState& band, float X, float Y);
// A pointer move: with exactly the right button down while the band is set, the frame follows.
void ScanBandMove(Canvas& host, ScanBandState& band, int button, float X, float Y);
// Whether a button release ends the drag: the right button while the band is set. The band
// stays set until the click that follows.
bool ScanBandReleased(const ScanBandState& band, int button);
// A rectangle is scanned only when it was dragged down and to the right.
bool ScanRectangleDragged(const ScanRectangle& rect);
// Removes the band's frame from the plot.
void RemoveScanFrame(Canvas& host, const ScanBandState& band);

// A found pixel (row from the top).
struct ScanPosition {
    std::int16_t x;
    std::int16_t y;
};

// What the first pass found, in the order found, and the image height it counted rows from.
struct ScanFound {
    std::vector<ScanPosition> positions;
    int height = 0;
};

// The first pass of the area scan: every black pixel of the sampling grid inside the rectangle
// (a two-pixel border excluded), column by column from the left and from the top within a
// column, is marked and kept; the last one becomes the last-point position. Escape held stops
// it. Throws RuntimeError (a division by zero of the progress, an overflow).
ScanFound ScanCollect(Canvas& host, PointSink& points, Progress& progress,
                      const ScanRectangle& rect, const ScanSettings& settings);

// The second pass, with the capture tool: the found pixels converted and appended in order,
// until Escape is held or the store is full. A calibration that converts no pixel (a log axis
// whose origin value is not above 0) ends it at the first pixel with no point added; its
// message is returned to be shown once. Throws the conversion's RuntimeError.
std::optional<CalibrationMessage> ScanAdd(PointSink& points, Progress& progress,
                                          const ScanFound& found);

} // namespace capture
