#include "data/picture_format.h"

#include "platform/runtime_error.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace picture {

namespace {

// A finite value as decimal digits: value = 0.d1d2... x 10^pointPos, without leading or trailing
// zeros; no digits for zero. A single has at most 9 digits, a double here 15, and rounding adds
// at most one.
struct Decimal {
    bool negative = false;
    // Only the first length entries are ever read.
    char digits[24];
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
// significant digits when significant is true, decimals otherwise. False when a rounding boundary
// lies within half a unit in the last place of the single: only then can the exact value and
// the single's shortest text round differently.
bool roundedDirectly(float value, int keep, bool significant, Decimal& d) {
    d.negative = value < 0;
    d.length = 0;
    d.pointPos = 0;
    if (value == 0)
        return true;
    const double magnitude = std::abs(double(value));
    if (magnitude < double(std::numeric_limits<float>::min()) || keep < 0 || keep > 15)
        return false;

    // The binary exponent e of magnitude = m x 2^e, 0.5 <= m < 1: a unit in the last place of
    // the single is 2^(e - 24).
    const int binaryExponent = int((std::bit_cast<std::uint32_t>(value) >> 23) & 0xFF) - 126;
    const double halfUlp = std::bit_cast<double>(std::uint64_t(binaryExponent - 25 + 1023) << 52);

    int decimalExponent = 0; // of the first digit, for significant rounding
    int k = keep;
    if (significant) {
        if (keep == 0)
            return false;
        // floor((e - 1) log10 2) is the decimal exponent or one below it.
        decimalExponent = ((binaryExponent - 1) * 78913) >> 18;
        if (magnitude >= powerOfTen(decimalExponent + 1))
            ++decimalExponent;
        k = keep - 1 - decimalExponent;
    }
    const double scale = powerOfTen(k);
    const double scaled = magnitude * scale;
    if (!(scaled < 9e15))
        return false;
    // Truncation is the floor here: scaled is positive and below 2^53.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - double(whole);
    // The rest of the margin covers the error of the scaling.
    const double margin = halfUlp * scale + scaled * 1e-13;
    if (std::abs(fraction - 0.5) <= margin)
        return false;
    const std::uint64_t rounded = fraction > 0.5 ? whole + 1 : whole;
    if (rounded == 0)
        return true;
    // keep digits, or a carry into 10^keep; anything else means the decimal exponent was misjudged
    // at a power of ten, and the shortest text decides.
    if (significant && (rounded < std::uint64_t(powerOfTen(keep - 1)) ||
                        rounded > std::uint64_t(powerOfTen(keep))))
        return false;
    const int length =
        int(std::to_chars(d.digits, d.digits + sizeof d.digits, rounded).ptr - d.digits);
    d.length = length;
    // A significant rounding that carried into a new decade has one digit more.
    d.pointPos = significant ? decimalExponent + 1 + (length - keep) : length - keep;
    d.trimZeros();
    return true;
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

// The text being rendered, written straight into the string it becomes; length is exactly
// what will be written.
class Text {
public:
    explicit Text(qsizetype length)
        : text_(length, Qt::Uninitialized), out_(reinterpret_cast<char16_t*>(text_.data())) {}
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
    QString take() {
        Q_ASSERT(out_ == reinterpret_cast<const char16_t*>(text_.constData()) + text_.size());
        return std::move(text_);
    }

private:
    QString text_;
    char16_t* out_;
};

// The decimal digits of a non-negative value, and how many there are.
int toDigits(int value, char (&digits)[12]) {
    return int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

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
    const bool sign = d.negative && d.length > 0;
    int padding = std::max(picture.integerRequired - integerDigits, 0);
    if (integerDigits == 0 && decimals == 0)
        padding = std::max(padding, 1);
    Text text(int(sign) + padding + integerDigits + int(picture.hasPoint) + decimals);
    if (sign)
        text.add('-');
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
    int exponent = 0;
    int integerDigits = places;
    if (d.length == 0) {
        integerDigits = std::max(picture.integerRequired, places > 0 ? 1 : 0);
    } else {
        roundTo(d, places + picture.decimalPlaces);
        exponent = d.pointPos - places;
    }
    const bool sign = d.negative && d.length > 0;
    const int decimals = decimalsShown(d, places, picture);
    const bool exponentSign = exponent < 0 || picture.exponentSignAlways;
    char exponentDigits[12];
    const int exponentLength = toDigits(std::abs(exponent), exponentDigits);
    const int exponentPadding = std::max(std::max(picture.exponentRequired, 1) - exponentLength, 0);
    Text text(int(sign) + integerDigits + int(picture.hasPoint) + decimals + 1 + int(exponentSign) +
              exponentPadding + exponentLength);
    if (sign)
        text.add('-');
    if (d.length == 0) {
        text.zeros(integerDigits);
    } else {
        for (int i = 0; i < places; ++i)
            text.add(d.at(i));
    }
    if (picture.hasPoint)
        text.add(separator);
    addDecimals(text, d, places, decimals);
    text.add(picture.exponentLetter);
    if (exponentSign)
        text.add(exponent < 0 ? '-' : '+');
    text.zeros(exponentPadding);
    text.add(exponentDigits, exponentLength);
    return text.take();
}

QString render(const Decimal& d, const Picture& picture, QChar separator) {
    return picture.hasExponent ? renderScientific(d, picture, separator)
                               : renderFixed(d, picture, separator);
}

} // namespace

namespace {

// A run of "#" and "0" places from p on: counts them, and those from the first "0" on.
const char16_t* placesRun(const char16_t* p, const char16_t* end, int& count, int& fromFirstZero) {
    const char16_t* const start = p;
    const char16_t* firstZero = nullptr;
    for (; p != end && (*p == u'#' || *p == u'0'); ++p) {
        if (*p == u'0' && firstZero == nullptr)
            firstZero = p;
    }
    count = int(p - start);
    fromFirstZero = firstZero != nullptr ? int(p - firstZero) : 0;
    return p;
}

} // namespace

Picture parsePicture(QStringView pattern) {
    Picture picture;
    if (pattern.isEmpty()) {
        picture.general = true;
        return picture;
    }
    const char16_t* p = pattern.utf16();
    const char16_t* const end = p + pattern.size();
    p = placesRun(p, end, picture.integerPlaces, picture.integerRequired);
    if (p != end && *p == u'.') {
        picture.hasPoint = true;
        const char16_t* const start = ++p;
        const char16_t* lastZero = nullptr;
        for (; p != end && (*p == u'#' || *p == u'0'); ++p) {
            if (*p == u'0')
                lastZero = p;
        }
        picture.decimalPlaces = int(p - start);
        picture.decimalRequired = lastZero != nullptr ? int(lastZero - start) + 1 : 0;
    }
    if (p != end && (*p == u'E' || *p == u'e')) {
        picture.hasExponent = true;
        picture.exponentLetter = QChar(*p++);
        if (p == end || (*p != u'+' && *p != u'-'))
            throw invalidCallError();
        picture.exponentSignAlways = *p++ == u'+';
        int exponentPlaces = 0;
        p = placesRun(p, end, exponentPlaces, picture.exponentRequired);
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
    Decimal d;
    const bool direct =
        picture.hasExponent
            ? roundedDirectly(value, picture.integerPlaces + picture.decimalPlaces, true, d)
            : roundedDirectly(value, picture.decimalPlaces, false, d);
    return render(direct ? d : toDecimal(value), picture, separator);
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
    const int sign = d.negative ? 1 : 0;
    const int exponent = d.pointPos - 1;
    if (exponent < -4 || exponent > 6) {
        char exponentDigits[12];
        const int exponentLength = toDigits(std::abs(exponent), exponentDigits);
        const int exponentPadding = std::max(2 - exponentLength, 0);
        Text text(sign + 1 + (d.length > 1 ? d.length : 0) + 2 + exponentPadding + exponentLength);
        if (sign != 0)
            text.add('-');
        text.add(d.digits[0]);
        if (d.length > 1) {
            text.add(separator);
            text.add(d.digits + 1, d.length - 1);
        }
        text.add('E');
        text.add(exponent < 0 ? '-' : '+');
        text.zeros(exponentPadding);
        text.add(exponentDigits, exponentLength);
        return text.take();
    }
    if (d.pointPos <= 0) {
        Text text(sign + 2 - d.pointPos + d.length);
        if (sign != 0)
            text.add('-');
        text.add('0');
        text.add(separator);
        text.zeros(-d.pointPos);
        text.add(d.digits, d.length);
        return text.take();
    }
    if (d.pointPos >= d.length) {
        Text text(sign + d.pointPos);
        if (sign != 0)
            text.add('-');
        text.add(d.digits, d.length);
        text.zeros(d.pointPos - d.length);
        return text.take();
    }
    Text text(sign + d.length + 1);
    if (sign != 0)
        text.add('-');
    text.add(d.digits, d.pointPos);
    text.add(separator);
    text.add(d.digits + d.pointPos, d.length - d.pointPos);
    return text.take();
}

QChar systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace picture
