#include "image/colour_isolation.h"

#include "platform/black_white_reduction.h"

#include <QHash>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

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
// Colours far from the first this many main colours are left out: a photograph has no curves.
constexpr std::size_t MaxGroups = 64;
// Gaps in the curve, left where other ink covers it, are bridged up to twice the curve's
// thickness (a curve crossing at a slant covers more than its own width), at least MinBridge
// and at most MaxBridge steps.
constexpr int MinBridge = 3;
constexpr int MaxBridge = 16;
// Tolerance steps in a unit of CIELAB distance: the tolerance counts steps of which black to
// white (100 in CIELAB) is 255.
constexpr float StepsPerDeltaE = 2.55f;
// The blend from the curve's colour to the background, in this many steps from one to the other.
constexpr int BlendSteps = 64;
// Colours within this CIELAB distance of the paper around them are that paper, darkened or
// grained by the scan or the JPEG file.
constexpr float PaperGrain = 16;
// How far around a clicked pixel its curve's full colour is looked for, and how closely (the
// squared cosine) a colour must point the clicked one's way from the background.
constexpr int PickRadius = 2;
constexpr double SameDirection = 0.96;
// What a pixel is, before the gaps are bridged.
constexpr std::uint8_t OtherInk = 1;
constexpr std::uint8_t Curve = 2;

// The curve test with the arithmetic prepared once per picture.
class CurveTest {
public:
    // maxBlend: the largest share of background a kept blend may have.
    explicit CurveTest(const CurveColour& choice, float maxBlend = MaxBlend)
        : maxBlend_(maxBlend), r_(float(qRed(choice.curve))), g_(float(qGreen(choice.curve))),
          b_(float(qBlue(choice.curve))), vr_(float(qRed(choice.background)) - r_),
          vg_(float(qGreen(choice.background)) - g_), vb_(float(qBlue(choice.background)) - b_),
          tolerance2_(float(choice.tolerance) * float(choice.tolerance)) {
        const float length2 = vr_ * vr_ + vg_ * vg_ + vb_ * vb_;
        // The same colour for curve and paper leaves the distance to the curve's colour alone.
        inverse_ = length2 > 0 ? 1.0f / length2 : 0.0f;
    }

    // Where the pixel falls along the blend from curve (0) to background (1), up to maxBlend.
    float blendOf(std::uint32_t pixel) const {
        const float dr = float((pixel >> 16) & 0xFFu) - r_;
        const float dg = float((pixel >> 8) & 0xFFu) - g_;
        const float db = float(pixel & 0xFFu) - b_;
        return std::clamp((dr * vr_ + dg * vg_ + db * vb_) * inverse_, 0.0f, maxBlend_);
    }

    bool keeps(std::uint32_t pixel) const {
        const float dr = float((pixel >> 16) & 0xFFu) - r_;
        const float dg = float((pixel >> 8) & 0xFFu) - g_;
        const float db = float(pixel & 0xFFu) - b_;
        const float t = blendOf(pixel);
        const float er = dr - t * vr_;
        const float eg = dg - t * vg_;
        const float eb = db - t * vb_;
        return er * er + eg * eg + eb * eb <= tolerance2_;
    }

private:
    float maxBlend_;
    float r_, g_, b_;
    float vr_, vg_, vb_;
    float tolerance2_;
    float inverse_ = 0;
};

