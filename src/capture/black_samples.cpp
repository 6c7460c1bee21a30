#include "capture/black_samples.h"

#include <algorithm>

namespace capture {

void BlackSamples::read(const PixelView& image, int x0, int xStep, int columns, int y1, int yStep,
                        int rows) {
    black_.resize(std::size_t(columns));
    for (std::vector<int>& column : black_)
        column.clear();
    // The columns inside the image, first to last; the others stay white.
    int first = 0;
    while (first < columns && unsigned(x0 + first * xStep) >= unsigned(image.width()))
        ++first;
    int last = first;
    while (last < columns && unsigned(x0 + last * xStep) < unsigned(image.width()))
        ++last;
    if (first == last)
        return;
    for (int k = 0; k < rows; ++k) {
        const QRgb* line = image.line(y1 + k * yStep);
        if (!line)
            continue;
        const QRgb* pixels = line + x0;
        // Most rows of a page have no black sample here: find that out in one sweep.
        bool anyBlack = false;
        if (xStep == 1) {
            for (int c = first; c < last; ++c)
                anyBlack |= isBlack(pixels[c]);
        } else {
            for (int c = first; c < last; ++c)
                anyBlack |= isBlack(pixels[c * xStep]);
        }
        if (!anyBlack)
            continue;
        for (int c = first; c < last; ++c)
            if (isBlack(pixels[c * xStep]))
                black_[std::size_t(c)].push_back(k);
    }
}

} // namespace capture
