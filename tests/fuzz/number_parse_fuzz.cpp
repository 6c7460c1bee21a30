// The leading-number parse and the checked conversions: any text gives a finite number or the
// overflow error, the number's own text reads back as the same number, and rounding into 16 and
// 32 bits gives the nearest integer or the overflow error, never a wrapped value.
#include "fuzz_input.h"
#include "fuzz_target.h"

#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <QString>

#include <cmath>
#include <limits>
#include <optional>

namespace {

std::optional<double> parsed(const QString& text) {
    try {
        return numbers::val(text);
    } catch (const RuntimeError& e) {
        fuzzCheck(e.number() == ErrorNumber::Overflow, "val raises only the overflow error");
        return std::nullopt;
    }
}

template <typename Int> void checkRounding(double value, Int (*convert)(double)) {
    const double nearest = std::nearbyint(value);
    const bool fits = nearest >= double(std::numeric_limits<Int>::min()) &&
                      nearest <= double(std::numeric_limits<Int>::max());
    try {
        const Int result = convert(value);
        fuzzCheck(fits && double(result) == nearest, "a conversion gives the nearest integer");
        fuzzCheck(std::abs(double(result) - value) <= 0.5, "a conversion is off by half at most");
    } catch (const RuntimeError& e) {
        fuzzCheck(!fits && e.number() == ErrorNumber::Overflow,
                  "only a value outside the range overflows");
    }
}

void checkNumber(double value) {
    fuzzCheck(std::isfinite(value), "val gives a finite number");
    const std::optional<double> again = parsed(QString::number(value, 'g', 17));
    fuzzCheck(again.has_value() && *again == value, "a number's own text reads back as itself");
    checkRounding<std::int16_t>(value, numbers::toInt16);
    checkRounding<std::int32_t>(value, numbers::toInt32);
    const long long whole = std::abs(value) < 1e18 ? (long long)(value) : 0;
    try {
        fuzzCheck(numbers::checked16(whole) == whole, "checked16 keeps a value in range");
    } catch (const RuntimeError&) {
        fuzzCheck(whole < -32768 || whole > 32767, "checked16 refuses only what is out of range");
    }
}

} // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QByteArrayView text = input.rest();
    // The same bytes as Latin-1 (every byte a character) and as UTF-8 (what a typed text holds).
    for (const QString& s : {QString::fromLatin1(text), QString::fromUtf8(text)}) {
        if (const std::optional<double> value = parsed(s))
            checkNumber(*value);
    }
    return 0;
}
