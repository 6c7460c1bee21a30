/*
 * Checks a palette index before reading its colour from the table.
 */
#include "capture/classic_palette.h"

#include "platform/runtime_error.h"

namespace capture {

QRgb classicColor(int index) {
    if (index < 0 || index > 15)
        throw invalidCallError();
    return ClassicPalette[index];
}

} // namespace capture
