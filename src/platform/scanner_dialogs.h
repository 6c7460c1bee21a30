#pragma once

#include "platform/sane_device.h"
#include "platform/sane_library.h"

#include <QList>
#include <QPair>
#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace platform {

// What the source-selection dialog lists.
struct SourceRequest {
    QList<SaneDeviceInfo> devices;
    QString current; // name of the source chosen before, or empty
};

// What the acquisition dialog offers: the device and those of its settings the user may choose.
struct ScanSettingsRequest {
    SaneDeviceInfo device;
    QList<SaneSetting> settings;
};

// Chosen setting values by SANE option name, to be applied in this order.
using ScanValues = QList<QPair<QString, QString>>;

// Answers the scanner's dialogs instead of the user while a ScopedScannerResponder lives (the
// tests' seam). A member left empty accepts its dialog as it opens: the source dialog on the
// current source (else the first), the acquisition dialog with the values its fields start on.
struct ScannerResponder {
    // The name of the chosen source; empty: cancelled.
    std::function<QString(const SourceRequest&)> selectSource;
    // The values to scan with; nothing: cancelled.
    std::function<std::optional<ScanValues>(const ScanSettingsRequest&)> scanSettings;
    // Told the progress of a scan; false: the user cancelled it.
    std::function<bool(qint64 done, qint64 total)> progress;
    // Told that the scanner has been silent for a while (a slow or hung read, or a cancelled
    // scan still ending); false: the user cancelled.
    std::function<bool()> waiting;
};

class ScopedScannerResponder {
public:
    explicit ScopedScannerResponder(ScannerResponder responder);
    ~ScopedScannerResponder();
    ScopedScannerResponder(const ScopedScannerResponder&) = delete;
    ScopedScannerResponder& operator=(const ScopedScannerResponder&) = delete;

private:
    std::optional<ScannerResponder> previous_;
};

// The source-selection dialog, owned by parent's window: lists vendor, model and name of each
// device with the current source preselected. Returns the chosen name, or empty when cancelled.
QString ShowSourceDialog(QWidget* parent, const SourceRequest& request);

// The acquisition dialog: one field per offered setting, started at the device's value.
// Returns the chosen values, or nothing when cancelled.
std::optional<ScanValues> ShowScanSettingsDialog(QWidget* parent,
                                                 const ScanSettingsRequest& request);

// The progress window of a scan with its Cancel button, shown from the first update or wait.
class ScanProgressWindow {
public:
    // label: what the window says is going on; empty: "Scanning...".
    explicit ScanProgressWindow(QWidget* parent, QString label = {});
    ~ScanProgressWindow();
    ScanProgressWindow(const ScanProgressWindow&) = delete;
    ScanProgressWindow& operator=(const ScanProgressWindow&) = delete;

    // Shows bytes done of total (-1: not known) and lets pending events run; false once the
    // user pressed Cancel.
    bool update(qint64 done, qint64 total);
    // Lets pending events run while nothing new is known (the window shows it is busy when
    // nothing was reported yet); false once the user pressed Cancel.
    bool keepWaiting();

private:
    QProgressDialog& dialog();

    QWidget* parent_;
    QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace platform
