#pragma once

#include <QString>

namespace app {

// Mouse pointers the long commands set and restore, in the old numbering. A shell may report
// other values for its own pointers; they are handed back unchanged.
namespace MousePointer {
inline constexpr int Default = 0;
inline constexpr int Hourglass = 11;
} // namespace MousePointer

// What a long command shows around its work: the caption, the pointer, the progress bar, the
// window's enabled state and a message box. Only the window side (LongCommand) drives it.
class CommandShell {
public:
    virtual ~CommandShell() = default;

    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
    // The progress bar over the status bar.
    virtual void showProgress(bool visible) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // A modal message box titled with the program's name; style as the old style numbers.
    virtual void showMessage(const QString& text, int style) = 0;
    // The views that follow the document wait while held, and catch up once when released.
    virtual void holdDocumentViews(bool held) = 0;
};

} // namespace app
