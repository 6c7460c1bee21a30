// The Sample dialog's computations: prefilled values, the leaving rules of Steps and dXBox, and
// the resampling with its four interpolation rules and its refusals.
#include "data/resample.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <QPointF>

using Points = QList<QPointF>;
// QTest carries row values in QVariants, so the list type is registered here for use as a data
// column.
Q_DECLARE_METATYPE(Points)

namespace {

// Capacity handed to resample by the tests. It bounds the step count n, not the number of entries:
// n = 32000 is accepted below and gives 32001 entries, while n = 32001 is refused.
constexpr std::int16_t MaxPoints = 32000;

// Keeps the number readable by the leading-number parse and shows the pattern behind a bar.
QString taggedFormat(double value, const QString& pattern) {
    // The chained arg calls fill the lowest marker first, so the value goes to %1 and the pattern
    // to %2. Formatting 2.5 with "###" gives "2.5|###", which still reads back as 2.5.
    return QStringLiteral("%1|%2").arg(value, 0, 'g', 12).arg(pattern);
}

// Captured points laid out the way resample expects them: two parallel arrays whose entries start
// at index 1.
struct Captured {
    // Slot 0 is a placeholder. Without it the first point would land at index 0 and the one-based
    // loops would skip it.
    QVector<float> x{0.0f}, y{0.0f};
    explicit Captured(const Points& points) {
        for (const QPointF& p : points) {
            // Coordinates are narrowed to single precision, so expected values have to be compared
            // at that precision too.
            x.append(float(p.x()));
            y.append(float(p.y()));
        }
    }
    // Takes off the placeholder slot, so an empty input gives 0 instead of 1.
    int count() const { return int(x.size()) - 1; }
};

// Fills the boxes as raw text, so a row can hold text that is no number or an empty dX. The two Y
// bound boxes keep their defaults, because the resampling tests here do not need them.
SampleBoxes boxes(const QString& minX, const QString& maxX, const QString& steps, const QString& dX,
                  bool xLog = false, bool yLog = false) {
    SampleBoxes b;
    b.MinXBox = minX;
    b.MaxXBox = maxX;
    b.Steps = steps;
    b.dXBox = dX;
    b.SampleXLog = xLog;
    b.SampleYLog = yLog;
    return b;
}

// The captured arrays live only for the duration of this call; callers inspect the returned result
// after they are gone.
ResampleResult run(const Points& points, const SampleBoxes& b) {
    const Captured c(points);
    return resample(c.x, c.y, c.count(), b, MaxPoints, taggedFormat);
}

// Turns the one-based result arrays into a list of points. The loop includes r.count() itself,
// because the last entry sits at that index.
Points entries(const ResampleResult& r) {
    Points list;
    for (int i = 1; i <= r.count(); ++i)
        list.append(QPointF(r.ListX[i], r.ListY[i]));
    return list;
}

// Same conversion for the working list of a store, which is also one-based. It reads ListX and
// ListY, not the captured DataX and DataY.
Points listOf(const PointStore& store) {
    Points list;
    for (int i = 1; i <= store.ListCount(); ++i)
        list.append(QPointF(store.ListX()[i], store.ListY()[i]));
    return list;
}

// Shared by the tests that expect a refusal without a correction. The comparison covers both the
// text and the icon, so either one changing breaks them.
const DataMessage parameterError{QStringLiteral("Error in sampling parameters"),
                                 platform::Msg::Exclamation};

} // namespace

// Tests of the computations without any window. The slots ending in _data supply rows to the slot
// of the same name, and expected texts carry the format pattern after the bar, so a wrong choice
// of format fails as well as a wrong number.
class ResampleTest : public QObject {
    Q_OBJECT
private slots:
    void openingWithoutPointsRefuses() {
        const Captured none({});
        const SampleOpening o = openSample(none.x, none.y, 0, false, false, taggedFormat);
        QCOMPARE(o.refusal, std::optional(DataMessage{QStringLiteral("No Points in List"),
                                                      platform::Msg::Exclamation}));
    }

