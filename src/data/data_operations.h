#pragma once

#include "data/point_store.h"
#include "data/data_message.h"
#include "data/value_formatters.h"

#include <QString>
#include <cstdint>

// The Data menu's operations on the working list: sorting by X, exchanging X and Y and turning
// the captured curve into its segment lengths. They rewrite ListX/ListY/ListCount in place and
// only read the captured points; the caller shows the last list lines afterwards.

// Which Data menu entries are available for a number of captured points.
struct DataMenuEnabling {
    bool sortSwapUndo = false;      // S&ort, Swap X&Y, &Graphized X Y (Undo)
    bool sampleCurveLength = false; // &Sample..., Curve &Length...
    bool integrate = false;         // &Integrate...
};
DataMenuEnabling dataMenuEnabling(std::int16_t DataCount);

// Sorts the working list by X, ascending or descending, with the program's exchange loops:
// only X is compared and whole entries are exchanged, so entries with equal X may change order.
void sortAscending(PointStore& store);
void sortDescending(PointStore& store);

// Exchanges X and Y of every working-list entry.
void swapXY(PointStore& store);

// Status texts shown while the curve length is computed and once it is done.
inline const QString CurveLengthBusyText = QStringLiteral("Converting X,Y to Curve length");
inline const QString CurveLengthDoneText = QStringLiteral("Curve length calculated successfully");

// The sums that the curve-length message reports, in single precision.
struct CurveLengthTotals {
    float Total = 0;
    float XLength = 0;
    float YLength = 0;
};

// Replaces the working list by the segments of the captured curve in capture order: entry k is
// (k, length from captured point k to point k + 1). Marks the list as lengths, no longer data.
CurveLengthTotals curveLength(PointStore& store, bool& ListIsData, bool& ListIsLength);

// The information message shown after the curve length, numbers rendered with ExponentPattern.
DataMessage curveLengthMessage(const CurveLengthTotals& totals, const PatternFormat& format);
