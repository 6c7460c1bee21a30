// The Data menu's list operations: enabling, the exchange sorts, the swap and the curve length.
#include "data/data_operations.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <QPointF>
#include <cmath>

using Points = QList<QPointF>;
// Needed for the Points columns of the sort and curve length tables.
Q_DECLARE_METATYPE(Points)

namespace {

// A store whose captured points and working list both hold the given points.
PointStore storeWith(const Points& points) {
    PointStore store;
    for (const QPointF& p : points)
        store.append(float(p.x()), float(p.y()));
    return store;
}

// The arrays are read from index 1 up to and including the count. Turning a float into a double is
// exact, so the result can be compared with the input points.
Points listOf(const PointStore& store) {
    Points list;
    for (int i = 1; i <= store.ListCount(); ++i)
        list.append(QPointF(store.ListX()[i], store.ListY()[i]));
    return list;
}

// Has its own count, separate from the list's. Comparing both views after an operation shows that
// it changed the working list alone.
Points dataOf(const PointStore& store) {
    Points data;
    for (int i = 1; i <= store.DataCount(); ++i)
        data.append(QPointF(store.DataX()[i], store.DataY()[i]));
    return data;
}

// Shows which value went through which pattern.
QString taggedFormat(double value, const QString& pattern) {
    // Numbers come out in their short form, so 10 becomes "<10;pattern>" and the test sees the
    // value and the pattern apart from real number formatting.
    return QStringLiteral("<%1;%2>").arg(value).arg(pattern);
}

} // namespace

