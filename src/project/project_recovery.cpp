/*
 * Turns the ordinary project text back into a JSON object, adds one more object holding the origin
 * of the work, and replaces the file at the path atomically. The reading half picks out just that
 * object again and checks each value. Both halves must use the same key and member names, so a
 * name changed on one side has to change on the other.
 */
#include "project/project_recovery.h"

#include "platform/atomic_file.h"
#include "project/project_texts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace project {

namespace {

const QString Key = QStringLiteral("recovery");

} // namespace

std::optional<QString> saveRecoveryProject(const QString& path, const Project& work,
                                           const RecoveryOrigin& origin) {
    // The path is passed on because projectText() writes a picture that is not embedded relative
    // to this file's folder.
    QJsonObject root = QJsonDocument::fromJson(projectText(work, path)).object();
    QJsonObject kept;
    if (!origin.projectPath.isEmpty())
        kept.insert(QStringLiteral("project"), origin.projectPath);
    if (!origin.pictureFile.isEmpty()) {
        kept.insert(QStringLiteral("pictureFile"), origin.pictureFile);
        if (origin.pdfPage > 0 && origin.pdfDpi > 0) {
            kept.insert(QStringLiteral("pdfPage"), origin.pdfPage);
            kept.insert(QStringLiteral("pdfDpi"), origin.pdfDpi);
        }
    }
    root.insert(Key, kept);
    if (const std::optional<QString> failure = platform::replaceFileAtomically(
            path, QJsonDocument(root).toJson(QJsonDocument::Indented)))
        return ProjectFile::tr("The project %1 could not be saved: %2")
            .arg(QDir::toNativeSeparators(path), *failure);
    return std::nullopt;
}

RecoveryOrigin recoveryOrigin(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return {};
    // Text that is no JSON, or has no such object, ends as an empty object, so the lookups below
    // give empty strings and 0.
    const QJsonObject kept = QJsonDocument::fromJson(file.readAll()).object().value(Key).toObject();
    RecoveryOrigin origin;
    // Only absolute paths are taken: the origin names files, never places beside the recovery.
    auto absolute = [&kept](const char* key) {
        const QString value = kept.value(QLatin1String(key)).toString();
        return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
    };
    origin.projectPath = absolute("project");
    origin.pictureFile = absolute("pictureFile");
    const int page = kept.value(QStringLiteral("pdfPage")).toInt();
    const int dpi = kept.value(QStringLiteral("pdfDpi")).toInt();
    // Page and resolution count together or not at all: page 3 with a resolution of 0 or 40000
    // leaves both at 0.
    if (!origin.pictureFile.isEmpty() && page > 0 && dpi > 0 && dpi <= 32767) {
        origin.pdfPage = page;
        origin.pdfDpi = dpi;
    }
    return origin;
}

} // namespace project
