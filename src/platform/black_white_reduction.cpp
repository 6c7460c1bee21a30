#include "platform/black_white_reduction.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace imaging {

namespace {

// The paper is estimated on a copy this large on its longer side: lighting changes slowly.
constexpr int EstimateSide = 400;
// The window of the paper's estimate, as a share of the page's longer side: wider than any line
// and lettering, narrow enough to follow a shadow across a page.
constexpr double PaperWindowShare = 1.0 / 20;
// Lighting is uneven when the paper's estimate spans more grey levels than this.
constexpr double UnevenSpread = 24;
// Ink is at least this many grey levels darker than the paper around it...
constexpr int ClearInk = 48;
// ... and covers at least this share of the page, or there is nothing to follow but lighting.
constexpr double MinInkShare = 0.0002;
// The strokes' thickness is measured on about this many rows and columns.
constexpr int ThicknessSamples = 1000;
// Specks are removed in bands of this many rows, so the labels never exist for the whole page.
constexpr int SpeckBand = 1024;

cv::Mat paperAtFullSize(const cv::Mat& grey) {
    cv::Mat paper;
    cv::resize(smallPaperEstimate(grey), paper, grey.size(), 0, 0, cv::INTER_LINEAR);
    return paper;
}

} // namespace

cv::Mat smallPaperEstimate(const cv::Mat& picture) {
    const int longest = std::max(picture.cols, picture.rows);
    const int factor = std::max(1, (longest + EstimateSide - 1) / EstimateSide);
    // Shrunk by a whole factor; the few rows and columns beyond the last whole block are left
    // out. At least a pixel both ways, however narrow the page.
    const cv::Size size(std::max(1, picture.cols / factor), std::max(1, picture.rows / factor));
    const cv::Mat blocks = picture(cv::Rect(0, 0, std::min(picture.cols, size.width * factor),
                                            std::min(picture.rows, size.height * factor)));
    cv::Mat small;
    if (factor < 4) {
        cv::resize(blocks, small, size, 0, 0, cv::INTER_AREA);
    } else {
        // A large page is read at four pixels of each block, not all of them: the paper's
        // estimate is wanted at once, while the tolerance of a curve's colour is dragged.
        cv::Mat sampled;
        cv::resize(blocks, sampled, size * 2, 0, 0, cv::INTER_NEAREST);
        cv::resize(sampled, small, size, 0, 0, cv::INTER_AREA);
    }
    // Averaged, so the grain of a scan does not lift the lightest level.
    cv::blur(small, small, cv::Size(5, 5));
    const int window = std::max(15, int(PaperWindowShare * longest / factor)) | 1;
    cv::dilate(small, small, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(window, window)));
    cv::GaussianBlur(small, small, cv::Size(), window / 2.0);
    return small;
}

namespace {

bool lightingIsUneven(const cv::Mat& grey) {
    double darkest = 0;
    double lightest = 0;
    cv::minMaxLoc(smallPaperEstimate(grey), &darkest, &lightest);
    if (lightest - darkest <= UnevenSpread)
        return false;
    cv::Mat clearInk;
    cv::subtract(paperAtFullSize(grey), grey, clearInk);
    cv::threshold(clearInk, clearInk, ClearInk, 255, cv::THRESH_BINARY);
    return cv::countNonZero(clearInk) >= MinInkShare * double(grey.total());
}

} // namespace

// Band by band with a margin of thickness rows: a speck that reaches a band's core lies wholly
// inside its margins, and a component cut by the margins' edge is larger than a speck.
void removeSpecks(cv::Mat& ink, int thickness) {
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    std::vector<std::uint8_t> speck;
    for (int top = 0; top < ink.rows; top += SpeckBand) {
        const int bottom = std::min(ink.rows, top + SpeckBand);
        const int from = std::max(0, top - thickness);
        const int to = std::min(ink.rows, bottom + thickness);
        const cv::Mat band = ink.rowRange(from, to);
        const int count = cv::connectedComponentsWithStats(band, labels, stats, centroids, 8);
        speck.assign(std::size_t(count), 0);
        for (int label = 1; label < count; ++label) {
            const int* s = stats.ptr<int>(label);
            const bool cut =
                (s[cv::CC_STAT_TOP] == 0 && from > 0) ||
                (s[cv::CC_STAT_TOP] + s[cv::CC_STAT_HEIGHT] == band.rows && to < ink.rows);
            speck[std::size_t(label)] =
                !cut && s[cv::CC_STAT_WIDTH] < thickness && s[cv::CC_STAT_HEIGHT] < thickness;
        }
        for (int y = top; y < bottom; ++y) {
            const int* label = labels.ptr<int>(y - from);
            std::uint8_t* row = ink.ptr<std::uint8_t>(y);
            for (int x = 0; x < ink.cols; ++x)
                if (speck[std::size_t(label[x])])
                    row[x] = 0;
        }
    }
}

int strokeThickness(const cv::Mat& ink) {
    // A large page is sampled: every step-th row for the horizontal runs, every step-th column
    // for the vertical ones.
    const int step = std::max(1, std::max(ink.cols, ink.rows) / ThicknessSamples);
    std::vector<std::int64_t> runs(std::size_t(std::max(ink.cols, ink.rows)) + 1, 0);
    std::vector<int> down(std::size_t(ink.cols), 0);
    for (int y = 0; y < ink.rows; ++y) {
        const std::uint8_t* row = ink.ptr<std::uint8_t>(y);
        for (int x = 0; x < ink.cols; x += step) {
            int& length = down[std::size_t(x)];
            if (row[x]) {
                ++length;
            } else {
                ++runs[std::size_t(length)];
                length = 0;
            }
        }
        if (y % step != 0)
            continue;
        int across = 0;
        for (int x = 0; x < ink.cols; ++x) {
            if (row[x]) {
                ++across;
            } else {
                ++runs[std::size_t(across)];
                across = 0;
            }
        }
        ++runs[std::size_t(across)];
    }
    for (int d : down)
        ++runs[std::size_t(d)];
    runs[0] = 0;
    std::int64_t total = 0;
    for (std::int64_t n : runs)
        total += n;
    std::int64_t seen = 0;
    for (std::size_t length = 1; length < runs.size(); ++length) {
        seen += runs[length];
        if (2 * seen >= total && total > 0)
            return int(length);
    }
    return 0;
}

cv::Mat blackAndWhite(const cv::Mat& grey) {
    cv::Mat ink;
    if (lightingIsUneven(grey)) {
        // Each level as a share of the paper's around it; saturated, so paper lighter than its
        // estimate is plain paper.
        cv::divide(grey, paperAtFullSize(grey), ink, 255.0);
        cv::threshold(ink, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    } else {
        cv::threshold(grey, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    }
    const int thickness = strokeThickness(ink);
    if (thickness > 1)
        removeSpecks(ink, thickness);
    cv::bitwise_not(ink, ink);
    return ink;
}

} // namespace imaging
