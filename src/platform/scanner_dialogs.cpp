/*
 * Puts up the scanner's source, settings and progress windows, or lets an installed responder
 * answer in their place. Both dialog functions and both progress calls look at responder() first
 * and return before a widget is created when one is set. The windows and the responder path take
 * their starting values from the same helpers, so a callback left empty answers with what the
 * fields would open on. The two dialogs live on the stack and run modally, while
 * ScanProgressWindow makes its window on first use and keeps it between calls.
 */
#include "platform/scanner_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The process-wide test seam; empty in normal runs.
std::optional<ScannerResponder>& responder() {
    // An engaged optional suppresses the windows even when all its callbacks are empty; only a
    // disengaged one lets them open.
    static std::optional<ScannerResponder> r;
    return r;
}

// Without a parent the active window becomes the owner; when there is none either, the result is
// null and the dialog has no owner.
QWidget* ownerOf(QWidget* parent) {
    return parent ? parent->window() : QApplication::activeWindow();
}

// Trimming copes with a missing half: an empty vendor and model "X1" give "X1 (name)", and with
// both empty the bare name is left.
QString deviceCaption(const SaneDeviceInfo& device) {
    const QString maker = (device.vendor + u' ' + device.model).trimmed();
    return maker.isEmpty() ? device.name : maker + QStringLiteral(" (") + device.name + u')';
}

// The name the source dialog starts on: the current source if it is listed, else the first.
QString preselected(const SourceRequest& request) {
    for (const SaneDeviceInfo& d : request.devices)
        if (d.name == request.current)
            return d.name;
    // With no devices this is empty, which callers of ShowSourceDialog() read as cancelled.
    return request.devices.isEmpty() ? QString() : request.devices.first().name;
}

bool whole(double value) {
    return std::floor(value) == value;
}

QString numberText(double value) {
    return QString::number(value, 'g', 10);
}

// A field shows decimals as soon as a limit or the step has a fraction: 75 to 1200 by 1 needs
// none, 0 to 100 by 0.5 gets two. A step of 0 counts as whole.
int decimalsFor(const SaneSetting& setting) {
    return whole(setting.minimum) && whole(setting.maximum) && whole(setting.step) ? 0 : 2;
}

// The value a range field starts on: the device's value, kept inside the range and rounded as
// the field shows it.
double startNumber(const SaneSetting& setting) {
    bool ok = false;
    double value = setting.value.toDouble(&ok);
    // An empty or non-numeric value starts the field at its minimum.
    if (!ok)
        value = setting.minimum;
    // With two decimals 12.346 becomes 1234.6, then 1235, then 12.35. The clamp comes last because
    // rounding can leave the range: with a maximum of 9.996, the value 9.996 rounds to 10 and is
    // brought back.
    const double scale = std::pow(10.0, decimalsFor(setting));
    return std::clamp(std::round(value * scale) / scale, setting.minimum, setting.maximum);
}

// The entry a list field starts on: the device's value, or the first entry when it is not one.
QString startChoice(const SaneSetting& setting) {
    // With no choices the value passes through as it is, since first() needs a non-empty list.
    if (setting.choices.contains(setting.value) || setting.choices.isEmpty())
        return setting.value;
    return setting.choices.first();
}

// The values of the acquisition dialog's fields as it opens.
ScanValues startValues(const ScanSettingsRequest& request) {
    ScanValues values;
    for (const SaneSetting& setting : request.settings)
        values.append({setting.name,
                       setting.isRange ? numberText(startNumber(setting)) : startChoice(setting)});
    return values;
}

QWidget* fieldFor(const SaneSetting& setting, QWidget* parent) {
    if (setting.isRange) {
        auto* spin = new QDoubleSpinBox(parent);
        // Decimals and range must be set before the value: the spin box rounds to its current
        // decimals and clamps to its current range, whose default maximum of 99.99 would cut 300
        // down.
        spin->setDecimals(decimalsFor(setting));
        spin->setRange(setting.minimum, setting.maximum);
        // A step of 0 would leave the arrows without effect, so they move by 1 instead.
        spin->setSingleStep(setting.step > 0 ? setting.step : 1.0);
        if (!setting.unit.isEmpty())
            spin->setSuffix(u' ' + setting.unit);
        spin->setValue(startNumber(setting));
        return spin;
    }
    auto* combo = new QComboBox(parent);
    combo->addItems(setting.choices);
    combo->setCurrentText(startChoice(setting));
    return combo;
}

// Reads value() and not the text, which carries the unit suffix and the locale's number format.
// The cast relies on fieldFor() making only spin boxes and combo boxes; another kind of field
// needs its own branch here.
QString fieldValue(const QWidget* field) {
    if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(field))
        return numberText(spin->value());
    return static_cast<const QComboBox*>(field)->currentText();
}

} // namespace

ScopedScannerResponder::ScopedScannerResponder(ScannerResponder r)
    : previous_(std::move(responder())) {
    // Moving from an optional leaves it engaged, so this assignment is what really replaces the
    // old responder.
    responder() = std::move(r);
}

