#pragma once

#include <QImage>

class QMimeData;

// The picture the clipboard holds, decoded within the imaging buffer's limits rather than Qt's
// default allocation limit (128 MB, less than an A4 page scanned at 600 dpi).
namespace platform {

// Whether the clipboard's data offers a picture: encoded in a format Qt reads, or as an image.
bool holdsPicture(const QMimeData* mime);

// The clipboard's picture; null when its data decodes to no picture. An encoded picture larger
// than the imaging buffer takes is imageTooLarge(), one there is no memory for cantCreateImage(),
// both told by its size before it is decoded.
QImage clipboardPicture(const QMimeData& mime);

} // namespace platform
