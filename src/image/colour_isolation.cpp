#include "image/colour_isolation.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace colour {

namespace {

// Blends with more background than this are background: a pixel half covered by the line is
// still line, one mostly paper is not.
constexpr float MaxBlend = 0.5f;
// Main colours nearer to each other than this (RGB units) are one colour.
constexpr int SameColour = 48;
// Colours rarer than this share of the pixels are not main colours.
constexpr double MinShare = 0.0005;
// Gaps in the curve, left where other ink covers it, are bridged up to this many steps from
// either side.
constexpr int BridgeRadius = 3;
// What a pixel is, before the gaps are bridged.
constexpr std::uint8_t OtherInk = 1;
constexpr std::uint8_t Curve = 2;

// The curve test with the arithmetic prepared once per picture.
class CurveTest {
public:
    explicit CurveTest(const CurveColour& choice)
        : r_(float(qRed(choice.curve))), g_(float(qGreen(choice.curve))),
          b_(float(qBlue(choice.curve))), vr_(float(qRed(choice.background)) - r_),
          vg_(float(qGreen(choice.background)) - g_), vb_(float(qBlue(choice.background)) - b_),
          tolerance2_(float(choice.tolerance) * float(choice.tolerance)) {
        const float length2 = vr_ * vr_ + vg_ * vg_ + vb_ * vb_;
        // The same colour for curve and paper leaves the distance to the curve's colour alone.
        inverse_ = length2 > 0 ? 1.0f / length2 : 0.0f;
    }

    bool keeps(std::uint32_t pixel) const {
        const float dr = float((pixel >> 16) & 0xFFu) - r_;
        const float dg = float((pixel >> 8) & 0xFFu) - g_;
        const float db = float(pixel & 0xFFu) - b_;
        // Where the pixel falls along the blend from curve (0) to background (1).
        const float t = std::clamp((dr * vr_ + dg * vg_ + db * vb_) * inverse_, 0.0f, MaxBlend);
        const float er = dr - t * vr_;
        const float eg = dg - t * vg_;
        const float eb = db - t * vb_;
        return er * er + eg * eg + eb * eb <= tolerance2_;
    }

private:
    float r_, g_, b_;
    float vr_, vg_, vb_;
    float tolerance2_;
    float inverse_ = 0;
};

// Rows 0..rows-1 handed to perRow in blocks of 64, shared out among the cores.
template <typename PerRow> void forRowBlocks(int rows, PerRow&& perRow) {
    cv::parallel_for_(cv::Range(0, (rows + 63) / 64), [&](const cv::Range& range) {
        const int end = std::min(rows, range.end * 64);
        for (int y = range.start * 64; y < end; ++y)
            perRow(y);
    });
}

// Whether a pixel of other ink lies in a gap of the curve: curve pixels within BridgeRadius
// steps on both sides of it along one of eight directions. Where another curve or a grid line
// is drawn over this one it leaves such gaps; a pixel beside the curve has curve on one side
// only, so nothing is added outside the curve's own band.
bool bridgesGap(const cv::Mat& kinds, int x, int y) {
    static constexpr int Steps[][2] = {{1, 0}, {0, 1},  {1, 1}, {1, -1},
                                       {2, 1}, {2, -1}, {1, 2}, {1, -2}};
    const auto curveWithin = [&](int sx, int sy) {
        for (int k = 1; k <= BridgeRadius; ++k) {
            const int cx = x + k * sx;
            const int cy = y + k * sy;
            if (cx < 0 || cy < 0 || cx >= kinds.cols || cy >= kinds.rows)
                return false;
            if (kinds.at<std::uint8_t>(cy, cx) == Curve)
                return true;
        }
        return false;
    };
    for (const auto& step : Steps)
        if (curveWithin(step[0], step[1]) && curveWithin(-step[0], -step[1]))
            return true;
    return false;
}

} // namespace

bool isCurveColour(QRgb pixel, const CurveColour& choice) {
    return CurveTest(choice).keeps(pixel);
}

