#pragma once

// Measuring a trace on the corpus as a user would trace by default: the picture reduced to black
// and white when it has grey or colour, one right-click a few pixels into the curve, the default
// tracer controls.

#include "capture/tracer.h"
#include "fake_capture_host.h"
#include "platform/imaging_buffer.h"
#include "trace_corpus.h"

#include <optional>

namespace testing::corpus {

inline bool twoColoured(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x] & 0xFFFFFFu;
            if (p != 0 && p != 0xFFFFFFu)
                return false;
        }
    }
    return true;
}

// The picture as the tracers see it after the user's default answer to the black-and-white
// question.
inline QImage opened(const QImage& picture) {
    if (twoColoured(picture))
        return picture;
    ImagingBuffer buffer;
    buffer.setPicture(picture);
    buffer.reduceToTwoColors();
    return buffer.picture();
}

// The course's row at display column position xd (the mean of its samples in that column).
inline std::optional<double> courseRow(const TruthCurve& truth, double xd) {
    double sum = 0;
    int n = 0;
    for (const QPointF& p : truth.course)
        if (std::fabs(p.x() - xd) <= 0.07) {
            sum += p.y();
            ++n;
        }
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

inline double distanceTo(const TruthCurve& truth, QPointF c) {
    double best = 1e9;
    for (const QPointF& s : truth.course)
        if (std::fabs(s.x() - c.x()) < std::min(best, 8.0))
            best = std::min(best, std::hypot(s.x() - c.x(), s.y() - c.y()));
    return best;
}

// Where the user presses: a few pixels into the curve, on a black pixel of it.
inline std::optional<QPoint> pressOn(const QImage& image, const TruthCurve& truth) {
    const int from = *truth.columns.begin() + 4;
    for (int x = from; x < from + 40; ++x) {
        const std::optional<double> row = courseRow(truth, x + 0.5);
        if (!row)
            continue;
        const int y = int(std::floor(*row));
        for (int d : {0, -1, 1})
            if (image.valid(x, y + d) && (image.pixel(x, y + d) & 0xFFFFFFu) == 0)
                return QPoint(x, y + d);
    }
    return std::nullopt;
}

struct Figures {
    double captured = 0;
    double within3 = 0;
    double within1 = 0;
    double signedError = 0;
    int signedCount = 0;
    bool usable() const { return captured >= 0.9 && within3 >= 0.95; }
};

inline Figures measure(const TruthCurve& truth, QPoint press, const std::vector<QPointF>& points) {
    Figures f;
    std::set<int> hit;
    int near3 = 0;
    int near1 = 0;
    for (const QPointF& p : points) {
        const QPointF c(p.x() + 0.5, p.y() + 0.5);
        const double d = distanceTo(truth, c);
        near3 += d <= 3;
        near1 += d <= 1;
        if (d <= 3) {
            if (truth.columns.count(int(p.x())))
                hit.insert(int(p.x()));
            if (const std::optional<double> row = courseRow(truth, c.x())) {
                f.signedError += c.y() - *row;
                ++f.signedCount;
            }
        }
    }
    const auto expected = std::count_if(truth.columns.begin(), truth.columns.end(),
                                        [&](int x) { return x >= press.x(); });
    f.captured = expected ? double(hit.size()) / double(expected) : 0;
    f.within3 = points.empty() ? 0 : double(near3) / double(points.size());
    f.within1 = points.empty() ? 0 : double(near1) / double(points.size());
    return f;
}

// The points of one default trace from the press.
inline std::vector<QPointF> trace(const QImage& image, QPoint press, bool smooth) {
    testing::FakeCaptureHost host(image);
    const capture::TracerControl control;
    if (smooth)
        capture::TraceSmooth(host.targets(), float(press.x()), float(press.y()), control,
                             capture::TraceSettings{}, true);
    else
        capture::TraceNew(host.targets(), float(press.x()), float(press.y()), control,
                          capture::TraceSettings{}, true);
    return host.points;
}

} // namespace testing::corpus
