#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <variant>

// Reading a whole file that the user named, without trusting what the name stands for: a FIFO
// would block the open for good, a device (or a link to /dev/zero) reports no size and never
// ends. Only a regular file is read, opened without waiting, and no more than a limit is read
// even when the file grows meanwhile.
namespace platform {

// Why a file was not read.
struct FileRefusal {
    enum class Cause {
        // It does not exist or cannot be opened; detail holds the system's reason.
        CannotOpen,
        // A FIFO, a device, a socket, a folder, or a link to one of them.
        NotRegular,
        // Larger than the limit given.
        TooLarge,
    };
    Cause cause = Cause::CannotOpen;
    QString detail;
};

// The bytes of the regular file at path (a name as DecodeFileName gives it), at most maxBytes.
std::variant<QByteArray, FileRefusal> readRegularFile(const QString& path, qint64 maxBytes);

} // namespace platform
