#include "app/snap.h"

#include "platform/numbers.h"

#include <cmath>

namespace {

// Pure black only; outside the image nothing is dark.
bool dark(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    return (reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xFFFFFF) == 0;
}

} // namespace

std::optional<QPointF> SnapToXY(const QImage& plot, float x, float y, int mode, int distance) {
    if (mode < 1 || mode > 3)
        return std::nullopt;
    const int px = numbers::toInt32(x);
    const int py = numbers::toInt32(y);
    float sumX = 0;
    float sumY = 0;
    float n = 0;
    for (int i = -distance; i <= distance; ++i) {
        if (mode == 1 && dark(plot, px + i, py)) {
            sumX += float(i);
            n += 1;
        } else if (mode == 2 && dark(plot, px, py + i)) {
            sumY += float(i);
            n += 1;
        } else if (mode == 3) {
            for (int j = -distance; j <= distance; ++j) {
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
