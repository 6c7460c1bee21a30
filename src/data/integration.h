#pragma once

#include <QLine>
#include <QPoint>
#include <QVector>
#include <functional>
#include <span>

// The computations of the Integrate dialog over the captured points in capture order: the
// accept rule of its two sliders, the signed trapezoid area between two points and the comb of
// vertical lines that shades that area on the plot.

// Tick frequency of both sliders for DataCount captured points: |DataCount - 1| / 10, rounded.
int integrationTickFrequency(int DataCount);

// A slider position is taken only while the low slider stays more than two points below the
// high one, so an accepted range always spans at least four points.
bool integrationSliderAccepts(int lowValue, int highValue);

// The trapezoid sum of DataX/DataY (index 1..count used) from point IntLo to point IntHi, in
// single precision and signed: X running backwards or Y below zero counts negatively. An empty
// range (IntLo > IntHi) gives 0. An index outside the arrays is the subscript error.
float trapezoidArea(std::span<const float> DataX, std::span<const float> DataY, int IntLo,
                    int IntHi);

// Converts a real point to a plot pixel: column, and row counted from the top edge.
using Real2PixelsFunction = std::function<QPoint(float rx, float ry)>;

// The shading of the integrated range: for each point IntLo..IntHi whose column lies in
// 0..lastColumn, a vertical line from the baseline row (the row of the real point (0, 0)) to the
// point's row clamped to 0..innerHeight. The dialog passes the plot's inner width - 1 as
// lastColumn, the overlay redraw the inner width itself. Errors of the conversion go to the caller.
QVector<QLine> integrationHatching(std::span<const float> DataX, std::span<const float> DataY,
                                   int IntLo, int IntHi, const Real2PixelsFunction& Real2Pixels,
                                   int lastColumn, int innerHeight);
