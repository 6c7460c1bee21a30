#pragma once

#include <QImage>

class QImageReader;

// Decoding a picture that is not read from an image file (a project's own pixels, the
// clipboard's) within the program's own limits rather than the image library's: Qt's reader
// refuses by default any picture that needs more than 128 MB, less than an A4 page at 600 dpi
// in colour, although the program opens such pages from files.
namespace platform {

// The picture the reader gives, or a null image when it cannot be decoded or when its header
// tells a side longer than ImagingBuffer::MaxSide or more than ImagingBuffer::MaxPixels pixels
// (refused before any pixel is made).
QImage decodeWithinPictureLimits(QImageReader& reader);

} // namespace platform
