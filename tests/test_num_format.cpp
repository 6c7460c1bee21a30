// Number pictures, general number text, the data-format patterns and FormatValue.
#include "data/num_format.h"
#include "data/picture_format.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <QLocale>
#include <QRandomGenerator>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace {

// An independent rendering for "0.00000E+00" and "0.000": the single's shortest text rounded
// half away from zero as a decimal string.
QString oracle(float value, bool exponent) {
    char buffer[48];
    // The float overload yields the fewest digits that read back as the same single, so 12.4567f
    // becomes 1.24567e+01. It writes no terminator; the next line adds one because atoi below
    // needs it.
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    *end = 0;
    // The sign is set aside and the digits are rounded as a magnitude, which makes half round away
    // from zero on both sides.
    const bool negative = buffer[0] == '-';
    std::string digits;
    const char* p = buffer + (negative ? 1 : 0);
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits.push_back(*p);
    }
    // For 1.24567e+01 the digits are 124567 and the exponent is 1, so pointPos is 2 and the value
    // reads 0.124567 x 10^2.
    int pointPos = std::atoi(p + 1) + 1; // value = 0.digits x 10^pointPos
    // The exponent form keeps one digit before the point and five after it, whatever the
    // magnitude. The fixed form keeps the integer digits plus three decimals: 12.4567 has pointPos
    // 2 and keeps 5 digits, giving 12.457.
    const int keep = exponent ? 6 : pointPos + 3;
    // With pointPos at -4 or lower the value is under 0.0001, too small to round up to 0.001.
    // Returning here also drops the minus sign and avoids a negative index. A keep of exactly 0
    // goes on, because 0.0005 must still become 0.001.
    if (keep < 0)
        return "0.000";
    // Short texts such as 1e+00 are padded with zeros so that the digit at index keep, which
    // decides the rounding, exists.
    digits.resize(std::max<std::size_t>(digits.size(), std::size_t(keep) + 1), '0');
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
        // The carry runs leftwards through the nines. When keep is 0 there is no digit left to
        // raise, so i starts at -1 and the new leading 1 is inserted directly.
        int i = keep - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9')
            digits[std::size_t(i--)] = '0';
        // All kept digits were nines. 9.999996 keeps 999999, which turns into 1000000 with the
        // point one place further right. The exponent form drops the last zero to stay at six
        // digits, giving 1.00000E+01; the fixed form needs the extra digit, as 99.9996 becomes
        // 100.000.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
            if (exponent)
                digits.pop_back();
        } else {
            ++digits[std::size_t(i)];
        }
    }
    // Tested after rounding, so -0.0004, which keeps no digits at all, prints 0.000 without a
    // minus just as negative zero does.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString text = negative && !zero ? QStringLiteral("-") : QString();
    if (exponent) {
        const int e = zero ? 0 : pointPos - 1;
        text += QString::fromStdString(digits.substr(0, 1) + "." + digits.substr(1));
        // The exponent is padded to two places, as in E+01 or E-03. A single's exponent lies
        // between -45 and 38, so two places are enough.
        text += QStringLiteral("E%1%2").arg(e < 0 ? '-' : '+').arg(std::abs(e), 2, 10, QChar('0'));
        return text;
    }
    const int integerDigits = pointPos > 0 ? pointPos : 0;
    const std::string integer =
        integerDigits > 0 ? digits.substr(0, std::size_t(integerDigits)) : std::string("0");
    std::string decimals;
    // A negative index stands for a zero between the point and the first digit. For 0.00123
    // pointPos is -2 and the one kept digit is 1, so the indexes -2, -1 and 0 give 001.
    for (int j = 0; j < 3; ++j) {
        const int index = pointPos + j;
        decimals.push_back(index >= 0 && index < int(digits.size()) ? digits[std::size_t(index)]
                                                                    : '0');
    }
    return text + QString::fromStdString(integer + "." + decimals);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name without the suffix then runs once per row. Q_OBJECT in a .cpp file is why
