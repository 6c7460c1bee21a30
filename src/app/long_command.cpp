/*
 * Brackets a capture command with paired changes to the command shell, made by the constructor and
 * the optional calls and undone by the destructor. Flags and saved values carried in between tell
 * the destructor what to undo, so a step never taken is left alone.
 */
#include "app/long_command.h"

#include "calibration/calibration_math.h"

namespace app {

// The pointer is read in the initializer list, before the body sets the hourglass; read later,
// AsBefore would bring back the hourglass itself.
LongCommand::LongCommand(CommandShell& shell, const QString& stopHint, PointerAtEnd pointerAtEnd)
    : shell_(shell), setsCaption_(!stopHint.isEmpty()), pointerAtEnd_(pointerAtEnd),
      pointerBefore_(shell.mousePointer()) {
    shell_.holdDocumentViews(true);
    shell_.setMousePointer(MousePointer::Hourglass);
    if (setsCaption_) {
        caption_ = shell_.caption();
        shell_.setCaption(stopHint);
    }
}

LongCommand::~LongCommand() {
    if (setsCaption_)
        shell_.setCaption(caption_);
    if (disabledWindow_)
        shell_.setMainWindowEnabled(true);
    shell_.setMousePointer(pointerAtEnd_ == PointerAtEnd::Arrow ? MousePointer::Default
                                                                : pointerBefore_);
    if (showsProgress_)
        shell_.showProgress(false);
    shell_.holdDocumentViews(false);
}

void LongCommand::disableWindow() {
    disabledWindow_ = true;
    shell_.setMainWindowEnabled(false);
}

void LongCommand::enableWindow() {
    shell_.setMainWindowEnabled(true);
    shell_.setMousePointer(MousePointer::Hourglass);
}

void LongCommand::showProgress() {
    showsProgress_ = true;
    shell_.showProgress(true);
}

void LongCommand::showMessage(const CalibrationMessage& message) {
    shell_.showMessage(message.text, message.style);
}

} // namespace app
