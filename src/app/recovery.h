#pragma once

#include <QObject>
#include <QString>

class Graphize;
namespace platform {
class TerminationSignals;
}

// Where the points that a termination signal interrupted are kept: graphize-pro/recovery.dat in
// the per-user state folder (XDG_STATE_HOME, by default ~/.local/state). It is a data file: the
// image's name as its title line when there was an image, then X, a tab and Y per captured
// point with every digit a single-precision value needs, CR LF line ends.
QString recoveryFilePath();
// Where the work on several curves is kept instead: recovery.gpro beside it, a project file with
// the picture's pixels inside.
QString recoveryProjectPath();

// Keeps the captured points that SIGTERM, SIGHUP or SIGINT would lose. Made once the window has
// started: it first offers the work that an interrupted run left in the recovery project (on
// Yes it opens as new work and the file is removed; on No, or when it cannot be read, it is
// renamed recovery-declined.gpro) and the points left in the recovery file (on Yes they go back
// into the point store and the list and the file is removed; on No the file is renamed
// recovery-declined.dat); each is offered once. Then, for as long as it lives, it answers those
// signals by keeping the work (a single curve's captured points in the recovery file, several
// curves in the recovery project) and ending the event loop with status 0, without the save
// question.
class PointRecovery : public QObject {
    Q_OBJECT
public:
    explicit PointRecovery(Graphize& window);

private:
    void offerRecoveredProject();
    void offerRecoveredPoints();
    // Renames the offered file to declinedName in its folder, replacing an older one.
    static void keepDeclined(const QString& path, const QString& declinedName);
    void keepPointsAndQuit();
    // Ends the main event loop with status, once it runs.
    void quitWith(int status);

    Graphize& window_;
    platform::TerminationSignals* terminationSignals_ = nullptr;
};