// the generated .moc file is included at the end.
class NumFormatTest : public QObject {
    Q_OBJECT
private slots:
    void picturesOfSingles_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QString sci = QStringLiteral("0.00000E+00");
        QTest::newRow("default X example") << 12.4567f << sci << "1.24567E+01";
        QTest::newRow("default Y example") << 54.9876f << sci << "5.49876E+01";
        QTest::newRow("zero") << 0.0f << sci << "0.00000E+00";
        QTest::newRow("negative zero has no sign") << -0.0f << sci << "0.00000E+00";
        QTest::newRow("negative") << -12.4567f << sci << "-1.24567E+01";
        QTest::newRow("negative exponent") << 0.00123f << sci << "1.23000E-03";
        QTest::newRow("negative value and exponent") << -0.00123f << sci << "-1.23000E-03";
        QTest::newRow("rounds into a new decade") << 9.999996f << sci << "1.00000E+01";
        QTest::newRow("just below the decade") << 9.999994f << sci << "9.99999E+00";
        QTest::newRow("half rounds away from zero") << 1.000005f << sci << "1.00001E+00";
        QTest::newRow("negative half away from zero") << -1.000005f << sci << "-1.00001E+00";
        QTest::newRow("large exponent") << 3.4e38f << sci << "3.40000E+38";
        QTest::newRow("small exponent") << 1e-20f << sci << "1.00000E-20";
        // The smallest single is about 1.4013E-45, but its shortest text is 1e-45. The zeros show
        // that the picture pads that text and does not print binary digits.
        QTest::newRow("smallest single")
            << std::numeric_limits<float>::denorm_min() << sci << "1.00000E-45";
        QTest::newRow("more digits than places") << 123456789.0f << sci << "1.23457E+08";
        // Three integer places are filled even though two of them are optional, and the exponent
        // gives way: 12345 is 1.2345E+04, so the point moves two places right and the exponent
        // falls to 2. It is not forced to a multiple of three.
        QTest::newRow("three integer places") << 12345.0f << "##0.00E+00"
                                              << "123.45E+02";
        QTest::newRow("three places below one") << 0.5f << "##0.00E+00"
                                                << "500.00E-03";
        QTest::newRow("zero decimals exponent") << 12.4567f << "0.E+00"
                                                << "1.E+01";
        // E- writes a sign only for a negative exponent, whereas E+ writes one in both cases.
        QTest::newRow("E- hides the plus") << 12.5f << "0.00E-00"
                                           << "1.25E01";
        QTest::newRow("E- shows the minus") << 0.0125f << "0.00E-00"
                                            << "1.25E-02";
        QTest::newRow("letter case kept") << 1234.0f << "0.0e+00"
                                          << "1.2e+03";

        // A picture ending in a point keeps that point in the result, even with no decimals behind
        // it.
        QTest::newRow("zero decimals") << 12.4567f << "0."
                                       << "12.";
        QTest::newRow("0.5 rounds up") << 0.5f << "0."
                                       << "1.";
        QTest::newRow("1.5 rounds up") << 1.5f << "0."
                                       << "2.";
        // 2.5 is exact in binary, so this row separates rounding half away from zero from rounding
        // half to even, which would give 2.
        QTest::newRow("2.5 rounds up, not to even") << 2.5f << "0."
                                                    << "3.";
        QTest::newRow("-2.5 rounds away") << -2.5f << "0."
                                          << "-3.";
        QTest::newRow("0.125 to two places") << 0.125f << "0.00"
                                             << "0.13";
        // The single nearest 2.675 is slightly below it, about 2.67499995, so rounding the binary
        // value would give 2.67. Rounding the shortest text 2.675 gives 2.68.
        QTest::newRow("2.675 as the single shows it") << 2.675f << "0.00"
                                                      << "2.68";
        QTest::newRow("-0.125") << -0.125f << "0.00"
                                << "-0.13";
        // The sign follows the rounded digits. Here nothing is left of the value, while -0.05
        // under #0.0 below rounds to -0.1 and keeps its minus.
        QTest::newRow("tiny negative shows no minus") << -0.001f << "0.00"
                                                      << "0.00";
        QTest::newRow("three digit places") << 12.4567f << "##0.00"
                                            << "12.46";
        QTest::newRow("integer part in full") << 1234.5678f << "##0.00"
                                              << "1234.57";
        // The integer part is never cut to the number of places in the picture. Places beyond the
        // single's shortest digits are filled with zeros, although the binary value is
        // 100000002004087734272.
        QTest::newRow("big integer in full") << 1e20f << "###0"
                                             << "100000000000000000000";

