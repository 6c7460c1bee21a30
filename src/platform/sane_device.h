#pragma once

#include "platform/sane_library.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

// One setting of a device as a dialog can offer it: the current value and what it may become.
struct SaneSetting {
    QString name;         // SANE's option name, e.g. "resolution"
    QString title;        // the device's own caption for it
    QString unit;         // "dpi", "bit", "mm"... or empty
    QString value;        // current value as text
    QStringList choices;  // the values to pick from, when the device lists them
    bool isRange = false; // else: a value between minimum and maximum in steps of step
    double minimum = 0;
    double maximum = 0;
    double step = 0;       // 0: any value in the range
    bool settable = false; // false: the device only reports it
};

// Progress of a scan: bytes read so far and bytes expected (-1 when not known). Returns false
// when the user cancelled.
using SaneProgress = std::function<bool(qint64 done, qint64 total)>;

// An opened SANE device: its settings and the scan of one picture. Closed on destruction.
class SaneDevice {
public:
    // Opens the device by name; throws RuntimeError when it cannot be opened.
    SaneDevice(const SaneLibrary& library, const QString& name);
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

    // The active setting of that name with a single value, or nothing.
    std::optional<SaneSetting> setting(const QString& name) const;

    // Sets a setting from text ("Color", "300", "yes"); the device's settings are read afresh
    // for each call, since setting one may change the others. Throws RuntimeError when the
    // setting does not exist, is inactive or read-only, or the device refuses the value.
    void setValue(const QString& name, const QString& text);

    // Scans one picture (all its frames). Returns nothing when the user cancelled through
    // progress or the device delivered nothing; throws RuntimeError on a device failure.
    // The device's scan is ended in every case.
    std::optional<QImage> scan(const SaneProgress& progress);

private:
    struct Option {
        SANE_Int index = 0;
        const SANE_Option_Descriptor* descriptor = nullptr;
    };
    Option find(const QString& name) const;
    QString valueText(const Option& option) const;

    const SaneLibrary& library_;
    const SaneApi& sane_;
    QString name_;
    SANE_Handle handle_ = nullptr;
};

} // namespace platform
