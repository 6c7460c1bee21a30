#pragma once

#include <QImage>
#include <QRect>
#include <vector>

// Where a copy of an image may differ from it, in tiles of TileSize x TileSize pixels: a clear
// copies back only the tiles drawn on, not the whole page.
class DirtyTiles {
public:
    static constexpr int TileShift = 5;
    static constexpr int TileSize = 1 << TileShift;

    // Tiles for an image of this size, none of them drawn on.
    void reset(QSize size);

    void markPixel(int x, int y) {
        if (unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_))
            tiles_[std::size_t((y >> TileShift) * columns_ + (x >> TileShift))] = 1;
    }
    // Every tile the rectangle touches (clipped to the image).
    void markRect(const QRect& rect);

    // Copies the drawn-on tiles of from into to (same size and format), and forgets them.
    // Returns the bounding rectangle of what was copied (empty when nothing was).
    QRect restore(const QImage& from, QImage& to);

private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<unsigned char> tiles_;
};
