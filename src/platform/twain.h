#pragma once

#include "platform/sane_library.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class QWidget;

namespace platform {

// The scanner library of the program, over SANE: whether scanning is possible, the choice of
// source, the acquisition of one image and its release. The SANE library is loaded on first use
// and kept until destruction; the chosen source is remembered for this object's lifetime. An
// acquired image is known by a handle, a positive number that is never reused.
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
    // later acquisitions. 1 when a source was chosen, 0 when cancelled. Throws RuntimeError
    // when SANE is not available or cannot list its devices.
    std::int32_t TWAIN_SelectImageSource(QWidget* parent);

    // Acquires one image with the chosen source (the first device when none was chosen) through
    // the acquisition dialog and a progress window owned by parent's window. Returns the
    // handle of the image, or 0 when the user cancelled or nothing was acquired. flags is
    // accepted for the callers' sake and has no meaning here. Throws RuntimeError on a device
    // failure or when there is no device.
    std::int32_t TWAIN_AcquireNative(QWidget* parent, std::int32_t flags);

    // Releases the image of a handle; 0, an unknown or an already released handle do nothing.
    void TWAIN_FreeNative(std::int32_t handle);

    // The image of a live handle, or null for 0, unknown and released handles.
    const QImage* nativeImage(std::int32_t handle) const;
    // Number of acquired images not yet released.
    int liveImages() const { return int(images_.size()); }
    // Name of the source chosen in the selection dialog, or empty.
    QString selectedSource() const { return selected_.name; }

private:
    SaneLibrary& library();
    SaneDeviceInfo sourceToUse();

    QString libraryName_;
    std::unique_ptr<SaneLibrary> library_;
    SaneDeviceInfo selected_;
    std::map<std::int32_t, QImage> images_;
    std::int32_t lastHandle_ = 0;
};

} // namespace platform
