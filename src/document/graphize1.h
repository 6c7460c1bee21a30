#pragma once

#include "capture/draw_erase.h"
#include "capture/grid_buster.h"
#include "capture/scan_area.h"
#include "data/list_scroll.h"
#include "data/num_format.h"
#include "settings/settings.h"

#include <cstdint>
#include <optional>

// The program's shared state besides the document (settings, formats, read-outs, gestures),
// owned by the main window for the whole run and handed by reference to whatever needs it.
// Booleans follow the program's rule: any nonzero is true.
struct Graphize1 {
    // True from the start of loading until the initialisation is done; layout waits meanwhile.
    bool FormLoading = false;

    Settings settings;
    // The data format of list lines and files, and the delimiter it builds. A delimiter setting
    // outside 0..3 keeps the one before, so the first is the tab: X and Y are never run together.
    NumFormat format;
    QString DelimStr = QStringLiteral("\t");
    // The data file last chosen for saving.
    QString DataFileName;
    // Real coordinates of the last pointer position converted while calibrated.
    float CurX = 0;
    float CurY = 0;
    // Size of one pixel step at the last converted position, in real units or percent.
    float ResX = 0;
    float ResY = 0;
    // Pixel column and row counted upward from the image's bottom edge, of the last pointer
    // position and of the last appended point.
    std::int16_t CurPixX = 0;
    std::int16_t CurPixY = 0;
    std::int16_t LastPixX = 0;
    std::int16_t LastPixY = 0;

    // The page (from 1) of the PDF document the image from a file was drawn from, and the
    // resolution in dpi it was drawn at; 0 when the file is an image file.
    int PdfPage = 0;
    int PdfDpi = 0;
    // The answer to the black-and-white question for the shown picture (true: it was reduced);
    // nothing when it was not asked. A project keeps it, so that opening asks no more.
    std::optional<bool> ReducedToBlackWhite;

    // The list panel's selection.
    ListScroll list;
    // A trace is under way: clicks are ignored and pointer moves keep the status text.
    bool Tracing = false;
    // The scan rectangle being dragged, the draw/erase stroke and the grid crossings found by
    // the last Grid Buster walk.
    capture::ScanBandState scan;
    capture::StrokeState stroke;
    capture::GridCrossings gridCrossings;
    // The next click in the blocker tool places a blocker.
    bool BlockArmed = false;
    // Side of the square the magnifier copies, in image pixels.
    int ZoomSpan = 0;
    // The integration range, as indices into the captured points, and whether its shading is on
    // the plot (the overlay redraws it while it is).
    std::int16_t IntLo = 0;
    std::int16_t IntHi = 0;
    bool IntegralShown = false;
};
