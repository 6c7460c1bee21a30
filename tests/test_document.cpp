// The document: every change to the points goes through it and is announced once; the tool,
// the calibration and the blockers are announced when they change.
#include "data/list_scroll.h"
#include "data/resample.h"
#include "document/document.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <functional>

// Runs small operations on a fresh Document and checks the state they leave, mostly together with
// the number of times the matching signal fired. Most slots come in pairs: a _data slot fills a
// table whose Change column holds a lambda, and its namesake runs once per row, attaches a
// QSignalSpy and calls that lambda. Where a test prepares points or blockers first, the spy is
// attached afterwards, so the setup signals stay out of the count. A std::function can be a table
// column because its metatype is declared here.
Q_DECLARE_METATYPE(std::function<void(Document&)>)

using Change = std::function<void(Document&)>;

namespace {

// Blockers of diameters 1, 2, 3 at (1, 1), (2, 2), (3, 3).
void placeThree(Document& d) {
    // A failing QVERIFY returns from this helper alone; the calling test goes on with fewer
    // blockers and then fails on its own counts.
    for (std::int16_t i = 1; i <= 3; ++i)
        QVERIFY(d.addBlocker({i, i, i}));
}

} // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    // The two counts in a row are the totals after the change, starting from three points that are
    // in both the data and the list; announced is the number of pointsChanged signals.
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
        // Truncating gives 3 data points and 1 list entry, then the data count drops to 1 as well.
        // Two calls, hence two signals.
        QTest::newRow("data follows list") << Change([](Document& d) {
            d.truncateList(1);
            d.dataCountFollowsList();
        }) << 1 << 1 << 2;
        // The list is emptied first so that the 3 entries at the end can come from nowhere but the
        // data.
        QTest::newRow("copy to list") << Change([](Document& d) {
            d.clearList();
            d.copyDataToList();
        }) << 3 << 3 << 2;
        // The counts stay as they were: a change of what the list stands for is announced through
        // pointsChanged too.
        QTest::newRow("list holds")
            << Change([](Document& d) { d.setListHolds(false, true); }) << 3 << 3 << 1;
        // X ascends and Y descends in the starting points, so with either one as the key, one of
        // the two sorts meets a list already in order. Both rows still expect a signal.
        QTest::newRow("sort ascending")
            << Change([](Document& d) { d.sortListAscending(); }) << 3 << 3 << 1;
        QTest::newRow("sort descending")
            << Change([](Document& d) { d.sortListDescending(); }) << 3 << 3 << 1;
        QTest::newRow("swap") << Change([](Document& d) { d.swapListXY(); }) << 3 << 3 << 1;
        // The list gets one entry per pair of neighbouring points, so 3 points leave 2 entries,
        // while the data stays at 3.
        QTest::newRow("curve length")
            << Change([](Document& d) { d.curveLength(); }) << 3 << 2 << 1;
        // Slot 0 of the result vectors is a filler, since the lists count from 1: two elements
        // make one list entry, (1, 2). The data points are left alone.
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
        // The points are (1, -1), (2, -2) and (3, -3). Appending them also announces, which is why
        // the spy below is created after this loop.
        for (int i = 1; i <= 3; ++i)
            d.appendPoint(float(i), float(-i));
        QSignalSpy changed(&d, &Document::pointsChanged);
        change(d);
        QCOMPARE(changed.count(), announced);
        // QCOMPARE wants the same type on both sides, hence the casts to int.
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
        // The distance from (0, 0) to (3, 4) is sqrt(9 + 16) = 5, stored in the first list entry,
        // index 1.
        QCOMPARE(d.points().ListY()[1], 5.0f);
        d.copyDataToList();
        // The flags are set explicitly here, so the check below shows the effect of this call and
        // not of the copy before it.
        d.setListHolds(true, false);
        QVERIFY(d.ListIsData());
        // Entry 2 is the second point (3, 4) again, so the length written over the list is gone.
        QCOMPARE(d.points().ListY()[2], 4.0f);
    }

    void calibrationChangesAreAnnounced_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("originDefined");
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<int>("announced");
        QTest::newRow("origin recorded") << Change([](Document& d) {
            d.changeCalibration([](Calibration& c) { c.AxisDefined[0] = true; });
        }) << true << false << 1;
        // XLog is already false in a new document. Running the callback is not enough for a
        // signal; the record has to differ afterwards.
        QTest::newRow("nothing changed") << Change([](Document& d) {
            d.changeCalibration([](Calibration& c) { c.XLog = false; });
        }) << false << false << 0;
        QTest::newRow("two changes") << Change([](Document& d) {
            d.changeCalibration([](Calibration& c) { c.XLog = true; });
            d.changeCalibration([](Calibration& c) { c.AxisDefined[0] = true; });
        }) << true << true << 2;
        // The callback throws after it has set XLog. The change is kept, not rolled back, so it
        // must still be announced or the views would show the old record.
        QTest::newRow("failed half-way") << Change([](Document& d) {
            try {
                d.changeCalibration([](Calibration& c) {
                    c.XLog = true;
                    throw overflowError();
                });
            } catch (const RuntimeError&) {
            }
        }) << false << true << 1;
        // Here the exception comes before any write, so there is nothing to announce.
        QTest::newRow("failed before changing") << Change([](Document& d) {
            try {
                d.changeCalibration([](Calibration&) { throw overflowError(); });
            } catch (const RuntimeError&) {
            }
        }) << false << false << 0;
    }
    void calibrationChangesAreAnnounced() {
        QFETCH(Change, change);
        QFETCH(bool, originDefined);
        QFETCH(bool, xLog);
        QFETCH(int, announced);
        Document d;
        QSignalSpy changed(&d, &Document::calibrationChanged);
        // A calibration change must leave pointsChanged silent; this second spy checks that for
        // each row.
        QSignalSpy points(&d, &Document::pointsChanged);
        change(d);
        QCOMPARE(changed.count(), announced);
        QCOMPARE(d.calibration().AxisDefined[0], originDefined);
        QCOMPARE(d.calibration().XLog, xLog);
        QCOMPARE(points.count(), 0);
    }

    void blockerChangesAreAnnounced_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lastSize");
        QTest::addColumn<int>("announced");
        QTest::newRow("add") << Change([](Document& d) {
            QVERIFY(d.addBlocker({9, 8, 7}));
        }) << 4 << 7 << 1;
        QTest::newRow("remove last")
            << Change([](Document& d) { d.removeLastBlocker(); }) << 2 << 2 << 1;
        // Four removals meet three blockers. The last call finds the list empty and gives no
        // signal, so 3 are announced. A lastSize of 0 is a filler, as the size is not compared
        // when no blocker is left.
        QTest::newRow("remove all one by one") << Change([](Document& d) {
            for (int i = 0; i < 4; ++i)
                d.removeLastBlocker();
        }) << 0 << 0 << 3;
        QTest::newRow("clear") << Change([](Document& d) { d.clearBlockers(); }) << 0 << 0 << 1;
        QTest::newRow("clear twice") << Change([](Document& d) {
            d.clearBlockers();
            d.clearBlockers();
        }) << 0 << 0 << 1;
        // Starting from 3 blockers, 97 additions fill the list to 100 and each is announced. The
        // next one returns false, gives no signal and leaves the last size at 5, not 6. The row's
        // numbers hold only while MaxBlockers is 100.
        QTest::newRow("a full list refuses") << Change([](Document& d) {
            while (d.blockers().BlockCount < capture::BlockerList::MaxBlockers)
                QVERIFY(d.addBlocker({1, 1, 5}));
            QVERIFY(!d.addBlocker({1, 1, 6}));
        }) << 100 << 5 << 97;
    }
    void blockerChangesAreAnnounced() {
        QFETCH(Change, change);
        QFETCH(int, count);
        QFETCH(int, lastSize);
        QFETCH(int, announced);
        Document d;
        placeThree(d);
        QSignalSpy changed(&d, &Document::blockersChanged);
        change(d);
        QCOMPARE(changed.count(), announced);
        QCOMPARE(int(d.blockers().BlockCount), count);
        // Blockers counts from 1, so the entry at index count is the last one; in the "add" row
        // that is index 4 with size 7. An empty list has no last entry to read.
        if (count > 0)
            QCOMPARE(int(d.blockers().Blockers[std::size_t(count)].Size), lastSize);
    }

    void imageSourceChangesAreAnnounced_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("announced");
        // The name and the source are set by separate calls, and each one announces imageChanged.
        QTest::newRow("opened") << Change([](Document& d) {
            d.setDocName(QStringLiteral("plot.bmp"));
            d.setImageSource(true, false);
        }) << true << "plot.bmp" << 2;
        // The second flag alone also makes imageShown true, as the first does in the row above.
        QTest::newRow("pasted") << Change([](Document& d) {
            d.setDocName(QStringLiteral("untitled.dat"));
            d.setImageSource(false, true);
        }) << true << "untitled.dat"
                                << 2;
        // Both setters are given what a new document already has, so neither announces.
        QTest::newRow("unchanged") << Change([](Document& d) {
            d.setDocName(QString());
            d.setImageSource(false, false);
        }) << false << QString() << 0;
    }
    void imageSourceChangesAreAnnounced() {
        QFETCH(Change, change);
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(int, announced);
        Document d;
        QSignalSpy changed(&d, &Document::imageChanged);
        change(d);
        QCOMPARE(changed.count(), announced);
        QCOMPARE(d.imageShown(), shown);
        QCOMPARE(d.DocName(), name);
    }

    void toolIsAnnouncedWhenItChanges() {
        Document d;
        QSignalSpy changed(&d, &Document::toolChanged);
        QCOMPARE(d.tool(), Tool::None);
        d.setTool(Tool::Graphize);
        // Choosing the current tool again is silent, so three calls give two signals.
        d.setTool(Tool::Graphize);
        d.setTool(Tool::None);
        QCOMPARE(changed.count(), 2);
        // The first argument of the first recorded signal is the tool just chosen, so a receiver
        // need not ask the document.
        QCOMPARE(changed.at(0).at(0).value<Tool>(), Tool::Graphize);
        QCOMPARE(d.tool(), Tool::None);
    }
};

GRAPHIZE_TEST_MAIN(DocumentTest)
#include "test_document.moc"
