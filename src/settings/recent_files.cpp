/*
 * Keeps an ordered list of paths without duplicates and moves it to and from numbered settings
 * keys. Writing turns each path into bytes and percent-encodes them; reading undoes this in
 * reverse and skips empty, relative or repeated values, which closes any gaps.
 */
#include "settings/recent_files.h"

#include "platform/local_file_name.h"

#include <QFileInfo>

namespace {

constexpr QByteArrayView Section = "Recent Files";
// Kept as they are: the characters of ordinary paths, so the file stays readable.
constexpr char Plain[] = "/+,=@";

QByteArray keyOf(int n) {
    return "File" + QByteArray::number(n);
}

} // namespace

void RecentFiles::add(const QString& path) {
    entries_.removeAll(path);
    entries_.prepend(path);
    while (entries_.size() > MaxEntries)
        entries_.removeLast();
}

void RecentFiles::remove(const QString& path) {
    entries_.removeAll(path);
}

void RecentFiles::read(const platform::IniFile& ini) {
    entries_.clear();
    for (int n = 1; n <= MaxEntries; ++n) {
        const QByteArray value = ini.readString(Section, keyOf(n));
        if (value.isEmpty())
            continue;
        const QString path = platform::DecodeFileName(QByteArray::fromPercentEncoding(value));
        if (QFileInfo(path).isAbsolute() && !entries_.contains(path))
            entries_.append(path);
    }
}

void RecentFiles::write(platform::IniFile& ini) const {
    for (int n = 1; n <= MaxEntries; ++n) {
        const QByteArray value =
            n <= entries_.size()
                ? platform::EncodeFileName(entries_[n - 1]).toPercentEncoding(Plain)
                : QByteArray();
        // Emptying the unused keys stops entries of a longer, earlier list from coming back at the
        // next read.
        ini.writeString(Section, keyOf(n), value);
    }
}

bool RecentFiles::isProject(const QString& path) {
    // suffix() is the text after the last dot, so "plot.v2.GPRO" is a project too.
    return QFileInfo(path).suffix().compare(QLatin1String("gpro"), Qt::CaseInsensitive) == 0;
}
