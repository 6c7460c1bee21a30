// The data file and the clipboard text of the working list: names, lines, exact bytes, errors.
#include "data/data_file.h"
#include "platform/message_box.h"
#include "support/file_fixtures.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QPointF>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using Points = QList<QPointF>;
// Makes the list type usable inside a QVariant, which is how Qt Test carries the points column of
// fileBytes from the table to the test.
Q_DECLARE_METATYPE(Points)

namespace {

// Coordinates are narrowed from double to float on the way in, so the tests use values such as
// -2.5 and 54.25 that a float holds exactly.
PointStore storeWith(const Points& points) {
    PointStore store;
    for (const QPointF& p : points)
        store.append(float(p.x()), float(p.y()));
    return store;
}

// Two decimals, the axis told by the X or Y in front.
QString axisFormat(float value, int axis) {
    // The letter in front makes exchanged columns visible in a joined line: -2.5 on the Y axis
    // gives "Y-2.50". QString::number ignores the system locale, so the decimal sign is a dot on
    // every machine.
    return (axis == AxisX ? QStringLiteral("X") : QStringLiteral("Y")) +
           QString::number(double(value), 'f', 2);
}

// A file that cannot be opened gives a marker instead of empty bytes, because empty bytes are a
// valid expectation for an empty list without a title.
QByteArray readAll(const QString& path) {
    QFile file(path);
    // Opened without QIODevice::Text, so the \r\n pairs reach the comparison unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// A device that takes only so many bytes, then fails like a full disk.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    // QIODevice declares this pure virtual, so it has to exist even though the device is opened
    // for writing only.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // A chunk that would pass the limit is refused whole, not cut, so the written bytes end at
        // a chunk boundary. A chunk that fills the room exactly is still taken.
        if (written.size() + size > room_) {
            setErrorString(QStringLiteral("No room left"));
            return -1;
        }
        written.append(data, size);
        return size;
    }

private:
    // The total capacity, not what is left; the check adds the bytes already written each time.
    qint64 room_;
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test runs once
// per row. QTEST compares a result with the row's column of the given name.
class DataFileTest : public QObject {
    Q_OBJECT
private slots:
    void proposedName_data() {
        QTest::addColumn<QString>("docName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("after a paste or scan") << "untitled.dat"
                                               << "untitled.dat";
        QTest::newRow("three-letter extension") << "graph.bmp"
                                                << "graph.dat";
        QTest::newRow("lower case") << "Graph.BMP"
                                    << "graph.dat";
        // The expected names fit a cut of four characters that does not look for the dot:
        // "scan.tiff" loses "tiff", keeps "scan." and gets ".dat" behind it.
        QTest::newRow("four-letter extension doubles the dot") << "scan.tiff"
                                                               << "scan..dat";
        QTest::newRow("dots inside the name") << "run.2.gif"
                                              << "run.2.dat";
        // Taking four characters away leaves nothing here, so the default name steps in.
        QTest::newRow("nothing left of the name") << ".pcx"
                                                  << "untitled.dat";
        QTest::newRow("shorter than an extension") << "abc"
                                                   << "untitled.dat";
        QTest::newRow("empty") << ""
                               << "untitled.dat";
    }
    void proposedName() {
        QFETCH(QString, docName);
        QTEST(proposedDataFileName(docName), "proposed");
    }

    void entryLinesJoinXAndYWithTheDelimiter_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("tab") << "\t" << QStringList{"X1.00\tY-2.50", "X3.25\tY4.00"};
        QTest::newRow("comma") << "," << QStringList{"X1.00,Y-2.50", "X3.25,Y4.00"};
        QTest::newRow("space") << " " << QStringList{"X1.00 Y-2.50", "X3.25 Y4.00"};
        QTest::newRow("semicolon") << ";" << QStringList{"X1.00;Y-2.50", "X3.25;Y4.00"};
    }
    void entryLinesJoinXAndYWithTheDelimiter() {
        QFETCH(QString, delimiter);
        const PointStore store = storeWith({{1, -2.5}, {3.25, 4}});
        QTEST(dataEntryLines(store, delimiter, axisFormat), "lines");
    }

    void entryLinesFollowTheWorkingList() {
        PointStore store = storeWith({{1, 1}, {2, 2}, {3, 3}});
        // Entries count from 1. Only X of the first entry changes, so "X9.00,Y1.00" proves that
        // the lines come from the working list and not from the captured points, where X is still
        // 1.
        store.setListEntry(1, 9, store.ListY()[1]);
        // The third entry stays in the store but is now beyond the count, so it must give no line.
        store.setListCount(2);
        QCOMPARE(dataEntryLines(store, ",", axisFormat),
                 (QStringList{"X9.00,Y1.00", "X2.00,Y2.00"}));
    }

    void fileBytes_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<Points>("points");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("title and points")
            << "Run 7" << Points{{1, 2}, {-3, 0.5}}
            << QByteArray("Run 7\r\nX1.00\tY2.00\r\nX-3.00\tY0.50\r\n");
        // An empty title adds no blank line in front of the points.
        QTest::newRow("empty title: first line is the first point")
            << "" << Points{{1, 2}} << QByteArray("X1.00\tY2.00\r\n");
        // Spaces count as a title: they are neither trimmed nor taken for an empty one.
        QTest::newRow("title of spaces kept")
            << "   " << Points{{1, 2}} << QByteArray("   \r\nX1.00\tY2.00\r\n");
        QTest::newRow("empty list: title only") << "T" << Points{} << QByteArray("T\r\n");
        // The file must exist with zero bytes; if none were created, readAll would return its
        // marker and the row would fail.
        QTest::newRow("empty list, no title") << "" << Points{} << QByteArray();
    }
    void fileBytes() {
        QFETCH(QString, title);
        QFETCH(Points, points);
        QTemporaryDir dir;
        // The mixed-case name is read back through the same path, so on a case-sensitive file
        // system a save that altered the case would be noticed.
        const QString path = dir.filePath("Points.DAT");
        const QStringList lines =
            dataFileLines(title, dataEntryLines(storeWith(points), "\t", axisFormat));
        QCOMPARE(saveDataFile(path, lines), std::nullopt);
        QTEST(readAll(path), "bytes");
    }

