/*
 * Keeps the chosen curve colour and tolerance in the settings, putting defaults in place of
 * unusable values on reading.
 */
#include "settings/curve_colour_settings.h"

namespace {
constexpr QByteArrayView Section = "Curve Colour";
} // namespace

colour::CurveColour readCurveColour(const platform::IniFile& ini) {
    colour::CurveColour choice;
    const std::int32_t rgb = ini.readInt(Section, "Colour", 0);
    // The file holds no alpha, so it is set to opaque here: 255 becomes 0xFF0000FF.
    if (rgb >= 0 && rgb <= 0xFFFFFF)
        choice.curve = QRgb(0xFF000000u | std::uint32_t(rgb));
    const std::int32_t tolerance = ini.readInt(Section, "Tolerance", colour::DefaultTolerance);
    choice.tolerance =
        tolerance >= 0 && tolerance <= colour::MaxTolerance ? tolerance : colour::DefaultTolerance;
    return choice;
}

void writeCurveColour(platform::IniFile& ini, const colour::CurveColour& choice) {
    // Dropping the alpha keeps the number within the range accepted on reading.
    ini.writeString(Section, "Colour", QByteArray::number(choice.curve & 0xFFFFFFu));
    ini.writeString(Section, "Tolerance", QByteArray::number(choice.tolerance));
}
