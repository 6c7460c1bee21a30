#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

namespace platform {

// A settings file of sections ("[Options]") and entries ("Zoom=1"), read and written the way
// the program's settings have always been: section and key names match without regard to
// (ASCII) case and blanks around them; the first matching section and key count; writing updates
// a key in place, adds a missing key after the last entry of its section and a missing section
// at the end of the file; every other line (comments, blank and unknown lines, line ends) is
// kept byte for byte. The whole file is held in memory; save() replaces it atomically.
class IniFile {
public:
    // An empty file.
    IniFile() = default;
    // The file's text as it stands (CR LF or LF line ends).
    static IniFile fromBytes(const QByteArray& text);
    // The file at path; a missing or unreadable file gives an empty one.
    static IniFile load(const QString& path);

    // The value of a key as a signed decimal integer: leading blanks skipped, an optional sign,
    // the digits up to the first other character ("12abc" is 12; "", "abc" and "+" are 0).
    // defaultValue when the section or key is missing, or when the number lies outside the 32-bit
    // range.
    std::int32_t readInt(QByteArrayView section, QByteArrayView key,
                         std::int32_t defaultValue) const;
    // Sets a key's value text, adding the key (and its section) when missing.
    void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    // The whole text, as save() writes it.
    QByteArray toBytes() const;
    // Writes the file through a temporary file renamed over the old one, creating the folder
    // when needed; false when anything failed, and then the old file is left whole.
    bool save(const QString& path) const;

private:
    struct Line {
        QByteArray text;
        // "\r\n", "\n", or empty for a last line without a line end.
        QByteArray end;
    };
    // Index of the header of the first section named section, or -1.
    qsizetype findSection(QByteArrayView section) const;
    // Index of the first entry named key in the section whose header is at header, or -1.
    qsizetype findKey(qsizetype header, QByteArrayView key) const;
    // Inserts a line at index, giving the line before it a line end when it had none.
    void insertLine(qsizetype index, const QByteArray& text);

    QList<Line> lines_;
    // Line end for added lines: the file's own, LF for a new file.
    QByteArray newline_ = "\n";
};

// Where the program keeps its settings: "graphize.ini" in the per-user configuration folder
// (XDG_CONFIG_HOME, by default ~/.config).
QString settingsFilePath();

} // namespace platform
