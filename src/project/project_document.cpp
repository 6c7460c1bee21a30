/*
 * Converts between the document, which keeps the current curve's points outside its curve list,
 * and a plain list in which each curve carries its own. curvesOf flattens a snapshot by passing
 * its curves through curveOf; documentOf goes the other way through snapshotOf. The index of the
 * current curve decides in both directions where points are found or put.
 */
#include "project/project_document.h"

namespace project {

Curve curveOf(const DocumentSnapshot& snapshot, const QString& name) {
    const PointStore& p = snapshot.points;
    Curve curve;
    curve.name = name;
    // Slot 0 of the store's arrays is skipped: with a count of 3, indexes 1 to 3 are copied.
    curve.dataX = QList<float>(p.DataX().begin() + 1, p.DataX().begin() + 1 + p.DataCount());
    curve.dataY = QList<float>(p.DataY().begin() + 1, p.DataY().begin() + 1 + p.DataCount());
    curve.listX = QList<float>(p.ListX().begin() + 1, p.ListX().begin() + 1 + p.ListCount());
    curve.listY = QList<float>(p.ListY().begin() + 1, p.ListY().begin() + 1 + p.ListCount());
    curve.listHolds = snapshot.ListIsData     ? ListHolds::Data
                      : snapshot.ListIsLength ? ListHolds::Length
                                              : ListHolds::Other;
    return curve;
}

DocumentSnapshot snapshotOf(const Curve& curve) {
    DocumentSnapshot snapshot;
    PointStore& p = snapshot.points;
    for (qsizetype i = 0; i < curve.dataX.size(); ++i)
        p.append(curve.dataX[i], curve.dataY[i]);
    const int count = int(curve.listX.size());
    // Room is made before entries are set by their index from 1.
    p.growListToHold(count);
    for (int i = 0; i < count; ++i)
        p.setListEntry(i + 1, curve.listX[i], curve.listY[i]);
    p.setListCount(count);
    // Other leaves both flags false, which curveOf reads back as Other.
    snapshot.ListIsData = curve.listHolds == ListHolds::Data;
    snapshot.ListIsLength = curve.listHolds == ListHolds::Length;
    return snapshot;
}

QList<Curve> curvesOf(const DocumentSnapshot& snapshot) {
    QList<Curve> curves;
    const CurveList& list = snapshot.curves;
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        const CurveEntry& e = list.entries[i];
        // The current entry's own points are passed over in favour of the snapshot's.
        Curve curve = i == list.current
                          ? curveOf(snapshot, e.name)
                          : curveOf({e.points, e.ListIsData, e.ListIsLength, {}, {}, {}}, e.name);
        curve.colour = e.colour;
        curves.append(curve);
    }
    return curves;
}

DocumentSnapshot documentOf(const QList<Curve>& curves, int current) {
    DocumentSnapshot document = snapshotOf(curves.at(current));
    document.curves.current = current;
    for (qsizetype i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        const QColor colour = c.colour.isValid() ? c.colour : curveColour(int(i));
        // Its points are already in the document, so this entry's are left empty.
        if (i == current) {
            document.curves.entries.append({c.name, colour, {}, true, false});
            continue;
        }
        const DocumentSnapshot points = snapshotOf(c);
        document.curves.entries.append(
            {c.name, colour, points.points, points.ListIsData, points.ListIsLength});
    }
    return document;
}

} // namespace project
