#pragma once

#include <set>
#include <sys/types.h>

namespace platform {

// The threads a SANE backend starts while it scans, watched so that a scan is never ended while
// one of them is busy.
//
// Backends built on SANE's thread helper (the test backend among them) read the device on a
// thread of their own, write into a pipe that sane_read drains, and end that thread with
// pthread_cancel in asynchronous mode, both in sane_cancel and in the sane_read that takes a
// frame's last bytes. Cancelled inside malloc or free (the reader allocates its buffer as it starts
// and frees it after its last write), the thread dies holding the allocator's lock, its own exit
// then waits for that lock and sane_cancel waits for the exit: the scan hangs for good. A reader
// asleep in a system call (blocked on the full pipe) or already gone is safe to cancel, so the
// scan waits for that state before each sane_read and before sane_cancel.
class SaneReaderThreads {
public:
    // Remembers the threads the process has now: those started later count as the backend's.
    SaneReaderThreads();

    // Waits until each thread started since construction is asleep in the kernel or has ended.
    // The wait is bounded: a thread still busy after a few seconds is no reader between two
    // writes, and is not waited for again.
    void waitUntilIdle();

private:
    std::set<pid_t> ignored_;
};

} // namespace platform