// The curve test in CIELAB, the distance the eye judges colours by: a pixel is the curve when
// it lies within the tolerance of the blend from the curve's colour to the background, and is
// not the paper around it: within the grain of a scan or a JPEG file (PaperGrain) of it, or
// nearer than half-way to it from the curve's colour, whichever is less. Where the blend lies is
// found in RGB, where anti-aliasing mixes the colours; the distance is taken in Lab. Colours are
// OpenCV's 8-bit Lab (L scaled to 0..255, a and b offset by 128).
class LabCurveTest {
public:
    explicit LabCurveTest(const CurveColour& choice)
        : rgb_(choice, MaxBlend), tolerance2_(float(choice.tolerance) / StepsPerDeltaE *
                                              float(choice.tolerance) / StepsPerDeltaE) {
        cv::Mat blend(1, BlendSteps + 1, CV_8UC3);
        for (int k = 0; k <= BlendSteps; ++k) {
            const float t = float(k) / BlendSteps;
            const auto mix = [t](int from, int to) {
                return cv::saturate_cast<std::uint8_t>(float(from) + t * float(to - from));
            };
            blend.at<cv::Vec3b>(0, k) = {mix(qBlue(choice.curve), qBlue(choice.background)),
                                         mix(qGreen(choice.curve), qGreen(choice.background)),
                                         mix(qRed(choice.curve), qRed(choice.background))};
        }
        cv::cvtColor(blend, blend_, cv::COLOR_BGR2Lab);
        const float apart2 =
            distance2(blend_.at<cv::Vec3b>(0, 0), blend_.at<cv::Vec3b>(0, BlendSteps));
        paper2_ = std::min(PaperGrain * PaperGrain, apart2 / 4);
    }

    // pixel: the RGB32 pixel; lab: its Lab colour; paper: the Lab colour of the paper around it.
    bool keeps(std::uint32_t pixel, const cv::Vec3b& lab, const cv::Vec3b& paper) const {
        const float t = rgb_.blendOf(pixel);
        const float toBlend = distance2(lab, blend_.at<cv::Vec3b>(0, int(t * BlendSteps + 0.5f)));
        return toBlend <= tolerance2_ && distance2(lab, paper) >= paper2_;
    }

    // Squared CIELAB distance between two 8-bit Lab colours.
    static float distance2(const cv::Vec3b& a, const cv::Vec3b& b) {
        const float dl = (float(a[0]) - float(b[0])) * (100.0f / 255.0f);
        const float da = float(a[1]) - float(b[1]);
        const float db = float(a[2]) - float(b[2]);
        return dl * dl + da * da + db * db;
    }

    float tolerance2() const { return tolerance2_; }

private:
    CurveTest rgb_;
    float tolerance2_;
    float paper2_ = 0;
    cv::Mat blend_;
};

// Lab colours of 8-bit BGRA pixels.
cv::Mat labOf(const cv::Mat& bgra) {
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::cvtColor(bgr, bgr, cv::COLOR_BGR2Lab);
    return bgr;
}

// Rows 0..rows-1 handed to perRow in blocks of 64, shared out among the cores.
template <typename PerRow> void forRowBlocks(int rows, PerRow&& perRow) {
    cv::parallel_for_(cv::Range(0, (rows + 63) / 64), [&](const cv::Range& range) {
        const int end = std::min(rows, range.end * 64);
        for (int y = range.start * 64; y < end; ++y)
            perRow(y);
    });
}

