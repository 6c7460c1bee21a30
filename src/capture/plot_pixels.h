#pragma once

#include "capture/classic_palette.h"

#include <QImage>
#include <climits>
#include <cmath>

namespace capture {

// The pixel nearest to a position, halves to the even neighbour. Positions far outside any
// image give a value that is outside every image too.
inline int nearestPixel(double position) {
    if (!(std::fabs(position) < 1e9))
        return INT_MIN / 2;
    return int(std::nearbyint(position));
}

// Direct reads of the display layer's pixels for the hot loops of the tracers, the scan and
// the Grid Buster. It holds the image's bits, so it must be refreshed after anything that may
// paint on the plot or handle window events, either of which can move them.
class PixelView {
public:
    explicit PixelView(const QImage& image) { refresh(image); }

    void refresh(const QImage& image) {
        bits_ = image.constBits();
        bytesPerLine_ = image.bytesPerLine();
        width_ = image.width();
        height_ = image.height();
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // Whether pixel (x, y) is the curve colour; a position outside the image is not.
    bool black(int x, int y) const {
        if (unsigned(x) >= unsigned(width_) || unsigned(y) >= unsigned(height_))
            return false;
        return isBlack(reinterpret_cast<const QRgb*>(bits_ + qsizetype(y) * bytesPerLine_)[x]);
    }

    // Whether pixel (x, y) is painted in a colour other than the curve's and the paper's (a
    // blocker, a trace mark); a position outside the image is not.
    bool painted(int x, int y) const {
        if (unsigned(x) >= unsigned(width_) || unsigned(y) >= unsigned(height_))
            return false;
        const QRgb pixel =
            reinterpret_cast<const QRgb*>(bits_ + qsizetype(y) * bytesPerLine_)[x] & 0xFFFFFFu;
        return pixel != 0 && pixel != 0xFFFFFFu;
    }

    // The pixels of row y, or null outside the image.
    const QRgb* line(int y) const {
        if (unsigned(y) >= unsigned(height_))
            return nullptr;
        return reinterpret_cast<const QRgb*>(bits_ + qsizetype(y) * bytesPerLine_);
    }

    // The same at a position that need not be whole.
    bool blackAt(double x, double y) const { return black(nearestPixel(x), nearestPixel(y)); }

private:
    const uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace capture
