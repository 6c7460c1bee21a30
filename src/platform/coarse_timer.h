#pragma once

#include <QtGlobal>

#include <ctime>

namespace platform {

// Milliseconds since start() on the kernel's coarse monotonic clock: read without a system call
// and far cheaper than QElapsedTimer's precise clock, at the resolution of the kernel's tick (a
// few milliseconds). For the checks a long command makes thousands of times a second ("time to
// let events run?"), where a few milliseconds either way change nothing the user sees.
class CoarseTimer {
public:
    void start() {
        started_ = now();
        valid_ = true;
    }
    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    qint64 elapsed() const { return now() - started_; }

private:
    static qint64 now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    qint64 started_ = 0;
    bool valid_ = false;
};

} // namespace platform
