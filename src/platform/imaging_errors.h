#pragma once

#include "platform/runtime_error.h"

#include <QString>
#include <QtGlobal>

// The errors of the imaging buffer. Errors about a file start their description with the file's
// name (without folder), so "Error opening file " + description reads as a sentence.
namespace imaging {

// Error numbers beyond the common ones.
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPicture = 481;

// 53: the file does not exist.
RuntimeError fileNotFound(const QString& fileName);
// 70: the file or its folder may not be read or written.
RuntimeError permissionDenied(const QString& fileName);
// 75: the path names a folder, or the file could not be opened or written; detail says why.
RuntimeError pathAccessError(const QString& fileName, const QString& detail);
// The error for a failed system call on path: 70 for refused access, 61 for a full disk or
// file size limit, 76 for a missing folder, 75 otherwise.
RuntimeError systemError(const QString& fileName, int errorCode);
// 481: the file holds no picture this buffer can read or write; reason says why.
RuntimeError invalidPicture(const QString& fileName, const QString& reason);
// 481: a picture larger than MaxSide on a side or than MaxPixels in all; fileName may be empty.
RuntimeError imageTooLarge(const QString& fileName, qint64 width, qint64 height);
// Throws imageTooLarge() unless width x height fits MaxSide and MaxPixels.
void checkPictureSize(const QString& fileName, qint64 width, qint64 height);
// 5: an operation that needs a picture was called on an empty buffer.
RuntimeError noPicture();
// 480 (ErrorNumber::CantCreateImage): no memory could be had for a picture of width x height;
// both 0 when the size is not known. fileName may be empty.
RuntimeError cantCreateImage(const QString& fileName, qint64 width, qint64 height);
// The advice shown on a line of its own under a message about error: CR LF and "Try to reduce
// image size." for cantCreateImage(), nothing for any other error.
QString reduceSizeHint(const RuntimeError& error);
// 70: new files cannot be made in the folder of fileName, so it cannot be replaced safely; the
// description names the folder and says what to do.
RuntimeError readOnlyFolder(const QString& fileName);
// "The folder <folder of fileName> is read-only: save the file in another folder."
QString readOnlyFolderText(const QString& fileName);

} // namespace imaging
