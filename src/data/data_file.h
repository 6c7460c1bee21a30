#pragma once

#include "data/point_store.h"
#include "data/data_message.h"
#include "data/value_formatters.h"

#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// The data file (.dat) written from the working list, and the same lines as clipboard text:
// an optional title line, then X, the delimiter and Y of every entry, each line ended by CR LF,
// with no header, count or blank line.

// The name proposed in the save dialog: the image name DocName without its last four
// characters (its extension), in lower case, followed by ".dat". When nothing is left of the
// name it is "untitled.dat".
QString proposedDataFileName(const QString& DocName);

// One line per working-list entry 1..ListCount: format(ListX, AxisX), DelimStr unchanged,
// format(ListY, AxisY).
QStringList dataEntryLines(const PointStore& store, const QString& DelimStr,
                           const AxisFormat& format);

// The lines of the file: the title first when it is not empty (exactly as typed, spaces kept),
// then the entry lines.
QStringList dataFileLines(const QString& title, const QStringList& entryLines);

// The text "&Copy X,Y" puts on the clipboard: the entry lines, each ended by CR LF.
QString clipboardText(const QStringList& entryLines);

// Writes the lines to an open device one by one, each ended by CR LF, in the system's 8-bit
// encoding. Returns the description of the first failure; lines written before it stay.
std::optional<QString> writeDataLines(QIODevice& device, const QStringList& lines);

// The stop message shown when saving failed.
DataMessage saveErrorMessage(const QString& description);

// Writes the data file DataFileName (the name kept as chosen), replacing any existing file only
// once every line is written. Returns the message to show when opening or writing failed; the
// old file is then untouched.
std::optional<DataMessage> saveDataFile(const QString& DataFileName, const QStringList& lines);
