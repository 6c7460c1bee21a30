/*
 * Turns a 32-bit picture into bitmap bytes: one block of headers and palette goes to the sink
 * first, then one write for each row. The colours actually present decide the layout. At a low
 * depth they are gathered into a sorted table, which is written as the palette and then searched
 * to turn pixels into indexes. If that table comes back empty, the pixels are written as 24-bit
 * colour instead.
 */
#include "platform/bitmap_file.h"

#include "platform/imaging_file_write.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace imaging {

namespace {

constexpr quint32 FileHeaderSize = 14;
constexpr quint32 InfoHeaderSize = 40;
// 72 dots per inch.
constexpr qint32 PixelsPerMetre = 2835;

template <typename T> void put(QByteArray& out, T value) {
    // Converting each field and appending it separately keeps the byte order the same on any host
    // and leaves no alignment gaps between fields.
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// The bit counts a bitmap may have: a picture of 2 bits gets 4.
int bitmapBits(int bitsPerPixel) {
    if (bitsPerPixel <= 1)
        return 1;
    if (bitsPerPixel <= 4)
        return 4;
    return bitsPerPixel <= 8 ? 8 : 24;
}

// The picture's colours in ascending order (black first), up to limit; more than limit
// colours give an empty table.
std::vector<QRgb> colourTable(const QImage& picture, std::size_t limit) {
    std::vector<QRgb> colours;
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The top byte is dropped so that it can't make equal colours differ; it also becomes
            // the zero fourth byte of a palette entry.
            const QRgb colour = in[x] & 0xFFFFFFu;
            if (any && colour == last)
                continue;
            any = true;
            last = colour;
            const auto at = std::lower_bound(colours.begin(), colours.end(), colour);
            if (at != colours.end() && *at == colour)
                continue;
            // Checked only once a new colour turns up, so a picture with exactly limit colours
            // still gets its table.
            if (colours.size() == limit)
                return {};
            colours.insert(at, colour);
        }
    }
    return colours;
}

// A row of palette indexes, bits each, packed from the most significant bit.
void packRow(const QRgb* in, int width, const std::vector<QRgb>& colours, int bits, char* out) {
    // The table must not be empty. Its first colour has index 0, so last and index agree from the
    // start and a search is needed only when the colour changes.
    QRgb last = colours.front();
    quint8 index = 0;
    quint32 byte = 0;
    int filled = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb colour = in[x] & 0xFFFFFFu;
        if (colour != last) {
            last = colour;
            index =
                quint8(std::lower_bound(colours.begin(), colours.end(), colour) - colours.begin());
        }
        // 1, 4 and 8 all divide 8, so a pixel never straddles two bytes.
        byte = (byte << bits) | index;
        filled += bits;
        if (filled == 8) {
            *out++ = char(byte);
            byte = 0;
            filled = 0;
        }
    }
    // The leftover pixels move to the high bits: 10 pixels at 1 bit leave 2 in the second byte,
    // shifted left by 6.
    if (filled > 0)
        *out = char(byte << (8 - filled));
}

} // namespace

void writeBitmap(FileSink& sink, const QImage& picture, bool withFileHeader, int bitsPerPixel) {
    const int width = picture.width();
    const int height = picture.height();
    int bits = bitmapBits(bitsPerPixel);
    std::vector<QRgb> colours;
    if (bits < 24) {
        colours = colourTable(picture, std::size_t(1) << bits);
        if (colours.empty())
            bits = 24;
    }
    // Rows padded to whole 32-bit words.
    const qsizetype rowBytes = ((qsizetype(width) * bits + 31) / 32) * 4;
    // Padding counts here: a row of 10 pixels takes 32 bytes at 24 bits (30 of colour) and 4 at 1
    // bit.
    const quint32 imageBytes = quint32(rowBytes * height);
    const quint32 paletteBytes = quint32(colours.size() * 4);

    QByteArray header;
    if (withFileHeader) {
        header.append("BM", 2);
        put<quint32>(header, FileHeaderSize + InfoHeaderSize + paletteBytes + imageBytes);
        put<quint32>(header, 0);
        // Where the pixels start: 14 + 40 + 8 = 62 with two colours.
        put<quint32>(header, FileHeaderSize + InfoHeaderSize + paletteBytes);
    }
    put<quint32>(header, InfoHeaderSize);
    put<qint32>(header, width);
    put<qint32>(header, height); // positive: the bottom row comes first
    put<quint16>(header, 1);
    put<quint16>(header, quint16(bits));
    put<quint32>(header, 0); // no compression
    put<quint32>(header, imageBytes);
    put<qint32>(header, PixelsPerMetre);
    put<qint32>(header, PixelsPerMetre);
    put<quint32>(header, quint32(colours.size()));
    put<quint32>(header, 0);
    for (const QRgb colour : colours)
        put<quint32>(header, colour); // blue, green, red, zero
    sink.write(header.constData(), header.size());

    // One buffer serves every row. Each row overwrites the same leading bytes, so the padding
    // stays zero.
    QByteArray row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        char* out = row.data();
        if (bits < 24) {
            packRow(in, width, colours, bits, out);
        } else {
            for (int x = 0; x < width; ++x) {
                *out++ = char(qBlue(in[x]));
                *out++ = char(qGreen(in[x]));
                *out++ = char(qRed(in[x]));
            }
        }
        sink.write(row.constData(), row.size());
    }
}

} // namespace imaging
