#pragma once

#include "app/command_shell.h"
#include "app/plot_views.h"
#include "app/point_list_host.h"

class Document;
class DocumentHistory;
struct Graphize1;

namespace app {

// The commands on the captured points and the working list: appending one point (a click, a
// tracer, the scan, the recovery), clearing all of them, deleting the list's selection,
// rebuilding the list from the points and saving it to a data file. Each is one undo step where
// the user can undo it.
class PointCommands {
public:
    struct Hosts {
        PlotViews& views;
        CommandShell& shell;
        PointListHost& list;
    };

    PointCommands(Document& document, DocumentHistory& history, Graphize1& state,
                  const Hosts& hosts)
        : document_(document), history_(history), state_(state), views_(hosts.views),
          shell_(hosts.shell), list_(hosts.list) {}

    // Appends (CurX, CurY). True when the store was already full: the count and the list are
    // shown, then the limit message, and nothing is appended.
    bool AddPoint(bool refresh);
    // Appends (x, y); the last-point position becomes the pointer's. With refresh the list and
    // the count are shown; the first point enables the data commands. True, after the limit
    // message, when the store was already full.
    bool AddPointXY(bool refresh, float x, float y);

    // Empties the points and the list (after asking, with ask), then clears the plot's marks in
    // any case.
    void ClearAllData(bool ask);
    // "Clear Selected Data": the selected run leaves the list and the captured points.
    void clearSelectedData();
    // Rebuilds the working list from the captured points; an error is shown.
    void CopyDataToList();
    // Writes the working list, after an optional title line, to a data file chosen by the user;
    // true when the file was written.
    bool SavePoints();

private:
    Document& document_;
    DocumentHistory& history_;
    Graphize1& state_;
    PlotViews& views_;
    CommandShell& shell_;
    PointListHost& list_;
};

} // namespace app
