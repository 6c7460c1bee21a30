/*
 * Turns the raw bytes of a scan into one QImage. beginFrame checks the frame's parameters and, for
 * the first frame, creates the image. addBytes cuts the byte stream into rows and passes each to
 * storeRow, which converts it to the image's format and asks growTo for room when the frame gave
 * no line count. Single-colour frames are merged into the same image, so row_ restarts with each
 * frame while rowsDone_ keeps the highest count reached. takeImage hands over the result and
 * resets the object.
 */
#include "platform/sane_image_assembler.h"

#include "platform/sane_library.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Rows to start with when a frame does not say how many lines it has.
constexpr int UnknownLinesStart = 256;

bool singleColour(SANE_Frame format) {
    return format == SANE_FRAME_RED || format == SANE_FRAME_GREEN || format == SANE_FRAME_BLUE;
}

// The frame format as the backend sent it. SANE is a C interface: a backend may send a format
// this program does not know, and such a value may not be read through the enumeration type.
int sentFormat(const SANE_Parameters& parameters) {
    int format = 0;
    // The copy is only right if the enumeration has the size of an int, so the build stops when it
    // does not.
    static_assert(sizeof format == sizeof parameters.format);
    std::memcpy(&format, &parameters.format, sizeof format);
    return format;
}

RuntimeError unusableFrame(const QString& why) {
    return RuntimeError(ScannerErrorNumber,
                        QStringLiteral("The scanner sent a picture that cannot be shown: ") + why);
}

