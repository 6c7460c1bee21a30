// Several curves in one window: the selector beside the point list, File > Export All
// Curves..., and the other curves' points drawn over the plot in their own colours.
#include "app/graphize.h"

#include "data/curve_selector.h"
#include "data/curves_export.h"
#include "data/data_file.h"
#include "platform/cursors.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

namespace {

// The export filter's second entry, the data file's layout; the first is CSV.
constexpr int DatFilter = 2;

} // namespace

// The selector's curveShown signal runs the same slot as undo and redo, so a switch of curve
// refreshes the list, the point count, the data commands and the overlay in one go.
QWidget* Graphize::buildCurveSelector() {
    auto* selector = new CurveSelector(document_, history_, controlPanel_);
    connect(selector, &CurveSelector::curveShown, this, &Graphize::showRestoredPoints);
    return selector;
}

void Graphize::buildExportEntry(QMenu* file) {
    QAction* exportAll = addMenuEntry(file, "MNU_FileExportCurves", tr("Export All &Curves..."));
    connect(exportAll, &QAction::triggered, this, &Graphize::exportAllCurves);
    // The entry's state is worked out each time the menu opens, so no code that adds or removes
    // points has to keep it current. One curve with a list row is enough to enable it.
    connect(file, &QMenu::aboutToShow, exportAll, [this, exportAll] {
        bool any = false;
        for (int i = 0; i < document_.curveCount(); ++i)
            any = any || document_.curvePoints(i).ListCount() > 0;
        exportAll->setEnabled(any);
    });
}

// Skips the current curve, which RedrawPlotView draws afterwards in the trace colour, so its dots
// land on top where curves overlap. Length lists are skipped because drawListDots converts list
// values to pixels as calibrated X and Y positions.
void Graphize::drawOtherCurves() {
    for (int i = 0; i < document_.curveCount(); ++i) {
        const PointStore& p = document_.curvePoints(i);
        if (i != document_.currentCurve() && p.DataCount() > 0 && !document_.curveListIsLength(i))
            drawListDots(p, document_.curves().entries[i].colour);
    }
}

// True only once the file is written. A cancelled dialog and a failed save both give false, but
// only the failure shows a message.
bool Graphize::exportAllCurves() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.title = tr("Export All Curves...");
    request.filter = tr("CSV Files (*.csv)|*.csv|Data Files (*.dat)|*.dat");
    request.overwritePrompt = true;
    // completeBaseName drops only the last extension, so a proposed "run.1.dat" is offered as
    // "run.1.csv".
    request.fileName = QFileInfo(proposedDataFileName(document_.DocName())).completeBaseName() +
                       QStringLiteral(".csv");
    const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
    if (!chosen.accepted)
        return false;
    const bool dat = chosen.filterIndex == DatFilter;
    QString path = chosen.fileName;
    // The layout is the filter's; a name typed without an extension gets the filter's.
    if (QFileInfo(path).suffix().isEmpty())
        path += dat ? QStringLiteral(".dat") : QStringLiteral(".csv");

    QList<ExportedCurve> curves;
    for (int i = 0; i < document_.curveCount(); ++i)
        curves.append({document_.curves().entries[i].name, &document_.curvePoints(i)});
    // Lets pending events, such as repaints, be handled before building and writing the lines
    // occupies this thread.
    QCoreApplication::processEvents();
    platform::ScopedHourglass hourglass;
    const QStringList lines = dat ? datCurveLines(curves, state_.DelimStr, dataFormat())
                                  : csvCurveLines(curves, dataFormat());
    const std::optional<DataMessage> failure = saveDataFile(path, lines);
    // Ends the hourglass before the message box, which would otherwise wait for an answer under a
    // busy cursor.
    hourglass.restore();
    if (failure)
        platform::MsgBox(failure->text, failure->style);
    return !failure;
}