QImage isolateCurve(const QImage& picture, const QRect& area, const CurveColour& choice) {
    const QRect part = area.intersected(picture.rect());
    if (picture.isNull() || part.isEmpty())
        return QImage();
    const QImage source =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    // The neighbourhood of the part is classified too, so a gap at the part's edge is bridged
    // as it is in the whole picture.
    const QRect work = part.adjusted(-BridgeRadius, -BridgeRadius, BridgeRadius, BridgeRadius)
                           .intersected(source.rect());
    QImage result(part.size(), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    const CurveTest curve(choice);
    const int background2 = choice.tolerance * choice.tolerance;
    const QRgb paper = choice.background;
    cv::Mat kinds(work.height(), work.width(), CV_8U);
    forRowBlocks(work.height(), [&](int y) {
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(source.constScanLine(work.top() + y)) +
            work.left();
        auto* out = kinds.ptr<std::uint8_t>(y);
        for (int x = 0; x < work.width(); ++x) {
            const std::uint32_t p = in[x];
            const int dr = int((p >> 16) & 0xFFu) - qRed(paper);
            const int dg = int((p >> 8) & 0xFFu) - qGreen(paper);
            const int db = int(p & 0xFFu) - qBlue(paper);
            const bool ink = dr * dr + dg * dg + db * db > background2;
            out[x] = curve.keeps(p) ? Curve : (ink ? OtherInk : 0);
        }
    });
    const int dx = part.left() - work.left();
    const int dy = part.top() - work.top();
    forRowBlocks(part.height(), [&](int y) {
        const auto* kind = kinds.ptr<std::uint8_t>(y + dy) + dx;
        auto* out = reinterpret_cast<std::uint32_t*>(result.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            out[x] = kind[x] == Curve || (kind[x] == OtherInk && bridgesGap(kinds, x + dx, y + dy))
                         ? 0xFF000000u
                         : 0xFFFFFFFFu;
    });
    return result;
}

QImage isolateCurve(const QImage& picture, const CurveColour& choice) {
    return isolateCurve(picture, picture.rect(), choice);
}

QList<MainColour> mainColours(const QImage& picture, int count) {
    QList<MainColour> colours;
    if (picture.isNull() || count < 1)
        return colours;
    const QImage source =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    // Counted in boxes of 16 levels per channel, with the sums for each box's mean colour.
    struct Box {
        std::int64_t pixels = 0;
        std::int64_t r = 0, g = 0, b = 0;
    };
    std::vector<Box> boxes(4096);
    const qint64 total = qint64(source.width()) * source.height();
    const int step = std::max(1, int(std::sqrt(double(total) / 1.0e6)));
    qint64 sampled = 0;
    for (int y = 0; y < source.height(); y += step) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); x += step) {
            const std::uint32_t p = row[x];
            Box& box = boxes[((p >> 12) & 0xF00u) | ((p >> 8) & 0xF0u) | ((p >> 4) & 0xFu)];
            ++box.pixels;
            box.r += (p >> 16) & 0xFFu;
            box.g += (p >> 8) & 0xFFu;
            box.b += p & 0xFFu;
            ++sampled;
        }
    }
    std::vector<int> order;
    for (int i = 0; i < int(boxes.size()); ++i)
        if (boxes[std::size_t(i)].pixels > 0)
            order.push_back(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return boxes[std::size_t(a)].pixels > boxes[std::size_t(b)].pixels;
    });
    // Each box joins the first main colour near it, or starts a new one.
    struct Group {
        Box sum;
        QRgb seed;
    };
    std::vector<Group> groups;
    for (int i : order) {
        const Box& box = boxes[std::size_t(i)];
        const QRgb mean =
            qRgb(int(box.r / box.pixels), int(box.g / box.pixels), int(box.b / box.pixels));
        const auto near = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            const int dr = qRed(g.seed) - qRed(mean);
            const int dg = qGreen(g.seed) - qGreen(mean);
            const int db = qBlue(g.seed) - qBlue(mean);
            return dr * dr + dg * dg + db * db < SameColour * SameColour;
        });
        if (near != groups.end()) {
            near->sum.pixels += box.pixels;
            near->sum.r += box.r;
            near->sum.g += box.g;
            near->sum.b += box.b;
        } else {
            groups.push_back({box, mean});
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.sum.pixels > b.sum.pixels; });
    for (const Group& g : groups) {
        const double share = double(g.sum.pixels) / double(sampled);
        if (share < MinShare || colours.size() >= count)
            break;
        colours.append({qRgb(int(g.sum.r / g.sum.pixels), int(g.sum.g / g.sum.pixels),
                             int(g.sum.b / g.sum.pixels)),
                        share});
    }
    return colours;
}

} // namespace colour
