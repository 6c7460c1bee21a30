#pragma once

#include <QRgb>

namespace capture {

// The classic 16-colour palette in which every mark is painted: an index 0..15 names a colour.
inline constexpr QRgb ClassicPalette[16] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

// Palette indexes with a fixed role: black is the only curve colour, white erases.
inline constexpr int Black = 0;
inline constexpr int White = 15;

// The opaque colour of a palette index; RuntimeError(InvalidCall) outside 0..15, as the old
// colour function raised.
QRgb classicColor(int index);

// Whether a pixel value is the curve colour: red, green and blue all 0 (alpha ignored).
inline bool isBlack(QRgb pixel) {
    return (pixel & 0x00FFFFFFu) == 0;
}

} // namespace capture
