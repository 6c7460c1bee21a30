#pragma once

// Building blocks of the hand-made image files and of the file-system conditions the imaging
// and hostile-input tests need: little- and big-endian fields, PNG chunks with their checksum,
// a file's bytes, access as an ordinary user even for root, and a cap on file sizes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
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

} // namespace testing
