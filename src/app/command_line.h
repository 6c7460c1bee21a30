#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The image the program was asked to open, taken from its command line (program name first, as
// QCoreApplication::arguments() gives it). The desktop's "Open with" passes one image path; that
// is the only thing the command line can do. Any other command line, or an empty argument, asks
// for nothing. A relative path is made absolute against the current folder, so call this before
// start-up makes the program's own folder current.
std::optional<QString> imageArgument(const QStringList& args);
