#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace imaging {

// Receives the bytes of a file being written, in order, and passes them on in large blocks.
class FileSink {
public:
    FileSink(int fd, const QString& path);
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // Appends size bytes of data; RuntimeError (disk full, size limit...) when they cannot be
    // written.
    void write(const char* data, qsizetype size);
    // Writes out what is held back.
    void flush();

private:
    void writeOut(const char* data, qsizetype size);

    int fd_;
    QString path_;
    QByteArray pending_;
};

// Replaces the file at path with what produce writes into the sink, or leaves it as it was: the
// bytes go to an unnamed file in the same folder (a hidden one beside it where the file system
// has no unnamed files), which is flushed to disk and then put in the old one's place. A process
// killed while writing leaves nothing behind. A new file gets the permissions the user's umask
// gives, a replaced one keeps its own. RuntimeError on failure, with nothing left behind; a
// folder that takes no new files is named as read-only.
void writeFileAtomically(const QString& path, const std::function<void(FileSink&)>& produce);
// The same for size bytes of data.
void writeFileAtomically(const QString& path, const char* data, qsizetype size);

// True when no new file can be made in the folder of path: the folder or its file system is
// read-only, for this user at least.
bool folderRefusesNewFiles(const QString& path);

} // namespace imaging
