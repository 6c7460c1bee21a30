#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A settings file of sections ("[Options]") and entries ("Zoom=1"), read and written the way
// the program's settings have always been: section and key names match without regard to
// (ASCII) case and blanks around them; the first matching section and key count; writing updates
// a key in place, adds a missing key after the last entry of its section and a missing section
// at the end of the file; every other line (comments, blank and unknown lines, line ends) is
// kept byte for byte. The text is held as it is, with an index of the first section of each
// name and the first entry of each key in it, so a lookup does not depend on the file's length;
// save() replaces the file atomically.
class IniFile {
public:
    // Files larger than this are neither read nor written: no settings file comes near it.
    static constexpr qsizetype MaxFileSize = qsizetype(1) << 20;

    // An empty file.
    IniFile() = default;
    // The file's text as it stands (CR LF or LF line ends).
    static IniFile fromBytes(const QByteArray& text);
    // The regular file at path, opened without waiting; a missing or unreadable file gives an
    // empty one. So does anything that is not a regular file of at most MaxFileSize bytes (a
    // FIFO, a device, a folder, a link to one of them): then refusal, when given, receives
    // the reason in a few words ("it is not a regular file").
    static IniFile load(const QString& path, QString* refusal = nullptr);

    // The value of a key as a signed decimal integer: leading blanks skipped, an optional sign,
    // the digits up to the first other character ("12abc" is 12; "", "abc" and "+" are 0).
    // defaultValue when the section or key is missing, or when the number lies outside the 32-bit
    // range.
    std::int32_t readInt(QByteArrayView section, QByteArrayView key,
                         std::int32_t defaultValue) const;
    // The value text of a key, without the blanks around it; empty when the section or key is
    // missing.
    QByteArray readString(QByteArrayView section, QByteArrayView key) const;
    // Sets a key's value text, adding the key (and its section) when missing.
    void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    // The whole text, as save() writes it.
    QByteArray toBytes() const { return text_; }
    // Writes the file through a temporary file renamed over the old one (or over a FIFO, a
    // device link or an empty folder in its place), creating the folder when needed; false when
    // anything failed, with the reason in failure when given, and then the old file is left whole.
    // A text larger than MaxFileSize is not written, as load() would refuse it.
    bool save(const QString& path, QString* failure = nullptr) const;

private:
    // A line's text in text_, without its line end.
    struct Span {
        qsizetype offset = 0;
        qsizetype length = 0;
    };
    // The first section of a name: its header line and the end of its last entry's line (of the
    // header's line while it has no entry), where a missing key goes.
    struct Section {
        Span header;
        qsizetype entriesEnd = 0;
    };
    // An entry of the lookup tables, kept sorted by the hash of the folded name: for sections
    // the section and its header, for keys the owning section and the entry's line.
    struct Slot {
        std::size_t hash = 0;
        int section = -1;
        Span line;
    };

    QByteArrayView lineText(Span line) const;
    // The first section named section, or -1.
    int findSection(QByteArrayView section) const;
    // The slot of the first entry named key in a section, or nullptr.
    const Slot* findKey(int section, QByteArrayView key) const;
    // Inserts a line at offset (a line start or the end of the text) and indexes it as the
    // section it starts or as an entry of owner; returns the section that the lines after it
    // belong to.
    int insertLine(qsizetype offset, const QByteArray& text, int owner);
    void indexSection(std::size_t hash, Span header, qsizetype entriesEnd);
    // Moves the line starts at or after startsFrom and the line ends at or after endsFrom.
    void shift(qsizetype startsFrom, qsizetype endsFrom, qsizetype delta);

    QByteArray text_;
    // Whether the last line has no line end.
    bool lastLineOpen_ = false;
    // Line end for added lines: the file's own, LF for a new file.
    QByteArray newline_ = "\n";
    std::vector<Section> sections_;
    std::vector<Slot> sectionSlots_;
    std::vector<Slot> keySlots_;
};

// Where the program keeps its settings: "graphize.ini" in the per-user configuration folder
// (XDG_CONFIG_HOME, by default ~/.config).
QString settingsFilePath();

} // namespace platform
