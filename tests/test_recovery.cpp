// Captured points survive SIGTERM, SIGHUP and SIGINT: the program writes them to its recovery
// file and ends normally, the next start offers them back, and the imaging library no longer
// takes the signals over once an image is loaded.
#include "app/graphize.h"
#include "app/recovery.h"
#include "data/list_panel.h"
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"
#include "support/kept_work.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <bit>
#include <csignal>

namespace {

using testing::raiseInEventLoop;
using testing::readAll;
using testing::StateFolder;
using testing::writeFile;

// Values whose decimal form needs all nine significant digits to come back exactly.
const QList<QPointF> Captured{
    {1.23456789, -9.87654321e-5}, {3.40282e38, 1.17549435e-38}, {0, -0.1}};

// Both values are narrowed to float and compared by their bits, so a decimal text that names the
// same float counts as equal although its double differs. For example, 4.00000019e-05 as a double
// matches the float it rounds to. Zero and minus zero count as different.
bool sameFloat(double a, double b) {
    return std::bit_cast<quint32>(float(a)) == std::bit_cast<quint32>(float(b));
}

const QString SeveralCurvesQuestion = QStringLiteral(
    "Unsaved work on several curves was kept when the program was stopped.\r\nDo you want to "
    "restore it?");

// The file lives as long as the caller's folder object. Its name, axes.png, comes back as the
// heading line of a kept points file.
QString writeAxesImage(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("axes.png"));
    testing::axesImage().save(path);
    return path;
}

// Whether the process's main thread waits in poll(), as an idle event loop does.
bool waitsInPoll(qint64 pid) {
    // Linux shows here the system call a blocked process waits in. A process that is running shows
    // a word instead of a number, which matches neither value below. Call numbers depend on the
    // processor architecture, so the two values must fit the machine the test runs on.
    QFile file(QStringLiteral("/proc/%1/syscall").arg(pid));
    // A process that has already ended has no such file. The answer is then false, and a caller
    // that polls runs into its own time limit.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray number = file.readLine().split(' ').value(0);
    return number == "7" || number == "271";
}

} // namespace

