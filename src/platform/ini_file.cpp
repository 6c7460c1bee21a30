/*
 * Reads and edits INI text held as one byte array, with two tables of slots sorted by hash that
 * point at lines by offset and length. Parsing fills the tables, and a lookup searches one by
 * hash, then classifies the line again to compare names, so no name is stored outside the text. A
 * write edits the bytes in place and then moves every stored offset behind the edit; the tables
 * are right only if both happen together. Comments, blank lines and unknown lines survive a write
 * because the text itself is what gets saved. Where a section or a key repeats, the first one
 * counts.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>

namespace platform {

namespace {

// The macro only marks the text for the translation tools; load() translates it at run time, so
// the context here and there must be the same string.
const char* const NotRegularReason =
    QT_TRANSLATE_NOOP("platform::IniFile", "it is not a regular file");
const char* const TooLargeReason = QT_TRANSLATE_NOOP("platform::IniFile", "it is larger than 1 MB");

// Other covers blank lines, comments, headers without a closing bracket and lines without an
// equals sign: they stay in the text and are never indexed.
enum class Kind { Other, Section, Entry };

// The views point into the bytes that were classified, so a Parsed must not be used after that
// text changes.
struct Parsed {
    Kind kind = Kind::Other;
    QByteArrayView name;
    QByteArrayView value;
};

// The one rule for what a line means, used for parsing, lookups and freshly written lines alike.
// "[a] x" is section "a", as anything after the first bracket is ignored; "k = b=c" is key "k"
// with value "b=c", as only the first equals sign splits.
Parsed classify(QByteArrayView text) {
    const QByteArrayView trimmed = text.trimmed();
    Parsed parsed;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        if (close > 0) {
            parsed.kind = Kind::Section;
            parsed.name = trimmed.sliced(1, close - 1).trimmed();
        }
        // A line that starts with a bracket but never closes it stops here, so "[a=1" is not taken
        // for an entry.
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

// Reads an optional sign and the leading digits, and stops at the first other character: "12px"
// gives 12, while "px" and an empty value give 0, not the default. The default is for numbers out
// of range.
std::int32_t profileInt(QByteArrayView value, std::int32_t defaultValue) {
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    // The limit is 2147483648, the size of the lowest 32-bit value, so "-2147483648" gets through
    // the loop and is negated, while the same digits without a minus fail the check after it.
    // Testing after each digit also keeps the sum far from overflowing a long long.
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

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t SectionSeed = 0x51ed270b27a1c3f5u;

// FNV-1a over the folded name: equal for every spelling that sameName() matches.
std::size_t nameHash(QByteArrayView name, std::size_t seed) {
    std::uint64_t hash = 14695981039346656037u ^ seed;
    for (char c : name) {
        hash ^= std::uint8_t(asciiLower(c));
        hash *= 1099511628211u;
    }
    return std::size_t(hash);
}

// The section number goes into the seed so that equal key names in different sections mostly land
// apart. Hashes may still collide, which is why findKey() compares the section and the name too.
std::size_t keyHash(QByteArrayView key, int section) {
    return nameHash(key, std::size_t(section) * 0x9e3779b97f4a7c15u);
}

template <typename Slot> bool hashBelow(const Slot& slot, std::size_t hash) {
    return slot.hash < hash;
}

template <typename Slot> bool byHash(std::size_t hash, const Slot& slot) {
    return hash < slot.hash;
}

} // namespace

// Only the returned view skips the mark; the stored offset still counts it, so positions for
// editing must be worked out from the line's span and not from this view.
QByteArrayView IniFile::lineText(Span line) const {
    QByteArrayView text = QByteArrayView(text_).sliced(line.offset, line.length);
    // A byte order mark in front of the first header must not hide it.
    if (line.offset == 0 && text.startsWith(ByteOrderMark))
        text = text.sliced(ByteOrderMark.size());
    return text;
}

// Works in passes: split into lines, find the first header of each name, number those sections in
// file order, then keep the first entry of each key. Entries before any header are left out of the
// index but stay in the text.
IniFile IniFile::fromBytes(const QByteArray& text) {
    IniFile file;
    file.text_ = text;
    // Every header and every entry after one, in file order; which header is the first of its
    // name is settled once all are known.
    struct Header {
        std::size_t hash;
        Span line;
        qsizetype entriesEnd;
    };
    struct Entry {
        qsizetype header;
        Span line;
    };
    std::vector<Header> headers;
    std::vector<Entry> entries;
    bool endSeen = false;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        Span line{start, 0};
        qsizetype next = text.size();
        if (lf < 0) {
            line.length = text.size() - start;
            file.lastLineOpen_ = true;
        } else {
            const bool crlf = lf > start && text[lf - 1] == '\r';
            line.length = lf - start - (crlf ? 1 : 0);
            next = lf + 1;
            // The first line end found sets the style for every line added later, even when the
            // file mixes both.
            if (!endSeen) {
                file.newline_ = crlf ? QByteArray("\r\n") : QByteArray("\n");
                endSeen = true;
            }
        }
        const Parsed parsed = classify(file.lineText(line));
        if (parsed.kind == Kind::Section) {
            // A section without entries ends right after its header; each entry then moves the end
            // behind itself. Comments and blank lines don't move it, so a new key goes in before
            // them.
            headers.push_back({nameHash(parsed.name, SectionSeed), line, next});
        } else if (parsed.kind == Kind::Entry && !headers.empty()) {
            headers.back().entriesEnd = next;
            entries.push_back({qsizetype(headers.size()) - 1, line});
        }
        start = next;
    }

    std::vector<qsizetype> order(headers.size());
    for (qsizetype i = 0; i < qsizetype(order.size()); ++i)
        order[i] = i;
    // Brings equal names together so each is compared only within its run of equal hashes. The
    // sort must be stable: file order within a run is what makes the first header win. Headers a,
    // b, A give a and A one run, and only the first a is accepted.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return headers[a].hash < headers[b].hash; });
    std::vector<bool> first(headers.size(), false);
    for (std::size_t run = 0; run < order.size();) {
        std::size_t end = run;
        while (end < order.size() && headers[order[end]].hash == headers[order[run]].hash)
            ++end;
        for (std::size_t i = run; i < end; ++i) {
            const QByteArrayView name = classify(file.lineText(headers[order[i]].line)).name;
            bool taken = false;
            for (std::size_t k = run; k < i && !taken; ++k)
                taken = first[order[k]] &&
                        sameName(classify(file.lineText(headers[order[k]].line)).name, name);
            first[order[i]] = !taken;
        }
        run = end;
    }
    // Maps a header to its section number, or to -1 for a repeated header, whose entries are
    // dropped below. For a, b, A this is 0, 1, -1.
    std::vector<int> sectionOf(headers.size(), -1);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (!first[i])
            continue;
        sectionOf[i] = int(file.sections_.size());
        file.sections_.push_back({headers[i].line, headers[i].entriesEnd});
        file.sectionSlots_.push_back({headers[i].hash, sectionOf[i], headers[i].line});
    }
    std::sort(file.sectionSlots_.begin(), file.sectionSlots_.end(),
              [](const Slot& a, const Slot& b) { return a.hash < b.hash; });

    std::vector<Slot> keys;
    for (const Entry& entry : entries) {
        const int section = sectionOf[entry.header];
        if (section >= 0)
            keys.push_back(
                {keyHash(classify(file.lineText(entry.line)).name, section), section, entry.line});
    }
    // Stable again, so that the earliest of several equal keys is met first.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Slot& a, const Slot& b) { return a.hash < b.hash; });
    // Only the first entry of a key in its section counts.
    for (std::size_t run = 0; run < keys.size();) {
        std::size_t end = run;
        while (end < keys.size() && keys[end].hash == keys[run].hash)
            ++end;
        // Slots from here on belong to the current run, so only they can hold the same key. Runs
        // are handled in rising hash order, which leaves keySlots_ sorted as findKey() needs.
        const std::size_t kept = file.keySlots_.size();
        for (std::size_t i = run; i < end; ++i) {
            const QByteArrayView name = classify(file.lineText(keys[i].line)).name;
            bool taken = false;
            for (std::size_t k = kept; k < file.keySlots_.size() && !taken; ++k)
                taken = file.keySlots_[k].section == keys[i].section &&
                        sameName(classify(file.lineText(file.keySlots_[k].line)).name, name);
            if (!taken)
                file.keySlots_.push_back(keys[i]);
        }
        run = end;
    }
    return file;
}

// A refused file gives an empty IniFile. The reason is set only for a file that is not regular or
// is too large; one that cannot be opened leaves refusal untouched, so the caller sees plain
// defaults.
IniFile IniFile::load(const QString& path, QString* refusal) {
    const auto refuse = [&](const char* reason) {
        if (refusal != nullptr)
            *refusal = QCoreApplication::translate("platform::IniFile", reason);
        return IniFile();
    };
    const std::variant<QByteArray, FileRefusal> read = readRegularFile(path, MaxFileSize);
    if (const FileRefusal* refused = std::get_if<FileRefusal>(&read)) {
        switch (refused->cause) {
        case FileRefusal::Cause::NotRegular:
            return refuse(NotRegularReason);
        case FileRefusal::Cause::TooLarge:
            return refuse(TooLargeReason);
        case FileRefusal::Cause::CannotOpen:
            break;
        }
        return IniFile();
    }
    const QByteArray& text = std::get<QByteArray>(read);
    return fromBytes(text);
}

// Gives the section's number, an index into sections_, or -1. The loop walks all slots of equal
// hash, since different names may share one.
int IniFile::findSection(QByteArrayView section) const {
    const std::size_t hash = nameHash(section, SectionSeed);
    auto slot = std::lower_bound(sectionSlots_.begin(), sectionSlots_.end(), hash, hashBelow<Slot>);
    for (; slot != sectionSlots_.end() && slot->hash == hash; ++slot) {
        if (sameName(classify(lineText(slot->line)).name, section))
            return slot->section;
    }
    return -1;
}

// The pointer leads into keySlots_ and is good only until a key is inserted there.
const IniFile::Slot* IniFile::findKey(int section, QByteArrayView key) const {
    const std::size_t hash = keyHash(key, section);
    auto slot = std::lower_bound(keySlots_.begin(), keySlots_.end(), hash, hashBelow<Slot>);
    for (; slot != keySlots_.end() && slot->hash == hash; ++slot) {
        if (slot->section == section && sameName(classify(lineText(slot->line)).name, key))
            return &*slot;
    }
    return nullptr;
}

// The default is returned when the section or key is missing or the number is out of range; a
// present value without digits reads as 0.
std::int32_t IniFile::readInt(QByteArrayView section, QByteArrayView key,
                              std::int32_t defaultValue) const {
    const int header = findSection(section);
    if (header < 0)
        return defaultValue;
    const Slot* entry = findKey(header, key);
    if (entry == nullptr)
        return defaultValue;
    return profileInt(classify(lineText(entry->line)).value, defaultValue);
}

// A missing key and an empty value both come back empty. The result is a copy, so later writes
// don't disturb it.
QByteArray IniFile::readString(QByteArrayView section, QByteArrayView key) const {
    const int header = findSection(section);
    const Slot* entry = header < 0 ? nullptr : findKey(header, key);
    if (entry == nullptr)
        return {};
    return classify(lineText(entry->line)).value.toByteArray();
}

// Moves stored positions by delta, which is negative when text shrinks. Line starts and section
// ends have separate thresholds because an insertion exactly at a section's end must push the
// following line along but not stretch that section by itself.
void IniFile::shift(qsizetype startsFrom, qsizetype endsFrom, qsizetype delta) {
    for (Section& section : sections_) {
        if (section.header.offset >= startsFrom)
            section.header.offset += delta;
        if (section.entriesEnd >= endsFrom)
            section.entriesEnd += delta;
    }
    for (std::vector<Slot>* table : {&sectionSlots_, &keySlots_}) {
        for (Slot& slot : *table) {
            if (slot.line.offset >= startsFrom)
                slot.line.offset += delta;
        }
    }
}

// Sections are only ever appended, never renumbered, because the slots of both tables and the key
// hashes depend on the numbers.
void IniFile::indexSection(std::size_t hash, Span header, qsizetype entriesEnd) {
    const int section = int(sections_.size());
    sections_.push_back({header, entriesEnd});
    const auto at =
        std::upper_bound(sectionSlots_.begin(), sectionSlots_.end(), hash, byHash<Slot>);
    sectionSlots_.insert(at, Slot{hash, section, header});
}

// Inserts a line at offset, which must be the start of a line or the end of the text, and indexes
// it as a fresh parse would. Returns the section that a line put after it belongs to. With owner
// -1 an entry goes into the text but not into the index.
int IniFile::insertLine(qsizetype offset, const QByteArray& text, int owner) {
    if (offset == text_.size() && lastLineOpen_) {
        // The line before gets a line end.
        text_ += newline_;
        // Both thresholds are the old end, so a section ending there now ends behind the added
        // line end: in "[a]\nx=1" the end moves from 7 to 8.
        shift(offset, offset, newline_.size());
        offset += newline_.size();
        lastLineOpen_ = false;
    }
    const QByteArray line = text + newline_;
    text_.insert(offset, line);
    // Lines starting at offset move, but a section ending exactly there keeps its end; the owner's
    // is set below once the line proves to be an entry.
    shift(offset, offset + 1, line.size());

    const Span span{offset, text.size()};
    const qsizetype end = offset + line.size();
    const Parsed parsed = classify(lineText(span));
    if (parsed.kind == Kind::Section) {
        // A key written as "[name]" makes a header; it counts when no section of that name
        // comes before it.
        const std::size_t hash = nameHash(parsed.name, SectionSeed);
        const int existing = findSection(parsed.name);
        if (existing >= 0 && sections_[existing].header.offset < offset)
            return -1;
        if (existing >= 0) {
            // The later header of this name no longer counts. Only its slot goes; its place in
            // sections_ stays so that the other numbers hold, and its keys can't be reached
            // without the slot.
            sectionSlots_.erase(std::find_if(sectionSlots_.begin(), sectionSlots_.end(),
                                             [&](const Slot& s) { return s.section == existing; }));
        }
        indexSection(hash, span, end);
        return int(sections_.size()) - 1;
    }
    if (parsed.kind == Kind::Entry && owner >= 0) {
        sections_[owner].entriesEnd = end;
        // The name read back may differ from the key passed in: key "a=b" writes a line whose name
        // is "a". If the section already has that name, the earlier entry keeps counting.
        if (findKey(owner, parsed.name) == nullptr) {
            const std::size_t hash = keyHash(parsed.name, owner);
            const auto at =
                std::upper_bound(keySlots_.begin(), keySlots_.end(), hash, byHash<Slot>);
            keySlots_.insert(at, Slot{hash, owner, span});
        }
    }
    return owner;
}

void IniFile::writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    QByteArray entry = key.toByteArray();
    entry += '=';
    entry += value;

    const int header = findSection(section);
    if (header < 0) {
        QByteArray title = "[";
        title += section;
        title += ']';
        // The header goes in first, as its returned number is the owner under which the entry is
        // indexed.
        const int added = insertLine(text_.size(), title, -1);
        insertLine(text_.size(), entry, added);
        return;
    }
    if (const Slot* existing = findKey(header, key)) {
        // Keep the line's own spelling and spacing up to the value.
        const Span line = existing->line;
        const QByteArrayView text = QByteArrayView(text_).sliced(line.offset, line.length);
        qsizetype valueStart = text.indexOf('=') + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        // For "Width = 80" the value starts at 8 of 10 bytes, so writing "120" gives a delta of 3
        // - 2 = 1. Anything after the old value, trailing spaces included, is replaced with it.
        const qsizetype delta = value.size() - (line.length - valueStart);
        text_.replace(line.offset + valueStart, line.length - valueStart, value);
        const_cast<Slot*>(existing)->line.length += delta;
        // Starting one byte past the line's own offset leaves this line in place and moves the
        // later lines and this section's end. The line's length is not touched by shift(), so it
        // is corrected separately above.
        shift(line.offset + 1, line.offset + 1, delta);
        return;
    }
    // In "[a]\nx=1\n\n[b]\n" section a ends at 8, so "y=2" lands before the blank line and the end
    // becomes 12.
    insertLine(sections_[header].entriesEnd, entry, header);
}

// Returns true when the text was written. On failure the reason goes to failure, which may be
// null; on success it is left as it was.
bool IniFile::save(const QString& path, QString* failure) const {
    std::optional<QString> problem;
    // A file the next start would refuse is not written: the old one stays, and is read.
    if (text_.size() > MaxFileSize)
        problem = QCoreApplication::translate(
            "platform::IniFile", "The settings file would be larger than 1 MB, and the program "
                                 "would not read it back; remove lines it does not need.");
    else if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        problem = QCoreApplication::translate("platform::IniFile", "The folder cannot be made.");
    else
        problem = replaceFileAtomically(path, text_);
    if (problem && failure != nullptr)
        *failure = *problem;
    return !problem;
}

// The generic location is shared by all applications, so the file lies directly in it, without a
// folder of its own.
QString settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/graphize.ini");
}

} // namespace platform
