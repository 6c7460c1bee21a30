#include "app/point_commands.h"

#include "document/document.h"
#include "document/graphize1.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"

namespace app {

namespace {

const QString LimitMessage =
    QStringLiteral("You reached the limit of data that can be stored.\n\rTo continue save the "
                   "data and clear the Graphized Points in the list box.");

} // namespace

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
    if (document_.points().DataCount() == 1)
        views_.EnableDataCommands(true);
    return false;
}

} // namespace app
