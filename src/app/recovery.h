#pragma once

#include <QObject>
#include <QString>

class Graphize;
namespace platform {
class TerminationSignals;
}

// The folder the recovery files are kept in: graphize-pro in the per-user state folder
// (XDG_STATE_HOME, by default ~/.local/state).
QString recoveryFolder();

// Keeps the work that SIGTERM, SIGHUP or SIGINT would lose. Each running program keeps its own
// files there, named after its process: recovery-<pid>.dat for the captured points of a single
// curve (a data file: the image's name as its title line when there was an image, then X, a tab
// and Y per captured point with every digit a single-precision value needs, CR LF line ends),
// recovery-<pid>.gpro for work on several curves or the unsaved changes of a project (a project
// file with the picture's pixels inside and where the work came from). A project without
// unsaved changes needs nothing kept.
//
// Made once the window has started: it first offers the kept work it finds, oldest first, also
// the recovery.dat and recovery.gpro of earlier versions, each file once, skipping files another
// starting program is offering. Yes restores it and removes the file: points go back into the
// point store and the list, a project opens as the project it belonged to (changed) or as new
// work; the window then holds that work, and any further file waits for the next start, which
// the user is told. No, or a file that cannot be read, renames it recovery-declined-<pid>.dat
// or .gpro. Then, for as long as it lives, it answers those signals by keeping the work and
// ending the event loop with status 0, without the save question.
class PointRecovery : public QObject {
    Q_OBJECT
public:
    explicit PointRecovery(Graphize& window);

    // Where this program keeps its points and its work when a signal stops it.
    QString keptPointsPath() const { return stem_ + QStringLiteral(".dat"); }
    QString keptWorkPath() const { return stem_ + QStringLiteral(".gpro"); }

private:
    void offerKeptWork();
    // Offers one file, held against other programs while it is asked about; true when its
    // work was restored.
    bool offer(const QString& path);
    bool offerProject(const QString& path);
    bool offerPoints(const QString& path);
    // Renames an offered file to its declined name ("recovery-declined" in place of "recovery"),
    // replacing an older one.
    static void keepDeclined(const QString& path);
    // A name this program's files do not share with kept work still waiting.
    static QString freeStem();
    void keepPointsAndQuit();
    // Ends the main event loop with status, once it runs.
    void quitWith(int status);

    Graphize& window_;
    QString stem_;
    platform::TerminationSignals* terminationSignals_ = nullptr;
};
