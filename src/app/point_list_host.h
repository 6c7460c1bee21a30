#pragma once

#include "platform/file_dialog.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace app {

// What the point commands need of the window beyond its views and shell: the list panel, the
// plot's marks and the questions put to the user.
class PointListHost {
public:
    virtual ~PointListHost() = default;

    // The list panel emptied, or its selected run removed (from the captured points as well).
    virtual void ClearList() = 0;
    virtual void DeleteSelected() = 0;
    // The transient drawings cleared, the overlay redrawn when shown, the window repainted.
    virtual void clearMarks() = 0;
    // The data dots of the working list drawn again.
    virtual void RefreshPlot() = 0;
    // A modal message box; the button pressed, as the old answer numbers.
    virtual int ask(const QString& text, int style) = 0;
    // A line of text asked for: empty when skipped, no value when cancelled.
    virtual std::optional<QString> askText(const QString& prompt, const QString& title) = 0;
    virtual platform::FileDialogResult chooseFile(const platform::FileDialogRequest& request) = 0;
    // The working list's entry lines in the user's data format.
    virtual QStringList entryLines() const = 0;
};

} // namespace app
