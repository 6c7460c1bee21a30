#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// Local file names are bytes, and need not be valid UTF-8. Qt's own conversion
// (QFile::decodeName) puts U+FFFD in place of such bytes, and the file can no longer be named.
// Here each byte that is not part of valid UTF-8 is kept as the lone surrogate U+DC00 + byte
// (U+DC80..U+DCFF) instead, so a name read from the system goes back to it unchanged.
namespace platform {

// The name for a file name's bytes: valid UTF-8 as QFile::decodeName reads it, every other byte
// kept as its surrogate.
QString DecodeFileName(const QByteArray& bytes);
// The bytes of a name: its kept bytes as they were, the rest as QFile::encodeName gives it.
QByteArray EncodeFileName(const QString& name);

// Whether a file (or folder) of that name exists, its kept bytes as they were (QFileInfo::exists
// does not find a name that is not valid UTF-8).
bool LocalFileExists(const QString& name);

// The local file a file URL names, byte for byte (a dropped file's URL carries its bytes
// percent-encoded).
QString LocalFileOf(const QUrl& url);

// The file a name shown with U+FFFD for bytes it could not show stands for (as Qt's file dialog
// lists such files), when exactly one file of its folder fits; otherwise the name as given.
QString FindLocalFile(const QString& name);

// Makes folder the current one; false when that fails.
bool SetCurrentFolder(const QString& folder);

} // namespace platform
