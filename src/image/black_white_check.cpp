#include "image/black_white_check.h"

#include "document/main_view.h"
#include "platform/cursors.h"
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"
#include "platform/numbers.h"

#include <QCoreApplication>

void CheckBlackWhite(ImagingBuffer& buffer, MainView& window) {
    const int depth = numbers::toInt16(buffer.bitsPerPixel());
    if (depth <= 2)
        return;
    platform::RestorePointer();
    const int answer = platform::MsgBox(
        QStringLiteral("Image is not Black & White !\r\nAuto-Trace works best on BW images\r\n\r\n"
                       "Do you want to reduce colors to BW ?"),
        platform::Msg::YesNo | platform::Msg::Question);
    QCoreApplication::processEvents();
    platform::ShowHourglass();
    if (answer == platform::Msg::Yes) {
        window.setStatusNow(QStringLiteral("Reducing color depth..."));
        buffer.reduceToTwoColors();
    }
}
