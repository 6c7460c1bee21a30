/*
 * Builds the lines for exporting several curves, either as one wide CSV table or as data-file
 * blocks one after another. Both layouts read each curve's list from index 1 and leave the look of
 * the numbers to the format callback.
 */
#include "data/curves_export.h"

#include "data/data_file.h"

#include <algorithm>

namespace {

QString csvCell(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

QStringList csvCurveLines(const QList<ExportedCurve>& curves, const AxisFormat& format) {
    QStringList header;
    int rows = 0;
    for (const ExportedCurve& c : curves) {
        header << csvCell(c.name + QStringLiteral(" X")) << csvCell(c.name + QStringLiteral(" Y"));
        rows = std::max(rows, int(c.points->ListCount()));
    }
    QStringList lines{header.join(u',')};
    lines.reserve(rows + 1);
    for (int i = 1; i <= rows; ++i) {
        QStringList cells;
        for (const ExportedCurve& c : curves) {
            // With lists of 3 and 5 entries, rows 4 and 5 get two empty cells for the first curve,
            // so the second stays in its columns.
            if (i > c.points->ListCount()) {
                cells << QString() << QString();
                continue;
            }
            // Numbers are quoted too when needed: a decimal comma as in 1,5 would otherwise split
            // the cell.
            cells << csvCell(format(c.points->ListX()[i], AxisX))
                  << csvCell(format(c.points->ListY()[i], AxisY));
        }
        lines.append(cells.join(u','));
    }
    return lines;
}

QStringList datCurveLines(const QList<ExportedCurve>& curves, const QString& DelimStr,
                          const AxisFormat& format) {
    QStringList lines;
    for (const ExportedCurve& c : curves) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(c.name);
        lines += dataEntryLines(*c.points, DelimStr, format);
    }
    return lines;
}
