#pragma once

#include "capture/plot_pixels.h"

#include <vector>

namespace capture {

// Which samples of a group of neighbouring sampled columns are black, read row by row. A scan
// goes down one column at a time, which on an image stored row by row touches a new memory page
// at every sample; reading a group of columns across each row touches each row once for all of
// them, at memory speed.
class BlackSamples {
public:
    static constexpr int GroupColumns = 1024;

    // Reads columns x0, x0 + xStep, ... (columns of them, at most GroupColumns) at rows y1,
    // y1 + yStep, ... (rows of them). Positions outside the image are not black.
    void read(const PixelView& image, int x0, int xStep, int columns, int y1, int yStep, int rows);

    // The black samples of a column (0-based within the group): their numbers in the column's
    // row order, ascending.
    const std::vector<int>& black(int column) const { return black_[std::size_t(column)]; }

private:
    std::vector<std::vector<int>> black_;
};

} // namespace capture
