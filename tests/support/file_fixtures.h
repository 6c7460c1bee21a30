#pragma once

// Building blocks of the hand-made image files (and small files whose headers claim a size) and of
// the file-system conditions the imaging and hostile-input tests need: little- and big-endian
// fields, PNG chunks with their checksum, a file's bytes, access as an ordinary user even for root,
// a cap on file sizes, and work done in a child process that may be killed or starved.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <iterator>
#include <QtEndian>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing {

template <typename T> void putLE(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

template <typename T> void putBE(QByteArray& out, T value) {
    const T be = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&be), sizeof be);
}

// The CRC-32 of PNG chunks (reflected, polynomial 0xEDB88320).
inline quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG chunk: length, type, data and the checksum over type and data.
inline QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray out;
    putBE<quint32>(out, quint32(data.size()));
    const QByteArray body = QByteArray(type) + data;
    out += body;
    putBE<quint32>(out, crc32(body));
    return out;
}

// The 40-byte header of a Windows bitmap: 24 bits, uncompressed.
inline QByteArray bitmapInfoHeader(qint32 width, qint32 height) {
    QByteArray out;
    putLE<quint32>(out, 40);
    putLE<qint32>(out, width);
    putLE<qint32>(out, height);
    putLE<quint16>(out, 1);
    putLE<quint16>(out, 24);
    for (int i = 0; i < 6; ++i)
        putLE<quint32>(out, 0);
    return out;
}

// A small file of the format ("bmp", "dib", "pcx", "tif", "tga", "gif", "jpg", "png") whose
// header claims width x height pixels, followed by a few bytes of pixel data. A negative BMP
// height claims a top-down bitmap; formats with 16-bit fields take the sizes modulo 2^16.
inline QByteArray fileClaiming(const QString& extension, qint32 width, qint32 height) {
    const auto w16 = quint16(width);
    const auto h16 = quint16(height);
    QByteArray out;
    if (extension == "bmp") {
        out = "BM";
        putLE<quint32>(out, 14 + 40 + 16);
        putLE<quint32>(out, 0);
        putLE<quint32>(out, 14 + 40);
        out += bitmapInfoHeader(width, height);
    } else if (extension == "dib") {
        out = bitmapInfoHeader(width, height);
    } else if (extension == "pcx") {
        out = QByteArray("\x0a\x05\x01\x08", 4);
        putLE<quint16>(out, 0);
        putLE<quint16>(out, 0);
        putLE<quint16>(out, quint16(w16 - 1));
        putLE<quint16>(out, quint16(h16 - 1));
        putLE<quint16>(out, 300);
        putLE<quint16>(out, 300);
        out += QByteArray(49, '\0');
        out += '\3';
        putLE<quint16>(out, w16);
        putLE<quint16>(out, 1);
        out += QByteArray(128 - out.size(), '\0');
    } else if (extension == "tif") {
        out = QByteArray("II*\0", 4);
        putLE<quint32>(out, 8);
        const quint32 entries[][3] = {{256, 4, quint32(width)},
                                      {257, 4, quint32(height)},
                                      {258, 3, 8},
                                      {259, 3, 1},
                                      {262, 3, 1},
                                      {273, 4, 0},
                                      {277, 3, 1},
                                      {278, 4, quint32(height)},
                                      {279, 4, 0xFFFFFFF0u}};
        putLE<quint16>(out, quint16(std::size(entries)));
        for (const auto& e : entries) {
            putLE<quint16>(out, quint16(e[0]));
            putLE<quint16>(out, quint16(e[1]));
            putLE<quint32>(out, 1);
            if (e[1] == 3) {
                putLE<quint16>(out, quint16(e[2]));
                putLE<quint16>(out, 0);
            } else {
                putLE<quint32>(out, e[0] == 273 ? 200 : e[2]);
            }
        }
        putLE<quint32>(out, 0);
    } else if (extension == "tga") {
        out = QByteArray("\0\0\2", 3) + QByteArray(9, '\0');
        putLE<quint16>(out, w16);
        putLE<quint16>(out, h16);
        out += QByteArray("\x18\x20", 2);
    } else if (extension == "gif") {
        out = "GIF89a";
        putLE<quint16>(out, w16);
        putLE<quint16>(out, h16);
        out += QByteArray("\x80\0\0", 3) + QByteArray(6, '\0') + ',';
        putLE<quint16>(out, 0);
        putLE<quint16>(out, 0);
        putLE<quint16>(out, w16);
        putLE<quint16>(out, h16);
        out += QByteArray("\0\x02\x02\x4c\x01\0;", 7);
    } else if (extension == "jpg") {
        out = QByteArray("\xff\xd8", 2);
        out += QByteArray("\xff\xdb\x00\x43\x00", 5) + QByteArray(64, '\x01');
        out += QByteArray("\xff\xc0\x00\x11\x08", 5);
        putBE<quint16>(out, h16);
        putBE<quint16>(out, w16);
        out += QByteArray("\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00", 10);
        out += QByteArray("\xff\xda\x00\x0c\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00", 14);
        out += QByteArray("\xff\xd9", 2);
    } else if (extension == "png") {
        QByteArray header;
        putBE<quint32>(header, quint32(width));
        putBE<quint32>(header, quint32(height));
        header += QByteArray("\x08\x02\0\0\0", 5);
        out = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
              pngChunk("IDAT", QByteArray("\x78\x9c\x03\0\0\0\0\x01", 8)) + pngChunk("IEND", {});
    }
    return out + QByteArray(16, '\x7f');
}

// The whole file, or nothing when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes this thread's file access that of an ordinary user, so permission bits hold for root.
class UnprivilegedFiles {
public:
    UnprivilegedFiles() : wasRoot_(geteuid() == 0) {
        if (wasRoot_)
            setfsuid(65534);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
    ~UnprivilegedFiles() {
        if (wasRoot_)
            setfsuid(0);
    }

private:
    bool wasRoot_;
};

// Lets no file grow beyond limit bytes while it lives: a write past it fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit now{limit, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &now);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

// Runs work in a child process, a copy of this one, and returns the child's wait status: exit
// code 0 when work returned, 1 when it threw, or the signal that ended it first.
inline int statusOfChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

} // namespace testing
