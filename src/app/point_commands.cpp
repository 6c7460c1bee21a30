/*
 * Adds points to the document, clears or deletes them, rebuilds the working list and writes that
 * list to a data file. A new point passes the capacity test before it reaches the document; then
 * the pointer position is noted and the views are refreshed on request. Commands that clear,
 * delete or rebuild hold a history recording while they change data, whereas adding a point opens
 * none here. A RuntimeError is dropped when appending but shown to the user when rebuilding the
 * list.
 */
#include "app/point_commands.h"

#include "data/data_file.h"
#include "document/document.h"
#include "document/document_history.h"
#include "document/graphize1.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"

#include <QCoreApplication>

namespace app {

namespace {

const QString LimitMessage =
    QStringLiteral("You reached the limit of data that can be stored.\n\rTo continue save the "
                   "data and clear the Graphized Points in the list box.");

} // namespace

// Tests for a full store itself, although AddPointXY does so too, because here the count and the
// last lines are shown even when refresh is false.
bool PointCommands::AddPoint(bool refresh) {
    if (document_.points().full()) {
        views_.showPointCount();
        views_.ShowLastLines();
        shell_.showMessage(LimitMessage, platform::Msg::Exclamation);
        return true;
    }
    return AddPointXY(refresh, state_.CurX, state_.CurY);
}

bool PointCommands::AddPointXY(bool refresh, float x, float y) {
    if (document_.points().full()) {
        shell_.showMessage(LimitMessage, platform::Msg::Exclamation);
        return true;
    }
    // Errors inside are ignored; the routine goes on with the next step.
    try {
        document_.appendPoint(x, y);
    } catch (const RuntimeError&) {
    }
    state_.LastPixX = state_.CurPixX;
    state_.LastPixY = state_.CurPixY;
    if (refresh) {
        views_.ShowLastLines();
        views_.showPointCount();
    }
    // Holds once the first point is in, so the commands are not enabled again for the second or
    // later points; refresh plays no part in it.
    if (document_.points().DataCount() == 1)
        views_.EnableDataCommands(true);
    return false;
}

// The count and the data commands follow the document (DocumentViews); the list panel and the
// plot are refreshed here.
void PointCommands::ClearAllData(bool ask) {
    // Starts as Yes so that a call without the question goes straight on to clearing.
    int answer = platform::Msg::Yes;
    if (ask)
        answer = list_.ask(QStringLiteral("Delete all graphized X,Y data ?"),
                           platform::Msg::YesNo | platform::Msg::Question);
    if (answer == platform::Msg::Yes) {
        // Lives until the end of this block, so the list and the points are both emptied within
        // one recording, which is closed before the marks are redrawn.
        const DocumentHistory::Recording recording(history_, ChangeKind::ClearAll);
        list_.ClearList();
        document_.dimensionPoints();
    }
    shell_.setMousePointer(MousePointer::Hourglass);
    list_.clearMarks();
    shell_.setMousePointer(MousePointer::Default);
}

void PointCommands::clearSelectedData() {
    const DocumentHistory::Recording recording(history_, ChangeKind::ClearSelected);
    list_.DeleteSelected();
    document_.dataCountFollowsList();
}

void PointCommands::CopyDataToList() {
    const DocumentHistory::Recording recording(history_, ChangeKind::RestoreList);
    try {
        // With no points captured, the list is not cleared at this step and the pointer stays as
        // it is.
        if (document_.points().DataCount() > 0) {
            shell_.setMousePointer(MousePointer::Hourglass);
            list_.ClearList();
        }
        document_.copyDataToList();
        views_.ShowLastLines();
        list_.RefreshPlot();
    } catch (const RuntimeError& e) {
        shell_.showMessage(e.description(), platform::Msg::Critical);
    }
    document_.setListHolds(true, false);
    // Placed after the catch so that the hourglass also goes away when the rebuild failed.
    shell_.setMousePointer(MousePointer::Default);
}

bool PointCommands::SavePoints() {
    // Enter skips the title; Esc or Cancel stops the save.
    const std::optional<QString> title =
        list_.askText(QStringLiteral("Enter file title line (press Enter to Skip)"),
                      QStringLiteral("File Title Line"));
    // An empty title is still a value and passes; only a missing one ends the save.
    if (!title)
        return false;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save Points As...");
    request.defaultExt = QStringLiteral("DAT");
    request.filter = QStringLiteral("Data Files (*.dat)|*.dat");
    request.overwritePrompt = true;
    request.fileName = proposedDataFileName(document_.DocName());
    const platform::FileDialogResult chosen = list_.chooseFile(request);
    if (!chosen.accepted)
        return false;
    // Kept as chosen: on this file system another case names another file.
    state_.DataFileName = chosen.fileName;
    // Lets pending events, such as repaints after the dialog closes, run before the write keeps
    // this thread busy.
    QCoreApplication::processEvents();
    shell_.setMousePointer(MousePointer::Hourglass);
    const std::optional<DataMessage> failure =
        saveDataFile(state_.DataFileName, dataFileLines(*title, list_.entryLines()));
    shell_.setMousePointer(MousePointer::Default);
    if (failure)
        shell_.showMessage(failure->text, failure->style);
    return !failure;
}

} // namespace app