// These tests call the operations directly on a store, with no window; the flags that curveLength
// changes are plain local variables passed to it.
class DataOperationsTest : public QObject {
    Q_OBJECT
private slots:
    void menuEnablingFollowsCapturedCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sortSwapUndo");
        QTest::addColumn<bool>("sampleCurveLength");
        QTest::addColumn<bool>("integrate");
        QTest::newRow("0") << 0 << false << false << false;
        QTest::newRow("1") << 1 << true << false << false;
        QTest::newRow("2") << 2 << true << true << false;
        QTest::newRow("3") << 3 << true << true << true;
        // A large count that still fits the 16-bit parameter, whose highest value is 32767.
        QTest::newRow("32000") << 32000 << true << true << true;
    }
    void menuEnablingFollowsCapturedCount() {
        QFETCH(int, count);
        // The table column is an int, so the count is narrowed here.
        const DataMenuEnabling e = dataMenuEnabling(std::int16_t(count));
        QTEST(e.sortSwapUndo, "sortSwapUndo");
        QTEST(e.sampleCurveLength, "sampleCurveLength");
        QTEST(e.integrate, "integrate");
    }

    void sortsByTheExchangeLoops_data() {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<Points>("list");
        QTest::addColumn<Points>("expected");
        // Y tells the entries apart.
        QTest::newRow("all X equal, ascending")
            << true << Points{{1, 3}, {1, 1}, {1, 2}} << Points{{1, 3}, {1, 1}, {1, 2}};
        QTest::newRow("all X equal, descending")
            << false << Points{{1, 3}, {1, 1}, {1, 2}} << Points{{1, 3}, {1, 1}, {1, 2}};
        // Y is ten times X in each entry, so a pair torn apart by the sort is easy to see.
        QTest::newRow("ascending") << true << Points{{3, 30}, {-1, -10}, {2, 20}, {0, 0}}
                                   << Points{{-1, -10}, {0, 0}, {2, 20}, {3, 30}};
        QTest::newRow("descending") << false << Points{{3, 30}, {-1, -10}, {2, 20}, {0, 0}}
                                    << Points{{3, 30}, {2, 20}, {0, 0}, {-1, -10}};
        // The first entry is exchanged with the third and so passes over its equal neighbour.
        QTest::newRow("equal X lose their order, ascending")
            << true << Points{{1, 1}, {1, 2}, {0, 3}} << Points{{0, 3}, {1, 2}, {1, 1}};
        // (1, 1) and (1, 2) are equal and stay; then (1, 1) is exchanged with (2, 3), which puts
        // it behind (1, 2). A stable sort would give (2, 3), (1, 1), (1, 2) and fail.
        QTest::newRow("equal X lose their order, descending")
            << false << Points{{1, 1}, {1, 2}, {2, 3}} << Points{{2, 3}, {1, 2}, {1, 1}};
        // With one entry or none there is no pair to compare, so the list must come back as it
        // was.
        QTest::newRow("one entry") << true << Points{{5, 1}} << Points{{5, 1}};
        QTest::newRow("empty") << false << Points{} << Points{};
    }
    void sortsByTheExchangeLoops() {
        QFETCH(bool, ascending);
        QFETCH(Points, list);
        QFETCH(Points, expected);
        PointStore store = storeWith(list);
        if (ascending)
            sortAscending(store);
        else
            sortDescending(store);
        QCOMPARE(listOf(store), expected);
        // The captured points must keep the order in which they were entered.
        QCOMPARE(dataOf(store), list);
    }

    void sortLeavesEntriesBeyondTheCountAlone() {
        PointStore store = storeWith({{3, 0}, {2, 0}, {1, 0}});
        store.setListEntry(3, -5, 0); // beyond the list once the count drops
        store.setListCount(2);
        // Only the first two entries may take part. A sort over all three would bring -5 to the
        // front.
        sortAscending(store);
        QCOMPARE(listOf(store), (Points{{2, 0}, {3, 0}}));
        // Read straight from the array, because listOf stops at the count and would not see this
        // entry.
        QCOMPARE(store.ListX()[3], -5.0f);
    }

    void swapExchangesAndSwappingTwiceRestores() {
        const Points points{{1, -2}, {3.5, 4}, {0, 7}};
        PointStore store = storeWith(points);
        swapXY(store);
        QCOMPARE(listOf(store), (Points{{-2, 1}, {4, 3.5}, {7, 0}}));
        // Checked between the two swaps: afterwards, captured points that had been swapped along
        // would be back in place and look untouched.
        QCOMPARE(dataOf(store), points);
        swapXY(store);
        QCOMPARE(listOf(store), points);
    }

    void curveLengthListsEachSegment_data() {
        QTest::addColumn<Points>("captured");
        QTest::addColumn<Points>("expected");
        QTest::addColumn<float>("total");
        QTest::addColumn<float>("xLength");
        QTest::addColumn<float>("yLength");
        QTest::newRow("collinear")
            << Points{{0, 0}, {3, 4}, {6, 8}} << Points{{1, 5}, {2, 5}} << 10.0f << 6.0f << 8.0f;
        // X runs 0 -> 4 -> 1: the X range is 4, the X length 7.
        QTest::newRow("back and forth in X")
            << Points{{0, 0}, {4, 3}, {1, 7}} << Points{{1, 5}, {2, 5}} << 10.0f << 7.0f << 7.0f;
        // The steps are (0, -6) and (-8, 6), with lengths 6 and 10. The axis lengths add absolute
        // steps, 8 in X and 6 + 6 = 12 in Y; signed sums would give -8 and 0.
        QTest::newRow("downward") << Points{{0, 10}, {0, 4}, {-8, 10}} << Points{{1, 6}, {2, 10}}
                                  << 16.0f << 8.0f << 12.0f;
        // The root is narrowed to float because both the list and the totals hold floats.
        QTest::newRow("two points") << Points{{1, 1}, {2, 2}} << Points{{1, float(std::sqrt(2.0))}}
                                    << float(std::sqrt(2.0)) << 1.0f << 1.0f;
        // A single point has no segment, so the list becomes empty and the totals are zero. The
        // flags are still expected to change, as they are checked for every row.
        QTest::newRow("one point") << Points{{1, 1}} << Points{} << 0.0f << 0.0f << 0.0f;
    }
    void curveLengthListsEachSegment() {
        QFETCH(Points, captured);
        QFETCH(Points, expected);
        PointStore store = storeWith(captured);
        // The flags start opposite to the expected result, so curveLength has to set both.
        bool listIsData = true, listIsLength = false;
        const CurveLengthTotals totals = curveLength(store, listIsData, listIsLength);
        QCOMPARE(listOf(store), expected);
        QCOMPARE(dataOf(store), captured);
        QTEST(totals.Total, "total");
        QTEST(totals.XLength, "xLength");
        QTEST(totals.YLength, "yLength");
        QVERIFY(!listIsData);
        QVERIFY(listIsLength);
    }

    void curveLengthReplacesALongerList() {
        PointStore store = storeWith({{0, 0}, {3, 4}, {6, 8}});
        // Appending adds the point to the captured points and to the working list alike.
        store.append(9, 12);
        // Only the captured count drops back, so the list still has four entries. Measuring the
        // list instead of the captured points would give a third segment from (6, 8) to (9, 12).
        store.setDataCount(3); // the list holds one entry more than the captured points
        bool listIsData = true, listIsLength = false;
        curveLength(store, listIsData, listIsLength);
        QCOMPARE(listOf(store), (Points{{1, 5}, {2, 5}}));
    }

    void sortingLengthsKeepsTheirOrder() {
        // The lengths are 5, about 2.24 and about 9.49, so they are out of order themselves, while
        // the segment numbers in X are ascending.
        PointStore store = storeWith({{5, 5}, {2, 1}, {0, 0}, {9, 3}});
        bool listIsData = true, listIsLength = false;
        curveLength(store, listIsData, listIsLength);
        // A copy taken before the sort, to compare the list with afterwards.
        const Points lengths = listOf(store);
        sortAscending(store);
        QCOMPARE(listOf(store), lengths);
        QVERIFY(listIsLength);
    }

    void curveLengthMessageShowsTheTotals() {
        PointStore store = storeWith({{0, 0}, {3, 4}, {6, 8}});
        bool listIsData = true, listIsLength = false;
        // The formatter is handed in, so the test can see that the three totals go through the
        // same pattern.
        const DataMessage message =
            curveLengthMessage(curveLength(store, listIsData, listIsLength), taggedFormat);
        QCOMPARE(message.style, platform::Msg::Information);
        QCOMPARE(message.text, QStringLiteral("X,Y List-box now containes distance between points "
                                              "\r\n\r\n"
                                              "Total curve length = <10;#.00000E+###>\r\n"
                                              "X-length = <6;#.00000E+###>\r\n"
                                              "Y-length = <8;#.00000E+###>\r\n"));
    }

    // The expected bounds fit whole blocks of 500 with the count divided down and one block added:
    // 120 gives 500, 601 gives 1000 and 1999 gives 2000.
    void growingTheListKeepsBlocksAndNeverShrinks_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bound");
        QTest::newRow("inside the first block") << 120 << 500;
        // The bound has to lie above the count, so exactly 500 already needs the next block: 500 /
        // 500 + 1 = 2 blocks, or 1000.
        QTest::newRow("at a block boundary") << 500 << 1000;
        QTest::newRow("second block") << 601 << 1000;
        QTest::newRow("third block") << 1999 << 2000;
    }
    void growingTheListKeepsBlocksAndNeverShrinks() {
        QFETCH(int, count);
        QFETCH(int, bound);
        PointStore store = storeWith({{1, 2}});
        store.growListToHold(count);
        QCOMPARE(store.listUpperBound(), bound);
        // Growing must carry over the entries that are already there.
        QCOMPARE(store.ListX()[1], 1.0f);
        QCOMPARE(store.ListY()[1], 2.0f);
        // A request smaller than the present size must leave the bound as it is.
        store.growListToHold(1);
        QCOMPARE(store.listUpperBound(), bound);
    }
};

GRAPHIZE_TEST_MAIN(DataOperationsTest)
#include "test_data_operations.moc"