// Sample i of a row as an 8-bit intensity; a set bit of a 1-bit colour sample is full intensity.
int sample8(const unsigned char* row, int i, int depth) {
    // Bits are taken from the high end of each byte: sample 10 of a 1-bit row is bit 5 of byte 1.
    // For 16 bits only the high byte is kept, so 0xABCD becomes 0xAB; the copy through memcpy
    // avoids a misaligned read. The default case is 8 bits, as beginFrame refuses other depths.
    switch (depth) {
    case 1:
        return (row[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
    case 16: {
        std::uint16_t value;
        std::memcpy(&value, row + 2 * i, sizeof value); // host byte order, as SANE sends it
        return value >> 8;
    }
    default:
        return row[i];
    }
}

} // namespace

void SaneImageAssembler::beginFrame(const SANE_Parameters& parameters) {
    // The open frame is closed before the checks, so if one of them throws, addBytes ignores
    // whatever follows.
    if (inFrame_)
        endFrame();
    const SANE_Parameters& p = parameters;
    const int sent = sentFormat(p);
    if (sent != SANE_FRAME_GRAY && sent != SANE_FRAME_RGB && sent != SANE_FRAME_RED &&
        sent != SANE_FRAME_GREEN && sent != SANE_FRAME_BLUE)
        throw unusableFrame(QStringLiteral("unknown frame format %1").arg(sent));
    if (p.depth != 1 && p.depth != 8 && p.depth != 16)
        throw unusableFrame(QStringLiteral("%1 bits per sample").arg(p.depth));
    if (p.pixels_per_line <= 0)
        throw unusableFrame(QStringLiteral("%1 pixels per line").arg(p.pixels_per_line));
    const qint64 channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    // Rounded up to whole bytes: 10 pixels of 1-bit grey need (10 + 7) / 8 = 2 bytes. A longer row
    // is accepted, and storeRow leaves its padding unread.
    const qint64 needed = (qint64(p.pixels_per_line) * channels * p.depth + 7) / 8;
    if (p.bytes_per_line < needed)
        throw unusableFrame(QStringLiteral("%1 bytes per line for %2 pixels")
                                .arg(p.bytes_per_line)
                                .arg(p.pixels_per_line));

    // The first frame fixes the size and format of the image. A later one is accepted only if it
    // and the frame before it are both single-colour and the widths agree.
    if (image_.isNull()) {
        QImage::Format format = QImage::Format_RGB32;
        if (p.format == SANE_FRAME_GRAY)
            format = p.depth == 1 ? QImage::Format_Mono : QImage::Format_Grayscale8;
        image_ = QImage(p.pixels_per_line, p.lines > 0 ? p.lines : UnknownLinesStart, format);
        if (image_.isNull())
            throw outOfMemoryError();
        // With index 0 white and index 1 black, storeRow can copy the bits of a 1-bit grey row
        // unchanged.
        if (format == QImage::Format_Mono)
            image_.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Each single-colour frame replaces just its own channel, so the others must start at a
        // defined value.
        if (singleColour(p.format))
            image_.fill(qRgb(0, 0, 0));
    } else if (!singleColour(p.format) || !singleColour(frame_.format) ||
               p.pixels_per_line != image_.width()) {
        throw unusableFrame(QStringLiteral("a frame that does not match the first one"));
    }

    frame_ = p;
    pending_.resize(p.bytes_per_line);
    pendingFill_ = 0;
    // Back to the top, so that the next colour lands on the rows already there; rowsDone_ is
    // deliberately left alone.
    row_ = 0;
    inFrame_ = true;
}

void SaneImageAssembler::addBytes(const unsigned char* data, std::size_t length) {
    if (!inFrame_)
        return;
    const auto rowBytes = std::size_t(frame_.bytes_per_line);
    auto* pending = reinterpret_cast<unsigned char*>(pending_.data());
    while (length > 0) {
        // Whole rows go straight from the caller's buffer, but only while no partial row waits, or
        // bytes would get out of order. With 100-byte rows, a call with 250 bytes stores two rows
        // and keeps 50; the next 250 first complete that row, then give two more.
        if (pendingFill_ == 0 && length >= rowBytes) {
            storeRow(data);
            data += rowBytes;
            length -= rowBytes;
            continue;
        }
        const std::size_t take = std::min(length, rowBytes - std::size_t(pendingFill_));
        std::memcpy(pending + pendingFill_, data, take);
        pendingFill_ += qsizetype(take);
        data += take;
        length -= take;
        if (std::size_t(pendingFill_) == rowBytes) {
            storeRow(pending);
            pendingFill_ = 0;
        }
    }
}

void SaneImageAssembler::endFrame() {
    inFrame_ = false;
    pendingFill_ = 0;
}

qint64 SaneImageAssembler::frameBytes() const {
    // Multiplied in 64 bits, since a large colour scan can exceed the range of an int.
    return frame_.lines > 0 ? qint64(frame_.bytes_per_line) * frame_.lines : -1;
}

// Cuts off rows never reached: 300 rows of a frame of unknown length sit in an image grown to 512
// and come back as 300. The reset afterwards makes the object ready for another scan.
QImage SaneImageAssembler::takeImage() {
    QImage result;
    if (rowsDone_ > 0)
        result = rowsDone_ < image_.height() ? image_.copy(0, 0, image_.width(), rowsDone_)
                                             : std::move(image_);
    *this = SaneImageAssembler();
    return result;
}

void SaneImageAssembler::storeRow(const unsigned char* row) {
    if (row_ >= image_.height()) {
        if (frame_.lines > 0)
            return; // more rows than announced: the announcement fixed the size
        // Doubling (256, 512, 1024 rows) keeps the number of full copies small.
        growTo(image_.height() * 2);
    }
    const int width = image_.width();
    const int depth = frame_.depth;
    uchar* line = image_.scanLine(row_);
    // Plain copies suffice for 1 and 8 bits because the image was created for this very frame:
    // beginFrame lets no second frame follow a grey one.
    if (frame_.format == SANE_FRAME_GRAY) {
        if (depth == 1)
            std::memcpy(line, row, std::size_t(width + 7) / 8);
        else if (depth == 8)
            std::memcpy(line, row, std::size_t(width));
        else
            for (int x = 0; x < width; ++x)
                line[x] = uchar(sample8(row, x, depth));
    } else if (frame_.format == SANE_FRAME_RGB) {
        auto* pixels = reinterpret_cast<QRgb*>(line);
        for (int x = 0; x < width; ++x)
            pixels[x] = qRgb(sample8(row, 3 * x, depth), sample8(row, 3 * x + 1, depth),
                             sample8(row, 3 * x + 2, depth));
    } else {
        const int shift = frame_.format == SANE_FRAME_RED     ? 16
                          : frame_.format == SANE_FRAME_GREEN ? 8
                                                              : 0;
        // Clears one channel and keeps the rest. For green, shift is 8 and the mask 0xFFFF00FF, so
        // pixel 0xFF200000 with sample 0x80 becomes 0xFF208000.
        const QRgb keep = ~(QRgb(0xFF) << shift);
        auto* pixels = reinterpret_cast<QRgb*>(line);
        for (int x = 0; x < width; ++x)
            pixels[x] = (pixels[x] & keep) | (QRgb(sample8(row, x, depth)) << shift);
    }
    ++row_;
    rowsDone_ = std::max(rowsDone_, row_);
}

// Width and format stay the same, so lines have equal length and can be copied whole. If the
// allocation fails, the old image is still untouched.
void SaneImageAssembler::growTo(int rows) {
    QImage bigger(image_.width(), rows, image_.format());
    if (bigger.isNull())
        throw outOfMemoryError();
    bigger.setColorTable(image_.colorTable());
    if (bigger.format() == QImage::Format_RGB32)
        bigger.fill(qRgb(0, 0, 0));
    for (int y = 0; y < image_.height(); ++y)
        std::memcpy(bigger.scanLine(y), image_.constScanLine(y),
                    std::size_t(image_.bytesPerLine()));
    image_ = std::move(bigger);
}

} // namespace platform
