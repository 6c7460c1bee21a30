// File > Open Recent: the pictures and projects opened or saved last, kept in the settings file,
// and the folder the file dialogs start in.
#include "app/graphize.h"

#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>

void Graphize::buildRecentMenu(QMenu* file) {
    recentMenu_ = file->addMenu(tr("Open Rece&nt"));
    recentMenu_->setObjectName(QStringLiteral("MNU_FileRecent"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("MNU_FileRecent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &Graphize::fillRecentMenu);
    recentFiles_.read(platform::IniFile::load(platform::settingsFilePath()));
    // The dialogs start where the user worked last.
    if (!recentFiles_.entries().isEmpty())
        platform::setFileDialogFolder(QFileInfo(recentFiles_.entries().first()).absolutePath());
    fillRecentMenu();
}

void Graphize::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList& entries = recentFiles_.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = entries[i];
        QString caption = QDir::toNativeSeparators(path);
        caption.replace(u'&', QStringLiteral("&&"));
        // A byte of a name that is not UTF-8 shows as the dialogs show it.
        for (qsizetype k = 0; k < caption.size(); ++k)
            if (caption[k].isLowSurrogate() && (k == 0 || !caption[k - 1].isHighSurrogate()))
                caption[k] = QChar::ReplacementCharacter;
        QAction* entry = recentMenu_->addAction(
            (i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("1&0 ")) + caption);
        entry->setObjectName(QStringLiteral("MNU_FileRecent%1").arg(i + 1));
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("&Clear Recent Files"));
    clear->setObjectName(QStringLiteral("MNU_FileRecentClear"));
    clear->setEnabled(!entries.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        recentFiles_.clear();
        saveRecentFiles();
    });
}

void Graphize::pictureOpened(const QString& path) {
    // A project's picture comes with the project, which is what the user opened.
    if (!openingProject_)
        rememberFile(path);
}

void Graphize::rememberFile(const QString& path) {
    platform::setFileDialogFolder(QFileInfo(path).absolutePath());
    recentFiles_.add(path);
    saveRecentFiles();
}

void Graphize::saveRecentFiles() {
    const QString path = platform::settingsFilePath();
    QString refusal;
    platform::IniFile ini = platform::IniFile::load(path, &refusal);
    // What stands where the settings file should is left alone; the list stays for this run.
    if (!refusal.isEmpty())
        return;
    recentFiles_.write(ini);
    ini.save(path);
}

void Graphize::openRecent(const QString& path) {
    if (!platform::LocalFileExists(path)) {
        platform::MsgBox(tr("%1 is no longer there; it is taken off the recent files.")
                             .arg(QDir::toNativeSeparators(path)),
                         platform::Msg::Exclamation);
        recentFiles_.remove(path);
        saveRecentFiles();
        return;
    }
    if (!RecentFiles::isProject(path)) {
        OpenImageFile(path);
        return;
    }
    {
        const QScopedValueRollback opening(openingProject_, true);
        openProject(path);
    }
    if (projectPath_ == path)
        rememberFile(path);
}

void Graphize::openProjectAndRemember() {
    const QString before = projectPath_;
    {
        const QScopedValueRollback opening(openingProject_, true);
        openProject();
    }
    if (!projectPath_.isEmpty() && projectPath_ != before)
        rememberFile(projectPath_);
}

void Graphize::saveProjectAndRemember(bool chooseName) {
    if (saveProject(chooseName))
        rememberFile(projectPath_);
}
