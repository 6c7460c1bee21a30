// The number semantics every subsystem relies on: rounding, ranges, integer parts, text parse.
#include "platform/numbers.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <cmath>
#include <limits>

// Each _data slot fills the table for the test of the same name: QtTest runs it first and then
// calls the test once per row, where QFETCH finds a column by its name, so the names in both must
// match. Out-of-range values must come back as a RuntimeError, not as a wrapped or clamped number.
class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    // A tie goes to the even neighbour: 1.5 and 2.5 both give 2. Every row goes through the 16-bit
    // and the 32-bit conversion, so an added value must round into the 16-bit range.
    void roundsHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("2.5001") << 2.5001 << 3;
        QTest::newRow("32767.4") << 32767.4 << 32767;
        // The tie lies between -32769 and -32768, and the even one is the lowest 16-bit value: the
        // range applies to the rounded number.
        QTest::newRow("-32768.5 rounds to even inside") << -32768.5 << -32768;
    }
    void roundsHalfToEven() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(numbers::toInt16(value)), expected);
        QCOMPARE(int(numbers::toInt32(value)), expected);
    }

    void int16OverflowIsTheProgramsError_data() {
        QTest::addColumn<double>("value");
        // Ties to the even 32768, one past the top, whereas 32767.4 still fits.
        QTest::newRow("32767.5 rounds to 32768") << 32767.5;
        QTest::newRow("40000") << 40000.0;
        QTest::newRow("-32769") << -32769.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    void int16OverflowIsTheProgramsError() {
        QFETCH(double, value);
        try {
            numbers::toInt16(value);
            // Reached only when toInt16 returns normally; without it a missing exception would
            // pass.
            QFAIL("no overflow raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::Overflow);
            QCOMPARE(e.description(), QStringLiteral("Overflow"));
        }
    }

    void int32Range() {
        QCOMPARE(numbers::toInt32(2147483647.0), 2147483647);
        QCOMPARE(numbers::toInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
        // A double holds 2147483647.5 exactly; it ties to the even 2147483648, one past the
        // maximum.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, numbers::toInt32(2147483647.5));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, numbers::toInt32(-2147483649.0));
    }

    void checked16Arithmetic() {
        QCOMPARE(int(numbers::sub16(100, 30)), 70);
        // 32767 is the 16-bit maximum, so adding 768 instead must raise, as must 200 * 200 =
        // 40000.
        QCOMPARE(int(numbers::add16(32000, 767)), 32767);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, numbers::add16(32000, 768));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, numbers::sub16(-32768, 1));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, numbers::mul16(200, 200));
    }

    // The two differ only for a negative value with a fraction: -2.7 is cut to -2 but steps down
    // to -3, while a whole -2 stays.
    void integerPartAndWholeBelow_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("intPart");
        QTest::addColumn<double>("wholeBelow");
        QTest::newRow("2.7") << 2.7 << 2.0 << 2.0;
        QTest::newRow("-2.7") << -2.7 << -2.0 << -3.0;
        QTest::newRow("-2") << -2.0 << -2.0 << -2.0;
        QTest::newRow("0.2") << 0.2 << 0.0 << 0.0;
    }
    void integerPartAndWholeBelow() {
        QFETCH(double, value);
        QFETCH(double, intPart);
        QFETCH(double, wholeBelow);
        QCOMPARE(numbers::intPart(value), intPart);
        QCOMPARE(numbers::wholeBelow(value), wholeBelow);
    }

    // The number at the start of the text counts and the rest is dropped; text without one gives
    // 0, not an error.
    void leadingNumberParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("D exponent") << "2.5D2" << 250.0;
        QTest::newRow("negative exponent") << "-1.5E-2" << -0.015;
        QTest::newRow("exponent without digits") << "3e" << 3.0;
        QTest::newRow("leading blanks") << "  \t7" << 7.0;
        // Blanks are skipped even between digits, so they do not end the number as a letter or
        // comma does.
        QTest::newRow("blanks inside") << "1 2 3" << 123.0;
        QTest::newRow("decimal point only") << "." << 0.0;
        QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("plus sign") << "+8" << 8.0;
        QTest::newRow("leading point") << ".25" << 0.25;
        QTest::newRow("hex") << "&H1F" << 31.0;
        // The four digits are read as a signed 16-bit value: 65535 - 65536 = -1.
        QTest::newRow("hex 16-bit negative") << "&HFFFF" << -1.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // QCOMPARE's tolerance for doubles is relative, so an expected 0 accepts nothing but 0.
        QTest::newRow("underflow") << "1e-400" << 0.0;
    }
    void leadingNumberParse() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(numbers::val(text), expected);
    }

    void parseOverflowRaises() { QVERIFY_THROWS_EXCEPTION(RuntimeError, numbers::val(u"1e400")); }

    void parseIgnoresLocale() {
        // German writes the decimal point as a comma; both Qt's and the C library's locale are
        // switched, so a parse leaning on either would stop at 3.
        QLocale::setDefault(QLocale(QLocale::German));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        QCOMPARE(numbers::val(u"3.25"), 3.25);
        // Both settings are process-wide and would otherwise carry over into later tests.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

GRAPHIZE_TEST_MAIN(NumbersTest)
#include "test_numbers.moc"
