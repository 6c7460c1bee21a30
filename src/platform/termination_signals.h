#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the thread that made this object, for as
// long as it lives. The handler itself only writes the signal's number into a pipe, which is
// all a signal handler may safely do; the rest happens in the event loop, where anything may.
// One instance at a time; the previous handlers come back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // One of the three signals arrived (its number).
    void received(int signalNumber);

private:
    void readPipe();

    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
