#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes into a new file beside path and renames it over whatever path names. QSaveFile cannot:
// it follows a link to its target, which for a link to a device would mean replacing the device.
std::optional<QString> replaceSpecialFile(const QString& path, QByteArrayView bytes) {
    const QFileInfo info(path);
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".XXXXXX"));
    // Unbuffered, so that a short write shows in write() itself; QFile's open takes the mode.
    if (!static_cast<QFile&>(temporary).open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return temporary.errorString();
    if (std::optional<QString> failure = writeWhole(temporary, bytes))
        return failure;
    if (::fsync(temporary.handle()) != 0)
        return systemError(errno);
    // rename() replaces a link, a FIFO or a device but not a folder, even an empty one.
    if (info.isDir() && !info.isSymLink() && ::rmdir(QFile::encodeName(path).constData()) != 0)
        return systemError(errno);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return systemError(errno);
    temporary.setAutoRemove(false);
    return std::nullopt;
}

} // namespace

std::optional<QString> writeWhole(QFileDevice& file, QByteArrayView bytes) {
    const qint64 written = file.write(bytes.data(), bytes.size());
    if (written == bytes.size())
        return std::nullopt;
    if (written < 0)
        return file.errorString();
    return systemError(ENOSPC);
}

std::optional<QString> replaceFileAtomically(const QString& path, QByteArrayView bytes) {
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) == 0 && !S_ISREG(target.st_mode))
        return replaceSpecialFile(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (std::optional<QString> failure = writeWhole(file, bytes)) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace platform
