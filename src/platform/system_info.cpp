/*
 * Answers lookups of two named keys from the machine's present state and searches folders for
 * system-information programs. GetKeyValue() picks a helper by key and value name, and the helper
 * writes the result only on success. Found paths are not cached, so each call looks at the file
 * system again.
 */
#include "platform/system_info.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Where Debian and most distributions put administration programs; not on a user's PATH there.
const QString AdminFolder = QStringLiteral("/usr/sbin");

// The list's order outranks that of PATH: "hardinfo" in the last PATH folder wins over "lshw-gtk"
// in the first.
bool sysInfoPath(QString& KeyVal) {
    for (const QString& name : SysInfoPrograms()) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) {
            KeyVal = found;
            return true;
        }
    }
    return false;
}

bool sysToolsFolder(QString& KeyVal) {
    if (!QFileInfo(AdminFolder).isDir())
        return false;
    KeyVal = AdminFolder;
    return true;
}

} // namespace

const QStringList& SysInfoPrograms() {
    static const QStringList programs = {
        QStringLiteral("hardinfo2"),   QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"), QStringLiteral("lshw-gtk"),
        QStringLiteral("cpu-x"),       QStringLiteral("mate-system-monitor"),
        QStringLiteral("xfce4-about"), QStringLiteral("gnome-system-monitor"),
    };
    return programs;
}

bool GetKeyValue(const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    // Cleared up front, so every failing return leaves it empty.
    KeyVal.clear();
    const auto is = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    if (is(KeyName, SysInfoKey) && is(SubKeyRef, SysInfoPathValue))
        return sysInfoPath(KeyVal);
    if (is(KeyName, SysToolsKey) && is(SubKeyRef, SysToolsFolderValue))
        return sysToolsFolder(KeyVal);
    return false;
}

QString SysInfoProgramIn(const QString& folder) {
    for (const QString& name : SysInfoPrograms()) {
        const QFileInfo file(QDir(folder).filePath(name));
        // Folders usually carry the execute bit too, hence the check for a file.
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace platform
