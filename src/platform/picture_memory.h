#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// Memory for the pictures of the imaging buffer. Every picture the buffer makes or takes is
// measured here, so a picture that cannot be had is reported as such (error 480) wherever it
// is asked for: opening, pasting, scanning and the image tools.
namespace imaging {

// Throws cantCreateImage() when a width x height RGB32 picture may not be had (see
// ScopedPictureMemoryLimit). fileName names the picture's file in the message; it may be empty.
void checkPictureMemory(const QString& fileName, qint64 width, qint64 height);
// A new width x height RGB32 picture, its pixels not yet set; cantCreateImage() when the memory
// for it cannot be had.
QImage allocatePicture(const QString& fileName, int width, int height);
// A new width x height picture of a 32-bit format, its pixels not yet set. A large one gets
// memory mapped with all its pages at once: fresh memory otherwise comes in 4 KB at a time as it
// is first written, which costs a page more than reading or filtering it. Null when the memory
// cannot be had; no limit is applied.
QImage preparedPicture(int width, int height, QImage::Format format);

// While one lives, no picture of more than bytes can be had: the tests' stand-in for a machine
// short of memory.
class ScopedPictureMemoryLimit {
public:
    explicit ScopedPictureMemoryLimit(qint64 bytes);
    ~ScopedPictureMemoryLimit();
    ScopedPictureMemoryLimit(const ScopedPictureMemoryLimit&) = delete;
    ScopedPictureMemoryLimit& operator=(const ScopedPictureMemoryLimit&) = delete;

private:
    qint64 previous_;
};

} // namespace imaging
