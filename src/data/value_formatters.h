#pragma once

#include <QString>
#include <functional>

// Core data code renders no number itself: the user interface hands it the program's format
// engine through these callbacks, so list lines, file lines and dialog texts share one path.

// Renders a value with a fixed picture pattern (the on-screen patterns below).
using PatternFormat = std::function<QString(double value, const QString& pattern)>;

// Renders a list value with the user's data format of one axis (FormatValue with XFormat or
// YFormat and DecimalPoint).
using AxisFormat = std::function<QString(float value, int axis)>;

// The axes an AxisFormat is asked for.
inline constexpr int AxisX = 0;
inline constexpr int AxisY = 1;

// The pattern of the curve-length totals and of the resample dialog's bounds and spacing.
inline const QString ExponentPattern = QStringLiteral("#.00000E+###");
// The pattern of the resample dialog's step count.
inline const QString StepsPattern = QStringLiteral("###");
