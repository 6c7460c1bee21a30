#pragma once

#include <QImage>

namespace imaging {

class FileSink;

// Writes an RGB32 picture as an uncompressed 24-bit Windows bitmap, row by row from the
// picture's own scan lines, so no second copy of a large picture is needed. withFileHeader:
// a .bmp file; without it the bare device-independent bitmap of a .dib file.
void writeBitmap(FileSink& sink, const QImage& picture, bool withFileHeader);

} // namespace imaging
