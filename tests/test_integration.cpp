// The Integrate dialog's computations: slider rules, the signed trapezoid area and the shading.
#include "data/integration.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <QPointF>

using Points = QList<QPointF>;
using Lines = QList<QLine>;
Q_DECLARE_METATYPE(Points)

namespace {

struct Captured {
    QVector<float> x{0.0f}, y{0.0f};
    explicit Captured(const Points& points) {
        for (const QPointF& p : points) {
            x.append(float(p.x()));
            y.append(float(p.y()));
        }
    }
    int count() const { return int(x.size()) - 1; }
};

// Ten pixels per unit, the real origin at column 0 and row 100 from the top (shifted by
// baselineShift rows, to move the baseline).
struct Scale {
    int baselineShift = 0;
    int calls = 0;
    QPoint operator()(float rx, float ry) {
        ++calls;
        return QPoint(qRound(rx * 10), qRound(100 + baselineShift - ry * 10));
    }
};

} // namespace

class IntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void trapezoidArea_data() {
        QTest::addColumn<Points>("captured");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<float>("area");
        QTest::newRow("triangle") << Points{{0, 0}, {1, 1}, {2, 0}} << 1 << 3 << 1.0f;
        QTest::newRow("segment before the range not counted")
            << Points{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}} << 2 << 5 << 3.0f;
        QTest::newRow("captured right to left")
            << Points{{2, 0}, {1, 1}, {0, 0}} << 1 << 3 << -1.0f;
        QTest::newRow("below the X axis") << Points{{0, -1}, {1, -1}, {3, -1}} << 1 << 3 << -3.0f;
        QTest::newRow("signs cancel") << Points{{0, 2}, {1, 0}, {2, -2}} << 1 << 3 << 0.0f;
        QTest::newRow("uneven spacing")
            << Points{{0, 0}, {0.5, 2}, {3, 2}, {4, 0}} << 1 << 4 << 6.5f;
        QTest::newRow("X running back and forth")
            << Points{{0, 1}, {2, 1}, {1, 1}, {3, 1}} << 1 << 4 << 3.0f;
        QTest::newRow("one point") << Points{{0, 5}, {1, 5}} << 2 << 2 << 0.0f;
        QTest::newRow("reversed bounds") << Points{{0, 1}, {1, 1}, {2, 1}} << 3 << 1 << 0.0f;
    }
    void trapezoidArea() {
        QFETCH(Points, captured);
        QFETCH(int, lo);
        QFETCH(int, hi);
        const Captured c(captured);
        QTEST(::trapezoidArea(c.x, c.y, lo, hi), "area");
    }

    void areaIsAccumulatedInSinglePrecision() {
        // An area of 2e8 (a single steps by 16 there), then sixteen unit trapezoids: each is
        // rounded away, where a double sum would reach 200000016.
        Points points{{0, 1e8}, {2, 1e8}, {2, 1}};
        for (int x = 3; x <= 18; ++x)
            points.append(QPointF(x, 1));
        const Captured c(points);
        const float area = ::trapezoidArea(c.x, c.y, 1, c.count());
        QVERIFY2(area == 2e8f, qPrintable(QString::number(double(area), 'f', 1)));
    }

    void rangeOutsideTheArraysIsTheSubscriptError_data() {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::newRow("index 0") << 0 << 2;
        QTest::newRow("past the end") << 1 << 4;
    }
    void rangeOutsideTheArraysIsTheSubscriptError() {
        QFETCH(int, lo);
        QFETCH(int, hi);
        const Captured c({{0, 0}, {1, 1}, {2, 0}});
        try {
            ::trapezoidArea(c.x, c.y, lo, hi);
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::SubscriptOutOfRange);
        }
    }

    void sliderAcceptRule_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("four points") << 1 << 4 << true;
        QTest::newRow("three points") << 2 << 4 << false;
        QTest::newRow("two points") << 3 << 4 << false;
        QTest::newRow("same point") << 4 << 4 << false;
        QTest::newRow("crossed") << 9 << 4 << false;
        QTest::newRow("wide") << 1 << 100 << true;
    }
    void sliderAcceptRule() {
        QFETCH(int, low);
        QFETCH(int, high);
        QTEST(integrationSliderAccepts(low, high), "accepted");
    }

    void tickFrequency_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("ticks");
        QTest::newRow("3") << 3 << 0;
        QTest::newRow("6: a half rounds to even 0") << 6 << 0;
        QTest::newRow("7") << 7 << 1;
        QTest::newRow("16: a half rounds to even 2") << 16 << 2;
        QTest::newRow("26: a half rounds to even 2") << 26 << 2;
        QTest::newRow("101") << 101 << 10;
        QTest::newRow("0") << 0 << 0;
    }
    void tickFrequency() {
        QFETCH(int, count);
        QTEST(integrationTickFrequency(count), "ticks");
    }

    void hatching_data() {
        QTest::addColumn<Points>("captured");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("baselineShift");
        QTest::addColumn<int>("lastColumn");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("one line per point")
            << Points{{0, 0}, {1, 5}, {2, 3}} << 1 << 3 << 0 << 199
            << Lines{{0, 100, 0, 100}, {10, 100, 10, 50}, {20, 100, 20, 70}};
        QTest::newRow("only the range") << Points{{0, 0}, {1, 5}, {2, 3}, {3, 1}} << 2 << 3 << 0
                                        << 199 << Lines{{10, 100, 10, 50}, {20, 100, 20, 70}};
        QTest::newRow("columns left of the plot and past the last column get none")
            << Points{{-1, 2}, {0, 2}, {19, 2}, {20, 2}} << 1 << 4 << 0 << 190
            << Lines{{0, 100, 0, 80}, {190, 100, 190, 80}};
        QTest::newRow("rows clamped to the plot, baseline not")
            << Points{{1, 12}, {2, -2}} << 1 << 2 << -5 << 199
            << Lines{{10, 95, 10, 0}, {20, 95, 20, 110}};
        QTest::newRow("reversed bounds")
            << Points{{0, 0}, {1, 5}, {2, 3}} << 3 << 1 << 0 << 199 << Lines{};
    }
    void hatching() {
        QFETCH(Points, captured);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, baselineShift);
        QFETCH(int, lastColumn);
        const Captured c(captured);
        Scale scale{baselineShift};
        const QVector<QLine> lines = integrationHatching(
            c.x, c.y, lo, hi, [&scale](float rx, float ry) { return scale(rx, ry); }, lastColumn,
            110);
        QTEST(Lines(lines.begin(), lines.end()), "expected");
    }

    void pointOutsideThePlotCountsButIsNotShaded() {
        const Captured c({{-1, 1}, {0, 1}, {1, 1}, {2, 1}});
        Scale scale;
        const QVector<QLine> lines = integrationHatching(
            c.x, c.y, 1, 4, [&scale](float rx, float ry) { return scale(rx, ry); }, 199, 110);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first().x1(), 0);
        QCOMPARE(::trapezoidArea(c.x, c.y, 1, 4), 3.0f);
    }

    void reversedBoundsConvertNothing() {
        const Captured c({{0, 0}, {1, 5}, {2, 3}});
        Scale scale;
        integrationHatching(
            c.x, c.y, 3, 2, [&scale](float rx, float ry) { return scale(rx, ry); }, 199, 110);
        QCOMPARE(scale.calls, 0);
    }

    void conversionErrorsReachTheCaller() {
        const Captured c({{0, 0}, {1, 5}, {2, 3}});
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 integrationHatching(
                                     c.x, c.y, 1, 3,
                                     [](float, float) -> QPoint { throw divisionByZeroError(); },
                                     199, 110));
    }
};

GRAPHIZE_TEST_MAIN(IntegrationTest)
#include "test_integration.moc"
