#pragma once

#include "calibration/axis_workflow.h"
#include "project/project_file.h"

#include <QString>
#include <optional>

// A project's calibration is put back by recording its three points again as clicks in the
// axis-definition frame. These are the texts the frame's boxes get for that, and the check that
// runs the same recording on a scratch record first, so that a calibration the frame would
// refuse (or record half) is refused before anything of the project is restored.
namespace project {

// The fewest digits that read back as the same single-precision value, written as the frame
// writes numbers ("100", "0.1", "1E-05").
QString valueText(float value);

// What the frame holds for recording point k of the project: the typed values (the box the
// workflow fills from the origin is left as the frame has it) and the live pixel.
void enterAxisPoint(const Project& p, int k, AxisDefControls& controls);

// Why the project's calibration cannot be restored, as a message naming the project
// (projectName) and the value; nothing when every recorded point records as it did. Refused:
// a value that is NaN or infinite, a point recorded after one that is not, a point the frame
// refuses (the X axis point in the origin's column, the Y axis point in its row, pixels whose
// distance leaves 16 bits) and a logarithmic axis whose origin value is not above 0.
std::optional<QString> calibrationRefusal(const Project& p, const QString& projectName);

} // namespace project
