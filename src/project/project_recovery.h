#pragma once

#include "project/project_file.h"

#include <QString>
#include <optional>

// A recovery project: the work a termination signal interrupted, kept as a project file with the
// picture's pixels inside, and beside it (under "recovery", which other readers pass over) where
// the work came from, so that it comes back as it was: the project it belongs to and the picture
// file it was shown from.
namespace project {

struct RecoveryOrigin {
    // The project file open at the time, absolute; empty for work outside a project.
    QString projectPath;
    // The picture file shown, absolute, with the PDF page (from 1) and resolution it was drawn
    // at; empty for a pasted or scanned picture.
    QString pictureFile;
    int pdfPage = 0;
    int pdfDpi = 0;
    bool operator==(const RecoveryOrigin&) const = default;
};

// Writes the work and its origin atomically to path; the message for the user on failure.
std::optional<QString> saveRecoveryProject(const QString& path, const Project& work,
                                           const RecoveryOrigin& origin);
// The origin kept in the recovery project at path; empty when it names none or cannot be read
// (the project's own reading says why).
RecoveryOrigin recoveryOrigin(const QString& path);

} // namespace project
