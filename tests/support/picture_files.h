#pragma once

// Small pictures and their files, made the way the window tests need them.
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"

#include <QImage>
#include <QTemporaryDir>

namespace testing {

// What opening a picture of more than black and white asks.
inline const QString BlackWhiteQuestion =
    QStringLiteral("Image is not Black & White !\r\nAuto-Trace works best on BW images\r\n\r\nDo "
                   "you want to reduce colors to BW ?");

// Its style on a picture with colour: No is the default button, so Enter keeps the colours.
inline constexpr int ColourQuestionStyle =
    platform::Msg::YesNo | platform::Msg::Question | platform::Msg::DefaultButton2;

// White with one black row across the middle: black and white, so opening it asks nothing.
inline QImage twoColourImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, size.height() / 2, qRgb(0, 0, 0));
    return image;
}

// Writes an image file through the imaging buffer, as another program would have made it.
inline QString writeImage(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    ImagingBuffer buffer;
    buffer.setPicture(image);
    buffer.setFileName(dir.filePath(name));
    buffer.save();
    return dir.filePath(name);
}

} // namespace testing
