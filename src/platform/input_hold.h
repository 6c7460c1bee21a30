#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace platform {

// Keeps a window and the windows it owns from taking the user's input while a long command
// runs, without disabling them: disabling greys every control out and back, two repaints of
// the whole window for a command that may last a fraction of a second. Clicks, keys, the
// wheel, hover, drops and shortcuts are dropped before they reach any control, as they would
// be in a disabled window. Application-wide event filters still see every key first (the
// Escape key the commands poll).
class InputHold : public QObject {
    Q_OBJECT
public:
    explicit InputHold(QWidget& window);
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    void setHeld(bool held);
    bool held() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shortcuts are matched before the key reaches a window: they are refused at the focused
    // control, through an application filter that looks at nothing else.
    class ShortcutRefusal : public QObject {
    public:
        explicit ShortcutRefusal(const InputHold& hold) : hold_(hold) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        const InputHold& hold_;
    };

    bool owns(const QObject* object) const;

    QWidget& window_;
    bool held_ = false;
    ShortcutRefusal shortcuts_;
    std::vector<QPointer<QWindow>> windows_;
};

} // namespace platform
