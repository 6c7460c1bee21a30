// Appending to and clearing the point store, and the commands that depend on it.
#include "app/graphize.h"

#include "app/plot_capture_host.h"
#include "data/data_file.h"
#include "data/list_panel.h"
#include "data/picture_format.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

void Graphize::showNow(QWidget* widget) {
    // A long command under the hourglass lets no events run until it ends: its read-outs are
    // painted at once. Anywhere else events run right after, and a read-out whose text changed
    // has already asked for its paint: every read-out changed meanwhile (a pointer move changes
    // four) is painted in one paint of the window. A trace updates the read-outs for every
    // column and lets events run whenever it scrolls; a disabled window (an area scan) is
    // painted whole when it is enabled again.
    if (platform::HourglassShown() && !state_.Tracing && widget->isEnabled())
        widget->repaint();
}

void Graphize::setNpts(int count) {
    npts_->setText(QString::number(count));
    showNow(npts_);
}

bool Graphize::AddPoint(bool refresh) {
    return captureHost_->AddPoint(refresh);
}

bool Graphize::AddPointXY(bool refresh, float x, float y) {
    return captureHost_->AddPointXY(refresh, x, y);
}

void Graphize::ClearAllData(bool ask) {
    int answer = platform::Msg::Yes;
    if (ask)
        answer = platform::MsgBox(QStringLiteral("Delete all graphized X,Y data ?"),
                                  platform::Msg::YesNo | platform::Msg::Question);
    if (answer == platform::Msg::Yes) {
        const DocumentHistory::Recording recording(history_, ChangeKind::ClearAll);
        listPanel_->ClearList();
        npts_->setText(QStringLiteral("0"));
        document_.dimensionPoints();
        EnableDataCommands(false);
    }
    {
        const platform::ScopedHourglass hourglass;
        plot_->surface().clear();
        redrawOverlayIfShown();
    }
    update();
}

void Graphize::EnableDataCommands(bool enable) {
    for (const char* name :
         {"MNU_FileSave", "MNU_EDIT_CopyXY", "MNU_EDIT_Clear_Data", "MNU_EDIT_ClearSel"})
        menuEntries_.value(QLatin1String(name))->setEnabled(enable);
    for (const char* key : {"save", "copy", "delete"})
        toolbarButton(QLatin1String(key))->setEnabled(enable);
}

void Graphize::clearSelectedData() {
    const DocumentHistory::Recording recording(history_, ChangeKind::ClearSelected);
    listPanel_->DeleteSelected();
    document_.dataCountFollowsList();
    setNpts(document_.points().DataCount());
    if (document_.points().DataCount() == 0)
        EnableDataCommands(false);
}

void Graphize::CopyDataToList() {
    const DocumentHistory::Recording recording(history_, ChangeKind::RestoreList);
    try {
        if (document_.points().DataCount() > 0) {
            platform::ShowHourglass();
            listPanel_->ClearList();
        }
        document_.copyDataToList();
        setNpts(document_.points().ListCount());
        listPanel_->ShowLastLines();
        RefreshPlot();
    } catch (const RuntimeError& e) {
        platform::MsgBox(e.description(), platform::Msg::Critical);
    }
    document_.setListHolds(true, false);
    platform::RestorePointer();
}

AxisFormat Graphize::dataFormat() const {
    const NumFormat& f = state_.format;
    // Patterns parsed once for the whole list: a save of 32000 points stays instant.
    const picture::Picture xPattern = picture::parsePicture(f.XFormat);
    const picture::Picture yPattern = picture::parsePicture(f.YFormat);
    return [xPattern, yPattern, point = f.DecimalPoint](float value, int axis) {
        return FormatValue(value, axis == AxisX ? xPattern : yPattern, point);
    };
}

QStringList Graphize::entryLines() const {
    return dataEntryLines(document_.points(), state_.DelimStr, dataFormat());
}

bool Graphize::SavePoints() {
    const QString title =
        platform::InputBox(QStringLiteral("Enter file title line (press Enter to Skip)"),
                           QStringLiteral("File Title Line"));
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save Points As...");
    request.defaultExt = QStringLiteral("DAT");
    request.filter = QStringLiteral("Data Files (*.dat)|*.dat");
    request.overwritePrompt = true;
    request.fileName = proposedDataFileName(document_.DocName());
    const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
    if (!chosen.accepted)
        return false;
    // Kept as chosen: on this file system another case names another file.
    state_.DataFileName = chosen.fileName;
    QCoreApplication::processEvents();
    platform::ScopedHourglass hourglass;
    const std::optional<DataMessage> failure =
        saveDataFile(state_.DataFileName, dataFileLines(title, entryLines()));
    hourglass.restore();
    if (failure)
        platform::MsgBox(failure->text, failure->style);
    return !failure;
}

void Graphize::copyPoints() {
    QApplication::clipboard()->setText(clipboardText(entryLines()));
}
