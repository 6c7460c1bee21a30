#include "real_input.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <ctime>

#ifdef GRAPHIZE_BENCH_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace bench {

namespace {

#ifdef GRAPHIZE_BENCH_XTEST
// The X server's display when it has the XTest extension, asked once: the question is a round
// trip to the server, which is no part of the program's cost of a move.
Display* xTestDisplay() {
    static Display* const display = [] {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* candidate = x11 != nullptr ? x11->display() : nullptr;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        return candidate != nullptr &&
                       XTestQueryExtension(candidate, &event, &error, &major, &minor)
                   ? candidate
                   : nullptr;
    }();
    return display;
}

unsigned int xButton(Qt::MouseButton button) {
    return button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
}

// Sends the input to the X server; false where there is none with XTest.
bool sendToServer(QWidget* widget, QPoint local, QEvent::Type type, Qt::MouseButton button) {
    Display* display = xTestDisplay();
    if (display == nullptr)
        return false;
    const QPoint global = widget->mapToGlobal(local) * widget->devicePixelRatio();
    if (type == QEvent::MouseMove || type == QEvent::Enter)
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    else
        XTestFakeButtonEvent(display, xButton(button), type == QEvent::MouseButtonPress,
                             CurrentTime);
    XFlush(display);
    return true;
}
#else
bool sendToServer(QWidget*, QPoint, QEvent::Type, Qt::MouseButton) {
    return false;
}
#endif

// Watches the widget for the input event of a kind and its window for the repaint after it.
class PaintedAfter : public QObject {
public:
    PaintedAfter(QWidget* widget, QEvent::Type input, bool paints)
        : widget_(widget), input_(input), paints_(paints) {
        widget_->installEventFilter(this);
        widget_->window()->installEventFilter(this);
    }
    ~PaintedAfter() override {
        widget_->removeEventFilter(this);
        widget_->window()->removeEventFilter(this);
    }
    PaintedAfter(const PaintedAfter&) = delete;
    PaintedAfter& operator=(const PaintedAfter&) = delete;

    // Lets events run, waiting for them, until the repaint after the input has run. A command
    // that lets events run while it works (a trace) repaints before its end too: the rounds go
    // on until one paints nothing more, so its last paint is waited for as well. The wait
    // sleeps until events come, as the program's own event loop does while the X server works
    // (QCoreApplication::processEvents with a time drops WaitForMoreEvents and would spin,
    // counting CPU time that is no part of the program's).
    bool wait() {
        QTimer giveUp;
        giveUp.setSingleShot(true);
        giveUp.start(2000);
        QEventLoop loop;
        while (!done() && giveUp.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (!done())
            return false;
        while (paints_ && painted_) {
            painted_ = false;
            QCoreApplication::processEvents();
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == input_)
            received_ = true;
        else if (received_ && watched == widget_->window() &&
                 event->type() == QEvent::UpdateRequest)
            painted_ = true;
        return false;
    }

private:
    bool done() const { return paints_ ? painted_ : received_; }

    QWidget* widget_;
    QEvent::Type input_;
    bool paints_;
    bool received_ = false;
    bool painted_ = false;
};

bool send(QWidget* widget, QPoint local, QEvent::Type type, Qt::MouseButton button, bool paints) {
    PaintedAfter watch(widget, type, paints);
    if (!sendToServer(widget, local, type, button)) {
        QWindow* window = widget->window()->windowHandle();
        const QPoint at = widget->mapTo(widget->window(), local);
        if (type == QEvent::MouseMove || type == QEvent::Enter)
            QTest::mouseMove(window, at);
        else if (type == QEvent::MouseButtonPress)
            QTest::mousePress(window, button, Qt::NoModifier, at);
        else
            QTest::mouseRelease(window, button, Qt::NoModifier, at);
    }
    return watch.wait();
}

} // namespace

bool movePointer(QWidget* widget, QPoint local) {
    return send(widget, local, QEvent::MouseMove, Qt::NoButton, true);
}

void enterWindow(QWidget* widget) {
    send(widget, QPoint(1, 1), QEvent::Enter, Qt::NoButton, false);
}

bool pressButton(QWidget* widget, QPoint local, Qt::MouseButton button, bool paints) {
    return send(widget, local, QEvent::MouseButtonPress, button, paints);
}

bool releaseButton(QWidget* widget, QPoint local, Qt::MouseButton button, bool paints) {
    return send(widget, local, QEvent::MouseButtonRelease, button, paints);
}

double processCpuMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

} // namespace bench
