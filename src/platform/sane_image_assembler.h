#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <sane/sane.h>

namespace platform {

// Builds the picture of one scan from the frames SANE delivers, row by row as the bytes arrive,
// so a large page is never held twice in raw form. Grey frames of 1 bit become a two-colour
// image (a set bit is black), other grey frames 8-bit grey, colour frames (one RGB frame or three
// single-colour frames) 32-bit RGB; 16-bit samples are scaled to 8 bits.
class SaneImageAssembler {
public:
    // Starts the next frame. Throws RuntimeError for a frame that cannot be shown (an unknown
    // format or depth, rows shorter than their pixels, a frame that does not match the first).
    void beginFrame(const SANE_Parameters& parameters);
    // Adds the next bytes of the current frame; a row may be split across calls.
    void addBytes(const unsigned char* data, std::size_t length);
    // Ends the current frame; an incomplete last row is dropped.
    void endFrame();

    // Bytes the current frame announces, or -1 when its number of lines is not known.
    qint64 frameBytes() const;

    // The picture so far, cut to the rows that arrived; null when no row arrived.
    QImage takeImage();

private:
    void storeRow(const unsigned char* row);
    void growTo(int rows);

    SANE_Parameters frame_{};
    bool inFrame_ = false;
    QImage image_;
    QByteArray pending_;
    qsizetype pendingFill_ = 0;
    int row_ = 0;
    int rowsDone_ = 0;
};

} // namespace platform