    // Two numbers come out as four comma-separated pieces. The test pins that neither quoting nor
    // another delimiter is put in.
    void commaAsSeparatorAndDelimiterIsWrittenAsIs() {
        const auto commaFormat = [](float value, int) {
            return QString::number(double(value), 'f', 2).replace('.', ',');
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("comma.dat");
        const QStringList lines =
            dataFileLines({}, dataEntryLines(storeWith({{12.5, 54.25}}), ",", commaFormat));
        QCOMPARE(saveDataFile(path, lines), std::nullopt);
        QCOMPARE(readAll(path), QByteArray("12,50,54,25\r\n"));
    }

    // The new content is 6 bytes against 1000 old ones, so a save that did not replace the whole
    // file would leave a tail of z. The inner block closes the old file before the save begins.
    void savingReplacesAnExistingFileCompletely() {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.dat");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(1000, 'z'));
        }
        QCOMPARE(saveDataFile(path, {"a", "b"}), std::nullopt);
        QCOMPARE(readAll(path), QByteArray("a\r\nb\r\n"));
    }

    void fileThatCannotBeOpenedIsReported_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing folder") << "no/such/folder/points.dat";
        // This path is the temporary folder itself, which exists but cannot be opened as a file.
        QTest::newRow("a folder") << ".";
    }
    void fileThatCannotBeOpenedIsReported() {
        QFETCH(QString, relativePath);
        QTemporaryDir dir;
        const std::optional<DataMessage> error = saveDataFile(dir.filePath(relativePath), {"a"});
        // QVERIFY leaves the slot when it fails, so the optional is not read while empty.
        QVERIFY(error);
        QCOMPARE(error->style, platform::Msg::Critical);
        const QString prefix = QStringLiteral("Error while saving. \r\n");
        QVERIFY2(error->text.startsWith(prefix), qPrintable(error->text));
        // The reason after the prefix comes from the system and differs between the rows, so only
        // its presence is checked.
        QVERIFY(error->text.size() > prefix.size());
    }

    void writeErrorInTheMiddleKeepsTheLinesBefore() {
        FillingDevice device(20);
        const std::optional<QString> failure =
            writeDataLines(device, {"Title", "1\t2", "3\t4", "5\t6"});
        QCOMPARE(failure, std::optional(QStringLiteral("No room left")));
        QCOMPARE(device.written, QByteArray("Title\r\n1\t2\r\n3\t4\r\n"));
        QCOMPARE(saveErrorMessage(*failure),
                 (DataMessage{QStringLiteral("Error while saving. \r\nNo room left"),
                              platform::Msg::Critical}));
    }

    void failedWriteLeavesTheOldFileWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("points.dat");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }
        // A file-size limit makes the write fail part way, even for root.
        std::signal(SIGXFSZ, SIG_IGN);
        // Passing the limit raises SIGXFSZ, which ends the process by default; with the signal
        // ignored the write returns an error instead.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. The hard limit stays, so a process without privileges
        // can raise the soft one again.
        rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // 200 lines of 5 bytes make 1000 bytes, far beyond the limit of 64.
        const std::optional<DataMessage> error = saveDataFile(path, QStringList(200, "1\t2"));
        // Restored before the checks, because a failed check leaves the slot and the limit would
        // then hold for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(error);
        QVERIFY2(error->text.startsWith(QStringLiteral("Error while saving. \r\n")),
                 qPrintable(error->text));
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
        // The full folder listing is compared, so a temporary file left behind by the failed save
        // would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"points.dat"});
    }

    void shortWriteSaysNoSpaceIsLeft_data() {
        QTest::addColumn<int>("room");
        // Not enough for even the first line, which has seven characters before its line end.
        QTest::newRow("a few bytes") << 7;
        QTest::newRow("half the file") << 8 * 1024;
        QTest::newRow("all but one byte") << 16 * 1024 - 1;
    }
    void shortWriteSaysNoSpaceIsLeft() {
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath("points.dat");
        // 16 kB of entry lines.
        const QStringList lines(16 * 1024 / 8, QStringLiteral("1.5\t2.5"));
        // Declared outside the block so that the result outlives the limit, which exists only
        // during the save.
        std::optional<DataMessage> error;
        {
            const testing::FileSizeLimit limit{rlim_t(room)};
            error = saveDataFile(path, lines);
        }
        QVERIFY(error);
        QCOMPARE(error->text, QStringLiteral("Error while saving. \r\nNo space left on device"));
        QCOMPARE(error->style, platform::Msg::Critical);
        // No file was there before, so a failed save must not leave a partial one.
        QVERIFY(!QFile::exists(path));
    }

    void clipboardTextIsTheEntryLines() {
        const QStringList entries = dataEntryLines(storeWith({{1, 2}, {3, 4}}), "\t", axisFormat);
        QCOMPARE(clipboardText(entries), QStringLiteral("X1.00\tY2.00\r\nX3.00\tY4.00\r\n"));
        // QString treats null and empty as equal, so either passes for an empty list.
        QCOMPARE(clipboardText({}), QString());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
GRAPHIZE_TEST_MAIN(DataFileTest)
#include "test_data_file.moc"
