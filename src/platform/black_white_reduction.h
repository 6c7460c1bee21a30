#pragma once

#include <opencv2/core.hpp>

// The reduction of a grey picture to ink and paper, behind ImagingBuffer::reduceToTwoColors().
namespace imaging {

// The grey picture (8-bit) as 0 (ink) and 255 (paper). Evenly lit pages are split at Otsu's
// threshold. When the paper's level, estimated as the lightest within a twentieth of the page,
// spans more than 24 grey levels and the page holds ink clearly darker than the paper around it
// (a plain gradient is lighting, not ink), each pixel is first divided by the paper's level
// around it, so the threshold follows the paper: a darker corner stays paper. Then specks
// smaller than the strokes' typical thickness both ways (dust and grain of a scan) become paper;
// the thickness is the median length of the ink's horizontal and vertical runs, most of which
// cross a stroke.
cv::Mat blackAndWhite(const cv::Mat& grey);

} // namespace imaging
