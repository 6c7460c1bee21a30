#pragma once

#include <QImage>
#include <QtGlobal>

// Row-by-row readers for the files large pages come in: 8-bit PNG and strip TIFF in RGB, RGBA or
// grey, and 8-bit colour or grey JPEG, decoded by libpng, libtiff and libjpeg straight into the
// rows of an RGB32 picture, so a page is held once while it is read and never at 16 bits per
// channel. They decide nothing: a file of any other kind, or one the library has the least
// complaint about (a warning, a damaged chunk, a size beyond the buffer's limits), gives a null
// picture, and the caller reads it the general way, whose messages and tolerance stay what they
// are.
namespace imaging {

// The file open on descriptor fd, read from its start; the descriptor is left open.
QImage readPngRows(int fd, int maxSide, qint64 maxPixels);
QImage readTiffRows(int fd, int maxSide, qint64 maxPixels);
QImage readJpegRows(int fd, int maxSide, qint64 maxPixels);

// A colour channel of alpha over white paper, as the general reader composes it.
inline quint32 overWhite(quint32 channel, quint32 alpha) {
    return (channel * alpha + 255 * (255 - alpha)) / 255;
}

// Flattens width BGRA pixels in place onto white: RGB32 with alpha 0xFF.
void flattenRowOntoWhite(uchar* row, int width);

} // namespace imaging
