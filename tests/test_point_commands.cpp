// Appending one captured point: the refreshes in their order, the first point enabling the
// data commands, the last-point position, and the full store's limit message.
#include "app/point_commands.h"
#include "document/document.h"
#include "document/document_history.h"
#include "document/graphize1.h"
#include "fake_point_list.h"
#include "fake_window.h"
#include "support/test_support.h"

namespace {

const QString LimitMessage =
    QStringLiteral("message:You reached the limit of data that can be stored.\n\rTo continue "
                   "save the data and clear the Graphized Points in the list box.");

} // namespace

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
        for (int i = 0; i < held; ++i)
            document.appendPoint(float(i), 0);
        Graphize1 state;
        state.CurX = 7;
        state.CurY = 8;
        state.CurPixX = 30;
        state.CurPixY = 40;
        testing::FakeWindow window(testing::whiteImage(4, 4));
        DocumentHistory history(document);
        testing::FakePointList list;
        app::PointCommands commands(document, history, state, {window, window, list});

        const bool wasFull =
            useCursor ? commands.AddPoint(refresh) : commands.AddPointXY(refresh, 5, 6);
        QCOMPARE(wasFull, full);
        QCOMPARE(window.events, events);
        QCOMPARE(int(document.points().DataCount()), dataCount);
        if (!full) {
            QCOMPARE(document.points().DataX()[dataCount], useCursor ? 7.0f : 5.0f);
            QCOMPARE(document.points().DataY()[dataCount], useCursor ? 8.0f : 6.0f);
        }
        QCOMPARE(int(state.LastPixX), full ? 0 : 30);
        QCOMPARE(int(state.LastPixY), full ? 0 : 40);
    }
};

GRAPHIZE_TEST_MAIN(PointCommandsTest)
#include "test_point_commands.moc"
