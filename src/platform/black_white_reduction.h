#pragma once

#include <opencv2/core.hpp>

// The reduction of a grey picture to ink and paper, behind ImagingBuffer::reduceToTwoColors(),
// and the paper's estimate and strokes' thickness it uses, which colour isolation uses too.
namespace imaging {

// The paper's level, or colour, as the lighting makes it, on a copy about 400 pixels long: the
// lightest level of each channel within a twentieth of the page, smoothed. Lines and lettering,
// narrower than that, do not darken it. picture: 8-bit, one to four channels.
cv::Mat smallPaperEstimate(const cv::Mat& picture);

// The typical thickness of strokes in pixels: the median length of the horizontal and vertical
// runs of ink, most of which cross a stroke (a large page is sampled). 0 without ink.
// ink: 8-bit, non-zero is ink.
int strokeThickness(const cv::Mat& ink);

// Ink pixels (non-zero) of components smaller than thickness both ways become 0: specks.
void removeSpecks(cv::Mat& ink, int thickness);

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