        QTest::newRow("count") << 42.0f << "###0"
                               << "42";
        QTest::newRow("count zero") << 0.0f << "###0"
                                    << "0";
        QTest::newRow("steps") << 7.0f << "###"
                               << "7";
        // A lone # would allow an empty result for zero, but one digit is always expected so that
        // the text is not blank.
        QTest::newRow("steps zero still shows a digit") << 0.0f << "###"
                                                        << "0";
        QTest::newRow("steps below a half") << 0.4f << "###"
                                            << "0";
        QTest::newRow("count ##0") << 32000.0f << "##0"
                                   << "32000";
        QTest::newRow("angle") << 57.3f << "#0.0"
                               << "57.3";
        QTest::newRow("angle small") << 0.04f << "#0.0"
                                     << "0.0";
        QTest::newRow("angle negative half") << -0.05f << "#0.0"
                                             << "-0.1";
        QTest::newRow("percent") << 33.333f << "###.##"
                                 << "33.33";
        // Decimals written as # lose their trailing zeros, so 12.50 becomes 12.5. The point itself
        // stays, which is why 100 gives "100." in the next row.
        QTest::newRow("percent optional decimals dropped") << 12.5f << "###.##"
                                                           << "12.5";
        QTest::newRow("percent whole keeps the point") << 100.0f << "###.##"
                                                       << "100.";
        // The optional integer zero disappears when decimals follow. For zero itself no decimals
        // remain, so the next row expects the 0 back, as "0.".
        QTest::newRow("percent below one") << 0.5f << "###.##"
                                           << ".5";
        QTest::newRow("percent zero") << 0.0f << "###.##"
                                      << "0.";
        QTest::newRow("percent rounds to whole") << 99.995f << "###.##"
                                                 << "100.";

        // Marking the exponent with # removes its leading zeros: E+4 instead of E+04. A zero
        // exponent still shows one digit, and the mantissa keeps a digit before the point even for
        // zero.
        const QString readout = QStringLiteral("#.00000E+###");
        QTest::newRow("read-out") << 12345.0f << readout << "1.23450E+4";
        QTest::newRow("read-out zero exponent") << 1.0f << readout << "1.00000E+0";
        QTest::newRow("read-out zero") << 0.0f << readout << "0.00000E+0";
        QTest::newRow("read-out negative exponent") << 0.000123f << readout << "1.23000E-4";
        QTest::newRow("read-out negative") << -2.5e-12f << readout << "-2.50000E-12";
        QTest::newRow("read-out large") << 1.5e20f << readout << "1.50000E+20";

