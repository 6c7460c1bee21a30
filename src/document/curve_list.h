#pragma once

#include "data/point_store.h"

#include <QColor>
#include <QList>
#include <QString>

// One curve of the plot: its name and colour, and, while it is not the current curve, its
// captured points and working list. The current curve's points live in the document itself,
// so every command that works on the one list works on the current curve unchanged.
struct CurveEntry {
    QString name;
    QColor colour;
    PointStore points;
    bool ListIsData = true;
    bool ListIsLength = false;

    bool sameAs(const CurveEntry& other) const;
};

// The curves in their order, and which one is current (its entry holds no points).
struct CurveList {
    // The most curves and the longest name a project file keeps.
    static constexpr int MaxCurves = 100;
    static constexpr int MaxNameLength = 256;

    QList<CurveEntry> entries;
    int current = 0;

    bool sameAs(const CurveList& other) const;
};

// The colour a new curve gets: the next of a few that stand apart on a plot and from each other.
QColor curveColour(int index);

// Whether two stores hold the same bits, counts and bounds.
bool samePoints(const PointStore& p, const PointStore& q);
