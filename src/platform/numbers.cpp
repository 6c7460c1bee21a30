/*
 * Converts between doubles, fixed-width integers and text under one rule: a result that does not
 * fit raises the overflow error instead of wrapping. Rounding conversions share roundChecked(),
 * and 16-bit arithmetic is done in long long and narrowed by checked16(). val() first drops
 * blanks, then either hands the digits of a prefixed literal to radixValue() or collects a decimal
 * number that from_chars can read.
 */
#include "platform/numbers.h"

#include "platform/runtime_error.h"

#include <cmath>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace numbers {

namespace {

template <typename Int> Int roundChecked(double value) {
    // nearbyint rounds ties to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes as 16 bits, 32767.5
    // becomes 32768 and is refused. NaN needs its own test because it compares false with both
    // bounds.
    if (std::isnan(rounded) || rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        throw overflowError();
    return static_cast<Int>(rounded);
}

bool isSkippedBlank(QChar c) {
    // A carriage return is not in the list, so it ends a number.
    return c == u' ' || c == u'\t' || c == u'\n';
}

// "&H" / "&O" literals: up to 16 bits they read as a signed 16-bit value, up to 32 bits as a
// signed 32-bit value, as the old runtime did ("&HFFFF" is -1).
double radixValue(const std::string& digits, int radix) {
    if (digits.empty())
        return 0;
    unsigned long long v = 0;
    for (char c : digits) {
        // Clearing bit 0x20 turns a lower-case letter into upper case: 'f' becomes 'F', which
        // gives 15. The caller passes only digits valid for the radix.
        const int d = (c >= '0' && c <= '9') ? c - '0' : (c & ~0x20) - 'A' + 10;
        v = v * radix + d;
        // Tested after each digit, so v stays far below the point where the multiplication could
        // wrap.
        if (v > 0xFFFFFFFFull)
            throw overflowError();
    }
    // The value decides the width, not the count of digits: "&H0000FFFF" is -1 too, while
    // "&H10000" is 65536.
    if (v <= 0xFFFF)
        return double(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    return double(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

} // namespace

std::int16_t toInt16(double value) {
    return roundChecked<std::int16_t>(value);
}

std::int32_t toInt32(double value) {
    return roundChecked<std::int32_t>(value);
}

std::int16_t checked16(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        throw overflowError();
    return static_cast<std::int16_t>(value);
}

double intPart(double value) {
    return std::trunc(value);
}

double wholeBelow(double value) {
    return std::floor(value);
}

double val(QStringView text) {
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (isSkippedBlank(c))
            continue;
        // Anything outside ASCII ends a number; keep a marker that no rule accepts.
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    }

    if (s.size() >= 2 && s[0] == '&') {
        const char kind = char(s[1] & ~0x20);
        const int radix = kind == 'H' ? 16 : (kind == 'O' ? 8 : 0);
        if (radix != 0) {
            std::string digits;
            for (std::size_t i = 2; i < s.size(); ++i) {
                const char c = s[i];
                const bool ok = radix == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                            : (c >= '0' && c <= '7');
                if (!ok)
                    break;
                digits.push_back(c);
            }
            return radixValue(digits, radix);
        }
    }

    std::string number;
    // Blanks are already gone, so "1 2" is read as 12.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            number.push_back(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            number.push_back(c);
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // The exponent is gathered apart and added only if it has a digit: "1e+" stays 1. It is
        // written with "e" because from_chars does not know "d", so "1d3" becomes "1e3".
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        bool expDigit = false;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
            expDigit = true;
            exponent.push_back(s[j]);
        }
        if (expDigit)
            number += exponent;
    }
    // from_chars is locale-independent: "." is always the decimal point.
    const bool negative = number[0] == '-';
    // from_chars refuses a leading "+", so both signs are skipped and a minus is applied at the
    // end.
    const std::size_t start = (number[0] == '-' || number[0] == '+') ? 1 : 0;
    double v = 0;
    const auto [end, ec] = std::from_chars(number.data() + start, number.data() + number.size(), v);
    (void)end;
    // from_chars reports too large and too small with the same code. A negative exponent is taken
    // as too small: "1e-400" gives 0, "1e400" raises the error.
    if (ec == std::errc::result_out_of_range) {
        if (number.find("e-") != std::string::npos)
            return 0; // too small to represent
        throw overflowError();
    }
    return negative ? -v : v;
}

} // namespace numbers
