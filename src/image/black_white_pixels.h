#pragma once

#include <QImage>

// True when every pixel of the picture is pure black or pure white (alpha aside): only then may
// the tracers, which follow exact black, work on it as it is. A null picture counts as black and
// white, since there is nothing to reduce.
bool isBlackAndWhite(const QImage& picture);
