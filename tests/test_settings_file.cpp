// A settings file that cannot hold settings (a FIFO, a link to an endless device, a huge file, a
// folder): the program starts at once with the defaults and says so once, and "&Save" in the
// options dialog puts a proper settings file in its place.
#include "app/graphize.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "settings/frm_options.h"
#include "support/file_fixtures.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include <sys/stat.h>

namespace {

// Points the configuration folder at a folder of the test's own while it lives.
class ConfigFolder {
public:
    explicit ConfigFolder(const QString& path) : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigFolder() { qputenv("XDG_CONFIG_HOME", saved_); }

private:
    QByteArray saved_;
};

// Puts what the row names where the settings file belongs.
bool makeSettingsPath(const QString& kind, const QString& path) {
    if (kind == "fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "link to /dev/zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == "folder")
        return QDir().mkdir(path);
    if (kind == "oversized file") {
        QFile file(path);
        // Valid settings, past the size limit by blank lines.
        const QByteArray text =
            "[Options]\nXJump=7\n" + QByteArray(platform::IniFile::MaxFileSize, '\n');
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    return false;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void unusableFileStartsWithTheDefaultsAndSaveReplacesIt_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fifo") << "fifo"
                              << "it is not a regular file";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                           << "it is not a regular file";
        QTest::newRow("oversized file") << "oversized file"
                                        << "it is larger than 1 MB";
        QTest::newRow("folder") << "folder"
                                << "it is not a regular file";
    }
    void unusableFileStartsWithTheDefaultsAndSaveReplacesIt() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        ConfigFolder config(root.path());
        const QString path = platform::settingsFilePath();
        QVERIFY(makeSettingsPath(kind, path));

        auto w = std::make_unique<Graphize>();
        {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("The settings file \"%1\" was not read: %2.\r\n"
                                           "The default settings are used; saving the settings "
                                           "replaces the file.")
                                .arg(path, reason),
                            platform::Msg::Exclamation, platform::Msg::Ok);
            w->startUp();
            QVERIFY(messages.allShown());
            QCOMPARE(messages.shown().size(), 1);
        }
        // The read defaults.
        QCOMPARE(int(w->state().settings.XJump), 50);
        QCOMPARE(int(w->state().settings.ZoomWindow), 1);
        QCOMPARE(int(w->state().settings.SnapDistance), 10);

        w->state().settings.XJump = 120;
        frmOptions dialog(*w);
        dialog.show();
        {
            // Nothing to report: the saved file reads back without a word.
            testing::ScriptedMessages messages;
            dialog.findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();
            QVERIFY(messages.shown().isEmpty());
        }
        const QFileInfo saved(path);
        QVERIFY(saved.isFile());
        QVERIFY(!saved.isSymLink());
        QCOMPARE(platform::IniFile::load(path).readInt("Options", "XJump", 0), 120);
        QCOMPARE(int(w->state().settings.XJump), 120);
        // The link was replaced, not followed.
        QVERIFY(QFileInfo(QStringLiteral("/dev/zero")).exists());
        QCOMPARE(
            QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("graphize.ini")});
    }

    // A file just under the limit is read; a Save that would take it past the limit is
    // refused with the reason, so the next start still reads the file.
    void saveNeverWritesWhatTheNextStartRefuses() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        ConfigFolder config(root.path());
        const QString path = platform::settingsFilePath();
        // Comment lines up to a few bytes short of 1 MB, then a section without the program's
        // keys: saving adds them all.
        const QByteArray head = "[Options]\nXJump=7\n";
        QByteArray text = head + QByteArray(platform::IniFile::MaxFileSize - head.size() - 10, ';');
        text += "\n[Other]\n";
        QVERIFY(text.size() <= platform::IniFile::MaxFileSize);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        auto w = std::make_unique<Graphize>();
        {
            testing::ScriptedMessages none;
            w->startUp();
            QVERIFY(none.shown().isEmpty());
        }
        QCOMPARE(int(w->state().settings.XJump), 7);
        frmOptions dialog(*w);
        dialog.show();
        {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("The settings could not be saved to \"%1\".\r\n"
                                           "The settings file would be larger than 1 MB, and the "
                                           "program would not read it back; remove lines it does "
                                           "not need.\r\n"
                                           "The settings in use are kept until the program ends.")
                                .arg(path),
                            platform::Msg::Critical, platform::Msg::Ok);
            dialog.findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();
            QVERIFY(messages.allShown());
        }
        QCOMPARE(testing::fileBytes(path), text);
        testing::ScriptedMessages none;
        Graphize next;
        next.startUp();
        QVERIFY(none.shown().isEmpty());
        QCOMPARE(int(next.state().settings.XJump), 7);
    }

    void shortWriteOfTheSettingsSaysNoSpaceIsLeft() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        ConfigFolder config(root.path());
        const QString path = platform::settingsFilePath();
        auto w = std::make_unique<Graphize>();
        w->startUp();
        frmOptions dialog(*w);
        dialog.show();
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("The settings could not be saved to \"%1\".\r\n"
                                       "No space left on device\r\n"
                                       "The settings in use are kept until the program ends.")
                            .arg(path),
                        platform::Msg::Critical, platform::Msg::Ok);
        {
            // Room for part of the file only, as on a nearly full disk.
            testing::FileSizeLimit limit(100);
            dialog.findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();
        }
        QVERIFY(messages.allShown());
        QVERIFY(!QFile::exists(path));
    }
};

GRAPHIZE_TEST_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
