// The command line: one image path opens that image at start; --help and --version answer on
// standard output without a window; anything else is refused on standard error. The rules are
// checked directly, and the built program is started to show what a terminal gets and that a
// picture given is opened.
#include "app/command_line.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The folder a running process has made current, as the kernel reports it.
QString currentFolderOf(qint64 pid) {
    // On Linux this entry is a symbolic link to the process's current folder. Resolving it gives
    // an empty string once the process is gone, so a comparison with a real folder then simply
    // fails.
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath();
}

// The program's environment for a run in root: no display, and settings, kept work and scanners
// of its own (empty folders made there), so that work another run kept asks nothing.
QProcessEnvironment programEnvironment(const QDir& root) {
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("state"));
    root.mkpath(QStringLiteral("sane"));
    // Starting from the inherited environment keeps what the program needs to load, such as PATH
    // and library paths; the inserts below replace variables of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform draws windows in memory, so the real window can open on a machine
    // with no display server. The rows with noDisplay later put xcb in its place.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("SANE_CONFIG_DIR"), root.filePath(QStringLiteral("sane")));
    return env;
}

} // namespace

// Works at two levels: imageArgument calls readCommandLine inside the test with string streams,
// while the other two tests start GRAPHIZE_PROGRAM as a process of its own. Qt Test runs a test
// slot once for each row of the _data slot with the same name.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void imageArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("asksForImage");
        QTest::addColumn<QString>("expected");
        // readCommandLine runs in this process, so relative rows are expected under the test's own
        // current folder, wherever it was started.
        const QString cwd = QDir::currentPath();
        QTest::newRow("no argument") << QStringList{} << false << QString();
        QTest::newRow("absolute path") << QStringList{QStringLiteral("/data/plots/curve.png")}
                                       << true << QStringLiteral("/data/plots/curve.png");
        // The space belongs to a single list element; no shell splits it. The test never creates
        // the files named in these rows, so the path has to be worked out from its text.
        QTest::newRow("relative path taken from the current folder")
            << QStringList{QStringLiteral("scans/page 1.tif")} << true
            << cwd + QStringLiteral("/scans/page 1.tif");
        QTest::newRow("dot segments folded")
            << QStringList{QStringLiteral("/data/plots/../curve.bmp")} << true
            << QStringLiteral("/data/curve.bmp");
        // Taken as a relative path, an empty argument would name the current folder itself; it has
        // to count as no image instead.
        QTest::newRow("empty argument would show the open dialog")
            << QStringList{QString()} << false << QString();
        QTest::newRow("a name starting with a dash after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("-v.png")} << true
            << cwd + QStringLiteral("/-v.png");
        // The command line is read before QApplication takes its own options out.
        QTest::newRow("Qt's options left to Qt") << QStringList{QStringLiteral("-platform"),
                                                                QStringLiteral("offscreen"),
                                                                QStringLiteral("--style"),
                                                                QStringLiteral("fusion"),
                                                                QStringLiteral("-stylesheet=a.qss"),
                                                                QStringLiteral("-reverse"),
                                                                QStringLiteral("/data/curve.png"),
                                                                QStringLiteral("-display"),
                                                                QStringLiteral(":0")}
                                                 << true << QStringLiteral("/data/curve.png");
        // The same word is passed over as Qt's option in the row above; after -- it is a file name
        // and becomes the current folder plus "/-reverse".
        QTest::newRow("a Qt option's name after -- is the image")
            << QStringList{QStringLiteral("--"), QStringLiteral("-reverse")} << true
            << cwd + QStringLiteral("/-reverse");
    }
    void imageArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, asksForImage);
        QFETCH(QString, expected);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The list begins with a program path, as argv does, so the row's own arguments start at
        // index 1.
        const CommandLineRequest request = readCommandLine(
            QStringList{QStringLiteral("/usr/bin/graphize-pro")} + arguments, outStream, errStream);
        QVERIFY(!request.exitStatus);
        // A mismatch leaves the slot here, so the image is dereferenced below only when it holds a
        // value.
        QCOMPARE(request.image.has_value(), asksForImage);
        if (asksForImage)
            QCOMPARE(*request.image, expected);
        QCOMPARE(out, QString());
        QCOMPARE(err, QString());
    }

    // What a terminal gets from the built program: the exit status, standard output and standard
    // error (each matched by a pattern), and no window left running.
    void programAnswersInTheTerminal_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // A terminal with no display: the X platform, no server to reach.
        QTest::addColumn<bool>("noDisplay");
        // A dot does not match a line break by default, hence (.|\n)* to cross lines. The parts
        // must come in this order, \S* allows a folder before the program's name, and with no $ at
        // the end more text may follow.
        const QString usage = QStringLiteral(
            "^Usage: \\S*graphize-pro \\[options\\] \\[image\\]\n(.|\n)*-h, --help(.|\n)*"
            "-v, --version(.|\n)*image(.|\n)*\"--\"");
        const QString version = QStringLiteral("^Graphize-Pro \\d+\\.\\d+\\.\\d+\n$");
        // An empty pattern would match any text; the anchors are what make a printed word fail.
        const QString nothing = QStringLiteral("^$");
        // Joined to a message that starts with ^, this pins standard error from its first
        // character to the hint, so a stray warning printed before the message fails the row.
        const QString tryHelp =
            QStringLiteral("\nTry 'graphize-pro --help' for more information.\n$");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << nothing
                                << false;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << nothing << false;
        QTest::newRow("--version")
            << QStringList{QStringLiteral("--version")} << 0 << version << nothing << false;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << nothing
                            << false;
        // With xcb and no server to reach, Qt ends the program while creating QApplication, so
        // these rows pass only if the answer comes before that.
        QTest::newRow("--help with no display")
            << QStringList{QStringLiteral("--help")} << 0 << usage << nothing << true;
        QTest::newRow("--version with no display")
            << QStringList{QStringLiteral("--version")} << 0 << version << nothing << true;
        // The message names the option without its dashes: --frobnicate gives 'frobnicate', and -x
        // below gives 'x'.
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frobnicate")} << 2 << nothing
            << QStringLiteral("^graphize-pro: Unknown option 'frobnicate'\\.") + tryHelp << false;
        QTest::newRow("unknown option after an image")
            << QStringList{QStringLiteral("plot.png"), QStringLiteral("-x")} << 2 << nothing
            << QStringLiteral("^graphize-pro: Unknown option 'x'\\.") + tryHelp << false;
        QTest::newRow("two images")
            << QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")} << 2 << nothing
            << QStringLiteral("^graphize-pro: Only one image can be opened at a time\\.") + tryHelp
            << false;
        QTest::newRow("unknown option with no display")
            << QStringList{QStringLiteral("--frobnicate")} << 2 << nothing
            << QStringLiteral("^graphize-pro: Unknown option 'frobnicate'\\.") + tryHelp << true;
        QTest::newRow("two images with no display")
            << QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")} << 2 << nothing
            << QStringLiteral("^graphize-pro: Only one image can be opened at a time\\.") + tryHelp
            << true;
        // The value xcb must be passed over together with -platform; counted as an image or an
        // unknown word, it would keep --help from being answered cleanly.
        QTest::newRow("--help among Qt's options with no display")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"),
                           QStringLiteral("--help")}
            << 0 << usage << nothing << true;
    }
    void programAnswersInTheTerminal() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(bool, noDisplay);
        // Declared before the process, so destroyed after it: the program is gone before its
        // folders are removed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess program;
        QProcessEnvironment environment = programEnvironment(QDir(dir.path()));
        if (noDisplay) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(GRAPHIZE_PROGRAM), arguments);
        // QVERIFY and QCOMPARE return from the slot on failure, so the guard is what stops the
        // program on those paths. After a normal end the kill does nothing.
        const auto stopAnyway = qScopeGuard([&program] { program.kill(); });
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // A window would keep the program running: it must end by itself.
        QVERIFY2(program.waitForFinished(20000), "the program did not end by itself");
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Reading empties the process's buffer, so the text is kept for both the match and the
        // failure message.
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        const QString complained = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitCode(), exitStatus);
        QVERIFY2(QRegularExpression(out).match(printed).hasMatch(), qPrintable(printed));
        QVERIFY2(QRegularExpression(err).match(complained).hasMatch(), qPrintable(complained));
    }

    // Opening an image makes its folder the current one; start-up first makes the program's own
    // folder current. So when the program's current folder becomes the picture's, the picture
    // given as a path relative to where the program was started has been opened.
    void programOpensTheImageGivenOnItsCommandLine_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("relative path")
            << QStringLiteral("plots") << QStringList{QStringLiteral("plots/curve.png")};
        // The folder carries the dash so that the whole argument starts with one; without -- it
        // would be read as an option.
        QTest::newRow("a name starting with a dash after --")
            << QStringLiteral("-plots")
            << QStringList{QStringLiteral("--"), QStringLiteral("-plots/curve.png")};
    }
    void programOpensTheImageGivenOnItsCommandLine() {
        QFETCH(QString, folder);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        QVERIFY(root.mkpath(folder));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.drawLine(4, 36, 56, 4);
        // Painting must be finished before the image is saved.
        painter.end();
        QVERIFY(picture.save(root.filePath(folder + QStringLiteral("/curve.png"))));

        QProcess program;
        program.setProcessEnvironment(programEnvironment(root));
        program.setWorkingDirectory(root.path());
        // The program's output goes straight to the test's own, so its messages show in the log;
        // nothing is matched here.
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(GRAPHIZE_PROGRAM), arguments);
        const auto stopAnyway = qScopeGuard([&program] { program.kill(); });
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // The kernel reports a path with links resolved, so the expected one is resolved too; a
        // temporary folder reached through a link would otherwise never compare equal.
        const QString expected = QFileInfo(root.filePath(folder)).canonicalFilePath();
        // Asks again until the folders match or 20 seconds pass. Earlier values, first root and
        // then the program's own folder, are expected on the way and do not fail the test.
        QTRY_COMPARE_WITH_TIMEOUT(currentFolderOf(program.processId()), expected, 20000);
        // Opening the picture must leave the program running, unlike the answers given in the
        // terminal.
        QCOMPARE(program.state(), QProcess::Running);
        // On Unix this sends SIGTERM. If the program has not ended within 10 seconds the check
        // fails, and the guard then kills it.
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }
};

GRAPHIZE_TEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
