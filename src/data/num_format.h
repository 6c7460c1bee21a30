#pragma once

#include "data/picture_format.h"

#include <QString>
#include <cstdint>

// The data format the user chooses for X and Y: integer digit places and decimals (used in the
// exponent form), the exponent form itself, the decimal separator and the delimiter between X
// and Y. Booleans are 16-bit: zero is false, any other value true. Everything holds zero until
// the settings are read; the options dialog copies and restores the record as a whole.
struct NumFormat {
    std::int16_t XDigits = 0;
    std::int16_t XDecimals = 0;
    std::int16_t XExp = 0;
    std::int16_t YDigits = 0;
    std::int16_t YDecimals = 0;
    std::int16_t YExp = 0;
    // True: "." separates the decimals; false: ",".
    std::int16_t DecimalPoint = 0;
    // The number patterns built by BuildFormats.
    QString XFormat;
    QString YFormat;
    // 0 tab, 1 comma, 2 space, 3 semicolon.
    std::int16_t Delimiter = 0;
};

// Rebuilds DelimStr from Delimiter (a value outside 0..3 leaves it as it was) and the two
// patterns: XDigits - 1 "#", then "0.", XDecimals "0", and "E+00" in exponent form
// (the defaults give "0.00000E+00").
void BuildFormats(NumFormat& format, QString& DelimStr);

// The one path through which list lines, file lines and the options example render a value:
// pattern is XFormat or YFormat, usePoint the DecimalPoint flag, which decides the separator
// whatever the locale.
QString FormatValue(float value, const QString& pattern, std::int16_t usePoint);
// The same with the pattern parsed once (picture::parsePicture of XFormat or YFormat), for
// callers that format a whole list.
QString FormatValue(float value, const picture::Picture& pattern, std::int16_t usePoint);