    void openingPrefillsBoundsStepsAndSpacing() {
        // The X values are out of order on purpose: the bounds -2 and 10 are the second and third
        // points, so taking the first and last points would fail. With four points Steps becomes 4
        // and dX becomes (10 - -2) / 4 = 3.
        const Captured c({{4, -1}, {-2, 7}, {10, 3}, {6, 0.5}});
        const SampleOpening o = openSample(c.x, c.y, c.count(), true, false, taggedFormat);
        QVERIFY(!o.refusal);
        QCOMPARE(o.boxes.MinXBox, QStringLiteral("-2|#.00000E+###"));
        QCOMPARE(o.boxes.MaxXBox, QStringLiteral("10|#.00000E+###"));
        QCOMPARE(o.boxes.MinYBox, QStringLiteral("-1|#.00000E+###"));
        QCOMPARE(o.boxes.MaxYBox, QStringLiteral("7|#.00000E+###"));
        QCOMPARE(o.boxes.Steps, QStringLiteral("4|###"));
        QCOMPARE(o.boxes.dXBox, QStringLiteral("3|#.00000E+###"));
        QVERIFY(o.boxes.SampleXLog);
        QVERIFY(!o.boxes.SampleYLog);
        // Log X was requested when opening, so the spacing box starts disabled, although it still
        // holds the linear spacing 3.
        QVERIFY(!o.dXBoxEnabled);
    }

    void prefilledValuesResampleEvenly() {
        const Captured c({{0, 0}, {10, 10}});
        const SampleOpening o = openSample(c.x, c.y, c.count(), false, false, taggedFormat);
        QVERIFY(o.dXBoxEnabled);
        // The opened boxes go back in unchanged, pattern suffix included. Two points over 0 to 10
        // prefill n = 2 and dX = 5, which gives positions 0, 5 and 10: one more entry than n.
        const ResampleResult r = resample(c.x, c.y, c.count(), o.boxes, MaxPoints, taggedFormat);
        QCOMPARE(r.outcome, ResampleOutcome::Resampled);
        QVERIFY(!r.message);
        QCOMPARE(entries(r), (Points{{0, 0}, {5, 5}, {10, 10}}));
    }

    // A null steps column means that the box is expected to stay as typed. The dX column is the
    // range divided by n, after n has been corrected where needed.
    void leavingSteps_data() {
        QTest::addColumn<SampleBoxes>("input");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("dX");
        QTest::addColumn<bool>("corrected");
        // (10 - 0) / 4 = 2.5.
        QTest::newRow("n=4") << boxes("0", "10", "4", "") << QString() << "2.5|#.00000E+###"
                             << false;
        QTest::newRow("n=2") << boxes("-3", "1", "2", "") << QString() << "2|#.00000E+###" << false;
        // Anything below 2 is raised to 2 before the division, so dX is 10 / 2 = 5 and not 10 / 1.
        QTest::newRow("n=1 corrected") << boxes("0", "10", "1", "") << "2"
                                       << "5|#.00000E+###" << true;
        QTest::newRow("text reads as 0") << boxes("0", "10", "many", "") << "2"
                                         << "5|#.00000E+###" << true;
        QTest::newRow("negative corrected") << boxes("0", "1", "-7", "") << "2"
                                            << "0.5|#.00000E+###" << true;
        // With log X the range is measured in decades: (log 1000 - log 1) / 3 = 1. The "Log "
        // prefix marks the result as a logarithmic step.
        QTest::newRow("log X") << boxes("1", "1000", "3", "", true) << QString()
                               << "Log 1|#.00000E+###" << false;
        // The bound -5 has no logarithm and counts as 0, so the step is (2 - 0) / 4 = 0.5.
        QTest::newRow("log X, bound not above 0 reads log 0")
            << boxes("-5", "100", "4", "", true) << QString() << "Log 0.5|#.00000E+###" << false;
        QTest::newRow("log X corrected") << boxes("1", "100", "0", "", true) << "2"
                                         << "Log 1|#.00000E+###" << true;
    }
    void leavingSteps() {
        QFETCH(SampleBoxes, input);
        QFETCH(QString, steps);
        QFETCH(QString, dX);
        QFETCH(bool, corrected);
        const SampleLeave leave = leaveSteps(input, taggedFormat);
        // An absent Steps is turned into a null string here, so it matches the rows that expect no
        // rewrite.
        QCOMPARE(leave.Steps.value_or(QString()), steps);
        QCOMPARE(leave.dXBox, std::optional(dX));
        if (corrected)
            QCOMPARE(leave.message,
                     std::optional(DataMessage{QStringLiteral("Error in sampling parameters\n\r"
                                                              "Setting n=2"),
                                               platform::Msg::Exclamation}));
        else
            QVERIFY(!leave.message);
    }

