#pragma once

#include "platform/coarse_timer.h"

#include <QObject>
#include <functional>
#include <optional>

namespace platform {

// Answers "is Escape held?" for the long commands that poll it (tracers, scan). Held means down
// now and already down at the previous query with no new press since, so a press that a query
// sees first does not count. The key's state comes from the X11 keymap where there is one, else
// from key events seen by an application event filter; tests replace it with a probe.
class EscapeKey : public QObject {
    Q_OBJECT
public:
    explicit EscapeKey(QObject* parent = nullptr);
    ~EscapeKey() override;

    bool EscapeHeld();
    // EscapeHeld asked `queries` times in a row with no events handled in between: the 0-based
    // number of the first that answers held, or -1.
    int heldWithin(int queries);
    // A new command starts: the keymap answer kept from the last one must not stand for its
    // first query (a key pressed in between would be missed for a few milliseconds).
    void commandStarts();

    // Replaces the key-state source (tests): the probe says whether the key is down now.
    void setProbe(std::function<bool()> probe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyDownNow();

    std::function<bool()> probe_;
    bool downAtLastQuery_ = false;
    bool pressedSinceQuery_ = false;
    bool downByEvents_ = false;
    // The last answer of the X server's keymap (none without X11) and when it was given.
    std::optional<bool> downInKeymap_;
    CoarseTimer keymapAsked_;
};

} // namespace platform
