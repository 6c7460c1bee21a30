/*
 * Builds the headers in memory, sends them to the sink, then converts and sends one row at a time
 * through a single reused buffer. The sizes in the headers are computed beforehand, so the sink is
 * written strictly forward.
 */
#include "platform/bitmap_file.h"

#include "platform/imaging_file_write.h"

#include <QByteArray>
#include <QtEndian>

namespace imaging {

namespace {

constexpr quint32 FileHeaderSize = 14;
constexpr quint32 InfoHeaderSize = 40;
// 72 dots per inch.
constexpr qint32 PixelsPerMetre = 2835;

// The type argument sets how many bytes go out, so each call names it explicitly; a wrong one
// would shift all later fields.
template <typename T> void put(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

} // namespace

void writeBitmap(FileSink& sink, const QImage& picture, bool withFileHeader) {
    const int width = picture.width();
    const int height = picture.height();
    // Rows of 3 bytes a pixel, padded to whole 32-bit words.
    const qsizetype rowBytes = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const quint32 imageBytes = quint32(rowBytes * height);

    QByteArray header;
    if (withFileHeader) {
        header.append("BM", 2);
        put<quint32>(header, FileHeaderSize + InfoHeaderSize + imageBytes);
        put<quint32>(header, 0);
        // The pixels start right after both headers, at byte 54.
        put<quint32>(header, FileHeaderSize + InfoHeaderSize);
    }
    put<quint32>(header, InfoHeaderSize);
    put<qint32>(header, width);
    put<qint32>(header, height); // positive: the bottom row comes first
    put<quint16>(header, 1);
    put<quint16>(header, 24);
    put<quint32>(header, 0); // no compression
    put<quint32>(header, imageBytes);
    put<qint32>(header, PixelsPerMetre);
    put<qint32>(header, PixelsPerMetre);
    put<quint32>(header, 0);
    put<quint32>(header, 0);
    sink.write(header.constData(), header.size());

    // The loop below never touches the padding at the end, so it stays zero in each row.
    QByteArray row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        char* out = row.data();
        for (int x = 0; x < width; ++x) {
            *out++ = char(qBlue(in[x]));
            *out++ = char(qGreen(in[x]));
            *out++ = char(qRed(in[x]));
        }
        sink.write(row.constData(), row.size());
    }
}

} // namespace imaging
