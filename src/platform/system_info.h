#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The key that records the system-information program; its value "Path" is the program's full
// path (the first of SysInfoPrograms() found on PATH).
inline const QString SysInfoKey = QStringLiteral("System Information");
inline const QString SysInfoPathValue = QStringLiteral("Path");
// The key that records where the system's administration programs live; its value "Folder" is
// that folder. A user's PATH often leaves it out, so a system-information program installed
// there is found through this key.
inline const QString SysToolsKey = QStringLiteral("System Tools Location");
inline const QString SysToolsFolderValue = QStringLiteral("Folder");

// The desktop system-information programs looked for, best first. Only programs that open a
// window of their own are listed: a terminal tool started detached would show nothing.
const QStringList& SysInfoPrograms();

// Reads the value SubKeyRef of the machine-wide key KeyName into KeyVal, answered from what the
// system has. True when the key and its value exist; otherwise KeyVal is emptied and the result
// is false. Key and value names are matched without case.
bool GetKeyValue(const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

// The full path of the first of SysInfoPrograms() that is an executable file in folder, or an
// empty text when there is none.
QString SysInfoProgramIn(const QString& folder);

} // namespace platform
