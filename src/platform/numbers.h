#pragma once

#include <QStringView>
#include <cstdint>

// The number semantics the whole program relies on: conversions round half to even and raise
// the overflow error outside the target range; 16-bit arithmetic raises it instead of wrapping.
namespace numbers {

// Nearest 16-bit integer, ties to even; RuntimeError(Overflow) outside -32768..32767 or for NaN.
std::int16_t toInt16(double value);
// Nearest 32-bit integer, ties to even; RuntimeError(Overflow) outside the 32-bit range or NaN.
std::int32_t toInt32(double value);

// A whole value checked into the 16-bit range (RuntimeError(Overflow) outside it).
std::int16_t checked16(long long value);
inline std::int16_t add16(long long a, long long b) {
    return checked16(a + b);
}
inline std::int16_t sub16(long long a, long long b) {
    return checked16(a - b);
}
inline std::int16_t mul16(long long a, long long b) {
    return checked16(a * b);
}

// The integer part: the fraction dropped toward zero (-2.7 gives -2).
double intPart(double value);
// The largest whole number not above the value (-2.7 gives -3).
double wholeBelow(double value);

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere, then an
// optional sign, digits with at most one "." and an optional exponent (E or D) are read up to the
// first character that does not fit; "&H" and "&O" prefixes read hexadecimal and octal. "1e3" is
// 1000, "12abc" is 12, "abc" and "" are 0. RuntimeError(Overflow) when the number is too large.
double val(QStringView text);

} // namespace numbers
