#pragma once

#include "platform/sane_library.h"
#include "platform/scan_worker.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// The scanner library of the program, over SANE: whether scanning is possible, the choice of
// source, the acquisition of one image and its release. The SANE library is loaded on first use
// and kept until destruction; the chosen source is remembered for this object's lifetime. An
// acquired image is known by a handle, a positive number that is never reused. The frames are
// read on a thread of their own while the progress window keeps the user interface alive; a
// scan cancelled there ends on that thread, and the scanner is used again only after it did.
class Twain {
public:
    // libraryName: the SANE library file to load (tests name one that does not exist).
    explicit Twain(QString libraryName = DefaultSaneLibrary);
    ~Twain();
    Twain(const Twain&) = delete;
    Twain& operator=(const Twain&) = delete;

    // 1 when the SANE library can be used, else 0.
    std::int32_t TWAIN_IsAvailable();

    // Shows the source-selection dialog owned by parent's window and remembers the choice for
    // later acquisitions. 1 when a source was chosen, 0 when cancelled (also while waiting for a
    // cancelled scan to end). Throws RuntimeError when SANE is not available or cannot list its
    // devices.
    std::int32_t TWAIN_SelectImageSource(QWidget* parent);

    // Acquires one image with the chosen source (the first device when none was chosen) through
    // the acquisition dialog and a progress window owned by parent's window. Returns the
    // handle of the image, or 0 when the user cancelled, nothing was acquired, or there is no
    // device (which a message tells). Cancel in the progress window returns at once, even
    // while the device hangs. flags is accepted for the callers' sake and has no meaning here.
    // Throws RuntimeError on a device failure.
    std::int32_t TWAIN_AcquireNative(QWidget* parent, std::int32_t flags);

    // Releases the image of a handle; 0, an unknown or an already released handle do nothing.
    void TWAIN_FreeNative(std::int32_t handle);

    // The image of a live handle, or null for 0, unknown and released handles.
    const QImage* nativeImage(std::int32_t handle) const;
    // Number of acquired images not yet released.
    int liveImages() const { return int(images_.size()); }
    // Name of the source chosen in the selection dialog, or empty.
    QString selectedSource() const { return selected_.name; }
    // Whether a cancelled scan is still ending on its thread.
    bool scanStillEnding() const;

private:
    SaneLibrary& library();
    std::optional<SaneDeviceInfo> sourceToUse();
    bool endLastScan(QWidget* parent);

    QString libraryName_;
    std::shared_ptr<SaneLibrary> library_;
    SaneDeviceInfo selected_;
    std::map<std::int32_t, QImage> images_;
    std::int32_t lastHandle_ = 0;
    std::unique_ptr<ScanWorker> worker_; // the last scan, until its thread has ended
};

} // namespace platform
