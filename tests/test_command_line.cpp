// The command line: one image path opens that image at start, anything else is ignored. The rule
// is checked directly, and the built program is started with a picture to show it is opened.
#include "app/command_line.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// The folder a running process has made current, as the kernel reports it.
QString currentFolderOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath();
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void imageArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("asksForImage");
        QTest::addColumn<QString>("expected");
        const QString cwd = QDir::currentPath();
        QTest::newRow("no argument") << QStringList{} << false << QString();
        QTest::newRow("absolute path") << QStringList{QStringLiteral("/data/plots/curve.png")}
                                       << true << QStringLiteral("/data/plots/curve.png");
        QTest::newRow("relative path taken from the current folder")
            << QStringList{QStringLiteral("scans/page 1.tif")} << true
            << cwd + QStringLiteral("/scans/page 1.tif");
        QTest::newRow("dot segments folded")
            << QStringList{QStringLiteral("/data/plots/../curve.bmp")} << true
            << QStringLiteral("/data/curve.bmp");
        QTest::newRow("empty argument would show the open dialog")
            << QStringList{QString()} << false << QString();
        QTest::newRow("two paths")
            << QStringList{QStringLiteral("/a.png"), QStringLiteral("/b.png")} << false
            << QString();
        QTest::newRow("path and more")
            << QStringList{QStringLiteral("/a.png"), QStringLiteral("--extra")} << false
            << QString();
    }
    void imageArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, asksForImage);
        QFETCH(QString, expected);
        const std::optional<QString> image =
            ::imageArgument(QStringList{QStringLiteral("/usr/bin/graphize-pro")} + arguments);
        QCOMPARE(image.has_value(), asksForImage);
        if (asksForImage)
            QCOMPARE(*image, expected);
    }

    // Opening an image makes its folder the current one; start-up first makes the program's own
    // folder current. So when the program's current folder becomes the picture's, the picture
    // given as a path relative to where the program was started has been opened.
    void programOpensTheImageGivenOnItsCommandLine() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("plots")));
        QVERIFY(root.mkpath(QStringLiteral("config")));
        QVERIFY(root.mkpath(QStringLiteral("sane")));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.drawLine(4, 36, 56, 4);
        painter.end();
        QVERIFY(picture.save(root.filePath(QStringLiteral("plots/curve.png"))));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("SANE_CONFIG_DIR"), root.filePath(QStringLiteral("sane")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(GRAPHIZE_PROGRAM), {QStringLiteral("plots/curve.png")});
        const auto stopAnyway = qScopeGuard([&program] { program.kill(); });
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        const QString expected =
            QFileInfo(root.filePath(QStringLiteral("plots"))).canonicalFilePath();
        QTRY_COMPARE_WITH_TIMEOUT(currentFolderOf(program.processId()), expected, 20000);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }
};

GRAPHIZE_TEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
