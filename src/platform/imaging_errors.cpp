/*
 * Builds the RuntimeError values for failed picture and file operations: a number to tell the case
 * by, and a description that starts with the file's bare name when there is one. The builders
 * return the error and leave the throw to their caller; checkPictureSize alone throws by itself.
 * systemError sorts errno values into these errors, so code around system calls needs no table of
 * its own.
 */
#include "platform/imaging_errors.h"

#include "platform/imaging_buffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace imaging {

namespace {

QString aboutFile(const QString& fileName, const QString& text) {
    // An empty path or one ending in a slash has no file part, and the text then stands alone:
    // "scans/a.bmp" gives "a.bmp: Disk full", "" gives "Disk full".
    const QString name = QFileInfo(fileName).fileName();
    return name.isEmpty() ? text : name + QStringLiteral(": ") + text;
}

} // namespace

RuntimeError fileNotFound(const QString& fileName) {
    return RuntimeError(ErrorNumber::FileNotFound, aboutFile(fileName, "File not found"));
}

RuntimeError permissionDenied(const QString& fileName) {
    return RuntimeError(PermissionDenied, aboutFile(fileName, "Permission denied"));
}

RuntimeError pathAccessError(const QString& fileName, const QString& detail) {
    return RuntimeError(ErrorNumber::PathFileAccess,
                        aboutFile(fileName, "Path/File access error (" + detail + ")"));
}

RuntimeError systemError(const QString& fileName, int errorCode) {
    switch (errorCode) {
    case EACCES:
    case EPERM:
    case EROFS:
        return permissionDenied(fileName);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return RuntimeError(DiskFull, aboutFile(fileName, "Disk full"));
    case ENOENT:
    case ENOTDIR:
        return RuntimeError(PathNotFound, aboutFile(fileName, "Path not found"));
    default:
        // strerror answers in the encoding of the locale, hence the conversion from local 8-bit
        // text.
        return pathAccessError(fileName, QString::fromLocal8Bit(std::strerror(errorCode)));
    }
}

RuntimeError invalidPicture(const QString& fileName, const QString& reason) {
    return RuntimeError(InvalidPicture, aboutFile(fileName, reason));
}

RuntimeError imageTooLarge(const QString& fileName, qint64 width, qint64 height) {
    // The side limit wins when both are broken: 40000 x 10000 is told about 32767 on a side, 20000
    // x 20000 about 268435456 pixels in all.
    const QString limit =
        width > ImagingBuffer::MaxSide || height > ImagingBuffer::MaxSide
            ? QStringLiteral("at most %1 pixels on a side").arg(ImagingBuffer::MaxSide)
            : QStringLiteral("at most %1 pixels in all").arg(ImagingBuffer::MaxPixels);
    return RuntimeError(InvalidPicture,
                        aboutFile(fileName, QStringLiteral("Image too large (%1 x %2 pixels; %3)")
                                                .arg(width)
                                                .arg(height)
                                                .arg(limit)));
}

void checkPictureSize(const QString& fileName, qint64 width, qint64 height) {
    // Multiplied in 64 bits: 32767 x 8192 (268427264) still fits, 32767 x 8193 (268460031) is
    // refused. Only upper limits are tested, so newImage rejects sides below 1 itself.
    if (width > ImagingBuffer::MaxSide || height > ImagingBuffer::MaxSide ||
        width * height > ImagingBuffer::MaxPixels)
        throw imageTooLarge(fileName, width, height);
}

RuntimeError noPicture() {
    return RuntimeError(ErrorNumber::InvalidCall,
                        "Invalid procedure call or argument (the imaging buffer holds no picture)");
}

RuntimeError cantCreateImage(const QString& fileName, qint64 width, qint64 height) {
    const QString text =
        width > 0 && height > 0
            ? QCoreApplication::translate("imaging",
                                          "Not enough memory for an image of %1 x %2 pixels")
                  .arg(width)
                  .arg(height)
            : QCoreApplication::translate("imaging", "Not enough memory for the image");
    return RuntimeError(ErrorNumber::CantCreateImage, aboutFile(fileName, text));
}

QString reduceSizeHint(const RuntimeError& error) {
    // Told by the number, not the text, because the description may be translated.
    if (error.number() != ErrorNumber::CantCreateImage)
        return QString();
    return QStringLiteral("\r\n") +
           QCoreApplication::translate("imaging", "Try to reduce image size.");
}

RuntimeError readOnlyFolder(const QString& fileName) {
    return RuntimeError(PermissionDenied, aboutFile(fileName, readOnlyFolderText(fileName)));
}

QString readOnlyFolderText(const QString& fileName) {
    // The absolute path lets the message name a real folder even when fileName is a bare "a.bmp".
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    return QCoreApplication::translate(
               "imaging", "The folder %1 is read-only: save the file in another folder.")
        .arg(folder);
}

} // namespace imaging
