#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <optional>

// Where a capture click lands after snapping to the pure-black pixels around it. The position
// moves by the mean offset of the dark pixels in the window, taken down to whole pixels. Mode 1
// searches along the row, mode 2 along the column, mode 3 the square; distance is the window's
// half-width. Nothing is returned when the position is to stay as it is: mode 0 or an unknown
// mode, or modes 1 and 2 without a dark pixel (mode 3 then returns the position itself).
std::optional<QPointF> SnapToXY(const QImage& plot, float x, float y, int mode, int distance);
// The pixels SnapToXY may read for a position and distance.
QRect SnapWindow(float x, float y, int distance);
