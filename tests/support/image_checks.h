#pragma once

// Whole-image checks shared by the imaging tests.
#include <QImage>

namespace testing {

// Every pixel fully opaque.
inline bool allOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// Every pixel opaque black or opaque white.
inline bool onlyBlackAndWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != 0xFF000000u && p != 0xFFFFFFFFu)
                return false;
        }
    return true;
}

} // namespace testing
