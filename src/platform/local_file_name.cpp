/*
 * Converts file names between the system's bytes and QString, and makes the POSIX calls that take
 * a name (access, opendir, chdir) with the encoded bytes. DecodeFileName and EncodeFileName are
 * the pair the other functions build on. FindLocalFile starts from a name whose odd bytes are
 * already lost, and recovers them by listing folders and comparing names as Qt shows them. Nothing
 * is cached, but SetCurrentFolder changes the working folder of the whole process.
 */
#include "platform/local_file_name.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>

#include <dirent.h>
#include <unistd.h>

namespace platform {

namespace {

// Byte 0xE9 is held as U+DCE9. Bytes below 0x80 are valid UTF-8 by themselves, so only
// U+DC80..U+DCFF occur.
constexpr char16_t EscapeBase = 0xDC00;

// The entries of folder whose names, shown as Qt shows them, read shown.
QStringList entriesShownAs(const QString& folder, const QString& shown) {
    QStringList matches;
    // FindLocalFile's path starts out empty, which stands for the root folder here.
    DIR* dir =
        ::opendir(EncodeFileName(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
    if (dir == nullptr)
        return matches;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        // Different names can look the same: bytes 0xE8 and 0xE9 both show as U+FFFD, so several
        // entries may match.
        if (QFile::decodeName(bytes) == shown)
            matches << DecodeFileName(bytes);
    }
    ::closedir(dir);
    return matches;
}

} // namespace

QString DecodeFileName(const QByteArray& bytes) {
    if (QByteArrayView(bytes).isValidUtf8())
        return QFile::decodeName(bytes);
    QString name;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes[i]);
        // The length the lead byte announces; 0 for a continuation byte, which cannot start a
        // character.
        const qsizetype length = lead < 0x80    ? 1
                                 : lead >= 0xF0 ? 4
                                 : lead >= 0xE0 ? 3
                                 : lead >= 0xC0 ? 2
                                                : 0;
        const QByteArrayView sequence =
            QByteArrayView(bytes).sliced(i, std::min(length, bytes.size() - i));
        // On failure only the lead byte is escaped and the next one is tried afresh. In "a", 0xE9,
        // "b" the 0xE9 announces three bytes but two remain, so it becomes U+DCE9 and "b" is read
        // normally.
        if (length > 0 && sequence.size() == length && sequence.isValidUtf8()) {
            name += QFile::decodeName(sequence.toByteArray());
            i += length;
        } else {
            name += QChar(char16_t(EscapeBase + lead));
            ++i;
        }
    }
    return name;
}

QByteArray EncodeFileName(const QString& name) {
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // After a high surrogate the unit is half of a real character: U+1F480 is D83D DC80, and
        // its DC80 must not turn into byte 0x80.
        const bool kept = unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF &&
                          (i == 0 || !name.at(i - 1).isHighSurrogate());
        if (kept) {
            bytes += QFile::encodeName(name.sliced(start, i - start));
            bytes += char(unit - EscapeBase);
            start = i + 1;
        }
    }
    bytes += QFile::encodeName(name.sliced(start));
    return bytes;
}

bool LocalFileExists(const QString& name) {
    return ::access(EncodeFileName(name).constData(), F_OK) == 0;
}

// The fully encoded path is plain ASCII, so toLatin1 loses nothing, and "%E9" comes back as the
// single byte 0xE9.
QString LocalFileOf(const QUrl& url) {
    return DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString FindLocalFile(const QString& name) {
    if (!name.contains(QChar::ReplacementCharacter) || LocalFileExists(name))
        return name;
    // Folder by folder from the root, so a folder shown with U+FFFD is found too.
    QString found;
    const QStringList parts = QFileInfo(name).absoluteFilePath().split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString next = found + u'/' + part;
        // A part without U+FFFD is taken unchecked, so the result may still name a missing file.
        if (!part.contains(QChar::ReplacementCharacter) || LocalFileExists(next)) {
            found = next;
            continue;
        }
        const QStringList matches = entriesShownAs(found, part);
        // With no match or several, the whole search is given up, including folders already
        // resolved.
        if (matches.size() != 1)
            return name;
        found += u'/' + matches.first();
    }
    return found;
}

bool SetCurrentFolder(const QString& folder) {
    return ::chdir(EncodeFileName(folder).constData()) == 0;
}

} // namespace platform
