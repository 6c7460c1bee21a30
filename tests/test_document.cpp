// The document: every change to the points goes through it and is announced once; the tool is
// announced when it changes.
#include "data/list_scroll.h"
#include "data/resample.h"
#include "document/document.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <functional>

Q_DECLARE_METATYPE(std::function<void(Document&)>)

using Change = std::function<void(Document&)>;

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void everyChangeIsAnnounced_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("dataCount");
        QTest::addColumn<int>("listCount");
        QTest::addColumn<int>("announced");
        QTest::newRow("append") << Change([](Document& d) { d.appendPoint(7, 8); }) << 4 << 4 << 1;
        QTest::newRow("dimension")
            << Change([](Document& d) { d.dimensionPoints(); }) << 0 << 0 << 1;
        QTest::newRow("clear list") << Change([](Document& d) { d.clearList(); }) << 3 << 0 << 1;
        QTest::newRow("truncate list")
            << Change([](Document& d) { d.truncateList(2); }) << 3 << 2 << 1;
        QTest::newRow("remove run") << Change([](Document& d) {
            ListScroll sel;
            selectLine(sel, 2, false);
            d.removeSelectedEntries(sel);
        }) << 3 << 2 << 1;
        QTest::newRow("data follows list") << Change([](Document& d) {
            d.truncateList(1);
            d.dataCountFollowsList();
        }) << 1 << 1 << 2;
        QTest::newRow("copy to list") << Change([](Document& d) {
            d.clearList();
            d.copyDataToList();
        }) << 3 << 3 << 2;
        QTest::newRow("list holds")
            << Change([](Document& d) { d.setListHolds(false, true); }) << 3 << 3 << 1;
        QTest::newRow("sort ascending")
            << Change([](Document& d) { d.sortListAscending(); }) << 3 << 3 << 1;
        QTest::newRow("sort descending")
            << Change([](Document& d) { d.sortListDescending(); }) << 3 << 3 << 1;
        QTest::newRow("swap") << Change([](Document& d) { d.swapListXY(); }) << 3 << 3 << 1;
        QTest::newRow("curve length")
            << Change([](Document& d) { d.curveLength(); }) << 3 << 2 << 1;
        QTest::newRow("resample") << Change([](Document& d) {
            ResampleResult r;
            r.outcome = ResampleOutcome::Resampled;
            r.ListX = {0, 1};
            r.ListY = {0, 2};
            d.applyResample(r);
        }) << 3 << 1 << 1;
    }
    void everyChangeIsAnnounced() {
        QFETCH(Change, change);
        QFETCH(int, dataCount);
        QFETCH(int, listCount);
        QFETCH(int, announced);
        Document d;
        for (int i = 1; i <= 3; ++i)
            d.appendPoint(float(i), float(-i));
        QSignalSpy changed(&d, &Document::pointsChanged);
        change(d);
        QCOMPARE(changed.count(), announced);
        QCOMPARE(int(d.points().DataCount()), dataCount);
        QCOMPARE(int(d.points().ListCount()), listCount);
    }

    void listHoldsWhatTheOperationsSay() {
        Document d;
        QVERIFY(d.ListIsData());
        QVERIFY(!d.ListIsLength());
        d.appendPoint(0, 0);
        d.appendPoint(3, 4);
        d.curveLength();
        QVERIFY(!d.ListIsData());
        QVERIFY(d.ListIsLength());
        QCOMPARE(d.points().ListY()[1], 5.0f);
        d.copyDataToList();
        d.setListHolds(true, false);
        QVERIFY(d.ListIsData());
        QCOMPARE(d.points().ListY()[2], 4.0f);
    }

    void toolIsAnnouncedWhenItChanges() {
        Document d;
        QSignalSpy changed(&d, &Document::toolChanged);
        QCOMPARE(d.tool(), Tool::None);
        d.setTool(Tool::Graphize);
        d.setTool(Tool::Graphize);
        d.setTool(Tool::None);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).value<Tool>(), Tool::Graphize);
        QCOMPARE(d.tool(), Tool::None);
    }
};

GRAPHIZE_TEST_MAIN(DocumentTest)
#include "test_document.moc"
