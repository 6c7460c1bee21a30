#include "app/graphize.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Graphize-Pro"));
    QApplication::setDesktopFileName(QStringLiteral("graphize-pro"));
    Graphize window;
    window.startUp();
    return QApplication::exec();
}
