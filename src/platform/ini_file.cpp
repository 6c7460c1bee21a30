#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

namespace platform {

namespace {

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    QByteArrayView name;
    QByteArrayView value;
};

Parsed classify(QByteArrayView text) {
    const QByteArrayView trimmed = text.trimmed();
    Parsed parsed;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        if (close > 0) {
            parsed.kind = Kind::Section;
            parsed.name = trimmed.sliced(1, close - 1).trimmed();
        }
        return parsed;
    }
    if (trimmed.startsWith(';') || trimmed.startsWith('#'))
        return parsed;
    const qsizetype equals = trimmed.indexOf('=');
    if (equals >= 0) {
        parsed.kind = Kind::Entry;
        parsed.name = trimmed.first(equals).trimmed();
        parsed.value = trimmed.sliced(equals + 1).trimmed();
    }
    return parsed;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: other bytes, parts of UTF-8 names included, must match exactly.
bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::int32_t profileInt(QByteArrayView value, std::int32_t defaultValue) {
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    constexpr long long limit = -static_cast<long long>(std::numeric_limits<std::int32_t>::min());
    long long number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > limit)
            return defaultValue;
    }
    if (negative)
        number = -number;
    if (number > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(number);
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray& text) {
    IniFile file;
    bool endSeen = false;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        Line line;
        if (lf < 0) {
            line.text = text.sliced(start);
            start = text.size();
        } else {
            const bool crlf = lf > start && text[lf - 1] == '\r';
            line.text = text.sliced(start, lf - start - (crlf ? 1 : 0));
            line.end = crlf ? QByteArray("\r\n") : QByteArray("\n");
            start = lf + 1;
            if (!endSeen) {
                file.newline_ = line.end;
                endSeen = true;
            }
        }
        file.lines_.append(line);
    }
    return file;
}

IniFile IniFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IniFile();
    return fromBytes(file.readAll());
}

qsizetype IniFile::findSection(QByteArrayView section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        QByteArrayView text = lines_[i].text;
        // A byte order mark in front of the first header must not hide it.
        if (i == 0 && text.startsWith("\xEF\xBB\xBF"))
            text = text.sliced(3);
        const Parsed parsed = classify(text);
        if (parsed.kind == Kind::Section && sameName(parsed.name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype header, QByteArrayView key) const {
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        const Parsed parsed = classify(lines_[i].text);
        if (parsed.kind == Kind::Section)
            break;
        if (parsed.kind == Kind::Entry && sameName(parsed.name, key))
            return i;
    }
    return -1;
}

std::int32_t IniFile::readInt(QByteArrayView section, QByteArrayView key,
                              std::int32_t defaultValue) const {
    const qsizetype header = findSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype entry = findKey(header, key);
    if (entry < 0)
        return defaultValue;
    return profileInt(classify(lines_[entry].text).value, defaultValue);
}

void IniFile::insertLine(qsizetype index, const QByteArray& text) {
    if (index > 0 && lines_[index - 1].end.isEmpty())
        lines_[index - 1].end = newline_;
    lines_.insert(index, Line{text, newline_});
}

void IniFile::writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    QByteArray entry = key.toByteArray();
    entry += '=';
    entry += value;

    const qsizetype header = findSection(section);
    if (header < 0) {
        QByteArray title = "[";
        title += section;
        title += ']';
        insertLine(lines_.size(), title);
        insertLine(lines_.size(), entry);
        return;
    }
    const qsizetype existing = findKey(header, key);
    if (existing >= 0) {
        // Keep the line's own spelling and spacing up to the value.
        QByteArray& text = lines_[existing].text;
        qsizetype valueStart = text.indexOf('=') + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        text = text.first(valueStart) + value.toByteArray();
        return;
    }
    qsizetype after = header;
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        const Kind kind = classify(lines_[i].text).kind;
        if (kind == Kind::Section)
            break;
        if (kind == Kind::Entry)
            after = i;
    }
    insertLine(after + 1, entry);
}

QByteArray IniFile::toBytes() const {
    QByteArray text;
    for (const Line& line : lines_)
        text += line.text + line.end;
    return text;
}

bool IniFile::save(const QString& path) const {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // Unbuffered: a buffered save file loses a short write (a full disk, a size limit) in its
    // final flush and commits the truncated text as a success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray text = toBytes();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/graphize.ini");
}

} // namespace platform
