#include "data/picture_format.h"

#include "platform/runtime_error.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace picture {

namespace {

// A finite value as decimal digits: value = 0.d1d2... x 10^pointPos, without leading or trailing
// zeros; no digits for zero. A single has at most 9 digits, a double here 15, and rounding adds
// at most one.
struct Decimal {
    bool negative = false;
    char digits[24] = {};
    int length = 0;
    int pointPos = 0;

    char at(int index) const { return index >= 0 && index < length ? digits[index] : '0'; }
    void trimZeros() {
        while (length > 0 && digits[length - 1] == '0')
            --length;
    }
};

// Reads the scientific text of std::to_chars ("-1.2345e+01") into a Decimal.
Decimal fromScientific(const char* begin, const char* end) {
    Decimal d;
    const char* p = begin;
    if (p != end && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.' || (*p == '0' && d.length == 0))
            continue;
        d.digits[d.length++] = *p;
    }
    int exponent = 0;
    if (p != end)
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    // to_chars puts one digit before its point, and that digit is zero only for zero.
    d.pointPos = exponent + 1;
    d.trimZeros();
    return d;
}

// The digits a single shows: its shortest text that reads back as the same single.
Decimal toDecimal(float value) {
    char buffer[48];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return fromScientific(buffer, result.ptr);
}

// The digits a double shows: 15 significant digits, as the runtime's double text has always had.
Decimal toDecimal(double value) {
    char buffer[48];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    return fromScientific(buffer, result.ptr);
}

// Powers of ten 10^-45 .. 10^60 as doubles, each within a few units in the last place: enough
// for a single's magnitude times the scale of up to 15 digits.
constexpr int LowestPower = -45;
constexpr auto PowersOfTen = [] {
    std::array<double, 106> powers{};
    const int one = -LowestPower;
    powers[std::size_t(one)] = 1;
    for (int i = one + 1; i < int(powers.size()); ++i)
        powers[std::size_t(i)] = powers[std::size_t(i - 1)] * 10;
    for (int i = one - 1; i >= 0; --i)
        powers[std::size_t(i)] = powers[std::size_t(i + 1)] / 10;
    return powers;
}();

double powerOfTen(int k) {
    return PowersOfTen[std::size_t(k - LowestPower)];
}

// The digits of a normal single rounded to a place, computed from its exact value; keep counts
// significant digits when significant is true, decimals otherwise. Gives nothing when a rounding
// boundary lies within half a unit in the last place of the single: only then can the exact
// value and the single's shortest text round differently.
std::optional<Decimal> roundedDirectly(float value, int keep, bool significant) {
    Decimal d;
    if (value == 0)
        return d;
    const double magnitude = std::abs(double(value));
    if (magnitude < double(std::numeric_limits<float>::min()) || keep < 0 || keep > 15)
        return std::nullopt;
    d.negative = value < 0;

    // The binary exponent e of magnitude = m x 2^e, 0.5 <= m < 1: a unit in the last place of
    // the single is 2^(e - 24).
    const int binaryExponent = int((std::bit_cast<std::uint32_t>(value) >> 23) & 0xFF) - 126;
    const double halfUlp = std::bit_cast<double>(std::uint64_t(binaryExponent - 25 + 1023) << 52);

    int decimalExponent = 0; // of the first digit, for significant rounding
    int k = keep;
    if (significant) {
        if (keep == 0)
            return std::nullopt;
        // floor((e - 1) log10 2) is the decimal exponent or one below it.
        decimalExponent = ((binaryExponent - 1) * 78913) >> 18;
        if (magnitude >= powerOfTen(decimalExponent + 1))
            ++decimalExponent;
        k = keep - 1 - decimalExponent;
    }
    const double scale = powerOfTen(k);
    const double scaled = magnitude * scale;
    if (!(scaled < 9e15))
        return std::nullopt;
    // Truncation is the floor here: scaled is positive and below 2^53.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - double(whole);
    // The rest of the margin covers the error of the scaling.
    const double margin = halfUlp * scale + scaled * 1e-13;
    if (std::abs(fraction - 0.5) <= margin)
        return std::nullopt;
    const std::uint64_t rounded = fraction > 0.5 ? whole + 1 : whole;
    if (rounded == 0)
        return Decimal{};
    const int length =
        int(std::to_chars(d.digits, d.digits + sizeof d.digits, rounded).ptr - d.digits);
    d.length = length;
    // A significant rounding that carried into a new decade has one digit more.
    d.pointPos = significant ? decimalExponent + 1 + (length - keep) : length - keep;
    d.trimZeros();
    return d;
}

// Keeps the first keep digits, rounding half away from zero on the first dropped digit.
void roundTo(Decimal& d, int keep) {
    if (d.length <= keep)
        return;
    if (keep < 0) {
        d.length = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.length = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            // All nines (or nothing kept): the value becomes the next power of ten.
            d.digits[0] = '1';
            d.length = 1;
            ++d.pointPos;
            return;
        }
        ++d.digits[i];
    }
    d.trimZeros();
}

