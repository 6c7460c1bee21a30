#include "image/black_white_check.h"

#include "document/main_view.h"
#include "image/black_white_pixels.h"
#include "platform/cursors.h"
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"

#include <QCoreApplication>

std::optional<bool> CheckBlackWhite(ImagingBuffer& buffer, MainView& window,
                                    std::optional<bool> answer) {
    // Few colours are not enough: a red curve on white is two colours the tracers cannot see.
    if (isBlackAndWhite(buffer.picture()))
        return std::nullopt;
    if (!answer) {
        platform::RestorePointer();
        // Enter must not throw away colours that Select Curve Colour could still use: on a
        // picture with colour No is the default; a grey one loses nothing, so Yes stays the
        // default there.
        const int defaultButton = buffer.picture().allGray() ? 0 : platform::Msg::DefaultButton2;
        answer = platform::MsgBox(QStringLiteral("Image is not Black & White !\r\nAuto-Trace works "
                                                 "best on BW images\r\n\r\n"
                                                 "Do you want to reduce colors to BW ?"),
                                  platform::Msg::YesNo | platform::Msg::Question | defaultButton) ==
                 platform::Msg::Yes;
        QCoreApplication::processEvents();
        platform::ShowHourglass();
    }
    if (*answer) {
        window.setStatusNow(QStringLiteral("Reducing color depth..."));
        buffer.reduceToTwoColors();
    }
    return answer;
}
