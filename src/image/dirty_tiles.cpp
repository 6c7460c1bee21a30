/*
 * Keeps one flag for each tile of an image and copies flagged tiles back from an unmarked source.
 * reset must come first and again whenever the image's size changes, since marking clips to that
 * size and restore trusts it for its copying.
 */
#include "image/dirty_tiles.h"

#include <algorithm>
#include <cstring>

void DirtyTiles::reset(QSize size) {
    width_ = std::max(size.width(), 0);
    height_ = std::max(size.height(), 0);
    // Rounded up, so a partial tile at the edge counts: a width of 100 gives (100 + 31) >> 5 = 4
    // columns, the last only 4 pixels wide.
    columns_ = (width_ + TileSize - 1) >> TileShift;
    rows_ = (height_ + TileSize - 1) >> TileShift;
    tiles_.assign(std::size_t(columns_) * std::size_t(rows_), 0);
}

// QRect's right and bottom are inclusive, so x from 30 to 33 marks tiles 0 and 1.
void DirtyTiles::markRect(const QRect& rect) {
    const QRect r = rect.normalized().intersected(QRect(0, 0, width_, height_));
    if (r.isEmpty())
        return;
    for (int row = r.top() >> TileShift; row <= r.bottom() >> TileShift; ++row)
        std::fill_n(tiles_.begin() + std::ptrdiff_t(row * columns_ + (r.left() >> TileShift)),
                    (r.right() >> TileShift) - (r.left() >> TileShift) + 1, 1);
}

// Both images must have the size given to reset and whole bytes per pixel.
QRect DirtyTiles::restore(const QImage& from, QImage& to) {
    const int bytesPerPixel = from.depth() / 8;
    const uchar* source = from.constBits();
    // bits() gives the target its own pixels if they are shared, so the source is not overwritten.
    uchar* target = to.bits();
    const qsizetype sourceStride = from.bytesPerLine();
    const qsizetype targetStride = to.bytesPerLine();
    QRect restored;
    for (int row = 0; row < rows_; ++row) {
        unsigned char* tile = tiles_.data() + std::size_t(row) * std::size_t(columns_);
        const int top = row << TileShift;
        const int bottom = std::min(top + TileSize, height_);
        // Runs of neighbouring drawn-on tiles are copied line by line in one piece.
        for (int first = 0; first < columns_;) {
            if (!tile[first]) {
                ++first;
                continue;
            }
            int last = first;
            while (last < columns_ && tile[last])
                tile[last++] = 0;
            const int left = first << TileShift;
            const int right = std::min(last << TileShift, width_);
            const std::size_t bytes = std::size_t(right - left) * std::size_t(bytesPerPixel);
            for (int y = top; y < bottom; ++y)
                std::memcpy(target + y * targetStride + left * bytesPerPixel,
                            source + y * sourceStride + left * bytesPerPixel, bytes);
            restored |= QRect(left, top, right - left, bottom - top);
            first = last;
        }
    }
    return restored;
}
