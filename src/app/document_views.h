#pragma once

#include <QObject>

class Document;

namespace app {

// The views that show nothing but the document's state.
class StateViews {
public:
    virtual ~StateViews() = default;

    // The count label npts.
    virtual void setNpts(int count) = 0;
    virtual void EnableDataCommands(bool enable) = 0;
    virtual void EnableBlockerCommands(bool enable) = 0;
};

// Observes the document and brings the state views up to date with it: the count from
// ListCount, the data commands from DataCount, the blocker commands from BlockCount. The
// announcements of one event-loop turn are delivered once, when events run next; while a hold
// lasts (a long command) they wait and are delivered once after its end. A command that shows
// the count before its end (Refresh List during a trace) still does so itself.
class DocumentViews : public QObject {
    Q_OBJECT
public:
    DocumentViews(Document& document, StateViews& views, QObject* parent = nullptr);

    void hold();
    void release();

private:
    void announced();
    void schedule();
    void deliver();

    Document& document_;
    StateViews& views_;
    int held_ = 0;
    bool pending_ = false;
    bool scheduled_ = false;
};

} // namespace app