// Qt Test runs the slots in the order they are declared, all in one process, so a new test that
// loads an image must not go before the first one. Each test that keeps or offers work makes its
// own state folder before any window or recovery object, because the kept files are looked for
// there.
class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    // First in this program: the library initialises once per process, on the first load.
    void loadingAnImageLeavesTheSignalsAlone() {
        constexpr std::array<int, 4> Watched{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
        std::array<struct sigaction, Watched.size()> before{};
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        // Handlers already installed, by the test framework for instance, would hide the result.
        // They are set aside in before and replaced by the default, so a handler found after the
        // load was put in since this loop.
        for (std::size_t i = 0; i < Watched.size(); ++i)
            sigaction(Watched[i], &defaults, &before[i]);
        // A failing check returns from the test early, so the old handlers are put back by a guard
        // and not by a last statement.
        const auto restore = qScopeGuard([&] {
            for (std::size_t i = 0; i < Watched.size(); ++i)
                sigaction(Watched[i], &before[i], nullptr);
        });
        QTemporaryDir dir;
        ImagingBuffer buffer;
        buffer.setFileName(writeAxesImage(dir));
        buffer.load();
        // The width shows that the image really was loaded; without a load, untouched signals
        // would prove nothing.
        QCOMPARE(buffer.width(), 240);
        for (int number : Watched) {
            struct sigaction now {};
            // With no new action given, sigaction just reads the current one.
            sigaction(number, nullptr, &now);
            QVERIFY2(now.sa_handler == SIG_DFL, qPrintable(QString::number(number)));
        }
    }

    void signalKeepsThePointsAndEndsNormally_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalKeepsThePointsAndEndsNormally() {
        QFETCH(int, signalNumber);
        StateFolder state;
        QTemporaryDir images;
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        // The recovery object must exist before the signal is raised, and it stays alive to the
        // end because it also tells the path of the kept file.
        const PointRecovery recovery(w);
        w.OpenImageFile(writeAxesImage(images));
        QVERIFY(w.imageShown());
        testing::capturePoints(w, Captured);

        // The value compared is the exit code of the event loop: 0 means that the work was kept
        // and the program may end normally.
        QCOMPARE(raiseInEventLoop(signalNumber), 0);
        // No save question, and the window was not closed.
        QVERIFY(messages.shown().isEmpty());
        QVERIFY(w.isVisible());
        // The file is this program's own, named after its process.
        QCOMPARE(recovery.keptPointsPath(),
                 state.path() + QStringLiteral("/graphize-pro/recovery-%1.dat")
                                    .arg(QCoreApplication::applicationPid()));
        const QByteArray text = readAll(recovery.keptPointsPath());
        QVERIFY(text.endsWith("\r\n"));
        // Cutting the last line end first avoids an empty last entry. Three points give four
        // entries: the heading and one for each point. Splitting at the line feed leaves the
        // carriage return on all but the last entry, hence the "\r" in the heading check and the
        // trimming of the point lines.
        const QList<QByteArray> lines = text.chopped(2).split('\n');
        QCOMPARE(lines.size(), Captured.size() + 1);
        QCOMPARE(lines[0], QByteArray("axes.png\r"));
        for (qsizetype i = 0; i < Captured.size(); ++i) {
            const QList<QByteArray> fields = lines[i + 1].trimmed().split('\t');
            QCOMPARE(fields.size(), 2);
            // The program's numbers are single precision, so the text has to give back the same
            // float, not the same double.
            QVERIFY2(sameFloat(fields[0].toDouble(), Captured[i].x()), fields[0].constData());
            QVERIFY2(sameFloat(fields[1].toDouble(), Captured[i].y()), fields[1].constData());
        }
    }

    // An image given on the command line loads before the main loop runs and lets events run
    // meanwhile: a signal seen then still ends the loop once it starts.
    void signalSeenBeforeTheEventLoopRunsStillEndsIt() {
        StateFolder state;
        Graphize w;
        w.startUp();
        const PointRecovery recovery(w);
        testing::capturePoints(w, Captured);
        ::raise(SIGTERM);
        // The signal is handled here, outside exec(). Qt ignores an exit() called while no loop
        // runs, so the wish to end has to be remembered until exec() below starts.
        QCoreApplication::processEvents();
        QVERIFY(QFile::exists(recovery.keptPointsPath()));
        // If the loop is not ended by the signal, it stops after 20 seconds with 99, and the
        // comparison fails instead of the test hanging.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Signals that come in while the work is being kept add nothing: one keeping serves them
    // all. Counted by the warnings of a keeping that fails (a folder in the file's place).
    void queuedSignalsKeepTheWorkOnce() {
        StateFolder state;
        Graphize w;
        w.startUp();
        const PointRecovery recovery(w);
        // The folder takes the very path the points file needs, and the entry inside keeps it from
        // being empty, so it cannot simply be replaced by a file.
        QVERIFY(QDir().mkpath(recovery.keptPointsPath() + QStringLiteral("/full")));
        testing::capturePoints(w, Captured);
        // The message handler must be a plain function pointer, so its lambda cannot capture a
        // local counter; a static one is reached without capture.
        static int failures = 0;
        failures = 0;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                if (text.startsWith(QStringLiteral("The unsaved points could not be kept")))
                    ++failures;
            });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        // All three signals are raised within one callback, before the event loop gets control
        // back, so they are waiting together when it handles them.
        QTimer::singleShot(0, [] {
            for (int i = 0; i < 3; ++i)
                ::raise(SIGTERM);
        });
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        // A keeping that failed still ends the loop, but with status 1 in place of 0.
        QCOMPARE(QCoreApplication::exec(), 1);
        QCOMPARE(failures, 1);
    }

    void signalWithoutPointsWritesNothing() {
        StateFolder state;
        Graphize w;
        w.startUp();
        const PointRecovery recovery(w);
        QCOMPARE(raiseInEventLoop(SIGTERM), 0);
        // Neither form may appear, the points file or the project file; either would make the next
        // start ask about nothing.
        QVERIFY(!QFile::exists(recovery.keptPointsPath()));
        QVERIFY(!QFile::exists(recovery.keptWorkPath()));
    }

    void nextStartOffersThePointsOnce_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(platform::Msg::Yes);
        QTest::newRow("No") << int(platform::Msg::No);
    }
    // The file an earlier version kept, under its one name, is offered as before.
    void nextStartOffersThePointsOnce() {
        QFETCH(int, answer);
        StateFolder state;
        const QString path = recoveryFolder() + QStringLiteral("/recovery.dat");
        // One heading line and two points: the heading is not counted, so the question below must
        // say 2.
        const QByteArray kept = "axes.png\r\n1.5\t2.25\r\n-3\t4.00000019e-05\r\n";
        QVERIFY(writeFile(path, kept));
        Graphize w;
        w.startUp();
        {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("Unsaved graphized points were kept when the program "
                                           "was stopped: 2.\r\nDo you want to restore them?"),
                            platform::Msg::YesNo | platform::Msg::Question, answer);
            // The constructor itself looks for kept files and asks, so the answers have to be
            // scripted before it and can be checked right after it.
            const PointRecovery recovery(w);
            QVERIFY(messages.allShown());
        }
        // The count follows the document when events run.
        QCoreApplication::processEvents();
        const PointStore& points = w.document().points();
        const QString declined =
            QFileInfo(path).dir().filePath(QStringLiteral("recovery-declined.dat"));
        if (answer == platform::Msg::Yes) {
            QCOMPARE(int(points.DataCount()), 2);
            QCOMPARE(int(points.ListCount()), 2);
            // The expected y of the second point is written as a float widened to double, since
            // the value went through single precision on its way into the document.
            QCOMPARE(testing::workingList(w),
                     (QList<QPointF>{{1.5, 2.25}, {-3, double(4.00000019e-05f)}}));
            // The store counts from 1, so index 2 is the second point, -3 and 4.00000019e-05.
            QVERIFY(sameFloat(points.DataY()[2], 4.00000019e-05));
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("npts"))->text(), QStringLiteral("2"));
            // Restored points count as work still to be saved.
            QVERIFY(w.toolbarButton(QStringLiteral("save"))->isEnabled());
            QVERIFY(!QFile::exists(declined));
        } else {
            QCOMPARE(int(points.DataCount()), 0);
            // Declining moves the work aside byte for byte and leaves the document empty.
            QCOMPARE(readAll(declined), kept);
        }
        QVERIFY(!QFile::exists(path));
        // Offered once: a second start asks nothing.
        testing::ScriptedMessages none;
        // A second recovery object on the same window stands for another start. It must find
        // nothing after Yes or No, so the declined file's name is not one that is offered.
        const PointRecovery again(w);
        QVERIFY(none.shown().isEmpty());
    }

    // Several curves are kept as a project, picture and calibration with them; the next start
    // opens it as new work.
    void signalKeepsSeveralCurvesAndTheNextStartRestoresThem() {
        StateFolder state;
        QTemporaryDir images;
        Graphize stopped;
        stopped.startUp();
        QString keptPoints;
        QString keptWork;
        {
            testing::ScriptedMessages messages;
            const PointRecovery recovery(stopped);
            // The paths are copied out because the recovery object is gone when they are checked.
            // The stopped window stays, to be compared with the restarted one.
            keptPoints = recovery.keptPointsPath();
            keptWork = recovery.keptWorkPath();
            stopped.OpenImageFile(writeAxesImage(images));
            testing::calibrateByClicks(stopped, {"0", "0", {20, 140}}, {"10", "", {220, 140}},
                                       {"", "5", {20, 20}});
            testing::capturePoints(stopped, Captured);
            stopped.document().addCurve(QStringLiteral("Second"), Qt::red);
            // The new curve is the current one after addCurve, so this point goes to it and not to
            // the first curve.
            testing::capturePoints(stopped, {{7, 8}});
            QCOMPARE(raiseInEventLoop(SIGTERM), 0);
            QVERIFY(messages.shown().isEmpty());
        }
        // Work on several curves goes to the project file alone; a points file beside it would be
        // offered as a second piece of work.
        QVERIFY(!QFile::exists(keptPoints));
        QVERIFY(QFile::exists(keptWork));

        Graphize restarted;
        restarted.startUp();
        {
            testing::ScriptedMessages messages;
            messages.expect(SeveralCurvesQuestion, platform::Msg::YesNo | platform::Msg::Question,
                            platform::Msg::Yes);
            const PointRecovery recovery(restarted);
            QVERIFY(messages.allShown());
        }
        const Document& a = stopped.document();
        const Document& b = restarted.document();
        QCOMPARE(b.curveCount(), 2);
        // Curves count from 0, so 1 is "Second", the curve in use when the signal came.
        QCOMPARE(b.currentCurve(), 1);
        QCOMPARE(b.curves().entries[1].name, QStringLiteral("Second"));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(samePoints(a.curvePoints(i), b.curvePoints(i)),
                     qPrintable(QString::number(i)));
        QVERIFY(b.calibration().complete());
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(b.calibration().AxisPixX[k], a.calibration().AxisPixX[k]);
            QCOMPARE(b.calibration().AxisPixY[k], a.calibration().AxisPixY[k]);
            QCOMPARE(b.calibration().AxisValX[k], a.calibration().AxisValX[k]);
            QCOMPARE(b.calibration().AxisValY[k], a.calibration().AxisValY[k]);
        }
        // Image comparison also looks at the pixel format, which may change on the way through the
        // project, so the picture is converted first.
        QCOMPARE(restarted.imagingBuffer().picture().convertToFormat(QImage::Format_RGB32),
                 testing::axesImage());
        // New work: no project is open, and the file is gone.
        QVERIFY(restarted.projectPath().isEmpty());
        QVERIFY(!QFile::exists(keptWork));
    }

    // No keeps the project beside it under another name; a damaged one says why and is kept.
    void aDeclinedOrDamagedRecoveryProjectIsKeptAside_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("declined") << false;
        QTest::newRow("damaged") << true;
    }
    void aDeclinedOrDamagedRecoveryProjectIsKeptAside() {
        QFETCH(bool, damaged);
        StateFolder state;
        const QString path = recoveryFolder() + QStringLiteral("/recovery.gpro");
        // The damaged text is JSON whose brace is never closed. The other is no project at all,
        // yet the question is still asked, so asking must not depend on readable contents.
        const QByteArray kept = damaged ? QByteArray("{\"format\": \"Graphize-Pro project\"")
                                        : QByteArray("whatever the file holds");
        QVERIFY(writeFile(path, kept));
        Graphize w;
        w.startUp();
        {
            testing::ScriptedMessages messages;
            messages.expect(SeveralCurvesQuestion, platform::Msg::YesNo | platform::Msg::Question,
                            damaged ? platform::Msg::Yes : platform::Msg::No);
            if (damaged)
                messages.expectStartingWith(QStringLiteral("The project file recovery.gpro is "
                                                           "damaged: "),
                                            platform::Msg::Critical, platform::Msg::Ok);
            const PointRecovery recovery(w);
            QVERIFY(messages.allShown());
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(readAll(QFileInfo(path).dir().filePath(QStringLiteral("recovery-declined.gpro"))),
                 kept);
        // The failed or refused restore leaves the fresh document with its single curve and no
        // project.
        QCOMPARE(w.document().curveCount(), 1);
        QVERIFY(w.projectPath().isEmpty());
        testing::ScriptedMessages none;
        const PointRecovery again(w);
        QVERIFY(none.shown().isEmpty());
    }

    // The real program, an image loaded from its command line, ended by SIGTERM.
    void programEndsWithStatusZeroOnSigterm() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = writeAxesImage(dir);
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("config")));
        QVERIFY(root.mkpath(QStringLiteral("state")));
        // Own folders keep the user's settings, kept work and scanner setup out of the run; a
        // recovery question from real kept work would hold the program up.
        QVERIFY(root.mkpath(QStringLiteral("sane")));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("SANE_CONFIG_DIR"), root.filePath(QStringLiteral("sane")));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(GRAPHIZE_PROGRAM), {image});
        // Ends the program when a check returns early; after a normal end it does nothing.
        const auto stopAnyway = qScopeGuard([&program] { program.kill(); });
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // Opening the image makes its folder the current one; then the load runs and the event
        // loop waits.
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        // Both sides are resolved to canonical paths, because the temporary folder may be reached
        // through a symbolic link while /proc shows the real one.
        QTRY_COMPARE_WITH_TIMEOUT(
            QFileInfo(QStringLiteral("/proc/%1/cwd").arg(program.processId())).canonicalFilePath(),
            folder, 20000);
        // This wait comes after the folder check because the program may also pause in poll while
        // still starting; a signal sent then would test something else.
        QTRY_VERIFY_WITH_TIMEOUT(waitsInPoll(program.processId()), 20000);
        // On Unix this sends SIGTERM.
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAllStandardError() + program.readAllStandardOutput();
        QVERIFY2(!output.contains("Magick: quitting"), output.constData());
        // A program killed by the signal itself would report a crash exit, and its exit code would
        // mean nothing, so the status is checked first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

GRAPHIZE_TEST_MAIN(RecoveryTest)
#include "test_recovery.moc"
