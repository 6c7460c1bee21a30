#pragma once

#include "capture/capture_host.h"

#include <QStringView>
#include <cstdint>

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
void ScanBandStart(CaptureHost& host, ScanBandState& band, float X, float Y);
// A pointer move: with exactly the right button down while the band is set, the frame follows.
void ScanBandMove(CaptureHost& host, ScanBandState& band, int button, float X, float Y);
// The button release: with the right button while the band is set, the rectangle is scanned
// when it was dragged down and to the right, and its frame removed in any case. The band stays
// set until the click that follows.
void ScanBandEnd(CaptureHost& host, const ScanBandState& band, int button,
                 const ScanSettings& settings);

// Captures every black pixel of the sampling grid inside the rectangle (a two-pixel border
// excluded), column by column from the left and from the top within a column: first all are
// found and marked, then, with the capture tool, converted and appended. Escape held stops
// either pass; a run-time error shows its description once and ends the scan. A calibration
// that converts no pixel (a log axis whose origin value is not above 0) ends the adding pass at
// the first found pixel, with its message shown once and no point added.
void ScanArea(CaptureHost& host, const ScanRectangle& rect, const ScanSettings& settings);

} // namespace capture
