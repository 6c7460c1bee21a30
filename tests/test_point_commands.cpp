// The point commands: appending one captured point (the refreshes in their order, the first point
// enabling the data commands, the last-point position, the full store's limit message), Clear
// All, Clear Selected Data, Graphized X,Y and saving the list.
#include "app/point_commands.h"
#include "document/document.h"
#include "document/document_history.h"
#include "document/graphize1.h"
#include "fake_point_list.h"
#include "fake_window.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <QTemporaryDir>

namespace {

// The "message:" prefix is part of the logged event, and the text is compared character by
// character, including the \n\r order of the line break.
const QString LimitMessage =
    QStringLiteral("message:You reached the limit of data that can be stored.\n\rTo continue "
                   "save the data and clear the Graphized Points in the list box.");

} // namespace

// The commands run against fakes that log calls as strings, so comparing the lists checks the
// order of the calls as well as their presence. The window and the point list keep separate logs,
// so nothing here fixes the order between a window call and a list call.
class PointCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void appendsAndRefreshes_data() {
        QTest::addColumn<bool>("useCursor");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("dataCount");
        QTest::addColumn<QStringList>("events");
        // Only the step from no points to one enables the data commands; the rows with two points
        // held expect no such event.
        QTest::newRow("first point")
            << false << false << 0 << false << 1 << QStringList{"dataCommands:1"};
        QTest::newRow("first point, refreshed")
            << false << true << 0 << false << 1
            << QStringList{"lastLines", "pointCount", "dataCommands:1"};
        QTest::newRow("third point") << false << false << 2 << false << 3 << QStringList{};
        QTest::newRow("third point at the pointer, refreshed")
            << true << true << 2 << false << 3 << QStringList{"lastLines", "pointCount"};
        QTest::newRow("full store")
            << false << true << 32000 << true << 32000 << QStringList{LimitMessage};
        // At the pointer, a full store still refreshes the count and the lines before the message,
        // even with refresh off, and in the reverse of the order a successful append uses. With
        // given coordinates, the row above expects the message alone.
        QTest::newRow("full store at the pointer")
            << true << false << 32000 << true << 32000
            << QStringList{"pointCount", "lastLines", LimitMessage};
    }
    void appendsAndRefreshes() {
        QFETCH(bool, useCursor);
        QFETCH(bool, refresh);
        QFETCH(int, held);
        QFETCH(bool, full);
        QFETCH(int, dataCount);
        QFETCH(QStringList, events);
        Document document;
        // The earlier points go straight into the document, so the window's log holds only what
        // the one tested command caused.
        for (int i = 0; i < held; ++i)
            document.appendPoint(float(i), 0);
        Graphize1 state;
        // The pointer's values 7 and 8 differ from the 5 and 6 passed to AddPointXY, so the stored
        // point shows which source was used.
        state.CurX = 7;
        state.CurY = 8;
        state.CurPixX = 30;
        state.CurPixY = 40;
        testing::FakeWindow window(testing::whiteImage(4, 4));
        DocumentHistory history(document);
        testing::FakePointList list;
        app::PointCommands commands(document, history, state, {window, window, list});

        // Both commands return true when the store is full and the point was not taken.
        const bool wasFull =
            useCursor ? commands.AddPoint(refresh) : commands.AddPointXY(refresh, 5, 6);
        QCOMPARE(wasFull, full);
        QCOMPARE(window.events, events);
        QCOMPARE(int(document.points().DataCount()), dataCount);
        if (!full) {
            // Points are counted from 1, so index dataCount is the newest one: with two held, the
            // new point is at index 3.
            QCOMPARE(document.points().DataX()[dataCount], useCursor ? 7.0f : 5.0f);
            QCOMPARE(document.points().DataY()[dataCount], useCursor ? 8.0f : 6.0f);
        }
        // The last-point position is taken from CurPixX and CurPixY by both commands, but only
        // when the point was stored; otherwise it keeps its starting 0.
        QCOMPARE(int(state.LastPixX), full ? 0 : 30);
        QCOMPARE(int(state.LastPixY), full ? 0 : 40);
    }

    // Clear All: asked or not, the points and the list go (one undo step) only on Yes; the
    // plot's marks are cleared under the hourglass in any case.
    void clearAllData_data() {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::addColumn<QStringList>("listEvents");
        const QString question = QStringLiteral("ask:Delete all graphized X,Y data ?");
        // The answer 0 is a filler, as no question is put in this row.
        QTest::newRow("not asked") << false << 0 << 0 << QStringList{"clearList", "clearMarks"};
        QTest::newRow("asked, yes") << true << int(platform::Msg::Yes) << 0
                                    << QStringList{question, "clearList", "clearMarks"};
        QTest::newRow("asked, no")
            << true << int(platform::Msg::No) << 3 << QStringList{question, "clearMarks"};
    }
    void clearAllData() {
        QFETCH(bool, ask);
        QFETCH(int, answer);
        QFETCH(int, left);
        QFETCH(QStringList, listEvents);
        Fixture f;
        f.list.answer = answer;
        f.commands.ClearAllData(ask);
        QCOMPARE(f.list.events, listEvents);
        // The pointer is changed and set back even when the answer is No.
        QCOMPARE(f.window.events, (QStringList{"pointer:11", "pointer:0"}));
        QCOMPARE(int(f.document.points().DataCount()), left);
        QCOMPARE(int(f.document.points().ListCount()), left);
        // An undo step is recorded only when points were really removed; a refused question leaves
        // the history empty.
        QCOMPARE(f.history.count(), left == 0 ? 1 : 0);
    }

    void clearSelectedDataKeepsTheListsRun() {
        Fixture f;
        // The callback plays the user's deletion in the list and cuts only the document's list to
        // one entry. The data count falling from 3 to 1 therefore shows that the command copied
        // the list back into the data.
        f.list.onDeleteSelected = [&f] { f.document.truncateList(1); };
        f.commands.clearSelectedData();
        QCOMPARE(f.list.events, QStringList{"deleteSelected"});
        QCOMPARE(int(f.document.points().DataCount()), 1);
        QCOMPARE(f.history.count(), 1);
    }

    void copyDataToListRebuildsTheList() {
        Fixture f;
        // The list is made shorter than the data and marked as holding lengths, so the command has
        // to restore both the three entries and the flags.
        f.document.truncateList(1);
        f.document.setListHolds(false, true);
        f.commands.CopyDataToList();
        QCOMPARE(f.list.events, (QStringList{"clearList", "refreshPlot"}));
        QCOMPARE(f.window.events, (QStringList{"pointer:11", "lastLines", "pointer:0"}));
        QCOMPARE(int(f.document.points().ListCount()), 3);
        QVERIFY(f.document.ListIsData());
        QVERIFY(!f.document.ListIsLength());
        QCOMPARE(f.history.count(), 1);
    }

    void savePointsWritesTheChosenFile_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void savePointsWritesTheChosenFile() {
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        Fixture f;
        f.document.setDocName(QStringLiteral("Plot.bmp"));
        f.list.text = QStringLiteral("Title");
        f.list.lines = QStringList{"1 2", "3 4"};
        f.list.file = {accepted, dir.filePath(QStringLiteral("Out.dat")), 1};
        QCOMPARE(f.commands.SavePoints(), accepted);
        // The title is asked for before the file, even when the file dialog is then cancelled. The
        // suggested name comes from the document name: Plot.bmp becomes plot.dat, in lower case.
        QCOMPARE(f.list.events, (QStringList{"askText:Enter file title line (press Enter to Skip)",
                                             "chooseFile:plot.dat"}));
        QFile file(dir.filePath(QStringLiteral("Out.dat")));
        // Opening for reading fails if the file does not exist, so the cancelled row also proves
        // that nothing was written.
        QCOMPARE(file.open(QIODevice::ReadOnly), accepted);
        if (accepted) {
            // The title is the first line, and every line, the last included, ends in \r\n.
            QCOMPARE(file.readAll(), QByteArray("Title\r\n1 2\r\n3 4\r\n"));
            QCOMPARE(f.state.DataFileName, dir.filePath(QStringLiteral("Out.dat")));
            QCOMPARE(f.window.events, (QStringList{"pointer:11", "pointer:0"}));
        }
    }

private:
    // Three captured points, all in the list, and the commands over fakes.
    struct Fixture {
        // The order of these members matters: they are built from top to bottom, and the history
        // and the commands are handed objects declared above them.
        Document document;
        DocumentHistory history{document};
        Graphize1 state;
        testing::FakeWindow window{testing::whiteImage(4, 4)};
        testing::FakePointList list;
        app::PointCommands commands{document, history, state, {window, window, list}};
        Fixture() {
            // These appends add no undo step of their own, so a test can expect a count of exactly
            // 1 after its command.
            for (int i = 0; i < 3; ++i)
                document.appendPoint(float(i), 0);
        }
    };
};

GRAPHIZE_TEST_MAIN(PointCommandsTest)
#include "test_point_commands.moc"
