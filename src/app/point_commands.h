#pragma once

#include "app/command_shell.h"
#include "app/plot_views.h"

class Document;
struct Graphize1;

namespace app {

// Appending one captured point, as a click, a tracer, the scan and the recovery do: the store's
// limit, the last-point position and the refreshes that follow.
class PointCommands {
public:
    PointCommands(Document& document, Graphize1& state, PlotViews& views, CommandShell& shell)
        : document_(document), state_(state), views_(views), shell_(shell) {}

    // Appends (CurX, CurY). True when the store was already full: the count and the list are
    // shown, then the limit message, and nothing is appended.
    bool AddPoint(bool refresh);
    // Appends (x, y); the last-point position becomes the pointer's. With refresh the list and
    // the count are shown; the first point enables the data commands. True, after the limit
    // message, when the store was already full.
    bool AddPointXY(bool refresh, float x, float y);

private:
    Document& document_;
    Graphize1& state_;
    PlotViews& views_;
    CommandShell& shell_;
};

} // namespace app