    // The typed Steps is 9 in these rows and 9 is not an expected result, so a passing row shows
    // that it was recomputed. The new count is the range divided by dX, rounded to a whole number;
    // a non-negative one gets a leading space in the sign's place.
    void leavingdXBox_data() {
        QTest::addColumn<SampleBoxes>("input");
        QTest::addColumn<QString>("steps");
        QTest::newRow("dX 5 over 10") << boxes("0", "10", "9", "5") << " 2";
        // A zero dX cannot divide the range, so the count falls back to 2.
        QTest::newRow("dX 0 gives 2") << boxes("0", "10", "9", "0") << " 2";
        QTest::newRow("log text reads as 0") << boxes("0", "10", "9", "Log 1") << " 2";
        QTest::newRow("negative") << boxes("0", "10", "9", "-5") << "-2";
        // 5 / 2 = 2.5 is a tie and goes to the even 2; in the next row 7 / 2 = 3.5 goes to the
        // even 4. Rounding halves up would give 3 here.
        QTest::newRow("half to even, down") << boxes("0", "5", "9", "2") << " 2";
        QTest::newRow("half to even, up") << boxes("0", "7", "9", "2") << " 4";
        // (0 - 10) / 2.5 = -4. A negative count is written as it is and is not corrected to 2,
        // unlike when Steps is left.
        QTest::newRow("reversed range") << boxes("10", "0", "9", "2.5") << "-4";
    }
    void leavingdXBox() {
        QFETCH(SampleBoxes, input);
        QFETCH(QString, steps);
        const SampleLeave leave = leavedXBox(input);
        QCOMPARE(leave.Steps, std::optional(steps));
        QVERIFY(!leave.dXBox);
        QVERIFY(!leave.message);
    }

    void leavingdXBoxBeyondSixteenBitsKeepsSteps() {
        // 10 / 1e-6 is ten million steps, far above the 32767 a signed 16-bit count can hold. The
        // result is a message and no new Steps, so the dialog has nothing to write back.
        const SampleLeave leave = leavedXBox(boxes("0", "10", "9", "1e-6"));
        QVERIFY(!leave.Steps);
        QCOMPARE(leave.message, std::optional(parameterError));
    }

