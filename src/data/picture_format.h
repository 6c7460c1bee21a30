#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

// Number pictures as the program has always written them: "0" is a digit place that is always
// shown, "#" one shown only when significant, "." the decimal separator (shown even with no
// decimals after it), "E+" or "E-" followed by "0"/"#" places an exponent ("E+" always shows the
// exponent's sign, "E-" only a minus). Rounding is half away from zero at the last place, done on
// the decimal digits the value shows (a single shows its shortest exact text, a double 15
// significant digits), so 0.125 with "0.00" gives 0.13 and 2.675 gives 2.68.
//
// Choices where the rules are silent:
// - Without exponent the integer part is shown in full; with only "#" integer places an integer
//   part of 0 is left out (0.5 with "#.##" gives ".5"), but a number never renders without any
//   digit: 0 with "###" gives "0", with "###.##" gives "0.".
// - With exponent the mantissa carries as many integer digits as the pattern has integer places,
//   its first place always holds a digit (0 with "#.00000E+###" gives "0.00000E+0"), and an
//   exponent shows at least one digit (1 with "#.00000E+###" gives "1.00000E+0").
// - A value whose shown digits are all zero carries no minus sign.
namespace picture {

// A pattern taken apart once; see parsePicture.
struct Picture {
    // The empty pattern: general number text.
    bool general = false;
    int integerPlaces = 0;
    // Integer places from the first "0" on: the least number of integer digits shown.
    int integerRequired = 0;
    bool hasPoint = false;
    int decimalPlaces = 0;
    // Decimal places up to the last "0": the least number of decimals shown.
    int decimalRequired = 0;
    bool hasExponent = false;
    // The letter as written ("E" or "e").
    QChar exponentLetter;
    bool exponentSignAlways = false;
    int exponentRequired = 0;
};

// Parses digit places, an optional "." with decimal places and an optional exponent;
// RuntimeError(InvalidCall) for anything else (grouping, literals, several sections).
Picture parsePicture(QStringView pattern);

// The value rendered by the pattern, with separator as the decimal separator.
QString formatNumber(float value, QStringView pattern, QChar separator);
QString formatNumber(double value, QStringView pattern, QChar separator);
QString formatNumber(std::int32_t value, QStringView pattern, QChar separator);
QString formatNumber(float value, const Picture& picture, QChar separator);
QString formatNumber(double value, const Picture& picture, QChar separator);

// General number text of a single: up to 7 significant digits, trailing zeros dropped, the
// exponent form ("1.234568E+07", "1E-05") when the decimal exponent is below -4 or above 6.
// 0.5 gives "0.5", -3 gives "-3".
QString generalNumber(float value, QChar separator);

// The decimal separator of the user's locale, for on-screen texts that do not follow the data
// format choice.
QChar systemDecimalSeparator();

} // namespace picture
