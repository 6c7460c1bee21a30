/*
 * Runs a device's scan on a thread of its own and exchanges progress, cancellation and the result
 * with the owner through a State guarded by its mutex. Reports collect there until waitForNews
 * takes them, while cancel sets a flag that the scan sees at its next progress report. Thread and
 * worker share ownership of the State, so a detached scan can outlive the worker.
 */
#include "platform/scan_worker.h"

#include <condition_variable>
#include <exception>
#include <mutex>

namespace platform {

struct ScanWorker::State {
    std::shared_ptr<const SaneLibrary> library; // outlives the device, which it closes
    std::unique_ptr<SaneDevice> device;
    std::mutex mutex;
    std::condition_variable changed;
    QList<Progress> reports;
    bool cancelled = false;
    bool finished = false;
    std::optional<QImage> image;
    std::exception_ptr error;
};

void ScanWorker::run(const std::shared_ptr<State>& state) {
    std::optional<QImage> image;
    std::exception_ptr error;
    try {
        image = state->device->scan([&state](qint64 done, qint64 total) {
            const std::lock_guard lock(state->mutex);
            state->reports.append({done, total});
            state->changed.notify_all();
            return !state->cancelled;
        });
    } catch (...) {
        // An exception leaving the thread function would end the program, so it is kept for
        // takeResult to rethrow.
        error = std::current_exception();
    }
    // The device is closed before finished is set, so whoever sees finished can rely on that, and
    // outside the lock, so closing holds up nobody.
    state->device.reset();
    const std::lock_guard lock(state->mutex);
    state->image = std::move(image);
    state->error = error;
    state->finished = true;
    state->changed.notify_all();
}

ScanWorker::ScanWorker(std::shared_ptr<const SaneLibrary> library,
                       std::unique_ptr<SaneDevice> device)
    : state_(std::make_shared<State>()) {
    state_->library = std::move(library);
    state_->device = std::move(device);
    // The State must be complete before this line, as run uses the device without locking.
    thread_ = std::thread(run, state_);
}

// Blocks until the scan has ended, unless detach was called; it does not cancel the scan.
ScanWorker::~ScanWorker() {
    if (thread_.joinable())
        thread_.join();
}

ScanWorker::News ScanWorker::waitForNews(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, timeout,
                             [this] { return !state_->reports.isEmpty() || state_->finished; });
    News news;
    // Takes all waiting reports at once. After a timeout the list is empty and finished false.
    news.reports.swap(state_->reports);
    news.finished = state_->finished;
    return news;
}

bool ScanWorker::finished() const {
    const std::lock_guard lock(state_->mutex);
    return state_->finished;
}

bool ScanWorker::waitUntilFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [this] { return state_->finished; });
}

void ScanWorker::cancel() {
    const std::lock_guard lock(state_->mutex);
    state_->cancelled = true;
}

// Meant for after the end: earlier, there is neither image nor error and the result is empty.
std::optional<QImage> ScanWorker::takeResult() {
    const std::lock_guard lock(state_->mutex);
    if (state_->error)
        std::rethrow_exception(state_->error);
    return std::move(state_->image);
}

void ScanWorker::detach() {
    if (thread_.joinable())
        thread_.detach();
}

} // namespace platform
