#include "app/command_line.h"

#include <QFileInfo>

std::optional<QString> imageArgument(const QStringList& args) {
    if (args.size() != 2 || args.at(1).isEmpty())
        return std::nullopt;
    return QFileInfo(args.at(1)).absoluteFilePath();
}
