/*
 * Builds a file's new contents in a temporary file in the target's folder, then renames it over
 * the target, so the old file stays whole until the new one is complete. writeFileAtomically gets
 * a descriptor from createTemporary, lets the caller fill a FileSink, then sets the mode, syncs,
 * names the file if it has no name yet, closes and renames. An empty tempName means there is no
 * name to unlink.
 */
#include "platform/imaging_file_write.h"

#include "platform/imaging_errors.h"
#include "platform/local_file_name.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging {

namespace {

constexpr qsizetype BlockSize = qsizetype(1) << 20;

// A hidden name beside path that is not taken yet, as far as anyone can tell before using it.
QByteArray hiddenNameBeside(const QFileInfo& info) {
    // The random number is padded to eight hex digits: 48879 for scan.tif gives
    // .scan.tif.0000beef.tmp.
    return platform::EncodeFileName(
        info.path() + QStringLiteral("/.%1.%2.tmp")
                          .arg(info.fileName())
                          .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
}

// The file the bytes go to before they take path's place: unnamed where the file system allows
// it (nothing is left if the program dies), hidden beside path otherwise (tempName then holds
// its name). Its descriptor, or -1 with errno set.
int createTemporary(const QString& path, QByteArray& tempName) {
    const QFileInfo info(path);
    tempName.clear();
    // 0666 lets the umask decide, as for any new file.
    const int unnamed = ::open(platform::EncodeFileName(info.path()).constData(),
                               O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Only these three errors lead on to a named file; any other, such as EACCES, goes back as -1.
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = hiddenNameBeside(info);
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the unnamed file fd a hidden name beside path; 0, or errno.
int nameUnnamed(int fd, const QString& path, QByteArray& tempName) {
    const QFileInfo info(path);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = hiddenNameBeside(info);
        // linkat refuses a name that exists instead of replacing it, so the file gets a hidden
        // name first and rename does the replacing.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempName.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            return 0;
        // Without /proc, linking the descriptor itself needs a privilege.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, tempName.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    // After sixteen clashes tempName names somebody else's file; clearing it keeps the caller from
    // unlinking that.
    tempName.clear();
    return error;
}

bool isReadOnlyError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

FileSink::FileSink(int fd, const QString& path) : fd_(fd), path_(path) {
    pending_.reserve(BlockSize);
}

void FileSink::write(const char* data, qsizetype size) {
    // With 1,000,000 bytes held, 100,000 more would pass 1,048,576, so the held ones go out first,
    // which keeps the order; a piece of BlockSize or more then bypasses the buffer.
    if (pending_.size() + size > BlockSize) {
        flush();
        if (size >= BlockSize) {
            writeOut(data, size);
            return;
        }
    }
    pending_.append(data, size);
}

void FileSink::flush() {
    writeOut(pending_.constData(), pending_.size());
    pending_.resize(0);
}

void FileSink::writeOut(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw systemError(path_, errno);
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        data += written;
        size -= written;
    }
}

void writeFileAtomically(const QString& path, const std::function<void(FileSink&)>& produce) {
    const QByteArray target = platform::EncodeFileName(path);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        throw pathAccessError(path, "a folder, not a file");

    QByteArray tempName;
    const int fd = createTemporary(path, tempName);
    if (fd < 0) {
        const int error = errno;
        throw isReadOnlyError(error) ? readOnlyFolder(path) : systemError(path, error);
    }
    const auto discard = [&] {
        ::close(fd);
        if (!tempName.isEmpty())
            ::unlink(tempName.constData());
    };
    try {
        FileSink sink(fd, path);
        produce(sink);
        // FileSink does not flush when destroyed, so without this call the last partial block
        // would be lost.
        sink.flush();
    } catch (...) {
        discard();
        throw;
    }
    int error = 0;
    // Syncing comes before rename, so the target's name is not given to data still waiting to
    // reach the disk. The mask drops the file type: 0100644 becomes 0644.
    if ((replacing && ::fchmod(fd, old.st_mode & 07777) != 0) || ::fsync(fd) != 0)
        error = errno;
    if (error == 0 && tempName.isEmpty())
        error = nameUnnamed(fd, path, tempName);
    // close runs even after an error, but its own failure counts only when nothing failed earlier.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempName.constData(), target.constData()) != 0)
        error = errno;
    if (error == 0)
        return;
    if (!tempName.isEmpty())
        ::unlink(tempName.constData());
    throw systemError(path, error);
}

void writeFileAtomically(const QString& path, const char* data, qsizetype size) {
    writeFileAtomically(path, [&](FileSink& sink) { sink.write(data, size); });
}

bool folderRefusesNewFiles(const QString& path) {
    QByteArray tempName;
    const int fd = createTemporary(path, tempName);
    // Other failures, such as a missing folder, give false.
    if (fd < 0)
        return isReadOnlyError(errno);
    ::close(fd);
    if (!tempName.isEmpty())
        ::unlink(tempName.constData());
    return false;
}

} // namespace imaging
