/*
 * Turns the numeric format settings into patterns and a delimiter, then renders values with them.
 * BuildFormats has to run again after a setting changes, since FormatValue sees only the finished
 * pattern and the separator flag.
 */
#include "data/num_format.h"

namespace {

QString buildPattern(std::int16_t digits, std::int16_t decimals, std::int16_t exponent) {
    // The last integer place is the "0" added next, hence one "#" fewer; max keeps zero digits
    // from giving a negative length. Digits 3, decimals 2 and a nonzero exponent give
    // "##0.00E+00".
    QString pattern = QString(std::max(digits - 1, 0), QLatin1Char('#'));
    pattern += QLatin1String("0.");
    pattern += QString(std::max<int>(decimals, 0), QLatin1Char('0'));
    if (exponent != 0)
        pattern += QLatin1String("E+00");
    return pattern;
}

QChar separatorFor(std::int16_t usePoint) {
    return usePoint != 0 ? QChar(u'.') : QChar(u',');
}

} // namespace

void BuildFormats(NumFormat& format, QString& DelimStr) {
    switch (format.Delimiter) {
    case 0:
        DelimStr = QStringLiteral("\t");
        break;
    case 1:
        DelimStr = QStringLiteral(",");
        break;
    case 2:
        DelimStr = QStringLiteral(" ");
        break;
    case 3:
        DelimStr = QStringLiteral(";");
        break;
    default:
        break;
    }
    format.XFormat = buildPattern(format.XDigits, format.XDecimals, format.XExp);
    format.YFormat = buildPattern(format.YDigits, format.YDecimals, format.YExp);
}

QString FormatValue(float value, const QString& pattern, std::int16_t usePoint) {
    return picture::formatNumber(value, pattern, separatorFor(usePoint));
}

QString FormatValue(float value, const picture::Picture& pattern, std::int16_t usePoint) {
    return picture::formatNumber(value, pattern, separatorFor(usePoint));
}
