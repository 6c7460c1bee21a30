#pragma once

#include "image/colour_isolation.h"
#include "platform/ini_file.h"

// The last curve colour and tolerance chosen in "Select Curve Colour...", kept in the settings
// file's section "Curve Colour" (keys "Colour", the RGB value as a decimal number, and
// "Tolerance"). Both keys are optional: a file without them, or with a value out of range,
// gives black and the default tolerance.
colour::CurveColour readCurveColour(const platform::IniFile& ini);
// Writes both keys; the caller saves the file. The background is not kept: it is the picture's.
void writeCurveColour(platform::IniFile& ini, const colour::CurveColour& choice);