// The text being rendered, written straight into the string it becomes; capacity is an upper
// bound of its length.
class Text {
public:
    explicit Text(qsizetype capacity)
        : text_(capacity, Qt::Uninitialized), begin_(reinterpret_cast<char16_t*>(text_.data())),
          out_(begin_) {}
    void add(char c) { *out_++ = char16_t(c); }
    void add(QChar c) { *out_++ = c.unicode(); }
    void add(const char* s, int n) {
        for (int i = 0; i < n; ++i)
            add(s[i]);
    }
    void zeros(int count) {
        for (int i = 0; i < count; ++i)
            add('0');
    }
    // A non-negative value with at least minDigits digits, leading zeros added.
    void number(int value, int minDigits) {
        char buffer[12];
        const int n = int(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
        zeros(minDigits - n);
        add(buffer, n);
    }
    QString take() {
        text_.truncate(out_ - begin_);
        return std::move(text_);
    }

private:
    QString text_;
    char16_t* begin_;
    char16_t* out_;
};

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// How many of the decimal places starting at digit index start are shown: optional places only
// up to the last significant digit.
int decimalsShown(const Decimal& d, int start, const Picture& picture) {
    int shown = picture.decimalPlaces;
    while (shown > picture.decimalRequired && d.at(start + shown - 1) == '0')
        --shown;
    return shown;
}

void addDecimals(Text& text, const Decimal& d, int start, int shown) {
    for (int j = 0; j < shown; ++j)
        text.add(d.at(start + j));
}

QString renderFixed(Decimal d, const Picture& picture, QChar separator) {
    roundTo(d, d.pointPos + picture.decimalPlaces);
    const int integerDigits = d.length > 0 ? std::max(d.pointPos, 0) : 0;
    const int decimals = decimalsShown(d, d.pointPos, picture);
    Text text(3 + std::max(picture.integerRequired, integerDigits) + decimals);
    if (d.negative && d.length > 0)
        text.add('-');
    int padding = picture.integerRequired - integerDigits;
    if (integerDigits == 0 && decimals == 0 && padding < 1)
        padding = 1;
    text.zeros(padding);
    for (int i = 0; i < integerDigits; ++i)
        text.add(d.at(i));
    if (picture.hasPoint)
        text.add(separator);
    addDecimals(text, d, d.pointPos, decimals);
    return text.take();
}

QString renderScientific(Decimal d, const Picture& picture, QChar separator) {
    const int places = picture.integerPlaces;
    // Sign, places, separator, decimals, letter, exponent sign and its digits.
    Text text(4 + std::max(picture.integerRequired, places) + picture.decimalPlaces +
              std::max(picture.exponentRequired, 10));
    int exponent = 0;
    if (d.length == 0) {
        text.zeros(std::max(picture.integerRequired, places > 0 ? 1 : 0));
    } else {
        roundTo(d, places + picture.decimalPlaces);
        exponent = d.pointPos - places;
        if (d.negative)
            text.add('-');
        for (int i = 0; i < places; ++i)
            text.add(d.at(i));
    }
    if (picture.hasPoint)
        text.add(separator);
    addDecimals(text, d, places, decimalsShown(d, places, picture));
    text.add(picture.exponentLetter);
    if (exponent < 0)
        text.add('-');
    else if (picture.exponentSignAlways)
        text.add('+');
    text.number(std::abs(exponent), std::max(picture.exponentRequired, 1));
    return text.take();
}

QString render(const Decimal& d, const Picture& picture, QChar separator) {
    return picture.hasExponent ? renderScientific(d, picture, separator)
                               : renderFixed(d, picture, separator);
}

} // namespace

