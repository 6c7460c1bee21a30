// The point commands, forwarded to app::PointCommands, and the views that depend on the points.
#include "app/graphize.h"

#include "app/plot_capture_host.h"
#include "data/data_file.h"
#include "data/list_panel.h"
#include "data/picture_format.h"
#include "platform/cursors.h"
#include "platform/input_hold.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

void Graphize::showNow(QWidget* widget) {
    // A long command under the hourglass lets no events run until it ends: its read-outs are
    // painted at once. Anywhere else events run right after, and a read-out whose text changed
    // has already asked for its paint: every read-out changed meanwhile (a pointer move changes
    // four) is painted in one paint of the window. A trace updates the read-outs for every
    // column and lets events run whenever it scrolls; a window that takes no input (an area
    // scan) paints what changed when events run next.
    if (platform::HourglassShown() && !state_.Tracing && !inputHold_->held())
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
    captureHost_->points().ClearAllData(ask);
}

void Graphize::EnableDataCommands(bool enable) {
    for (const char* name :
         {"MNU_FileSave", "MNU_EDIT_CopyXY", "MNU_EDIT_Clear_Data", "MNU_EDIT_ClearSel"})
        menuEntries_.value(QLatin1String(name))->setEnabled(enable);
    for (const char* key : {"save", "copy", "delete"})
        toolbarButton(QLatin1String(key))->setEnabled(enable);
}

void Graphize::clearSelectedData() {
    captureHost_->points().clearSelectedData();
}

void Graphize::CopyDataToList() {
    captureHost_->points().CopyDataToList();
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
    return captureHost_->points().SavePoints();
}

void Graphize::copyPoints() {
    QApplication::clipboard()->setText(clipboardText(entryLines()));
}
