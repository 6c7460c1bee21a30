#include "image/black_white_pixels.h"

#include <cstdint>

bool isBlackAndWhite(const QImage& picture) {
    if (picture.isNull())
        return true;
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        // Adding one turns 0x000000 into 1 and 0xFFFFFF into 0 (in the low 24 bits); any other
        // colour gives more. The row is tested whole so the loop stays branch-free.
        std::uint32_t worst = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t folded = (row[x] + 1u) & 0x00FFFFFFu;
            worst = folded > worst ? folded : worst;
        }
        if (worst > 1)
            return false;
    }
    return true;
}
