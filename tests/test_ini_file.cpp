// The settings file layer: integer parse, name matching, in-place updates, kept lines, atomic
// saves and the file's place.
#include "platform/ini_file.h"
#include "support/file_fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <limits>
#include <sys/resource.h>

using platform::IniFile;

namespace {

// Checks how IniFile parses settings text, changes it and writes it back. Most tests build an
// object with fromBytes(), read it with readInt() or change it with writeString(), and compare
// toBytes() with the exact bytes expected, so comments, spacing and line ends count too. The
// saving tests work in a temporary folder and read the file back raw, without IniFile. Two of them
// limit the size of files for the whole process and another changes environment variables, so both
// kinds of state have to be put back before the next test runs.
QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty file. Where absence matters,
    // ask QFile::exists instead.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly empties an existing file first. A short write counts as a failure, and the file is
    // closed when it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Restores an environment variable when the test ends, however it ends.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. String literals do.
    const char* name_;
    bool had_;
    QByteArray value_;
};

} // namespace

class IniFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsSignedDecimalIntegers_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << QByteArray("1") << 1;
        QTest::newRow("minus one") << QByteArray("-1") << -1;
        QTest::newRow("leading blank") << QByteArray(" 7") << 7;
        QTest::newRow("leading tab") << QByteArray("\t9") << 9;
        QTest::newRow("trailing text") << QByteArray("12abc") << 12;
        QTest::newRow("trailing comment") << QByteArray("3 ; three") << 3;
        // A key that is present but has no number gives 0. The default is for absent keys and for
        // numbers out of range.
        QTest::newRow("empty value is zero") << QByteArray("") << 0;
        QTest::newRow("no digits is zero") << QByteArray("abc") << 0;
        QTest::newRow("sign alone is zero") << QByteArray("-") << 0;
        QTest::newRow("plus sign") << QByteArray("+5") << 5;
        // Reading stops at the first character that is not a digit, so only the 0 before the x
        // counts.
        QTest::newRow("no hexadecimal") << QByteArray("0x10") << 0;
        QTest::newRow("no fraction") << QByteArray("2.9") << 2;
        QTest::newRow("32-bit maximum") << QByteArray("2147483647") << 2147483647;
        QTest::newRow("32-bit minimum")
            << QByteArray("-2147483648") << std::numeric_limits<int>::min();
        // One more than the largest int. The value is neither wrapped nor cut to the maximum: the
        // caller's default comes back.
        QTest::newRow("beyond 32 bits gives the default") << QByteArray("2147483648") << 77;
        QTest::newRow("far beyond 32 bits") << QByteArray("99999999999") << 77;
        QTest::newRow("far below 32 bits") << QByteArray("-99999999999") << 77;
        QTest::newRow("long digits then text") << QByteArray("99999999999abc") << 77;
    }
    void readsSignedDecimalIntegers() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const IniFile ini = IniFile::fromBytes("[Options]\nKey=" + value + "\n");
        // 77 is not the plain reading of any row, so a result of 77 can only be the default.
        QCOMPARE(ini.readInt("Options", "Key", 77), expected);
    }

    void missingKeysGiveTheDefault() {
        const IniFile ini = IniFile::fromBytes("[Options]\nZoom=0\n[Snaps]\nSnapMode=3\n");
        QCOMPARE(ini.readInt("Options", "Trace", 5), 5);
        // Zoom exists, but under Options. The section has to match as well as the key.
        QCOMPARE(ini.readInt("Data Format", "Zoom", 6), 6);
        // A key of another section is not found.
        QCOMPARE(ini.readInt("Options", "SnapMode", 7), 7);
        QCOMPARE(IniFile().readInt("Options", "Zoom", 8), 8);
        // A path that cannot be read gives settings without keys instead of an error, so a first
        // start simply uses the defaults.
        QCOMPARE(IniFile::load(QStringLiteral("/nonexistent/graphize.ini"))
                     .readInt("Options", "Zoom", 9),
                 9);
    }

    void namesMatchWithoutCaseOrBlanks() {
        const IniFile ini = IniFile::fromBytes("[ window POSITION ]\r\n"
                                               "  windowtop = 120\r\n"
                                               "WINDOWLEFT=240\r\n");
        QCOMPARE(ini.readInt("Window Position", "WindowTop", 0), 120);
        QCOMPARE(ini.readInt("window position", "WindowLeft", 0), 240);
        // Only the blanks around a name are ignored, not those inside it.
        QCOMPARE(ini.readInt("WindowPosition", "WindowTop", -5), -5);
    }

    void firstSectionAndKeyCount() {
        // Both the second k in [A] and the later [a], which is the same section when case is
        // ignored, lose to the first entry.
        const IniFile ini = IniFile::fromBytes("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nk=4\n");
        QCOMPARE(ini.readInt("A", "k", 0), 1);
        QCOMPARE(ini.readInt("B", "k", 0), 3);
    }

    void byteOrderMarkDoesNotHideTheFirstSection() {
        // The three leading bytes are the UTF-8 byte order mark. Taken as part of the first line,
        // they would keep it from being seen as a section header. The mark must also survive the
        // update below.
        const QByteArray text = "\xEF\xBB\xBF[Options]\nZoom=2\n";
        IniFile ini = IniFile::fromBytes(text);
        QCOMPARE(ini.readInt("Options", "Zoom", 0), 2);
        ini.writeString("Options", "Zoom", "1");
        QCOMPARE(ini.toBytes(), QByteArray("\xEF\xBB\xBF[Options]\nZoom=1\n"));
    }

    void unknownLinesRoundTripByteForByte() {
        // Mixes both line ends, a carriage return inside a line, bytes that are not valid UTF-8
        // and a last line without an end. Decoding the text or unifying its line ends would change
        // some of them.
        const QByteArray text = "; settings of the user\r\n"
                                "stray line without equals\n"
                                "[Options]   \r\n"
                                "Zoom=1   \n"
                                "\n"
                                "# hash comment\n"
                                "caf\xC3\xA9=\xFF\xFE odd bytes\n"
                                "lone\rreturn=1\n"
                                "[Snaps]\n"
                                "SnapMode=2";
        QCOMPARE(IniFile::fromBytes(text).toBytes(), text);
    }

    void keyUpdatedInPlace() {
        IniFile ini = IniFile::fromBytes("; my note\n"
                                         "[OPTIONS]\n"
                                         "  zoom = 1 ; shown\n"
                                         "Favourite=7\n");
        // Only the value is replaced. The indent, the key's spelling and the blanks around the
        // equals sign stay, but the comment after the old value goes with it.
        ini.writeString("Options", "Zoom", "0");
        QCOMPARE(ini.toBytes(), QByteArray("; my note\n"
                                           "[OPTIONS]\n"
                                           "  zoom = 0\n"
                                           "Favourite=7\n"));
        QCOMPARE(ini.readInt("Options", "Zoom", 5), 0);
    }

    void missingKeyGoesAfterTheLastEntryOfItsSection() {
        IniFile ini = IniFile::fromBytes("[A]\n"
                                         "x=1\n"
                                         "; trailing note of A\n"
                                         "\n"
                                         "; about B\n"
                                         "[B]\n"
                                         "y=2\n");
        // The new key goes after x=1, not just before [B], because the comments and blank lines in
        // between may belong to the next section.
        ini.writeString("A", "z", "3");
        ini.writeString("B", "w", "4");
        QCOMPARE(ini.toBytes(), QByteArray("[A]\n"
                                           "x=1\n"
                                           "z=3\n"
                                           "; trailing note of A\n"
                                           "\n"
                                           "; about B\n"
                                           "[B]\n"
                                           "y=2\n"
                                           "w=4\n"));
    }

    void missingKeyOfAnEmptySectionFollowsItsHeader() {
        IniFile ini = IniFile::fromBytes("[A]\n; nothing yet\n[B]\n");
        // Without an entry to follow, the header itself is the place to insert after.
        ini.writeString("A", "k", "1");
        QCOMPARE(ini.toBytes(), QByteArray("[A]\nk=1\n; nothing yet\n[B]\n"));
    }

    void missingSectionGoesAtTheEnd() {
        // The last line has no end, so one must be added first, or the header would be joined to
        // it as x=1[B]. The second write must then find the section made by the first.
        IniFile ini = IniFile::fromBytes("[A]\nx=1");
        ini.writeString("B", "y", "2");
        ini.writeString("B", "z", "-3");
        QCOMPARE(ini.toBytes(), QByteArray("[A]\nx=1\n[B]\ny=2\nz=-3\n"));
    }

    void newFileUsesLineFeeds() {
        IniFile ini;
        ini.writeString("Options", "Zoom", "1");
        ini.writeString("Snaps", "SnapMode", "0");
        QCOMPARE(ini.toBytes(), QByteArray("[Options]\nZoom=1\n[Snaps]\nSnapMode=0\n"));
    }

    void crLfLineEndsAreKept() {
        IniFile ini = IniFile::fromBytes("[A]\r\nx=1\r\n");
        // New lines take the line end the file already uses, for an added key as well as for an
        // added section.
        ini.writeString("A", "x", "5");
        ini.writeString("A", "y", "6");
        ini.writeString("B", "z", "7");
        QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nx=5\r\ny=6\r\n[B]\r\nz=7\r\n"));
    }

    void saveAndLoadRoundTrip() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Neither folder exists yet, so save() has to create the whole path.
        const QString path = dir.filePath(QStringLiteral("deeper/folder/graphize.ini"));
        IniFile ini = IniFile::fromBytes("; kept\r\n[Options]\r\nZoom=1\r\n");
        ini.writeString("Options", "Trace", "2");
        QVERIFY(ini.save(path));
        QCOMPARE(readFile(path), QByteArray("; kept\r\n[Options]\r\nZoom=1\r\nTrace=2\r\n"));
        const IniFile again = IniFile::load(path);
        QCOMPARE(again.readInt("Options", "Trace", 0), 2);
        QCOMPARE(again.toBytes(), ini.toBytes());
    }

    void saveReportsAFolderThatCannotExist() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocker = dir.filePath(QStringLiteral("plain-file"));
        QVERIFY(writeFile(blocker, "x"));
        IniFile ini;
        ini.writeString("Options", "Zoom", "1");
        // The parent is a plain file, so no folder can be made there, whatever rights the user
        // has.
        QVERIFY(!ini.save(blocker + QStringLiteral("/graphize.ini")));
        QCOMPARE(readFile(blocker), QByteArray("x"));
    }

    void failedWriteLeavesTheOldFileWhole() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("graphize.ini"));
        const QByteArray old = "[Options]\nZoom=1\n";
        QVERIFY(writeFile(path, old));

        IniFile ini = IniFile::load(path);
        // Makes about 2500 bytes, far above the limit of 64 set below, while the old file has 17.
        for (int i = 0; i < 200; ++i)
            ini.writeString("Options", "Key" + QByteArray::number(i), "12345");

        // A file size limit makes the write itself fail, which no permission check can do for
        // a test running as root.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 64;
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write return an error that save() can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved64 = ini.save(path);
        // Limit and handler are restored before the checks, because a failed QVERIFY leaves the
        // function at once and would keep them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved64);
        QCOMPARE(readFile(path), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"graphize.ini"});
    }

    void shortWriteSaysNoSpaceIsLeft() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("graphize.ini"));
        IniFile ini;
        for (int i = 0; i < 200; ++i)
            ini.writeString("Options", "Key" + QByteArray::number(i), "12345");
        QString failure;
        bool saved = true;
        {
            // The inner block ends the limit's life before the checks. The settings take about
            // 2500 bytes, so they cannot fit into 1000.
            testing::FileSizeLimit limit(1000);
            saved = ini.save(path, &failure);
        }
        QVERIFY(!saved);
        QCOMPARE(failure, QStringLiteral("No space left on device"));
        // There was no file before, so a failed save must not leave a partial one under the final
        // name.
        QVERIFY(!QFile::exists(path));
    }

    void settingsFileLivesInTheConfigurationFolder() {
        // Both guards must exist before the first change, so that the old values return even when
        // a check below fails.
        ScopedEnv config("XDG_CONFIG_HOME");
        ScopedEnv home("HOME");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QCOMPARE(platform::settingsFilePath(), dir.path() + QStringLiteral("/graphize.ini"));

        // Without XDG_CONFIG_HOME the folder is .config under HOME, so HOME is pointed at the
        // temporary folder too.
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", dir.path().toLocal8Bit());
        QCOMPARE(platform::settingsFilePath(),
                 dir.path() + QStringLiteral("/.config/graphize.ini"));
    }
};

GRAPHIZE_TEST_MAIN(IniFileTest)
#include "test_ini_file.moc"
