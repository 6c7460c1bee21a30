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

// Keeps the captured points that SIGTERM, SIGHUP or SIGINT would lose. Made once the window has
// started: it first offers the points that an interrupted run left in the recovery file (on Yes
// they go back into the point store and the list and the file is removed; on No the file is
// renamed recovery-declined.dat; either way it is offered once), then, for as long as it lives,
// answers those signals by writing any captured points to the recovery file and ending the
// event loop with status 0, without the save question.
class PointRecovery : public QObject {
    Q_OBJECT
public:
    explicit PointRecovery(Graphize& window);

private:
    void offerRecoveredPoints();
    void keepPointsAndQuit();
    // Ends the main event loop with status, once it runs.
    void quitWith(int status);

    Graphize& window_;
    platform::TerminationSignals* terminationSignals_ = nullptr;
};
