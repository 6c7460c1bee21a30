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

QString& lastFolder() {
    static QString folder;
    return folder;
}

// "*.jpg" as "*.[jJ][pP][gG]": some desktops' dialogs match patterns case-sensitively, and
// IMG_0001.JPG is a JPEG file too.
QString anyCase(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += u'[' + c.toLower() + c.toUpper() + u']';
        else
            out += c;
    }
    return out;
}

FileDialogResult runFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList shown = toNameFilters(request.filter);
    const QStringList filters = dialogFilters(shown);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt.toLower());
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    // An old-style initial name of patterns ("*.bmp;*.gif") only repeats the filter.
    if (!request.fileName.isEmpty() && !request.fileName.contains(u'*'))
        dialog.selectFile(request.fileName);

    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QApplication::restoreOverrideCursor();
    if (!accepted)
        return {};
    const QString chosen = dialog.selectedFiles().first();
    // Qt's own dialog names the chosen filter as it shows it, a desktop's as it was given.
    const QString filter = dialog.selectedNameFilter();
    const qsizetype index =
        filters.contains(filter) ? filters.indexOf(filter) : shown.indexOf(filter);
    return {true, chosen, int(index) + 1};
}

} // namespace

void setFileDialogFolder(const QString& folder) {
    lastFolder() = folder;
}

QString fileDialogFolder() {
    return lastFolder();
}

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

QStringList dialogFilters(const QStringList& shown) {
    QStringList filters;
    for (const QString& filter : shown) {
        const qsizetype open = filter.lastIndexOf(u'(');
        QStringList patterns = filter.sliced(open + 1).chopped(1).split(u' ');
        for (QString& p : patterns)
            p = anyCase(p);
        filters << filter + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

FileDialogResult ShowFileDialog(const FileDialogRequest& asked) {
    FileDialogRequest request = asked;
    if (request.folder.isEmpty())
        request.folder = lastFolder();
    FileDialogResult chosen = responder() ? responder()(request) : runFileDialog(request);
    if (!chosen.accepted)
        return chosen;
    // The dialog lists a name it cannot show with U+FFFD; the file chosen is the one it stands
    // for, also when it is saved over.
    chosen.fileName = FindLocalFile(chosen.fileName);
    // A file chosen to open counts once it opened: the window says so (setFileDialogFolder).
    if (request.kind == FileDialogRequest::Kind::Save)
        lastFolder() = QFileInfo(chosen.fileName).absolutePath();
    return chosen;
}

ScopedFileDialogResponder::ScopedFileDialogResponder(FileDialogResponder r)
    : previous_(std::exchange(responder(), std::move(r))) {}

ScopedFileDialogResponder::~ScopedFileDialogResponder() {
    responder() = std::move(previous_);
}

} // namespace platform
