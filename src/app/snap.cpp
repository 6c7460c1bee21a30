#include "app/snap.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Pure black only; outside the image nothing is dark.
bool dark(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    return (reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xFFFFFF) == 0;
}

// The offsets -distance..distance from position that stay within 0..size - 1 (empty when none).
struct Offsets {
    int first = 0;
    int last = -1;
};

Offsets offsetsInside(int position, int distance, int size) {
    const long long first =
        std::max(-static_cast<long long>(distance), -static_cast<long long>(position));
    const long long last =
        std::min(static_cast<long long>(distance), static_cast<long long>(size) - 1 - position);
    if (first > last)
        return {};
    return {int(first), int(last)};
}

} // namespace

std::optional<QPointF> SnapToXY(const QImage& plot, float x, float y, int mode, int distance) {
    if (mode < 1 || mode > 3)
        return std::nullopt;
    const int px = numbers::toInt32(x);
    const int py = numbers::toInt32(y);
    // Offsets that leave the image find nothing dark: the search covers only those inside it,
    // so a distance of thousands (from a hand-edited settings file) costs no more than the image.
    const Offsets alongX = offsetsInside(px, distance, plot.width());
    const Offsets alongY = offsetsInside(py, distance, plot.height());
    float sumX = 0;
    float sumY = 0;
    float n = 0;
    if (mode == 1) {
        for (int i = alongX.first; i <= alongX.last; ++i) {
            if (dark(plot, px + i, py)) {
                sumX += float(i);
                n += 1;
            }
        }
    } else if (mode == 2) {
        for (int i = alongY.first; i <= alongY.last; ++i) {
            if (dark(plot, px, py + i)) {
                sumY += float(i);
                n += 1;
            }
        }
    } else {
        for (int i = alongX.first; i <= alongX.last; ++i) {
            for (int j = alongY.first; j <= alongY.last; ++j) {
                if (dark(plot, px + i, py + j)) {
                    sumX += float(i);
                    sumY += float(j);
                    n += 1;
                }
            }
        }
    }
    if (n == 0)
        return mode == 3 ? std::optional<QPointF>(QPointF(x, y)) : std::nullopt;
    const double dx = mode == 2 ? 0.0 : std::floor(double(sumX / n));
    const double dy = mode == 1 ? 0.0 : std::floor(double(sumY / n));
    return QPointF(dx + x, dy + y);
}

QRect SnapWindow(float x, float y, int distance) {
    // A pixel more on each side for the rounding of the position.
    const QPoint centre(int(std::floor(x)), int(std::floor(y)));
    const int reach = std::max(distance, 0) + 1;
    return QRect(centre, centre).adjusted(-reach, -reach, reach + 1, reach + 1);
}
