#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

class QFileDevice;

namespace platform {

// Writes all of bytes to a file opened unbuffered. Returns the description of a failure: the
// system's own, or "No space left on device" when the write fell short, as it does on a full
// disk or past a file-size limit without any error being reported.
std::optional<QString> writeWhole(QFileDevice& file, QByteArrayView bytes);

// Puts bytes in the file at path in one step: they are written beside it and renamed over it, so
// a failure leaves the old file whole. A link to a regular file is followed and its target
// replaced; a path that names anything else (a FIFO, a device or a link to one, an empty folder)
// is itself replaced by a regular file. Returns the description of a failure.
std::optional<QString> replaceFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace platform
