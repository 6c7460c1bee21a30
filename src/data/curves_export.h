#pragma once

#include "data/point_store.h"
#include "data/value_formatters.h"

#include <QList>
#include <QString>
#include <QStringList>

// File > Export All Curves...: every curve's working list in one file, as CSV or in the data
// file's layout. The lines are written as the data file's are (data_file.h).

// A curve to export: its name and its working list (entries 1..ListCount).
struct ExportedCurve {
    QString name;
    const PointStore* points = nullptr;
};

// A header row of "<name> X" and "<name> Y" for every curve, then one row per list index with
// each curve's X and Y side by side; a curve shorter than the longest leaves its cells empty.
// Cells holding a comma, a quote or a line break are quoted, their quotes doubled.
QStringList csvCurveLines(const QList<ExportedCurve>& curves, const AxisFormat& format);

// Every curve as its name on a line of its own followed by its entry lines as the data file
// writes them (X, DelimStr, Y), one blank line between curves.
QStringList datCurveLines(const QList<ExportedCurve>& curves, const QString& DelimStr,
                          const AxisFormat& format);