Picture parsePicture(QStringView pattern) {
    Picture picture;
    if (pattern.isEmpty()) {
        picture.general = true;
        return picture;
    }
    const QChar* p = pattern.data();
    const QChar* const end = p + pattern.size();
    // Places of a run of "#" and "0": all of them, and those from the first "0" on.
    const auto places = [&p, end](int& count, int& fromFirstZero) {
        count = 0;
        fromFirstZero = 0;
        for (; p != end && (*p == u'#' || *p == u'0'); ++p) {
            ++count;
            if (*p == u'0' || fromFirstZero > 0)
                ++fromFirstZero;
        }
    };
    places(picture.integerPlaces, picture.integerRequired);
    if (p != end && *p == u'.') {
        picture.hasPoint = true;
        ++p;
        for (; p != end && (*p == u'#' || *p == u'0'); ++p) {
            ++picture.decimalPlaces;
            if (*p == u'0')
                picture.decimalRequired = picture.decimalPlaces;
        }
    }
    if (p != end && (*p == u'E' || *p == u'e')) {
        picture.hasExponent = true;
        picture.exponentLetter = *p++;
        if (p == end || (*p != u'+' && *p != u'-'))
            throw invalidCallError();
        picture.exponentSignAlways = *p++ == u'+';
        int exponentPlaces = 0;
        places(exponentPlaces, picture.exponentRequired);
        if (exponentPlaces == 0 || picture.integerPlaces + picture.decimalPlaces == 0)
            throw invalidCallError();
    }
    if (p != end)
        throw invalidCallError();
    return picture;
}

QString formatNumber(float value, const Picture& picture, QChar separator) {
    if (picture.general)
        return generalNumber(value, separator);
    if (!std::isfinite(value))
        return nonFinite(value);
    const std::optional<Decimal> direct =
        picture.hasExponent
            ? roundedDirectly(value, picture.integerPlaces + picture.decimalPlaces, true)
            : roundedDirectly(value, picture.decimalPlaces, false);
    return render(direct ? *direct : toDecimal(value), picture, separator);
}

QString formatNumber(double value, const Picture& picture, QChar separator) {
    if (picture.general)
        return generalNumber(float(value), separator);
    if (!std::isfinite(value))
        return nonFinite(value);
    return render(toDecimal(value), picture, separator);
}

QString formatNumber(float value, QStringView pattern, QChar separator) {
    return formatNumber(value, parsePicture(pattern), separator);
}

QString formatNumber(double value, QStringView pattern, QChar separator) {
    return formatNumber(value, parsePicture(pattern), separator);
}

QString formatNumber(std::int32_t value, QStringView pattern, QChar separator) {
    return formatNumber(double(value), parsePicture(pattern), separator);
}

QString generalNumber(float value, QChar separator) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundTo(d, 7);
    if (d.length == 0)
        return QStringLiteral("0");
    // At most: sign, 7 digits, separator and 4 zeros, or "E-45" after them.
    Text text(16);
    if (d.negative)
        text.add('-');
    const int exponent = d.pointPos - 1;
    if (exponent < -4 || exponent > 6) {
        text.add(d.digits[0]);
        if (d.length > 1) {
            text.add(separator);
            text.add(d.digits + 1, d.length - 1);
        }
        text.add('E');
        text.add(exponent < 0 ? '-' : '+');
        text.number(std::abs(exponent), 2);
    } else if (d.pointPos <= 0) {
        text.add('0');
        text.add(separator);
        text.zeros(-d.pointPos);
        text.add(d.digits, d.length);
    } else if (d.pointPos >= d.length) {
        text.add(d.digits, d.length);
        text.zeros(d.pointPos - d.length);
    } else {
        text.add(d.digits, d.pointPos);
        text.add(separator);
        text.add(d.digits + d.pointPos, d.length - d.pointPos);
    }
    return text.take();
}

QChar systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace picture
