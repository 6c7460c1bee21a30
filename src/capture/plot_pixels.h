#pragma once

#include "capture/classic_palette.h"

#include <QImage>
#include <climits>
#include <cmath>

namespace capture {

// Whether the display pixel (x, y) is the curve colour; a position outside the image is not.
// Reads the scan line directly: the tracers and the scan call this for every pixel they test.
inline bool black(const QImage& image, int x, int y) {
    if (unsigned(x) >= unsigned(image.width()) || unsigned(y) >= unsigned(image.height()))
        return false;
    return isBlack(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

// The pixel nearest to a position, halves to the even neighbour. Positions far outside any
// image give a value that is outside every image too.
inline int nearestPixel(double position) {
    if (!(std::fabs(position) < 1e9))
        return INT_MIN / 2;
    return int(std::nearbyint(position));
}

// The colour test at a position that need not be whole.
inline bool blackAt(const QImage& image, double x, double y) {
    return black(image, nearestPixel(x), nearestPixel(y));
}

} // namespace capture
