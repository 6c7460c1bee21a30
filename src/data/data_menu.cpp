/*
 * Connects the entries of the Data menu to operations on the window's document and enables them by
 * the number of captured points. Sorting, swapping and measuring the curve each run inside a
 * history Recording and then let the list panel show its last lines. The two dialogs are created
 * on first use and kept for later openings while they exist.
 */
#include "data/data_menu.h"

#include "document/graphize1.h"
#include "data/list_panel.h"
#include "document/document.h"
#include "document/main_view.h"
#include "data/data_operations.h"
#include "data/frm_integrate.h"
#include "data/picture_format.h"
#include "data/resample.h"
#include "data/sample_dialog.h"
#include "platform/cursors.h"
#include "platform/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// Finds a menu action by its object name below the window's dialog parent. The result is null when
// no action has that name, and DataMenuDropping uses it unchecked, so the names here must match
// those the window gives its actions.
QAction* entry(MainView& window, const char* name) {
    return window.dialogParent()->findChild<QAction*>(QLatin1String(name));
}

QString onScreenText(double value, const QString& pattern) {
    return picture::formatNumber(value, pattern, picture::systemDecimalSeparator());
}

void showOnTop(QDialog* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

DataMenu::DataMenu(MainView& window, QMenu* menu)
    : QObject(window.dialogParent()), window_(window) {
    connect(menu, &QMenu::aboutToShow, this, &DataMenu::DataMenuDropping);
    connect(entry(window, "MNU_Data_Sample"), &QAction::triggered, this, &DataMenu::OpenSample);
    connect(entry(window, "MNU_DATA_CurveLenght"), &QAction::triggered, this,
            &DataMenu::CurveLength);
    connect(entry(window, "MNU_DATA_integrate"), &QAction::triggered, this,
            &DataMenu::OpenIntegrate);
    connect(entry(window, "MNU_DATA_SORT_Asc"), &QAction::triggered, this,
            &DataMenu::SortAscending);
    connect(entry(window, "MNU_DATA_SORT_Dec"), &QAction::triggered, this,
            &DataMenu::SortDescending);
    connect(entry(window, "MNU_DATA_SwapXY"), &QAction::triggered, this, &DataMenu::SwapXY);
}

// The QPointer becomes null by itself when the dialog is destroyed, so a stale pointer is never
// returned.
Sample* DataMenu::sampleDialog() const {
    return sample_;
}

FRM_Integrate* DataMenu::integrateDialog() const {
    return integrate_;
}

void DataMenu::DataMenuDropping() {
    // The count is that of the captured points, not of the working list. With two points sorting,
    // swapping and curve length are enabled, while integration waits for a third.
    const DataMenuEnabling e = dataMenuEnabling(window_.document().points().DataCount());
    for (const char* name : {"MNU_DATA_SORT", "MNU_DATA_SwapXY", "MNU_Data_XY2List"})
        entry(window_, name)->setEnabled(e.sortSwapUndo);
    for (const char* name : {"MNU_Data_Sample", "MNU_DATA_CurveLenght"})
        entry(window_, name)->setEnabled(e.sampleCurveLength);
    entry(window_, "MNU_DATA_integrate")->setEnabled(e.integrate);
}

// Carries out both sorts; the member pointer selects the document's method and kind labels the
// step in the history. The Recording is opened before the sort so that the change falls within it.
void DataMenu::sortWith(void (Document::*sort)(), ChangeKind kind) {
    const platform::ScopedHourglass hourglass;
    const DocumentHistory::Recording recording(window_.history(), kind);
    (window_.document().*sort)();
    window_.listPanel()->ShowLastLines();
}

void DataMenu::SortAscending() {
    sortWith(&Document::sortListAscending, ChangeKind::SortAscending);
}

void DataMenu::SortDescending() {
    sortWith(&Document::sortListDescending, ChangeKind::SortDescending);
}

void DataMenu::SwapXY() {
    const DocumentHistory::Recording recording(window_.history(), ChangeKind::SwapXY);
    window_.document().swapListXY();
    window_.listPanel()->ShowLastLines();
}

void DataMenu::CurveLength() {
    // Not const, unlike the hourglass in sortWith, because it is restored before the end of the
    // method.
    platform::ScopedHourglass hourglass;
    window_.setStatusNow(CurveLengthBusyText);
    // Opened before ClearList, so that emptying the list and filling it with lengths belong to the
    // same step.
    const DocumentHistory::Recording recording(window_.history(), ChangeKind::CurveLength);
    window_.listPanel()->ClearList();
    const CurveLengthTotals totals = window_.document().curveLength();
    window_.listPanel()->ShowLastLines();
    window_.setStatusNow(CurveLengthDoneText);
    // The normal pointer returns before the message box waits for the user. The Recording lives to
    // the end of the method and is therefore still open while the box is shown.
    hourglass.restore();
    const DataMessage message = curveLengthMessage(totals, &onScreenText);
    platform::MsgBox(message.text, message.style);
}

void DataMenu::OpenSample() {
    const PointStore& p = window_.document().points();
    const Calibration& cal = window_.document().calibration();
    const SampleOpening opening =
        openSample(p.DataX(), p.DataY(), p.DataCount(), cal.XLog, cal.YLog, &Sample::boxText);
    // A refusal is shown in place of the dialog, and a Sample dialog that already exists is
    // neither refilled nor raised.
    if (opening.refusal) {
        platform::MsgBox(opening.refusal->text, opening.refusal->style);
        return;
    }
    if (!sample_)
        sample_ = new Sample(window_);
    // Each opening refills the dialog from the current points, even when it was already open;
    // OpenIntegrate leaves its dialog's contents alone.
    sample_->fill(opening);
    showOnTop(sample_);
    // Lets the pending events of showing the dialog run before the method returns.
    QCoreApplication::processEvents();
}

void DataMenu::OpenIntegrate() {
    // A dialog already open keeps its range, as a second show of a loaded form would.
    if (!integrate_)
        integrate_ = new FRM_Integrate(window_);
    showOnTop(integrate_);
}
