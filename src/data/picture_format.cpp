#include "data/picture_format.h"

#include "platform/runtime_error.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace picture {

namespace {

// A finite value as decimal digits: value = 0.digits x 10^pointPos, digits without leading or
// trailing zeros, empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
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
        if (*p != '.')
            d.digits.push_back(*p);
    }
    int exponent = 0;
    if (p != end)
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        return d;
    }
    d.pointPos = exponent + 1 - int(first);
    d.digits.erase(0, first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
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

// Keeps the first keep digits, rounding half away from zero on the first dropped digit.
void roundTo(Decimal& d, int keep) {
    if (int(d.digits.size()) <= keep)
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[std::size_t(i)];
        }
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

char digitAt(const Decimal& d, int index) {
    return index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
}

void appendZeros(QString& text, int count) {
    for (int i = 0; i < count; ++i)
        text += QLatin1Char('0');
}

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// Decimals of a rendering: decimalPlaces digits from index start, optional zeros trimmed.
QString decimalsFrom(const Decimal& d, int start, const Picture& picture) {
    int shown = picture.decimalPlaces;
    while (shown > picture.decimalRequired && digitAt(d, start + shown - 1) == '0')
        --shown;
    QString text;
    text.reserve(shown);
    for (int j = 0; j < shown; ++j)
        text += QLatin1Char(digitAt(d, start + j));
    return text;
}

QString renderFixed(Decimal d, const Picture& picture, QChar separator) {
    roundTo(d, d.pointPos + picture.decimalPlaces);
    QString integer;
    if (!d.digits.empty() && d.pointPos > 0) {
        integer.reserve(d.pointPos);
        for (int i = 0; i < d.pointPos; ++i)
            integer += QLatin1Char(digitAt(d, i));
    }
    const QString decimals = decimalsFrom(d, d.pointPos, picture);
    QString text;
    if (d.negative && !d.digits.empty())
        text += QLatin1Char('-');
    int padding = picture.integerRequired - int(integer.size());
    if (integer.isEmpty() && decimals.isEmpty() && padding < 1)
        padding = 1;
    appendZeros(text, padding);
    text += integer;
    if (picture.hasPoint)
        text += separator;
    text += decimals;
    return text;
}

QString renderScientific(Decimal d, const Picture& picture, QChar separator) {
    const int places = picture.integerPlaces;
    QString text;
    int exponent = 0;
    if (d.digits.empty()) {
        appendZeros(text, std::max(picture.integerRequired, places > 0 ? 1 : 0));
    } else {
        roundTo(d, places + picture.decimalPlaces);
        exponent = d.pointPos - places;
        if (d.negative)
            text += QLatin1Char('-');
        for (int i = 0; i < places; ++i)
            text += QLatin1Char(digitAt(d, i));
    }
    if (picture.hasPoint)
        text += separator;
    text += decimalsFrom(d, places, picture);
    text += picture.exponentLetter;
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (picture.exponentSignAlways)
        text += QLatin1Char('+');
    const QString digits = QString::number(std::abs(exponent));
    appendZeros(text, std::max(picture.exponentRequired, 1) - int(digits.size()));
    text += digits;
    return text;
}

QString render(const Decimal& d, const Picture& picture, QChar separator) {
    return picture.hasExponent ? renderScientific(d, picture, separator)
                               : renderFixed(d, picture, separator);
}

bool isPlace(QChar c) {
    return c == u'#' || c == u'0';
}

} // namespace

Picture parsePicture(QStringView pattern) {
    Picture picture;
    if (pattern.isEmpty()) {
        picture.general = true;
        return picture;
    }
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    qsizetype firstZero = -1;
    for (; i < n && isPlace(pattern[i]); ++i) {
        if (pattern[i] == u'0' && firstZero < 0)
            firstZero = i;
    }
    picture.integerPlaces = int(i);
    picture.integerRequired = firstZero < 0 ? 0 : int(i - firstZero);
    if (i < n && pattern[i] == u'.') {
        picture.hasPoint = true;
        for (++i; i < n && isPlace(pattern[i]); ++i) {
            ++picture.decimalPlaces;
            if (pattern[i] == u'0')
                picture.decimalRequired = picture.decimalPlaces;
        }
    }
    if (i < n && (pattern[i] == u'E' || pattern[i] == u'e')) {
        picture.hasExponent = true;
        picture.exponentLetter = pattern[i];
        ++i;
        if (i >= n || (pattern[i] != u'+' && pattern[i] != u'-'))
            throw invalidCallError();
        picture.exponentSignAlways = pattern[i] == u'+';
        const qsizetype start = ++i;
        while (i < n && isPlace(pattern[i]))
            ++i;
        const QStringView places = pattern.mid(start, i - start);
        if (places.isEmpty() || picture.integerPlaces + picture.decimalPlaces == 0)
            throw invalidCallError();
        const qsizetype exponentZero = places.indexOf(u'0');
        picture.exponentRequired = exponentZero < 0 ? 0 : int(places.size() - exponentZero);
    }
    if (i != n)
        throw invalidCallError();
    return picture;
}

QString formatNumber(float value, const Picture& picture, QChar separator) {
    if (picture.general)
        return generalNumber(value, separator);
    if (!std::isfinite(value))
        return nonFinite(value);
    return render(toDecimal(value), picture, separator);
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
    if (d.digits.empty())
        return QStringLiteral("0");
    QString text;
    if (d.negative)
        text += QLatin1Char('-');
    const int length = int(d.digits.size());
    const int exponent = d.pointPos - 1;
    if (exponent < -4 || exponent > 6) {
        text += QLatin1Char(d.digits[0]);
        if (length > 1) {
            text += separator;
            text += QLatin1String(d.digits.data() + 1, length - 1);
        }
        text += exponent < 0 ? QLatin1String("E-") : QLatin1String("E+");
        const QString digits = QString::number(std::abs(exponent));
        appendZeros(text, 2 - int(digits.size()));
        text += digits;
    } else if (d.pointPos <= 0) {
        text += QLatin1Char('0');
        text += separator;
        appendZeros(text, -d.pointPos);
        text += QLatin1String(d.digits.data(), length);
    } else if (d.pointPos >= length) {
        text += QLatin1String(d.digits.data(), length);
        appendZeros(text, d.pointPos - length);
    } else {
        text += QLatin1String(d.digits.data(), d.pointPos);
        text += separator;
        text += QLatin1String(d.digits.data() + d.pointPos, length - d.pointPos);
    }
    return text;
}

QChar systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace picture
