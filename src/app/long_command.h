#pragma once

#include "app/command_shell.h"

struct CalibrationMessage;

namespace app {

// The frame of a long capture command, for as long as it lives: the hourglass, the stop hint in
// the caption, the document's views held, optionally the main window disabled and the progress bar
// shown. Its end puts back the caption, enables the window, resets the pointer and hides the bar,
// also when an error leaves the command early.
class LongCommand {
public:
    // The pointer after the command: the arrow, or the one shown before it began.
    enum class PointerAtEnd { Arrow, AsBefore };

    // An empty stop hint leaves the caption alone.
    LongCommand(CommandShell& shell, const QString& stopHint,
                PointerAtEnd pointerAtEnd = PointerAtEnd::Arrow);
    ~LongCommand();
    LongCommand(const LongCommand&) = delete;
    LongCommand& operator=(const LongCommand&) = delete;

    void disableWindow();
    // The window enabled again while the command goes on, with the hourglass kept.
    void enableWindow();
    // The progress bar shown until the end.
    void showProgress();
    void showMessage(const CalibrationMessage& message);

private:
    CommandShell& shell_;
    const bool setsCaption_;
    const PointerAtEnd pointerAtEnd_;
    const int pointerBefore_;
    QString caption_;
    bool disabledWindow_ = false;
    bool showsProgress_ = false;
};

} // namespace app
