#pragma once

#include "platform/sane_device.h"

#include <QImage>
#include <QList>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace platform {

// One scan of an opened device on a thread of its own, so that a device that hangs in a read
// never holds up the user interface. The caller collects the progress reports and may cancel:
// the thread then ends the device's scan at its next report. The device is closed on that thread
// once the scan has ended, so nothing may use the device before finished() is true; the thread
// shares the library with the caller, so a detached thread keeps it loaded until it ends.
class ScanWorker {
public:
    // Bytes read so far and bytes expected (-1 when not known), as the scan reports them.
    struct Progress {
        qint64 done = 0;
        qint64 total = -1;
    };
    // What happened since the last look.
    struct News {
        QList<Progress> reports;
        bool finished = false;
    };

    // Starts scanning on a new thread; the worker owns the device (opened by library) from now on.
    ScanWorker(std::shared_ptr<const SaneLibrary> library, std::unique_ptr<SaneDevice> device);
    // Waits for the thread unless it was detached.
    ~ScanWorker();
    ScanWorker(const ScanWorker&) = delete;
    ScanWorker& operator=(const ScanWorker&) = delete;

    // Waits at most timeout for a report or the end, and returns what arrived in order.
    News waitForNews(std::chrono::milliseconds timeout);
    // Whether the thread has ended the scan and closed the device.
    bool finished() const;
    // Waits at most timeout for the end; true when it came.
    bool waitUntilFinished(std::chrono::milliseconds timeout);
    // Asks the scan to stop at its next report.
    void cancel();
    // After the end: the picture, or nothing when cancelled or nothing came; throws the
    // RuntimeError that ended the scan.
    std::optional<QImage> takeResult();
    // Lets the thread run on alone (it keeps what it uses alive); for a scan that never ends.
    void detach();

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace platform
