// The settings file parser: any bytes are read without fault, the text comes back byte for byte,
// integers read as the decimal rule says, and a written key reads back as it would from a
// fresh file holding only that key.
#include "fuzz_input.h"
#include "fuzz_target.h"

#include "platform/ini_file.h"
#include "../support/settings_keys.h"

#include <limits>
#include <optional>

namespace {

using testing::ProgramKeys;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal rule told another way: the digits after the sign, leading zeros dropped, must be
// at most ten and then fit 32 bits; otherwise the default holds.
std::int32_t expectedInt(QByteArrayView value, std::int32_t defaultValue) {
    while (!value.isEmpty() && isBlank(value.front()))
        value = value.sliced(1);
    bool negative = false;
    if (!value.isEmpty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value = value.sliced(1);
    }
    qsizetype digits = 0;
    while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9')
        ++digits;
    QByteArrayView number = value.first(digits);
    while (!number.isEmpty() && number.front() == '0')
        number = number.sliced(1);
    if (number.size() > 10)
        return defaultValue;
    long long magnitude = 0;
    for (char c : number)
        magnitude = magnitude * 10 + (c - '0');
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<std::int32_t>::min() ||
        signedValue > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return std::int32_t(signedValue);
}

bool holdsLineBreak(QByteArrayView text) {
    return text.contains('\n') || text.contains('\r');
}

// A name that a header or entry line gives back unchanged: no blanks around it, nothing that
// ends a section name or starts a value or a comment.
bool plainName(QByteArrayView name, bool section) {
    if (name.isEmpty() || holdsLineBreak(name) || isBlank(name.front()) || isBlank(name.back()))
        return false;
    if (section)
        return !name.contains(']');
    return !name.contains('=') && name.front() != '[' && name.front() != ';' && name.front() != '#';
}

} // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QByteArrayView section = input.piece(24);
    const QByteArrayView key = input.piece(24);
    const QByteArrayView value = input.piece(48);
    const std::int32_t defaultValue = std::int32_t(input.byte()) - 128;
    const QByteArray text = input.rest().toByteArray();

    platform::IniFile ini = platform::IniFile::fromBytes(text);
    fuzzCheck(ini.toBytes() == text, "the text is kept byte for byte");
    for (const auto& [programSection, programKey] : ProgramKeys)
        (void)ini.readInt(programSection, programKey, -7);
    const std::int32_t before = ini.readInt(section, key, defaultValue);
    (void)before;

    ini.writeString(section, key, value);
    const std::int32_t after = ini.readInt(section, key, defaultValue);
    const QByteArray written = ini.toBytes();

    if (!holdsLineBreak(section) && !holdsLineBreak(key) && !holdsLineBreak(value)) {
        const platform::IniFile reread = platform::IniFile::fromBytes(written);
        fuzzCheck(reread.readInt(section, key, defaultValue) == after,
                  "a written key reads the same after the text is parsed again");
        QByteArray alone = "[" + section.toByteArray() + "]\n" + key.toByteArray() + "=" +
                           value.toByteArray() + "\n";
        const platform::IniFile fresh = platform::IniFile::fromBytes(alone);
        fuzzCheck(fresh.readInt(section, key, defaultValue) == after,
                  "a written key reads as it does from a file holding only it");
        if (plainName(section, true) && plainName(key, false)) {
            QByteArrayView trimmedValue = value;
            while (!trimmedValue.isEmpty() && isBlank(trimmedValue.back()))
                trimmedValue.chop(1);
            fuzzCheck(after == expectedInt(trimmedValue, defaultValue),
                      "a written key reads as a signed decimal integer");
        }
    }
    return 0;
}
