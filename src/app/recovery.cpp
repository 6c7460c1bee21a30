#include "app/recovery.h"

#include "app/graphize.h"
#include "data/data_file.h"
#include "data/list_panel.h"
#include "platform/message_box.h"
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QThread>

namespace {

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

} // namespace

QString recoveryFilePath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/graphize-pro/recovery.dat");
}

QString recoveryProjectPath() {
    return QFileInfo(recoveryFilePath()).dir().filePath(QStringLiteral("recovery.gpro"));
}

PointRecovery::PointRecovery(Graphize& window) : window_(window) {
    // Until the questions are answered a signal ends the program as it always did, and the
    // files stay for the next start.
    offerRecoveredProject();
    offerRecoveredPoints();
    terminationSignals_ = new platform::TerminationSignals(this);
    // One keeping serves every signal queued behind the first: each would write the same work
    // again while the program ends.
    connect(terminationSignals_, &platform::TerminationSignals::received, this,
            &PointRecovery::keepPointsAndQuit, Qt::SingleShotConnection);
}

void PointRecovery::offerRecoveredProject() {
    const QString path = recoveryProjectPath();
    if (!QFileInfo(path).isFile())
        return;
    const bool restore =
        platform::MsgBox(tr("Unsaved work on several curves was kept when the program was "
                            "stopped.\r\nDo you want to restore it?"),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes;
    // A file that cannot be read says why when it is opened, and is kept.
    if (restore && window_.openAsNewWork(path)) {
        QFile::remove(path);
        return;
    }
    keepDeclined(path, QStringLiteral("recovery-declined.gpro"));
}

void PointRecovery::offerRecoveredPoints() {
    const QString path = recoveryFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QPointF> points = recoveredPoints(file.read(64 << 20));
    file.close();
    const bool restore =
        !points.isEmpty() &&
        platform::MsgBox(tr("Unsaved graphized points were kept when the program was stopped: "
                            "%1.\r\nDo you want to restore them?")
                             .arg(points.size()),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes;
    if (restore) {
        for (const QPointF& point : points) {
            if (window_.document().points().full())
                break;
            window_.AddPointXY(false, float(point.x()), float(point.y()));
        }
        window_.listPanel()->ShowLastLines();
        QFile::remove(path);
        return;
    }
    keepDeclined(path, QStringLiteral("recovery-declined.dat"));
}

void PointRecovery::keepDeclined(const QString& path, const QString& declinedName) {
    const QString declined = QFileInfo(path).dir().filePath(declinedName);
    QFile::remove(declined);
    QFile::rename(path, declined);
}

void PointRecovery::keepPointsAndQuit() {
    const Document& document = window_.document();
    const PointStore& points = document.points();
    int status = 0;
    if (document.curveCount() > 1) {
        // A data file holds one curve: several are kept as a project, picture and calibration
        // with them.
        if (document.anyCurveHasPoints()) {
            const QString path = recoveryProjectPath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (const std::optional<QString> failure = window_.keepWorkAsProject(path)) {
                qWarning("The unsaved work could not be kept in %s: %s", qPrintable(path),
                         qPrintable(*failure));
                status = 1;
            }
        }
    } else if (points.DataCount() > 0) {
        QStringList lines;
        lines.reserve(points.DataCount());
        for (int i = 1; i <= points.DataCount(); ++i)
            lines.append(recoveryLine(points.DataX()[i], points.DataY()[i]));
        const QString path = recoveryFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (const std::optional<DataMessage> failure =
                saveDataFile(path, dataFileLines(window_.document().DocName(), lines))) {
            qWarning("The unsaved points could not be kept in %s: %s", qPrintable(path),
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
