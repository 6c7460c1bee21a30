#pragma once

#include <QString>

namespace capture {

// How a long algorithm reports how far it got, lets the window live and learns that the user
// wants it to stop (Escape held).
class Progress {
public:
    virtual ~Progress() = default;

    // The progress bar's value (0..100) and the status bar panel "status".
    virtual void setProgress(int value) = 0;
    virtual void setStatusText(const QString& text) = 0;
    // Handles the pending window events.
    virtual void yield() = 0;

    // Escape held down: down now and already at the previous query, with no new press between.
    virtual bool EscapeHeld() = 0;
    // The same query asked `queries` times in a row with nothing run in between (no events,
    // no paint): the 0-based number of the first that answers held, or -1. A host whose key
    // state cannot change between such queries answers it without asking every time.
    virtual int escapeHeldWithin(int queries) {
        for (int i = 0; i < queries; ++i)
            if (EscapeHeld())
                return i;
        return -1;
    }
};

} // namespace capture
