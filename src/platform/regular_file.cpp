#include "platform/regular_file.h"

#include "platform/local_file_name.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::variant<QByteArray, FileRefusal> readRegularFile(const QString& path, qint64 maxBytes) {
    using Cause = FileRefusal::Cause;
    const QByteArray name = EncodeFileName(path);
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat status {};
        if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            return FileRefusal{Cause::NotRegular, {}};
        return FileRefusal{Cause::CannotOpen, QString::fromLocal8Bit(std::strerror(error))};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRefusal{Cause::CannotOpen, file.errorString()};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return FileRefusal{Cause::CannotOpen, QString::fromLocal8Bit(std::strerror(errno))};
    if (!S_ISREG(status.st_mode))
        return FileRefusal{Cause::NotRegular, {}};
    if (status.st_size > maxBytes)
        return FileRefusal{Cause::TooLarge, {}};
    // A buffer of the file's size, not of the limit; the file may grow while it is read, and
    // then the rest comes up to the limit.
    QByteArray bytes = file.read(qint64(status.st_size) + 1);
    if (bytes.size() > status.st_size)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (bytes.size() > maxBytes)
        return FileRefusal{Cause::TooLarge, {}};
    if (file.error() != QFileDevice::NoError)
        return FileRefusal{Cause::CannotOpen, file.errorString()};
    return bytes;
}

} // namespace platform
