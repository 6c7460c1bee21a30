#pragma once

#include "platform/runtime_error.h"

#include <QList>
#include <QString>
#include <sane/sane.h>

namespace platform {

// Error number of every failure reported by the scanner layer.
inline constexpr int ScannerErrorNumber = 32000;

// The library file the scanner layer loads when none is named.
inline const QString DefaultSaneLibrary = QStringLiteral("libsane.so.1");

// One scanner or camera as SANE lists it.
struct SaneDeviceInfo {
    QString name;
    QString vendor;
    QString model;
    QString type;
};

// The SANE functions the scanner layer calls, resolved from the loaded library.
struct SaneApi {
    decltype(&::sane_init) init = nullptr;
    decltype(&::sane_exit) exit = nullptr;
    decltype(&::sane_get_devices) get_devices = nullptr;
    decltype(&::sane_open) open = nullptr;
    decltype(&::sane_close) close = nullptr;
    decltype(&::sane_get_option_descriptor) get_option_descriptor = nullptr;
    decltype(&::sane_control_option) control_option = nullptr;
    decltype(&::sane_start) start = nullptr;
    decltype(&::sane_get_parameters) get_parameters = nullptr;
    decltype(&::sane_read) read = nullptr;
    decltype(&::sane_cancel) cancel = nullptr;
    decltype(&::sane_strstatus) strstatus = nullptr;
};

// libsane loaded at run time and initialised for the lifetime of the object, so the program
// runs on machines without it. SANE keeps process-wide state: keep one instance at a time.
class SaneLibrary {
public:
    // Loads and initialises the library file; isAvailable() tells whether that worked.
    explicit SaneLibrary(const QString& fileName = DefaultSaneLibrary);
    ~SaneLibrary();
    SaneLibrary(const SaneLibrary&) = delete;
    SaneLibrary& operator=(const SaneLibrary&) = delete;

    bool isAvailable() const { return initialised_; }
    // Why the library is not available (empty when it is).
    QString loadError() const { return loadError_; }

    // The resolved functions; only valid while isAvailable().
    const SaneApi& api() const { return api_; }

    // The scanners and cameras SANE can reach now; throws RuntimeError when listing fails.
    QList<SaneDeviceInfo> devices() const;

    // SANE's own text for a status.
    QString statusText(SANE_Status status) const;
    // The error for a failed call: what failed, then SANE's text for the status.
    RuntimeError failure(const QString& what, SANE_Status status) const;

private:
    void* handle_ = nullptr;
    bool initialised_ = false;
    QString loadError_;
    SaneApi api_;
};

} // namespace platform
