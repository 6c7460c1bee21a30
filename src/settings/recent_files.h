#pragma once

#include "platform/ini_file.h"

#include <QString>
#include <QStringList>

// The pictures and projects opened or saved last, newest first, kept in the settings file's
// section "Recent Files" (keys "File1" to "File10", each a full path with its bytes
// percent-encoded, so that any file name survives the file). The keys are optional: a file
// without them gives an empty list. The list is short so that the settings file stays far
// below its size limit.
class RecentFiles {
public:
    static constexpr int MaxEntries = 10;

    const QStringList& entries() const { return entries_; }

    // Puts path first (taking it out of where it stood); the oldest beyond MaxEntries goes.
    void add(const QString& path);
    void remove(const QString& path);
    void clear() { entries_.clear(); }

    void read(const platform::IniFile& ini);
    // Writes every key, the unused ones empty; the caller saves the file.
    void write(platform::IniFile& ini) const;

    // Whether path names a project rather than a picture (by its extension, .gpro).
    static bool isProject(const QString& path);

private:
    QStringList entries_;
};
