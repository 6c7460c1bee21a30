#include "platform/imaging_file_write.h"

#include "platform/imaging_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging {

namespace {

// Creates a hidden file beside path that no one else has; its descriptor, or -1 with errno set.
int createBeside(const QString& path, QByteArray& tempName) {
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = QFile::encodeName(
            info.path() + QStringLiteral("/.%1.%2.tmp")
                              .arg(info.fileName())
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
        // 0666 lets the umask decide, as for any new file.
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

void writeFileAtomically(const QString& path, const char* data, qsizetype size) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        throw pathAccessError(path, "a folder, not a file");

    QByteArray tempName;
    const int fd = createBeside(path, tempName);
    if (fd < 0)
        throw systemError(path, errno);
    int error = 0;
    if (!writeAll(fd, data, size) || (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) ||
        ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempName.constData(), target.constData()) != 0)
        error = errno;
    if (error == 0)
        return;
    ::unlink(tempName.constData());
    throw systemError(path, error);
}

} // namespace imaging