    // In the linear and log Y rows dX sets the positions, while in the log X rows dX is empty and
    // the step comes from n. Positions outside the captured X range produce no entry.
    void interpolationRules_data() {
        QTest::addColumn<Points>("captured");
        QTest::addColumn<SampleBoxes>("input");
        QTest::addColumn<Points>("expected");
        // Values worked out by hand from the straight lines of each rule.
        QTest::newRow("linear") << Points{{0, 0}, {10, 20}, {20, 0}} << boxes("0", "20", "4", "5")
                                << Points{{0, 0}, {5, 10}, {10, 20}, {15, 10}, {20, 0}};
        // Y is interpolated between logarithms: halfway between log 1 = 0 and log 100 = 2 is 1, so
        // Y is 10. A straight line would give 50.5.
        QTest::newRow("log Y") << Points{{0, 1}, {2, 100}} << boxes("0", "2", "2", "1", false, true)
                               << Points{{0, 1}, {1, 10}, {2, 100}};
        // The step is (2 - 0) / 2 = 1 decade, so the middle position is X = 10. It lies halfway in
        // log X while Y stays linear: 1 + 0.5 * 99 = 50.5.
        QTest::newRow("log X") << Points{{1, 1}, {100, 100}} << boxes("1", "100", "2", "", true)
                               << Points{{1, 1}, {10, 50.5}, {100, 100}};
        QTest::newRow("log X and Y")
            << Points{{1, 1}, {100, 10000}} << boxes("1", "100", "2", "", true, true)
            << Points{{1, 1}, {10, 100}, {100, 10000}};
        // X = 100 is halfway between 10 and 1000 on the log axis, so Y is 9 + 0.5 * 1 = 9.5.
        QTest::newRow("log X over two segments")
            << Points{{1, 0}, {10, 9}, {1000, 10}} << boxes("1", "1000", "3", "", true)
            << Points{{1, 0}, {10, 9}, {100, 9.5}, {1000, 10}};
        // Spacing 2 from -4 visits seven positions although n is 3. The four at -4, -2, 6 and 8
        // lie outside the captured 0 to 4 and leave no entry.
        QTest::newRow("outside the captured range dropped")
            << Points{{0, 0}, {4, 8}} << boxes("-4", "8", "3", "2")
            << Points{{0, 0}, {2, 4}, {4, 8}};
        // 0 -> 10 and 5 -> 15 rise, 10 -> 5 runs back: positions take the first rising segment.
        QTest::newRow("curve doubling back")
            << Points{{0, 0}, {10, 10}, {5, 20}, {15, 30}} << boxes("0", "15", "6", "2.5")
            << Points{{0, 0}, {2.5, 2.5}, {5, 5}, {7.5, 7.5}, {10, 10}, {12.5, 27.5}, {15, 30}};
        // 5 -> 10 is searched first but holds only 5..10; below 5 the last segment answers.
        QTest::newRow("earlier segment ahead of the positions")
            << Points{{5, 0}, {10, 5}, {0, 0}, {20, 20}} << boxes("0", "15", "6", "2.5")
            << Points{{0, 0}, {2.5, 2.5}, {5, 0}, {7.5, 2.5}, {10, 5}, {12.5, 12.5}, {15, 15}};
        // X = 5 ends a segment and starts a vertical one: the segment that ends there answers.
        QTest::newRow("position on a captured X")
            << Points{{0, 0}, {5, 5}, {5, 9}, {10, 14}} << boxes("0", "10", "2", "5")
            << Points{{0, 0}, {5, 5}, {10, 14}};
        // A range running downwards gives an empty list with a Resampled outcome, not a parameter
        // error, even though dX points from 8 towards 2.
        QTest::newRow("minimum above maximum")
            << Points{{0, 0}, {10, 10}} << boxes("8", "2", "2", "-3") << Points{};
    }
    void interpolationRules() {
        QFETCH(Points, captured);
        QFETCH(SampleBoxes, input);
        QFETCH(Points, expected);
        const ResampleResult r = run(captured, input);
        QCOMPARE(r.outcome, ResampleOutcome::Resampled);
        const Points got = entries(r);
        // The sizes are compared first because a failing QCOMPARE leaves the test, which keeps the
        // loop from indexing past the shorter list.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            // Both sides are cast to float because the result holds single precision; QCOMPARE
            // then allows the small rounding left by the logarithms.
            QCOMPARE(float(got[i].x()), float(expected[i].x()));
            QCOMPARE(float(got[i].y()), float(expected[i].y()));
        }
    }

    void logXWritesItsStepIntodXBox() {
        const ResampleResult r = run({{1, 1}, {100, 100}}, boxes("1", "100", "2", "", true));
        QCOMPARE(r.dXBox, std::optional(QStringLiteral("Log 1|#.00000E+###")));
        // With linear X the spacing comes from the box, so there is nothing to write back into it.
        QVERIFY(!run({{0, 0}, {1, 1}}, boxes("0", "1", "2", "0.5")).dXBox);
    }

    // Each row would leave the maximum unreached or take too many positions to reach it. The boxes
    // are checked as a whole before any entry is made.
    void unreachableEndIsAParameterError_data() {
        QTest::addColumn<SampleBoxes>("input");
        QTest::newRow("dX 0") << boxes("0", "10", "2", "0");
        QTest::newRow("dX text reads as 0") << boxes("0", "10", "2", "Log 5");
        // Stepping by -1 from 0 moves away from 10, so the end would not be met.
        QTest::newRow("dX away from the maximum") << boxes("0", "10", "2", "-1");
        // The start already equals the end here, yet a zero spacing is still refused.
        QTest::newRow("dX 0, equal bounds") << boxes("5", "5", "2", "0");
        QTest::newRow("more positions than a list can count") << boxes("0", "10", "2", "1e-6");
        // At 1e17 one unit is lost in the rounding: the position would stand still.
        QTest::newRow("dX below the position's precision")
            << boxes("100000000000000000", "100000000000000064", "2", "1");
        QTest::newRow("log X, equal bounds") << boxes("10", "10", "2", "", true);
        // -3 counts as log 0 and log 1 is 0 as well, so the range and therefore the step are both
        // 0.
        QTest::newRow("log X, bounds of log 0") << boxes("-3", "1", "2", "", true);
        QTest::newRow("log X, n 0") << boxes("1", "100", "0", "", true);
        // (2 - 0) / -2 gives a step of -1 decade, which leads away from the maximum.
        QTest::newRow("log X, n negative") << boxes("1", "100", "-2", "", true);
    }
    void unreachableEndIsAParameterError() {
        QFETCH(SampleBoxes, input);
        const Points captured{{0, 0}, {10, 10}};
        const ResampleResult r = run(captured, input);
        QCOMPARE(r.outcome, ResampleOutcome::ParameterError);
        QCOMPARE(r.message, std::optional(parameterError));

        PointStore store;
        for (const QPointF& p : captured)
            store.append(float(p.x()), float(p.y()));
        // The two flags start with opposite values, so a change to either one would show up in the
        // checks after applyResample.
        bool listIsData = false, listIsLength = true;
        applyResample(r, store, listIsData, listIsLength);
        QCOMPARE(listOf(store), captured);
        QVERIFY(!listIsData);
        QVERIFY(listIsLength);
    }

    void tooManyPointsEmptiesTheList() {
        PointStore store;
        store.append(0, 0);
        store.append(10, 10);
        // 10 / 0.0003125 is 32000 steps, a number of positions that the tests below accept. So it
        // is n = 32001 against MaxPoints that causes the refusal, not the spacing.
        const ResampleResult r =
            resample(store.DataX(), store.DataY(), store.DataCount(),
                     boxes("0", "10", "32001", "0.0003125"), MaxPoints, taggedFormat);
        QCOMPARE(r.outcome, ResampleOutcome::TooManyPoints);
        QCOMPARE(r.message, std::optional(DataMessage{QStringLiteral("Too many points"),
                                                      platform::Msg::Critical}));
        QVERIFY(!r.dXBox);
        bool listIsData = true, listIsLength = false;
        applyResample(r, store, listIsData, listIsLength);
        // This refusal clears the working list but leaves the captured data alone, so the list can
        // be rebuilt from it.
        QCOMPARE(store.ListCount(), std::int16_t(0));
        QCOMPARE(store.DataCount(), std::int16_t(2));
        QCOMPARE(store.DataX()[2], 10.0f);
    }

    void stepCountAtCapacityIsAccepted() {
        // n equals MaxPoints, the largest accepted value. Both ends are included, so there are
        // 32001 entries, and listBound goes one index further to 32002.
        const ResampleResult r = run({{0, 0}, {32000, 32000}}, boxes("0", "32000", "32000", "1"));
        QCOMPARE(r.outcome, ResampleOutcome::Resampled);
        QCOMPARE(r.count(), 32001);
        QCOMPARE(r.listBound, 32002);
        QCOMPARE(r.ListY[32001], 32000.0f);
    }

    // Positions run from 0 to maxX in steps of 1, so there are maxX + 1 of them. The limit is
    // 32767, the largest signed 16-bit number.
    void positionsUpToWhatAListCanCount_data() {
        QTest::addColumn<QString>("maxX");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("32767 positions") << "32766" << true;
        QTest::newRow("32768 positions") << "32767" << false;
    }
    void positionsUpToWhatAListCanCount() {
        QFETCH(QString, maxX);
        QFETCH(bool, accepted);
        // n stays at 2, so MaxPoints plays no part and the number of positions decides. The curve
        // reaches 40000, so no position is dropped for lying outside it.
        const ResampleResult r = run({{0, 0}, {40000, 40000}}, boxes("0", maxX, "2", "1"));
        QCOMPARE(r.outcome,
                 accepted ? ResampleOutcome::Resampled : ResampleOutcome::ParameterError);
        QCOMPARE(r.count(), accepted ? 32767 : 0);
    }

    void arithmeticErrorKeepsTheEntriesSoFar() {
        // The first segment is vertical at X = 3; positions 0..2 come from the last segment.
        const ResampleResult r = run({{3, 0}, {3, 1}, {0, 0}, {6, 6}}, boxes("0", "6", "6", "1"));
        QCOMPARE(r.outcome, ResampleOutcome::ResampleError);
        QCOMPARE(r.message,
                 std::optional(DataMessage{
                     QStringLiteral("Error while ReSampling. Remove bad points and retry"),
                     platform::Msg::Critical}));
        // Position 3 falls on the first segment, whose X extent is 0, so the slope cannot be
        // computed. The run stops there and the three earlier entries remain in the result.
        QCOMPARE(entries(r), (Points{{0, 0}, {1, 1}, {2, 2}}));

        PointStore store;
        // An old entry that must disappear: after an arithmetic error the partial result replaces
        // the list, whereas a parameter error leaves it as it was.
        store.append(9, 9);
        bool listIsData = true, listIsLength = true;
        applyResample(r, store, listIsData, listIsLength);
        QCOMPARE(listOf(store), (Points{{0, 0}, {1, 1}, {2, 2}}));
        QVERIFY(!listIsData);
        QVERIFY(!listIsLength);
    }

    void unreadableBoxIsAResampleError() {
        // 1e400 is beyond the range of a double, so reading the box fails before the first entry
        // is made.
        const ResampleResult r = run({{0, 0}, {10, 10}}, boxes("0", "1e400", "2", "5"));
        QCOMPARE(r.outcome, ResampleOutcome::ResampleError);
        QCOMPARE(r.count(), 0);
    }

    void progressReportsEachEntry() {
        const Captured c({{0, 0}, {10, 10}});
        QList<int> counts;
        // Positions are -5, 0, 5 and 10, but -5 lies before the curve and adds nothing. The
        // callback receives the number of entries so far, hence 1, 2, 3 and not 4 calls.
        resample(c.x, c.y, c.count(), boxes("-5", "10", "3", "5"), MaxPoints, taggedFormat,
                 [&counts](int n) { counts.append(n); });
        QCOMPARE(counts, (QList<int>{1, 2, 3}));
    }

    void resampledListKeepsGrowingWithoutLoss() {
        PointStore store;
        store.append(0, 0);
        store.append(599, 599);
        const ResampleResult r = resample(store.DataX(), store.DataY(), store.DataCount(),
                                          boxes("0", "599", "599", "1"), MaxPoints, taggedFormat);
        QCOMPARE(r.count(), 600);
        bool listIsData = true, listIsLength = false;
        applyResample(r, store, listIsData, listIsLength);
        QCOMPARE(store.ListCount(), std::int16_t(600));
        // The arrays have to reach past the 600 entries just applied, otherwise the appends below
        // would have no room to start from.
        QVERIFY(store.listUpperBound() >= 2 + 599);
        QVERIFY(!listIsData);
        QVERIFY(!listIsLength);
        // These 450 points continue behind the resampled ones, at indexes 601 to 1050. The checks
        // on both sides of the seam would catch an overwritten last entry or a gap.
        for (int i = 0; i < 450; ++i)
            store.append(1000 + i, -i);
        QCOMPARE(store.ListCount(), std::int16_t(1050));
        QCOMPARE(store.ListX()[600], 599.0f);
        QCOMPARE(store.ListX()[601], 1000.0f);
        QCOMPARE(store.ListY()[1050], -449.0f);
    }
};

GRAPHIZE_TEST_MAIN(ResampleTest)
#include "test_resample.moc"
