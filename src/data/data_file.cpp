/*
 * Turns a working list into text lines and saves lines as a data file. dataEntryLines formats the
 * entries, dataFileLines puts the title in front, and saveDataFile encodes the result in memory
 * through writeDataLines before the file is replaced in one step. A failure comes back as a
 * message for the caller to show.
 */
#include "data/data_file.h"

#include "platform/atomic_file.h"
#include "platform/imaging_errors.h"
#include "platform/imaging_file_write.h"
#include "platform/message_box.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

} // namespace

QString proposedDataFileName(const QString& DocName) {
    // "Plot.BMP" has 8 characters, so the first 4 are kept and give "plot.dat"; a name of 4
    // characters or fewer gives "untitled.dat". The lower bound of 0 matters because left()
    // returns the whole string for a negative length.
    const QString base = DocName.left(std::max<qsizetype>(DocName.size() - 4, 0)).toLower();
    if (base.isEmpty())
        return QStringLiteral("untitled.dat");
    return base + QStringLiteral(".dat");
}

QStringList dataEntryLines(const PointStore& store, const QString& DelimStr,
                           const AxisFormat& format) {
    QStringList lines;
    lines.reserve(store.ListCount());
    for (int i = 1; i <= store.ListCount(); ++i)
        lines.append(format(store.ListX()[i], AxisX) + DelimStr + format(store.ListY()[i], AxisY));
    return lines;
}

QStringList dataFileLines(const QString& title, const QStringList& entryLines) {
    if (title.isEmpty())
        return entryLines;
    return QStringList{title} + entryLines;
}

QString clipboardText(const QStringList& entryLines) {
    QString text;
    for (const QString& line : entryLines)
        text += line + QString::fromLatin1(LineEnd);
    return text;
}

std::optional<QString> writeDataLines(QIODevice& device, const QStringList& lines) {
    for (const QString& line : lines) {
        const QByteArray bytes = line.toLocal8Bit() + LineEnd;
        // A short write counts as a failure just like the -1 of an error.
        if (device.write(bytes) != bytes.size())
            return device.errorString();
    }
    return std::nullopt;
}

DataMessage saveErrorMessage(const QString& description) {
    return {QStringLiteral("Error while saving. ") + QStringLiteral("\r\n") + description,
            platform::Msg::Critical};
}

std::optional<DataMessage> saveDataFile(const QString& DataFileName, const QStringList& lines) {
    // Written beside the target and put in its place only when complete: a failed save leaves
    // any old file whole.
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    if (const std::optional<QString> failure = writeDataLines(text, lines))
        return saveErrorMessage(*failure);
    if (const std::optional<QString> failure =
            platform::replaceFileAtomically(DataFileName, text.data())) {
        // The old file may well be writable, but the new one is made beside it first.
        if (imaging::folderRefusesNewFiles(DataFileName))
            return saveErrorMessage(imaging::readOnlyFolderText(DataFileName));
        return saveErrorMessage(*failure);
    }
    return std::nullopt;
}
