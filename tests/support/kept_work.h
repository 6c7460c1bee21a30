#pragma once

// What the tests of kept work share: a state folder of their own, a signal raised once the event
// loop runs, files written and read whole, and the window's close with its questions.
#include "app/graphize.h"
#include "platform/message_box.h"
#include "support/picture_files.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

namespace testing {

// Points the per-user state folder at a folder of the test's own while it lives.
class StateFolder {
public:
    StateFolder() : saved_(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir_.path()));
    }
    ~StateFolder() { qputenv("XDG_STATE_HOME", saved_); }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// The signal raised once the event loop runs; the loop's exit status, or 99 when nothing ended
// it.
inline int raiseInEventLoop(int signalNumber) {
    QTimer::singleShot(0, [signalNumber] { ::raise(signalNumber); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec();
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes to path, its folder made first.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// Whether the window closes when asked to.
inline bool closes(Graphize& w) {
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    return close.isAccepted();
}

// Closes the window holding unsaved changes to the project of that file name, answering Yes
// to its question; true when it asked and closed.
inline bool closesSavingTheProject(Graphize& w, const QString& projectName) {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("Save the changes to the project %1 ?").arg(projectName),
                    platform::Msg::YesNoCancel | platform::Msg::Question, platform::Msg::Yes);
    return closes(w) && messages.allShown();
}

// A plot picture with a red curve, so that opening it asks the black-and-white question.
inline QImage colourPlot() {
    QImage image = axesImage();
    for (int x = 40; x < 140; ++x)
        image.setPixel(x, 80, qRgb(220, 0, 0));
    return image;
}

} // namespace testing
