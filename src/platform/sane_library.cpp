/*
 * Loads the SANE library at run time, looks up its functions and initialises it. The constructor
 * does not throw when one of these steps fails: it leaves the reason in loadError_ and
 * initialised_ false, and devices() throws that reason later. The destructor undoes only the steps
 * that succeeded.
 */
#include "platform/sane_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The function type is deduced from the field of SaneApi being filled. Only the first missing name
// is recorded, as later ones find error already set.
template <typename Function>
bool resolve(void* handle, const char* symbol, Function& target, QString& error) {
    target = reinterpret_cast<Function>(dlsym(handle, symbol));
    if (!target && error.isEmpty())
        error = QStringLiteral("The scanner library has no function %1.")
                    .arg(QString::fromLatin1(symbol));
    return target != nullptr;
}

} // namespace

SaneLibrary::SaneLibrary(const QString& fileName) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a first call in mid-scan;
    // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
    handle_ = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        loadError_ = QStringLiteral("The scanner library %1 could not be loaded: %2")
                         .arg(fileName, QString::fromLocal8Bit(dlerror()));
        return;
    }
    bool all = true;
    all &= resolve(handle_, "sane_init", api_.init, loadError_);
    all &= resolve(handle_, "sane_exit", api_.exit, loadError_);
    all &= resolve(handle_, "sane_get_devices", api_.get_devices, loadError_);
    all &= resolve(handle_, "sane_open", api_.open, loadError_);
    all &= resolve(handle_, "sane_close", api_.close, loadError_);
    all &= resolve(handle_, "sane_get_option_descriptor", api_.get_option_descriptor, loadError_);
    all &= resolve(handle_, "sane_control_option", api_.control_option, loadError_);
    all &= resolve(handle_, "sane_start", api_.start, loadError_);
    all &= resolve(handle_, "sane_get_parameters", api_.get_parameters, loadError_);
    all &= resolve(handle_, "sane_read", api_.read, loadError_);
    all &= resolve(handle_, "sane_cancel", api_.cancel, loadError_);
    all &= resolve(handle_, "sane_strstatus", api_.strstatus, loadError_);
    // The handle stays open here; the destructor closes it.
    if (!all)
        return;

    SANE_Int version = 0;
    const SANE_Status status = api_.init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        loadError_ = QStringLiteral("The scanner library could not be initialised: %1")
                         .arg(statusText(status));
        return;
    }
    // Only the major number has to match. sane_exit is called here because initialised_ is still
    // false and the destructor will therefore not call it.
    if (SANE_VERSION_MAJOR(version) != SANE_CURRENT_MAJOR) {
        api_.exit();
        loadError_ = QStringLiteral("The scanner library has version %1, not %2.")
                         .arg(SANE_VERSION_MAJOR(version))
                         .arg(SANE_CURRENT_MAJOR);
        return;
    }
    initialised_ = true;
}

// sane_exit is code inside the library, so it must run before dlclose unmaps it.
SaneLibrary::~SaneLibrary() {
    if (initialised_)
        api_.exit();
    if (handle_)
        dlclose(handle_);
}

QList<SaneDeviceInfo> SaneLibrary::devices() const {
    if (!initialised_)
        throw RuntimeError(ScannerErrorNumber, loadError_);
    const SANE_Device** list = nullptr;
    const SANE_Status status = api_.get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        throw failure(QStringLiteral("The scanners could not be listed"), status);
    QList<SaneDeviceInfo> result;
    // The list ends with a null pointer. It belongs to SANE and holds only until the next listing
    // or sane_exit, so the strings are copied into QStrings.
    for (; list && *list; ++list) {
        const SANE_Device& d = **list;
        result.append({QString::fromUtf8(d.name), QString::fromUtf8(d.vendor),
                       QString::fromUtf8(d.model), QString::fromUtf8(d.type)});
    }
    return result;
}

// Also usable when the library did not load: without strstatus, or when it gives no text, the
// number is shown, as in "SANE status 4".
QString SaneLibrary::statusText(SANE_Status status) const {
    if (api_.strstatus) {
        if (const char* text = api_.strstatus(status))
            return QString::fromUtf8(text);
    }
    return QStringLiteral("SANE status %1").arg(int(status));
}

// Builds the error only; the caller throws it.
RuntimeError SaneLibrary::failure(const QString& what, SANE_Status status) const {
    return RuntimeError(ScannerErrorNumber, what + QStringLiteral(": ") + statusText(status));
}

} // namespace platform
