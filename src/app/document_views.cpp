/*
 * Gathers the document's change signals into one update of the views. The flag pending_ records a
 * change not yet shown, held_ counts nested holds, and scheduled_ allows one queued timer at a
 * time. Each release must match an earlier hold.
 */
#include "app/document_views.h"

#include "document/document.h"

#include <QTimer>

namespace app {

DocumentViews::DocumentViews(Document& document, StateViews& views, QObject* parent)
    : QObject(parent), document_(document), views_(views) {
    connect(&document_, &Document::pointsChanged, this, &DocumentViews::announced);
    connect(&document_, &Document::blockersChanged, this, &DocumentViews::announced);
}

void DocumentViews::hold() {
    ++held_;
}

void DocumentViews::release() {
    // With two holds open, the first release leaves 1 and does nothing; the second reaches 0 and
    // schedules.
    if (--held_ == 0 && pending_)
        schedule();
}

void DocumentViews::announced() {
    pending_ = true;
    if (held_ == 0)
        schedule();
}

void DocumentViews::schedule() {
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &DocumentViews::deliver);
}

void DocumentViews::deliver() {
    scheduled_ = false;
    // A hold begun after the delivery was asked for keeps it until its end.
    if (held_ > 0 || !pending_)
        return;
    // Cleared before the views are called, so a change announced meanwhile is delivered later.
    pending_ = false;
    const PointStore& points = document_.points();
    views_.setNpts(points.ListCount());
    views_.EnableDataCommands(points.DataCount() > 0);
    views_.EnableBlockerCommands(document_.blockers().BlockCount > 0);
}

} // namespace app
