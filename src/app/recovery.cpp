#include "app/recovery.h"

#include "app/graphize.h"
#include "data/data_file.h"
#include "data/list_panel.h"
#include "platform/message_box.h"
#include "platform/termination_signals.h"
#include "project/project_recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointF>
#include <QThread>

#include <algorithm>

namespace {

const QString Stem = QStringLiteral("recovery");
const QString DeclinedStem = QStringLiteral("recovery-declined");

// Nine significant digits give every float back exactly.
QString recoveryLine(float x, float y) {
    return QString::number(double(x), 'g', 9) + QLatin1Char('\t') +
           QString::number(double(y), 'g', 9);
}

// The points of a recovery file; a first line that is no point is its title.
QList<QPointF> recoveredPoints(const QByteArray& text) {
    QList<QPointF> points;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        bool xRead = false;
        bool yRead = false;
        const double x = fields.size() == 2 ? fields[0].toDouble(&xRead) : 0;
        const double y = fields.size() == 2 ? fields[1].toDouble(&yRead) : 0;
        if (xRead && yRead)
            points.append(QPointF(x, y));
    }
    return points;
}

// The kept files waiting in the folder, oldest first.
QStringList keptFiles() {
    const QDir folder(recoveryFolder());
    QStringList files;
    for (const QFileInfo& file :
         folder.entryInfoList({Stem + QStringLiteral(".dat"), Stem + QStringLiteral(".gpro"),
                               Stem + QStringLiteral("-*.dat"), Stem + QStringLiteral("-*.gpro")},
                              QDir::Files, QDir::Time | QDir::Reversed)) {
        if (!file.fileName().startsWith(DeclinedStem))
            files.append(file.filePath());
    }
    return files;
}

bool isProject(const QString& path) {
    return path.endsWith(QLatin1String(".gpro"));
}

} // namespace

QString recoveryFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/graphize-pro");
}

PointRecovery::PointRecovery(Graphize& window) : window_(window) {
    // Until the questions are answered a signal ends the program as it always did, and the
    // files stay for the next start.
    offerKeptWork();
    stem_ = freeStem();
    terminationSignals_ = new platform::TerminationSignals(this);
    // One keeping serves every signal queued behind the first: each would write the same work
    // again while the program ends.
    connect(terminationSignals_, &platform::TerminationSignals::received, this,
            &PointRecovery::keepPointsAndQuit, Qt::SingleShotConnection);
}

void PointRecovery::offerKeptWork() {
    const QStringList files = keptFiles();
    for (const QString& file : files) {
        if (!offer(file))
            continue;
        // Files another starting program is offering now are its to tell about.
        const qsizetype waiting = std::count_if(files.begin(), files.end(), [](const QString& f) {
            QLockFile lock(f + QStringLiteral(".lock"));
            lock.setStaleLockTime(0);
            return QFileInfo(f).isFile() && lock.tryLock();
        });
        if (waiting == 1)
            platform::MsgBox(tr("One more piece of unsaved work was kept when the program was "
                                "stopped: it is offered when you start the program again."),
                             platform::Msg::Information);
        else if (waiting > 1)
            platform::MsgBox(tr("%1 more pieces of unsaved work were kept when the program was "
                                "stopped: they are offered when you start the program again.")
                                 .arg(waiting),
                             platform::Msg::Information);
        return;
    }
}

bool PointRecovery::offer(const QString& path) {
    // Two programs started together see the same files: each file is asked about by one.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock() || !QFileInfo(path).isFile())
        return false;
    return isProject(path) ? offerProject(path) : offerPoints(path);
}

