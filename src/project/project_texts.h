#pragma once

#include <QCoreApplication>

namespace project {

// The translation context of the project file's messages.
class ProjectFile {
    Q_DECLARE_TR_FUNCTIONS(ProjectFile)
};

} // namespace project
