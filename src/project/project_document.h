#pragma once

#include "document/document_snapshot.h"
#include "project/project_file.h"

// The document's points as a project's curve and back.
namespace project {

// The captured points and the working list (entries 1..count) with what the list holds.
Curve curveOf(const DocumentSnapshot& snapshot, const QString& name);
// The store a curve read from a project fills: its captured points, then its working list.
DocumentSnapshot snapshotOf(const Curve& curve);

// Every curve of the document, in order, with its name and colour.
QList<Curve> curvesOf(const DocumentSnapshot& snapshot);
// The document holding the curves (at least one), current the one the user works on; a curve
// without a colour gets the one a new curve at its place would.
DocumentSnapshot documentOf(const QList<Curve>& curves, int current);

} // namespace project
