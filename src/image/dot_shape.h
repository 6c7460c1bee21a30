#pragma once

#include <QPoint>
#include <QVector>

// The pixels of a filled round dot of a diameter centred on a pixel: those whose centres lie
// within half the diameter of the dot's centre, which is the pixel's centre for odd diameters
// and its top-left corner for even ones. The dot is exactly `diameter` pixels wide and high and
// symmetric about both axes; a diameter below 1 gives the one pixel. The plot surface and the
// test hosts paint dots with it, so that what a test sees is what the user sees.
QVector<QPoint> dotPixels(QPoint centre, int diameter);
