#pragma once

#include <QString>
#include <QStringView>

// The names and paths a project holds, as the writer and the reader both judge them, so that
// what the program writes it reads back.
namespace project {

// Whether file lies in folder or below it once the links on its way are resolved; a file that
// does not exist is judged by its path alone. Both are absolute and cleaned.
bool liesInFolder(const QString& file, const QString& folder);

// Whether a name holds a control character (NUL, a line break, ...), which no name of a curve
// or a picture in a project may.
bool hasControlCharacter(QStringView name);

// The name with each control character replaced by U+FFFD, as the writer keeps it.
QString withoutControlCharacters(QString name);

} // namespace project
