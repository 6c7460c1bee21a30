#pragma once

#include <QImage>
#include <QRect>
#include <vector>

// Tiles of a picture kept aside, each as it was before it first changed: an undo step keeps the
// tiles an edit touched, not the page. Swapping exchanges the kept tiles with the picture's own.
class TileStore {
public:
    static constexpr int TileShift = 5;
    static constexpr int TileSize = 1 << TileShift;

    // For a picture of this size, nothing kept.
    explicit TileStore(QSize size);

    bool empty() const { return tiles_.empty(); }
    // The memory the kept tiles take.
    qint64 bytes() const;
    QSize size() const { return size_; }
    // Keeps every tile of rect (clipped to the picture) not kept yet, from picture.
    void keep(const QImage& picture, const QRect& rect);
    void keepPixel(const QImage& picture, int x, int y) {
        if (unsigned(x) < unsigned(size_.width()) && unsigned(y) < unsigned(size_.height()))
            keepTile(picture, (y >> TileShift) * columns_ + (x >> TileShift));
    }
    // Keeps the tiles where picture and other (both of this size, 32 bits) differ, from
    // picture.
    void keepDifferences(const QImage& picture, const QImage& other);
    // No tile is kept after this one: the index of kept tiles is let go.
    void close();
    // Exchanges the kept tiles with picture's own (of this size); returns where it changed.
    QRect swapWith(QImage& picture);

private:
    QRect tileRect(int index) const;
    void keepTile(const QImage& picture, int index);

    struct Tile {
        int index;
        std::vector<QRgb> pixels;
    };
    QSize size_;
    int columns_ = 0;
    int rows_ = 0;
    // Per tile whether it is kept; only while tiles are being kept.
    std::vector<bool> kept_;
    std::vector<Tile> tiles_;
};
