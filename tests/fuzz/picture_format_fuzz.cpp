// The number-picture engine: any pattern is parsed or refused with the invalid-call error, and
// a parsed picture renders every value as a text that reads back within half a unit of its
// last shown place, with the separator chosen and without a minus on an all-zero text.
#include "fuzz_input.h"
#include "fuzz_target.h"

#include "data/picture_format.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Pattern characters: mostly the ones pictures are made of, sometimes anything.
QString patternFrom(QByteArrayView bytes) {
    static constexpr char Alphabet[] = "00##.E+E-e+e-0#";
    QString pattern;
    for (char c : bytes) {
        const auto b = std::uint8_t(c);
        pattern += b < 0xF0 ? QChar(Alphabet[b % (sizeof Alphabet - 1)]) : QChar(b & 0x7F);
    }
    return pattern;
}

template <typename T> T valueFrom(FuzzInput& input) {
    std::uint8_t bytes[sizeof(T)];
    for (std::uint8_t& b : bytes)
        b = input.byte();
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool hasNonZeroDigit(const QString& text, qsizetype end) {
    for (qsizetype i = 0; i < end; ++i)
        if (text[i] >= u'1' && text[i] <= u'9')
            return true;
    return false;
}

// Where the mantissa ends: at the exponent letter, or the end of the text.
qsizetype mantissaEnd(const QString& text, const picture::Picture& picture) {
    if (!picture.hasExponent)
        return text.size();
    const qsizetype at = text.indexOf(picture.exponentLetter);
    fuzzCheck(at >= 0, "an exponent picture shows its letter");
    return at;
}

// The number a text shows, unless it lies beyond the range of a double.
std::optional<double> readBack(QStringView text) {
    try {
        return numbers::val(text);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// Checks one rendering of value, a single or a double (slack: how far the digits the engine
// starts from may lie from the value itself).
template <typename T> void checkRendering(T value, const picture::Picture& picture, double slack) {
    const QString text = picture::formatNumber(value, picture, QChar(u'.'));
    QString withComma = text;
    withComma.replace(u'.', u',');
    fuzzCheck(picture::formatNumber(value, picture, QChar(u',')) == withComma,
              "the separator is the only difference between the two separators");
    if (!std::isfinite(value)) {
        fuzzCheck(text == u"nan" || text == u"inf" || text == u"-inf", "non-finite texts");
        return;
    }
    const qsizetype end = mantissaEnd(text, picture);
    fuzzCheck(!text.startsWith(u'-') || hasNonZeroDigit(text, end),
              "an all-zero text carries no minus sign");
    fuzzCheck(picture.hasPoint == text.first(end).contains(u'.'),
              "the separator is shown exactly when the picture has a point");
    int shownExponent = 0;
    if (picture.hasExponent) {
        shownExponent = int(readBack(QStringView(text).sliced(end + 1)).value_or(0));
        const qsizetype first = text.startsWith(u'-') ? 1 : 0;
        if (picture.integerPlaces > 0 && hasNonZeroDigit(text, end))
            fuzzCheck(text[first] >= u'1' && text[first] <= u'9',
                      "a mantissa starts with a significant digit");
    }
    const std::optional<double> shown = readBack(text);
    const double unit = std::pow(10.0, shownExponent - picture.decimalPlaces);
    const double tolerance = 0.5 * unit * (1 + 1e-9) + slack + std::abs(double(value)) * 1e-15;
    if (std::isfinite(unit) && shown)
        fuzzCheck(std::abs(*shown - double(value)) <= tolerance,
                  "the text reads back within half a unit of its last place");
}

// The unit in the last place of a finite single: 2^(exponent - 23), 2^-149 for the smallest.
double unitInLastPlace(float value) {
    const double smallest = std::ldexp(1.0, -149);
    if (value == 0 || !std::isfinite(value))
        return smallest;
    return std::max(std::ldexp(1.0, std::ilogb(value) - 23), smallest);
}

// General text rounds the single's shortest text (within half a unit in its last place) to
// seven significant digits.
void checkGeneral(float value) {
    const QString text = picture::generalNumber(value, QChar(u'.'));
    if (!std::isfinite(value))
        return;
    const std::optional<double> shown = readBack(text);
    fuzzCheck(shown && std::abs(*shown - double(value)) <=
                           std::abs(double(value)) * 5.000001e-7 + unitInLastPlace(value),
              "general text keeps seven significant digits");
}

} // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto single = valueFrom<float>(input);
    const auto dbl = valueFrom<double>(input);
    const auto whole = valueFrom<std::int32_t>(input);
    const QString pattern = patternFrom(input.rest());

    std::optional<picture::Picture> picture;
    try {
        picture = picture::parsePicture(pattern);
    } catch (const RuntimeError& e) {
        fuzzCheck(e.number() == ErrorNumber::InvalidCall, "a bad pattern is an invalid call");
    }
    checkGeneral(single);
    if (!picture)
        return 0;
    fuzzCheck(picture->general == pattern.isEmpty(), "only the empty pattern is general");
    if (picture->general) {
        fuzzCheck(picture::formatNumber(single, *picture, QChar(u'.')) ==
                      picture::generalNumber(single, QChar(u'.')),
                  "the empty pattern gives general text");
        return 0;
    }
    // A single may be rendered from its shortest text, which lies within half its unit in the
    // last place; a double from 15 significant digits.
    checkRendering(single, *picture, unitInLastPlace(single));
    checkRendering(dbl, *picture, std::abs(dbl) * 5e-15);
    checkRendering(double(whole), *picture, 0);
    fuzzCheck(picture::formatNumber(whole, pattern, QChar(u'.')) ==
                  picture::formatNumber(double(whole), *picture, QChar(u'.')),
              "an integer renders as its double");
    return 0;
}