// Whether a pixel of other ink lies in a gap of the curve: curve pixels within radius
// steps on both sides of it along one of eight directions. Where another curve or a grid line
// is drawn over this one it leaves such gaps; a pixel beside the curve has curve on one side
// only, so nothing is added outside the curve's own band.
bool bridgesGap(const cv::Mat& kinds, int x, int y, int radius) {
    static constexpr int Steps[][2] = {{1, 0}, {0, 1},  {1, 1}, {1, -1},
                                       {2, 1}, {2, -1}, {1, 2}, {1, -2}};
    const auto curveWithin = [&](int sx, int sy) {
        for (int k = 1; k <= radius; ++k) {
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
    cv::Mat colours(1, 2, CV_8UC4);
    colours.at<cv::Vec4b>(0, 0) = {std::uint8_t(qBlue(pixel)), std::uint8_t(qGreen(pixel)),
                                   std::uint8_t(qRed(pixel)), 255};
    colours.at<cv::Vec4b>(0, 1) = {std::uint8_t(qBlue(choice.background)),
                                   std::uint8_t(qGreen(choice.background)),
                                   std::uint8_t(qRed(choice.background)), 255};
    const cv::Mat lab = labOf(colours);
    return LabCurveTest(choice).keeps(pixel, lab.at<cv::Vec3b>(0, 0), lab.at<cv::Vec3b>(0, 1));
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
    const QRect work =
        part.adjusted(-MaxBridge, -MaxBridge, MaxBridge, MaxBridge).intersected(source.rect());
    QImage result(part.size(), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    const LabCurveTest curve(choice);
    cv::Mat kinds;
    cv::Mat paper;
    try {
        kinds.create(work.height(), work.width(), CV_8U);
        // The paper's colour around each pixel, from the whole picture, so that a part is
        // classified as it is in the whole: darker paper is paper, not a pale curve.
        const cv::Mat whole(source.height(), source.width(), CV_8UC4,
                            const_cast<uchar*>(source.constBits()), size_t(source.bytesPerLine()));
        paper = labOf(imaging::smallPaperEstimate(whole));
    } catch (const cv::Exception&) {
        return QImage(); // no memory for the classification
    }
    const double paperScaleX = double(paper.cols) / source.width();
    const double paperScaleY = double(paper.rows) / source.height();
    forRowBlocks(work.height(), [&](int y) {
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(source.constScanLine(work.top() + y)) +
            work.left();
        const cv::Mat row(1, work.width(), CV_8UC4, const_cast<std::uint32_t*>(in));
        const cv::Mat lab = labOf(row);
        const cv::Vec3b* paperRow =
            paper.ptr<cv::Vec3b>(std::min(paper.rows - 1, int((work.top() + y) * paperScaleY)));
        auto* out = kinds.ptr<std::uint8_t>(y);
        // Runs of one colour over one stretch of paper (most of a page) are judged once.
        std::uint32_t lastPixel = 0;
        const cv::Vec3b* lastAround = nullptr;
        std::uint8_t lastKind = 0;
        for (int x = 0; x < work.width(); ++x) {
            const cv::Vec3b* around =
                paperRow + std::min(paper.cols - 1, int((work.left() + x) * paperScaleX));
            if (in[x] != lastPixel || around != lastAround) {
                const cv::Vec3b& colour = lab.at<cv::Vec3b>(0, x);
                const bool ink = LabCurveTest::distance2(colour, *around) > curve.tolerance2();
                lastKind = curve.keeps(in[x], colour, *around) ? Curve : (ink ? OtherInk : 0);
                lastPixel = in[x];
                lastAround = around;
            }
            out[x] = lastKind;
        }
    });
    // Crossing curves are about as thick as this one.
    cv::Mat curvePixels;
    cv::compare(kinds, Curve, curvePixels, cv::CMP_EQ);
    const int radius = std::clamp(2 * imaging::strokeThickness(curvePixels), MinBridge, MaxBridge);
    cv::Mat kept(kinds.size(), CV_8U);
    forRowBlocks(work.height(), [&](int y) {
        const auto* kind = kinds.ptr<std::uint8_t>(y);
        auto* out = kept.ptr<std::uint8_t>(y);
        for (int x = 0; x < work.width(); ++x)
            out[x] = kind[x] == Curve || (kind[x] == OtherInk && bridgesGap(kinds, x, y, radius))
                         ? 255
                         : 0;
    });
    // The ringing of a JPEG file and the grain of a scan leave specks of the curve's colour
    // beside it; thinner than the curve, they are not part of it.
    imaging::removeSpecks(kept, imaging::strokeThickness(curvePixels));
    const int dx = part.left() - work.left();
    const int dy = part.top() - work.top();
    // Rows are addressed from bits(), taken once: scanLine() on many threads would each ask
    // whether the image must be detached.
    uchar* const rows = result.bits();
    const qsizetype stride = result.bytesPerLine();
    forRowBlocks(part.height(), [&](int y) {
        const auto* in = kept.ptr<std::uint8_t>(y + dy) + dx;
        auto* out = reinterpret_cast<std::uint32_t*>(rows + stride * y);
        for (int x = 0; x < part.width(); ++x)
            out[x] = in[x] ? 0xFF000000u : 0xFFFFFFFFu;
    });
    return result;
}

QRgb pickCurveColour(const QImage& picture, QPoint at, QRgb background) {
    if (!picture.valid(at))
        return 0;
    const auto away = [background](QRgb c) {
        return std::array<int, 3>{qRed(c) - qRed(background), qGreen(c) - qGreen(background),
                                  qBlue(c) - qBlue(background)};
    };
    const auto dot = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
    };
    const QRgb clicked = picture.pixel(at) | 0xFF000000u;
    const std::array<int, 3> direction = away(clicked);
    const double length2 = dot(direction, direction);
    if (length2 == 0)
        return clicked;
    QRgb best = clicked;
    double bestLength2 = length2;
    for (int y = at.y() - PickRadius; y <= at.y() + PickRadius; ++y)
        for (int x = at.x() - PickRadius; x <= at.x() + PickRadius; ++x) {
            if (!picture.valid(x, y))
                continue;
            const QRgb c = picture.pixel(x, y) | 0xFF000000u;
            const std::array<int, 3> v = away(c);
            const double along = dot(v, direction);
            const double v2 = dot(v, v);
            // Within about 11 degrees of the clicked colour's direction, and farther out.
            if (along > 0 && along * along >= SameDirection * v2 * length2 && v2 > bestLength2) {
                best = c;
                bestLength2 = v2;
            }
        }
    return best;
}

QImage isolateCurve(const QImage& picture, const CurveColour& choice) {
    return isolateCurve(picture, picture.rect(), choice);
}

QList<MainColour> colourCensus(const QImage& picture) {
    QList<MainColour> colours;
    if (picture.isNull())
        return colours;
    const QImage source =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    const qint64 total = qint64(source.width()) * source.height();
    const int step = std::max(1, int(std::sqrt(double(total) / 1.0e6)));
    QHash<QRgb, qint64> counts;
    qint64 sampled = 0;
    for (int y = 0; y < source.height(); y += step) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); x += step) {
            ++counts[row[x] | 0xFF000000u];
            ++sampled;
        }
    }
    std::vector<std::pair<QRgb, qint64>> byCount(counts.keyValueBegin(), counts.keyValueEnd());
    // Ties in the colour's order, not the hash's: the same picture lists the same colours.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // Each colour joins the first main colour near it, or starts a new one. A main colour is
    // named by its most common exact colour, so the blends at a curve's edges do not shift it.
    struct Group {
        QRgb colour;
        qint64 pixels;
    };
    std::vector<Group> groups;
    for (const auto& [colour, pixels] : byCount) {
        // A copy the lambda can capture: clang 14 refuses to capture a structured binding.
        const QRgb rgb = colour;
        // The most common colour is the paper; a blend of another main colour with it (an
        // anti-aliased edge) belongs to that colour.
        const auto near = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            if (&g == &groups.front())
                return CurveTest({g.colour, g.colour, SameColour}).keeps(rgb);
            // Closer than a plain match, so a grey grid is not taken for a pale curve.
            return CurveTest({g.colour, groups.front().colour, SameColour / 2}, 0.9f).keeps(rgb);
        });
        if (near != groups.end())
            near->pixels += pixels;
        else if (groups.size() < MaxGroups)
            groups.push_back({rgb, pixels});
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.pixels > b.pixels; });
    for (const Group& g : groups)
        colours.append({g.colour, double(g.pixels) / double(sampled)});
    return colours;
}

QList<MainColour> mergeNearColours(const QList<MainColour>& census, int tolerance, int count) {
    const auto distance2 = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b);
        const int dg = qGreen(a) - qGreen(b);
        const int db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    QList<MainColour> merged;
    for (const MainColour& c : census) {
        // The census is most common first: a colour joins the most common one near it.
        const auto near = std::find_if(merged.begin(), merged.end(), [&](const MainColour& m) {
            return &m != &merged.front() && distance2(m.colour, c.colour) < tolerance * tolerance;
        });
        if (near != merged.end())
            near->share += c.share;
        else
            merged.append(c);
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MainColour& a, const MainColour& b) { return a.share > b.share; });
    QList<MainColour> colours;
    for (const MainColour& c : merged) {
        if (colours.size() >= count || c.share < MinShare)
            break;
        colours.append(c);
    }
    return colours;
}

QList<MainColour> mainColours(const QImage& picture, int count, int tolerance) {
    return mergeNearColours(colourCensus(picture), tolerance, count);
}

} // namespace colour
