#include "platform/twain.h"

#include "platform/message_box.h"
#include "platform/sane_device.h"
#include "platform/scanner_dialogs.h"

#include <QCoreApplication>

namespace platform {

namespace {

// The settings the acquisition dialog offers, in the order they are applied: the mode first and
// the depth next, since either may change what the others accept.
constexpr const char* OfferedSettings[] = {"mode", "depth", "resolution"};

// How long the progress window waits for news from the scan between looks at its own events.
constexpr std::chrono::milliseconds LookInterval(20);
// How long closing waits for a cancelled scan before leaving it to end on its own.
constexpr std::chrono::seconds LongestEndAtClose(3);

} // namespace

Twain::Twain(QString libraryName) : libraryName_(std::move(libraryName)) {}

Twain::~Twain() {
    if (!worker_)
        return;
    worker_->cancel();
    // A device that does not come back keeps its thread, and the thread the library it uses.
    if (!worker_->waitUntilFinished(LongestEndAtClose))
        worker_->detach();
}

SaneLibrary& Twain::library() {
    if (!library_)
        library_ = std::make_shared<SaneLibrary>(libraryName_);
    return *library_;
}

bool Twain::scanStillEnding() const {
    return worker_ && !worker_->finished();
}

bool Twain::endLastScan(QWidget* parent) {
    if (!worker_)
        return true;
    if (worker_->finished()) {
        worker_.reset();
        return true;
    }
    ScanProgressWindow progress(
        parent, QCoreApplication::translate("platform::Twain",
                                            "Waiting for the scanner to end the last scan..."));
    while (!worker_->waitForNews(LookInterval).finished)
        if (!progress.keepWaiting())
            return false;
    worker_.reset();
    return true;
}

std::int32_t Twain::TWAIN_IsAvailable() {
    return library().isAvailable() ? 1 : 0;
}

std::int32_t Twain::TWAIN_SelectImageSource(QWidget* parent) {
    const SaneLibrary& sane = library();
    if (!sane.isAvailable())
        throw RuntimeError(ScannerErrorNumber, sane.loadError());
    if (!endLastScan(parent))
        return 0;
    const QList<SaneDeviceInfo> devices = sane.devices();
    const QString chosen = ShowSourceDialog(parent, {devices, selected_.name});
    if (chosen.isEmpty())
        return 0;
    for (const SaneDeviceInfo& d : devices) {
        if (d.name == chosen) {
            selected_ = d;
            return 1;
        }
    }
    selected_ = {chosen, {}, {}, {}};
    return 1;
}

std::optional<SaneDeviceInfo> Twain::sourceToUse() {
    if (!selected_.name.isEmpty())
        return selected_;
    const QList<SaneDeviceInfo> devices = library().devices();
    if (devices.isEmpty())
        return std::nullopt;
    return devices.first();
}

std::int32_t Twain::TWAIN_AcquireNative(QWidget* parent, std::int32_t /*flags*/) {
    const SaneLibrary& sane = library();
    if (!sane.isAvailable())
        throw RuntimeError(ScannerErrorNumber, sane.loadError());
    if (!endLastScan(parent))
        return 0;
    const std::optional<SaneDeviceInfo> source = sourceToUse();
    if (!source) {
        // As a source manager without sources tells it: a notice, not a failure.
        MsgBox(QStringLiteral("No scanner or camera was found."), Msg::Information);
        return 0;
    }
    auto device = std::make_unique<SaneDevice>(sane, source->name);

    ScanSettingsRequest request{*source, {}};
    for (const char* name : OfferedSettings) {
        const std::optional<SaneSetting> s = device->setting(QString::fromLatin1(name));
        if (s && s->settable)
            request.settings.append(*s);
    }
    const std::optional<ScanValues> values = ShowScanSettingsDialog(parent, request);
    if (!values)
        return 0;
    for (const auto& [name, value] : *values)
        device->setValue(name, value);

    ScanProgressWindow progress(parent);
    worker_ = std::make_unique<ScanWorker>(library_, std::move(device));
    for (;;) {
        const ScanWorker::News news = worker_->waitForNews(LookInterval);
        for (const ScanWorker::Progress& p : news.reports) {
            if (!progress.update(p.done, p.total)) {
                worker_->cancel();
                return 0;
            }
        }
        if (news.finished)
            break;
        if (news.reports.isEmpty() && !progress.keepWaiting()) {
            worker_->cancel();
            return 0;
        }
    }
    const std::unique_ptr<ScanWorker> ended = std::move(worker_);
    std::optional<QImage> image = ended->takeResult();
    if (!image)
        return 0;
    const std::int32_t handle = ++lastHandle_;
    images_.emplace(handle, std::move(*image));
    return handle;
}

void Twain::TWAIN_FreeNative(std::int32_t handle) {
    images_.erase(handle);
}

const QImage* Twain::nativeImage(std::int32_t handle) const {
    const auto found = images_.find(handle);
    return found == images_.end() ? nullptr : &found->second;
}

} // namespace platform
