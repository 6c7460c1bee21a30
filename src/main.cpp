#include "app/graphize.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Graphize-Pro"));
    QApplication::setDesktopFileName(QStringLiteral("graphize-pro"));
    // Outside a desktop session Qt knows no icon theme; the one the setup installs serves.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    Graphize window;
    window.startUp();
    return QApplication::exec();
}
