#include "image/dot_shape.h"

#include <algorithm>

QVector<QPoint> dotPixels(QPoint centre, int diameter) {
    const int d = std::max(1, diameter);
    // The d x d box around the centre, in doubled coordinates relative to the dot's centre so
    // that both parities stay in whole numbers: offsets -(d - 1), -(d - 3), ..., d - 1.
    const int left = centre.x() - d / 2;
    const int top = centre.y() - d / 2;
    const int radiusSquared = d * d;
    QVector<QPoint> pixels;
    pixels.reserve(d * d);
    for (int j = 0; j < d; ++j) {
        const int dy = 2 * j - d + 1;
        for (int i = 0; i < d; ++i) {
            const int dx = 2 * i - d + 1;
            if (dx * dx + dy * dy <= radiusSquared)
                pixels.append(QPoint(left + i, top + j));
        }
    }
    return pixels;
}