bool PointRecovery::offerProject(const QString& path) {
    const QString project = project::recoveryOrigin(path).projectPath;
    const QString question =
        project.isEmpty()
            ? tr("Unsaved work on several curves was kept when the program was stopped.\r\nDo "
                 "you want to restore it?")
            : tr("Unsaved changes to the project %1 were kept when the program was stopped.\r\n"
                 "Do you want to restore them?")
                  .arg(QFileInfo(project).fileName());
    const bool restore =
        platform::MsgBox(question, platform::Msg::YesNo | platform::Msg::Question) ==
        platform::Msg::Yes;
    // A file that cannot be read says why when it is opened, and is kept.
    if (restore && window_.openKeptWork(path)) {
        QFile::remove(path);
        return true;
    }
    keepDeclined(path);
    return false;
}

bool PointRecovery::offerPoints(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QPointF> points = recoveredPoints(file.read(64 << 20));
    file.close();
    const bool restore =
        !points.isEmpty() &&
        platform::MsgBox(tr("Unsaved graphized points were kept when the program was stopped: "
                            "%1.\r\nDo you want to restore them?")
                             .arg(points.size()),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes;
    if (!restore) {
        keepDeclined(path);
        return false;
    }
    for (const QPointF& point : points) {
        if (window_.document().points().full())
            break;
        window_.AddPointXY(false, float(point.x()), float(point.y()));
    }
    window_.listPanel()->ShowLastLines();
    QFile::remove(path);
    return true;
}

void PointRecovery::keepDeclined(const QString& path) {
    const QFileInfo file(path);
    const QString declined = file.dir().filePath(DeclinedStem + file.fileName().mid(Stem.size()));
    QFile::remove(declined);
    QFile::rename(path, declined);
}

QString PointRecovery::freeStem() {
    // A process number comes round again: work an earlier program of the same number left,
    // still waiting to be offered, is not overwritten.
    const QString own =
        QDir(recoveryFolder())
            .filePath(Stem + u'-' + QString::number(QCoreApplication::applicationPid()));
    QString stem = own;
    for (int n = 2; QFileInfo::exists(stem + QStringLiteral(".dat")) ||
                    QFileInfo::exists(stem + QStringLiteral(".gpro"));
         ++n)
        stem = own + u'-' + QString::number(n);
    return stem;
}

void PointRecovery::keepPointsAndQuit() {
    const Document& document = window_.document();
    const PointStore& points = document.points();
    const bool inProject = !window_.projectPath().isEmpty();
    int status = 0;
    QDir().mkpath(recoveryFolder());
    if (inProject ? !window_.history().isClean()
                  : document.curveCount() > 1 && document.anyCurveHasPoints()) {
        // A data file holds one curve and no project: the work is kept as a project, picture and
        // calibration with it.
        if (const std::optional<QString> failure = window_.keepWorkAsProject(keptWorkPath())) {
            qWarning("The unsaved work could not be kept in %s: %s", qPrintable(keptWorkPath()),
                     qPrintable(*failure));
            status = 1;
        }
    } else if (!inProject && document.curveCount() == 1 && points.DataCount() > 0) {
        QStringList lines;
        lines.reserve(points.DataCount());
        for (int i = 1; i <= points.DataCount(); ++i)
            lines.append(recoveryLine(points.DataX()[i], points.DataY()[i]));
        if (const std::optional<DataMessage> failure = saveDataFile(
                keptPointsPath(), dataFileLines(window_.document().DocName(), lines))) {
            qWarning("The unsaved points could not be kept in %s: %s", qPrintable(keptPointsPath()),
                     qPrintable(failure->text));
            status = 1;
        }
    }
    quitWith(status);
}

void PointRecovery::quitWith(int status) {
    // A signal can be seen before the main loop runs, while an image given on the command line
    // loads and lets events run: exit() would then be lost, so it waits for the loop.
    if (QThread::currentThread()->loopLevel() == 0) {
        QMetaObject::invokeMethod(
            this, [this, status] { quitWith(status); }, Qt::QueuedConnection);
        return;
    }
    // exit(), not quit(): quit() would close the window, and closing asks about the points.
    QCoreApplication::exit(status);
}
