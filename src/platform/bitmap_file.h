#pragma once

#include <QImage>

namespace imaging {

class FileSink;

// Writes an RGB32 picture as an uncompressed Windows bitmap, row by row from the picture's own
// scan lines, so no second copy of a large picture is needed. bitsPerPixel is the picture's
// colour depth: 1, 4 and 8 give a bitmap with that many bits a pixel and a table of its colours
// (2 bits give 4), 24 (or a picture with more colours than the depth holds) a 24-bit one.
// withFileHeader: a .bmp file; without it the bare device-independent bitmap of a .dib file.
void writeBitmap(FileSink& sink, const QImage& picture, bool withFileHeader, int bitsPerPixel);

} // namespace imaging
