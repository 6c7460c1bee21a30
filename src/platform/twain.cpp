#include "platform/twain.h"

#include "platform/sane_device.h"
#include "platform/scanner_dialogs.h"

namespace platform {

namespace {

// The settings the acquisition dialog offers, in the order they are applied: the mode first and
// the depth next, since either may change what the others accept.
constexpr const char* OfferedSettings[] = {"mode", "depth", "resolution"};

} // namespace

Twain::Twain(QString libraryName) : libraryName_(std::move(libraryName)) {}

Twain::~Twain() = default;

SaneLibrary& Twain::library() {
    if (!library_)
        library_ = std::make_unique<SaneLibrary>(libraryName_);
    return *library_;
}

std::int32_t Twain::TWAIN_IsAvailable() {
    return library().isAvailable() ? 1 : 0;
}

std::int32_t Twain::TWAIN_SelectImageSource(QWidget* parent) {
    const QList<SaneDeviceInfo> devices = library().devices();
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

SaneDeviceInfo Twain::sourceToUse() {
    if (!selected_.name.isEmpty())
        return selected_;
    const QList<SaneDeviceInfo> devices = library().devices();
    if (devices.isEmpty())
        throw RuntimeError(ScannerErrorNumber, QStringLiteral("No scanner or camera was found."));
    return devices.first();
}

std::int32_t Twain::TWAIN_AcquireNative(QWidget* parent, std::int32_t /*flags*/) {
    const SaneLibrary& sane = library();
    if (!sane.isAvailable())
        throw RuntimeError(ScannerErrorNumber, sane.loadError());
    const SaneDeviceInfo source = sourceToUse();
    SaneDevice device(sane, source.name);

    ScanSettingsRequest request{source, {}};
    for (const char* name : OfferedSettings) {
        const std::optional<SaneSetting> s = device.setting(QString::fromLatin1(name));
        if (s && s->settable)
            request.settings.append(*s);
    }
    const std::optional<ScanValues> values = ShowScanSettingsDialog(parent, request);
    if (!values)
        return 0;
    for (const auto& [name, value] : *values)
        device.setValue(name, value);

    ScanProgressWindow progress(parent);
    std::optional<QImage> image = device.scan(
        [&progress](qint64 done, qint64 total) { return progress.update(done, total); });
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