        QTest::newRow("empty pattern is general") << 0.5f << ""
                                                  << "0.5";
    }
    void picturesOfSingles() {
        QFETCH(float, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(picture::formatNumber(value, pattern, u'.'), expected);
    }

    void agreesWithDecimalRoundingOfTheSinglesText() {
        // The fixed seed produces the same values on every run, so a mismatch can be reproduced.
        QRandomGenerator random(20261218);
        QList<float> values;
        for (int i = 0; i < 100000; ++i) {
            // Random bit patterns spread the values over the whole exponent range, subnormals
            // included, which random decimal numbers would hardly reach.
            const std::uint32_t bits = random.generate();
            float v = 0;
            std::memcpy(&v, &bits, sizeof v);
            // Infinities and NaN must stay out: their text contains no e, so the digit loop in
            // oracle would run past the end of the string. They have their own test below.
            if (std::isfinite(v))
                values << v;
        }
        // Exact decimal ties at the rounding place of both patterns.
        for (int i = 0; i < 20000; ++i) {
            // Six random digits followed by a 5 put the tie right behind the six digits that
            // 0.00000E+00 keeps. The upper bounds are exclusive, so the largest value is
            // 9999995e31, just under 1e38, and stays finite.
            const std::string significant = std::to_string(random.bounded(100000, 1000000)) + "5e" +
                                            std::to_string(random.bounded(-40, 32));
            values << std::strtof(significant.c_str(), nullptr);
            // Here the 5 is written as the fourth decimal, one place past the three that 0.000
            // keeps.
            const std::string decimals = std::to_string(random.bounded(0, 100000)) + "." +
                                         std::to_string(random.bounded(100, 1000)) + "5";
            values << std::strtof(decimals.c_str(), nullptr);
        }
        for (float v : values) {
            // QCOMPARE leaves the test at the first mismatch, so a single wrong value ends the
            // loop.
            QCOMPARE(picture::formatNumber(v, u"0.00000E+00", u'.'), oracle(v, true));
            if (std::abs(v) < 1e12f)
                QCOMPARE(picture::formatNumber(v, u"0.000", u'.'), oracle(v, false));
        }
    }

    void separatorIsTheCallersChoice() {
        // The pictures still contain a point; the last argument alone decides which character is
        // printed in its place.
        QCOMPARE(picture::formatNumber(12.4567f, u"0.00000E+00", u','), "1,24567E+01");
        QCOMPARE(picture::formatNumber(12.0f, u"###.##", u','), "12,");
        QCOMPARE(picture::generalNumber(0.5f, u','), "0,5");
    }

    void doublesShowFifteenDigits() {
        // 0.1 + 0.2 is 0.30000000000000004 in binary; its 15 digits are those of 0.3.
        QCOMPARE(picture::formatNumber(0.1 + 0.2, u"0.0000000000000000", u'.'),
                 "0.3000000000000000");
        // A single shows its own shortest text, not the digits of its binary expansion.
        QCOMPARE(picture::formatNumber(0.1f, u"0.0000000000", u'.'), "0.1000000000");
        QCOMPARE(picture::formatNumber(1.0 / 3.0, u"#.00000E+###", u'.'), "3.33333E-1");
        QCOMPARE(picture::formatNumber(std::int32_t(500), u"###0", u'.'), "500");
        QCOMPARE(picture::formatNumber(std::int32_t(-7), u"##0", u'.'), "-7");
    }

    void nonFiniteValues() {
        // No digits can be placed for these values, so the picture has no effect and a plain
        // lower-case word is returned, with a minus for negative infinity.
        QCOMPARE(picture::formatNumber(std::numeric_limits<float>::infinity(), u"0.00", u'.'),
                 "inf");
        QCOMPARE(picture::formatNumber(-std::numeric_limits<double>::infinity(), u"0.00", u'.'),
                 "-inf");
        QCOMPARE(picture::generalNumber(std::numeric_limits<float>::quiet_NaN(), u'.'), "nan");
    }

    // The rows fix the limits of the general form: at most seven significant digits, plain
    // notation from 0.0001 up to below ten million, and an exponent of at least two digits outside
    // that. The choice follows magnitude, not length, so 1e7 becomes 1E+07 although it has one
    // significant digit. Trailing zeros and a bare point are dropped.
    void generalNumberText_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half") << 0.5f << "0.5";
        QTest::newRow("negative whole") << -3.0f << "-3";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("pixel") << 123.0f << "123";
        QTest::newRow("fraction") << 123.456f << "123.456";
        QTest::newRow("seven digits") << 1234567.0f << "1234567";
        QTest::newRow("eight digits") << 12345678.0f << "1.234568E+07";
        QTest::newRow("large") << 1e20f << "1E+20";
        QTest::newRow("small fixed") << 0.0001f << "0.0001";
        QTest::newRow("small exponent") << 0.00001f << "1E-05";
        QTest::newRow("negative small") << -1.5e-7f << "-1.5E-07";
        QTest::newRow("a third") << 1.0f / 3.0f << "0.3333333";
        QTest::newRow("two thirds rounds") << 2.0f / 3.0f << "0.6666667";
        QTest::newRow("ten million") << 1e7f << "1E+07";
        QTest::newRow("rounds to seven digits") << 12345675.0f << "1.234568E+07";
    }
    void generalNumberText() {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(picture::generalNumber(value, u'.'), expected);
    }

    void unsupportedPatternsAreRejected_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("grouping") << "#,##0";
        QTest::newRow("percent") << "0.00%";
        // The next three rows each lack one part of an exponent: the sign, the places after it,
        // and the mantissa in front.
        QTest::newRow("exponent without sign") << "0.0E00";
        QTest::newRow("exponent without places") << "0.00E+";
        QTest::newRow("exponent without mantissa") << "E+00";
        QTest::newRow("two sections") << "0;0";
        QTest::newRow("letters") << "abc";
        QTest::newRow("two points") << "0.0.0";
    }
    void unsupportedPatternsAreRejected() {
        QFETCH(QString, pattern);
        try {
            picture::parsePicture(pattern);
            // Reached only if parsePicture returns normally. An exception of another type is not
            // caught here and fails the test as well.
            QFAIL("pattern accepted");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::InvalidCall);
        }
    }

    // The digit count becomes that many places, the last a 0 and those before it #, so 4 digits
    // and 3 decimals give ###0.000. Any tested non-zero exponent flag, -1 or 1, appends E+00.
    // Digit counts below one act as 1 and negative decimals as 0.
    void buildFormatsMakesThePatterns_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << 1 << 5 << -1 << "0.00000E+00";
        QTest::newRow("exponent read as 1") << 1 << 5 << 1 << "0.00000E+00";
        QTest::newRow("three digits two decimals") << 3 << 2 << 0 << "##0.00";
        QTest::newRow("zero decimals") << 1 << 0 << 0 << "0.";
        QTest::newRow("zero decimals exponent") << 1 << 0 << -1 << "0.E+00";
        QTest::newRow("four digits exponent") << 4 << 3 << -1 << "###0.000E+00";
        QTest::newRow("digits below one") << 0 << 5 << -1 << "0.00000E+00";
        QTest::newRow("negative decimals") << 1 << -2 << 0 << "0.";
    }
    void buildFormatsMakesThePatterns() {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(int, exponent);
        QFETCH(QString, expected);
        NumFormat format;
        format.XDigits = std::int16_t(digits);
        format.XDecimals = std::int16_t(decimals);
        format.XExp = std::int16_t(exponent);
        // Y gets values unlike X's, with its exponent flag left at the default, so a mix-up
        // between the two axes would show in one of the comparisons.
        format.YDigits = 1;
        format.YDecimals = 1;
        QString delim;
        BuildFormats(format, delim);
        QCOMPARE(format.XFormat, expected);
        QCOMPARE(format.YFormat, "0.0");

        // Y is built from its own fields the same way.
        std::swap(format.XDigits, format.YDigits);
        std::swap(format.XDecimals, format.YDecimals);
        std::swap(format.XExp, format.YExp);
        BuildFormats(format, delim);
        QCOMPARE(format.YFormat, expected);
        QCOMPARE(format.XFormat, "0.0");
    }

    // Codes 0 to 3 select a delimiter. Other codes leave the caller's string as it was, so the
    // before column matters: 4 after a semicolon keeps the semicolon, and 9 with nothing set
    // leaves it empty.
    void buildFormatsChoosesTheDelimiter_data() {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tab") << 0 << ""
                             << "\t";
        QTest::newRow("comma") << 1 << ""
                               << ",";
        QTest::newRow("space") << 2 << ""
                               << " ";
        QTest::newRow("semicolon") << 3 << "\t"
                                   << ";";
        QTest::newRow("unknown keeps the previous") << 4 << ";"
                                                    << ";";
        QTest::newRow("negative keeps the previous") << -1 << ","
                                                     << ",";
        QTest::newRow("unknown before any valid value") << 9 << ""
                                                        << "";
    }
    void buildFormatsChoosesTheDelimiter() {
        QFETCH(int, delimiter);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        NumFormat format;
        format.Delimiter = std::int16_t(delimiter);
        // BuildFormats takes the string by reference and may leave it alone, so it must hold the
        // earlier delimiter before the call.
        QString delim = before;
        BuildFormats(format, delim);
        QCOMPARE(delim, expected);
    }

    // Zero selects the comma; both -1 and 1 select the point, so the flag has to be tested against
    // zero and not against one particular true value. The last row has an empty pattern and shows
    // that general text obeys the flag too.
    void formatValueForcesTheSeparator_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("usePoint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("point written by the program")
            << 12.4567f << "0.00000E+00" << -1 << "1.24567E+01";
        QTest::newRow("point read from the file")
            << 12.4567f << "0.00000E+00" << 1 << "1.24567E+01";
        QTest::newRow("comma") << 12.4567f << "0.00000E+00" << 0 << "1,24567E+01";
        QTest::newRow("zero decimals") << 12.4567f << "0." << -1 << "12.";
        QTest::newRow("zero decimals comma") << 12.4567f << "0." << 0 << "12,";
        QTest::newRow("negative comma") << -54.9876f << "0.00000E+00" << 0 << "-5,49876E+01";
        QTest::newRow("negative exponent") << 0.0123f << "0.00000E+00" << -1 << "1.23000E-02";
        QTest::newRow("new decade") << 9.999996f << "0.00000E+00" << -1 << "1.00000E+01";
        QTest::newRow("fixed form") << 54.9876f << "##0.00" << 0 << "54,99";
        QTest::newRow("before the settings are read") << 0.5f << "" << 0 << "0,5";
    }
    void formatValueForcesTheSeparator() {
        QFETCH(float, value);
        QFETCH(QString, pattern);
        QFETCH(int, usePoint);
        QFETCH(QString, expected);
        QCOMPARE(FormatValue(value, pattern, std::int16_t(usePoint)), expected);
        // The overload taking an already parsed picture must give the same text as the one taking
        // the pattern string.
        QCOMPARE(FormatValue(value, picture::parsePicture(pattern), std::int16_t(usePoint)),
                 expected);
    }

    void formatValueIgnoresTheLocale() {
        // A default-constructed QLocale is a copy of the current default, which makes it the value
        // to restore.
        const QLocale saved;
        // German writes a decimal comma, so a formatter that consulted the default locale would
        // return a comma even when the point is requested.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString point = FormatValue(12.4567f, QStringLiteral("0.00000E+00"), -1);
        const QString comma = FormatValue(12.4567f, QStringLiteral("0.00000E+00"), 0);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the German default in place for the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(point, "1.24567E+01");
        QCOMPARE(comma, "1,24567E+01");
    }

    // The separator and the delimiter are chosen independently, and neither gives way when both
    // are commas. 1.5 and 2.25 become 1,50 and 2,25, and the joined line has three commas with no
    // quoting or other mark between the fields.
    void commaAsSeparatorAndDelimiterIsAllowed() {
        NumFormat format;
        format.XDigits = 1;
        format.XDecimals = 2;
        format.YDigits = 1;
        format.YDecimals = 2;
        format.Delimiter = 1;
        QString delim;
        BuildFormats(format, delim);
        const QString line =
            FormatValue(1.5f, format.XFormat, 0) + delim + FormatValue(2.25f, format.YFormat, 0);
        QCOMPARE(line, "1,50,2,25");
    }
};

GRAPHIZE_TEST_MAIN(NumFormatTest)
#include "test_num_format.moc"
