/*
 * Judges whether a path stays inside a folder, first by its text and then with links resolved, and
 * finds or replaces control characters in names.
 */
#include "project/project_paths.h"

#include "platform/local_file_name.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace project {

namespace {

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The path with every link resolved, or nothing when it does not exist.
std::optional<QString> resolved(const QString& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it is released with free.
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(platform::EncodeFileName(path).constData(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return platform::DecodeFileName(QByteArray(real.get()));
}

// The added slash keeps /a/bc out of /a/b. The root already ends in one: with a second, /a would
// not match.
bool textWithin(const QString& file, const QString& folder) {
    return folder == QLatin1String("/") ? file.startsWith(u'/') : file.startsWith(folder + u'/');
}

} // namespace

bool liesInFolder(const QString& file, const QString& folder) {
    if (!textWithin(file, folder))
        return false;
    const std::optional<QString> realFile = resolved(file);
    const std::optional<QString> realFolder = resolved(folder);
    // When either path cannot be resolved, the text test above decides alone.
    return !realFile || !realFolder || textWithin(*realFile, *realFolder);
}

bool hasControlCharacter(QStringView name) {
    return std::any_of(name.begin(), name.end(), isControl);
}

QString withoutControlCharacters(QString name) {
    std::replace_if(name.begin(), name.end(), isControl, QChar(QChar::ReplacementCharacter));
    return name;
}

} // namespace project
