#include "platform/file_dialog.h"

#include "platform/local_file_name.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

FileDialogResponder& responder() {
    static FileDialogResponder r;
    return r;
}

} // namespace

QStringList toNameFilters(const QString& oldFilter) {
    const QStringList parts = oldFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        }
        // Labels that already show their patterns ("BMP Files (*.bmp)") get them once: what
        // the dialog filters by is always the list itself.
        static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)$"));
        const QString label = parts[i].trimmed().remove(shownPatterns);
        filters << label + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
    }
    return filters;
}

FileDialogResult ShowFileDialog(const FileDialogRequest& request) {
    if (responder())
        return responder()(request);

    QFileDialog dialog(QApplication::activeWindow(), request.title);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = toNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt.toLower());
    // An old-style initial name of patterns ("*.bmp;*.gif") only repeats the filter.
    if (!request.fileName.isEmpty() && !request.fileName.contains(u'*'))
        dialog.selectFile(request.fileName);

    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QApplication::restoreOverrideCursor();
    if (!accepted)
        return {};
    // The dialog lists a name it cannot show with U+FFFD; the file chosen is the one it stands for.
    const QString chosen = dialog.selectedFiles().first();
    return {true, save ? chosen : FindLocalFile(chosen),
            int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

ScopedFileDialogResponder::ScopedFileDialogResponder(FileDialogResponder r)
    : previous_(std::exchange(responder(), std::move(r))) {}

ScopedFileDialogResponder::~ScopedFileDialogResponder() {
    responder() = std::move(previous_);
}

} // namespace platform
