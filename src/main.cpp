#include "app/command_line.h"
#include "app/graphize.h"
#include "app/recovery.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char** argv) {
    // Before the application connects to a display, so that a terminal with none is answered
    // too. A relative path is meant against the folder the program was started from.
    const CommandLineRequest commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Graphize-Pro"));
    QApplication::setDesktopFileName(QStringLiteral("graphize-pro"));
    // The same picture as the menu entry's icon, whether or not the program is installed.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/graphize-pro.svg")));
    // Outside a desktop session Qt knows no icon theme; the one the setup installs serves.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    Graphize window;
    window.startUp();
    const PointRecovery recovery(window);
    // Once the event loop runs, so that a termination signal during a long open (a PDF page
    // drawn for ever) ends the program there too.
    if (commandLine.image)
        QTimer::singleShot(0, &window,
                           [&window, &commandLine] { window.OpenImageFile(*commandLine.image); });
    return QApplication::exec();
}
