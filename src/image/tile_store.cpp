/*
 * Copies parts of a 32-bit picture aside in square tiles and later exchanges them with the
 * picture. keep and keepDifferences choose the tiles, and keepTile copies one the first time it is
 * asked for, so they must be given the pixels from before the change. swapWith leaves the replaced
 * pixels in the tiles, so a second call undoes the first and one store can serve both undo and
 * redo.
 */
#include "image/tile_store.h"

#include <algorithm>
#include <cstring>

// Rounds up so that a partial last tile counts: a width of 100 gives (100 + 31) >> 5 = 4 columns,
// the last 4 pixels wide.
TileStore::TileStore(QSize size)
    : size_(size), columns_((size.width() + TileSize - 1) >> TileShift),
      rows_((size.height() + TileSize - 1) >> TileShift) {}

QRect TileStore::tileRect(int index) const {
    const QRect tile((index % columns_) << TileShift, (index / columns_) << TileShift, TileSize,
                     TileSize);
    return tile & QRect(QPoint(0, 0), size_);
}

void TileStore::keepTile(const QImage& picture, int index) {
    if (kept_.empty())
        kept_.assign(std::size_t(columns_) * std::size_t(rows_), false);
    // A later copy would hold pixels already edited, so the first one stands.
    if (kept_[std::size_t(index)])
        return;
    kept_[std::size_t(index)] = true;
    const QRect r = tileRect(index);
    Tile tile{index, std::vector<QRgb>(std::size_t(r.width()) * std::size_t(r.height()))};
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(tile.pixels.data() + std::size_t(y) * std::size_t(r.width()),
                    reinterpret_cast<const QRgb*>(picture.constScanLine(r.top() + y)) + r.left(),
                    std::size_t(r.width()) * sizeof(QRgb));
    tiles_.push_back(std::move(tile));
}

void TileStore::keep(const QImage& picture, const QRect& rect) {
    const QRect r = rect.normalized() & QRect(QPoint(0, 0), size_);
    if (r.isEmpty())
        return;
    // right() and bottom() are inclusive: x from 30 to 40 covers columns 0 and 1.
    for (int row = r.top() >> TileShift; row <= r.bottom() >> TileShift; ++row)
        for (int column = r.left() >> TileShift; column <= r.right() >> TileShift; ++column)
            keepTile(picture, row * columns_ + column);
}

void TileStore::keepDifferences(const QImage& picture, const QImage& other) {
    for (int index = 0; index < columns_ * rows_; ++index) {
        const QRect r = tileRect(index);
        const std::size_t bytes = std::size_t(r.width()) * sizeof(QRgb);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (std::memcmp(reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + r.left(),
                            reinterpret_cast<const QRgb*>(other.constScanLine(y)) + r.left(),
                            bytes) != 0) {
                keepTile(picture, index);
                break;
            }
        }
    }
}

qint64 TileStore::bytes() const {
    qint64 total = 0;
    for (const Tile& tile : tiles_)
        total += qint64(tile.pixels.size() * sizeof(QRgb));
    return total;
}

void TileStore::close() {
    // keepTile takes an empty index for an unused store, so a keep after this could store a tile
    // twice.
    kept_ = {};
}

QRect TileStore::swapWith(QImage& picture) {
    QRect changed;
    for (Tile& tile : tiles_) {
        const QRect r = tileRect(tile.index);
        // scanLine detaches a picture that shares its pixels, so other QImage copies keep theirs.
        for (int y = 0; y < r.height(); ++y)
            std::swap_ranges(tile.pixels.begin() + std::ptrdiff_t(y) * r.width(),
                             tile.pixels.begin() + std::ptrdiff_t(y + 1) * r.width(),
                             reinterpret_cast<QRgb*>(picture.scanLine(r.top() + y)) + r.left());
        changed |= r;
    }
    return changed;
}