// Puts back what was there at construction, so nested instances must be destroyed in reverse order
// of creation.
ScopedScannerResponder::~ScopedScannerResponder() {
    responder() = std::move(previous_);
}

QString ShowSourceDialog(QWidget* parent, const SourceRequest& request) {
    if (responder())
        return responder()->selectSource ? responder()->selectSource(request)
                                         : preselected(request);

    QDialog dialog(ownerOf(parent));
    dialog.setObjectName(QStringLiteral("SelectSourceDialog"));
    dialog.setWindowTitle(QStringLiteral("Select Source"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("sources"));
    tree->setAccessibleName(QStringLiteral("Sources"));
    tree->setRootIsDecorated(false);
    tree->setHeaderLabels(
        {QStringLiteral("Vendor"), QStringLiteral("Model"), QStringLiteral("Name")});
    const QString start = preselected(request);
    for (const SaneDeviceInfo& d : request.devices) {
        auto* item = new QTreeWidgetItem(tree, {d.vendor, d.model, d.name});
        if (d.name == start)
            tree->setCurrentItem(item);
    }
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(tree);
    if (request.devices.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("No scanner or camera was found."), &dialog));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* select = buttons->button(QDialogButtonBox::Ok);
    select->setText(QStringLiteral("Select"));
    // The tree was filled before the signal below is connected, so the button's first state has to
    // be set by hand.
    select->setEnabled(tree->currentItem() != nullptr);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, select,
                     [select](QTreeWidgetItem* current) { select->setEnabled(current); });
    QObject::connect(tree, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted || !tree->currentItem())
        return {};
    // Column 2 is the name, following the order of the header labels.
    return tree->currentItem()->text(2);
}

std::optional<ScanValues> ShowScanSettingsDialog(QWidget* parent,
                                                 const ScanSettingsRequest& request) {
    if (responder())
        return responder()->scanSettings ? responder()->scanSettings(request)
                                         : startValues(request);

    QDialog dialog(ownerOf(parent));
    dialog.setObjectName(QStringLiteral("ScanSettingsDialog"));
    dialog.setWindowTitle(QStringLiteral("Scan"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(deviceCaption(request.device), &dialog));
    auto* form = new QFormLayout;
    // Keeps the order of the request, in which the chosen values are later applied. The widgets
    // belong to the dialog, so they are read before it goes out of scope.
    QList<QPair<QString, QWidget*>> fields;
    for (const SaneSetting& setting : request.settings) {
        QWidget* field = fieldFor(setting, &dialog);
        field->setObjectName(setting.name);
        field->setAccessibleName(setting.title);
        form->addRow(setting.title + u':', field);
        fields.append({setting.name, field});
    }
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Scan"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ScanValues values;
    for (const auto& [name, field] : fields)
        values.append({name, fieldValue(field)});
    return values;
}

ScanProgressWindow::ScanProgressWindow(QWidget* parent, QString label)
    : parent_(parent), label_(std::move(label)) {}

ScanProgressWindow::~ScanProgressWindow() = default;

QProgressDialog& ScanProgressWindow::dialog() {
    if (!dialog_) {
        const QString label = label_.isEmpty() ? QStringLiteral("Scanning...") : label_;
        // Minimum and maximum both 0 make the bar a busy indicator until a total is known.
        dialog_ = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 0,
                                                    ownerOf(parent_));
        dialog_->setObjectName(QStringLiteral("ScanProgress"));
        dialog_->setWindowTitle(QStringLiteral("Scan"));
        dialog_->setWindowModality(Qt::WindowModal);
        // Otherwise the window would reset and hide itself on reaching the maximum, although the
        // scan may not have ended yet.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // The default delay would keep the window hidden for the first seconds.
        dialog_->setMinimumDuration(0);
        dialog_->setValue(0);
    }
    return *dialog_;
}

bool ScanProgressWindow::update(qint64 done, qint64 total) {
    if (responder())
        return !responder()->progress || responder()->progress(done, total);

    QProgressDialog& window = dialog();
    constexpr int Steps = 1000;
    // Byte counts may exceed the bar's int range, so they are scaled to 0..1000: 5000000 of
    // 20000000 gives 250. The clamp covers a device that delivers more than it announced, and a
    // total of 0 or -1 goes to the busy display without a division.
    if (total > 0) {
        window.setMaximum(Steps);
        window.setValue(int(std::clamp<qint64>(done * Steps / total, 0, Steps)));
    } else {
        window.setMaximum(0);
        window.setValue(0);
    }
    // A click on Cancel is seen only when events run; other handlers of the program may run here
    // as well.
    QCoreApplication::processEvents();
    return !window.wasCanceled();
}

bool ScanProgressWindow::keepWaiting() {
    if (responder())
        return !responder()->waiting || responder()->waiting();

    // The bar is left alone, so the last reported progress stays visible during a silence.
    QProgressDialog& window = dialog();
    QCoreApplication::processEvents();
    return !window.wasCanceled();
}

} // namespace platform
