// The Data menu's sorts leave the list exactly as the plain exchange loops do, the order of
// equal X values and the places of NaN values included, on many generated lists.
#include "data/data_operations.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>

namespace {

// The exchange loops themselves, kept here as the reference: for i = 1 .. n - 1 and
// j = i + 1 .. n, exchange entries i and j when X(i) > X(j) (ascending) or X(i) < X(j).
void referenceSort(PointStore& store, bool ascending) {
    const PointStore::ListValues list = store.listValues();
    float* x = list.x.data();
    float* y = list.y.data();
    const int count = store.ListCount();
    for (int i = 1; i <= count - 1; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (ascending ? x[i] > x[j] : x[i] < x[j]) {
                std::swap(x[i], x[j]);
                std::swap(y[i], y[j]);
            }
        }
    }
}

enum class Arrangement { Shuffled, Ascending, Descending };

// A list of count entries with X drawn from `distinct` values (so many are equal), some of them
// NaN, infinite or negative zero when asked; Y numbers the entries so that each is told apart.
PointStore generated(std::mt19937& random, int count, int distinct, Arrangement arrangement,
                     bool oddValues) {
    std::vector<float> xs(static_cast<std::size_t>(count));
    std::uniform_int_distribution<int> value(0, distinct - 1);
    std::uniform_int_distribution<int> odd(0, 19);
    for (float& x : xs) {
        x = float(value(random)) * 0.5f - 3.0f;
        if (!oddValues)
            continue;
        switch (odd(random)) {
        case 0:
            x = std::numeric_limits<float>::quiet_NaN();
            break;
        case 1:
            x = -0.0f;
            break;
        case 2:
            x = 0.0f;
            break;
        case 3:
            x = std::numeric_limits<float>::infinity();
            break;
        case 4:
            x = -std::numeric_limits<float>::infinity();
            break;
        default:
            break;
        }
    }
    if (arrangement == Arrangement::Ascending)
        std::stable_sort(xs.begin(), xs.end(), [](float a, float b) { return a < b; });
    if (arrangement == Arrangement::Descending)
        std::stable_sort(xs.begin(), xs.end(), [](float a, float b) { return a > b; });
    PointStore store;
    for (int i = 0; i < count; ++i)
        store.append(xs[std::size_t(i)], float(i));
    return store;
}

// Bit patterns, so that NaN equals NaN and -0 differs from +0.
std::vector<quint32> bitsOf(std::span<const float> values, int count) {
    std::vector<quint32> bits;
    for (int i = 1; i <= count; ++i) {
        quint32 b;
        std::memcpy(&b, &values[std::size_t(i)], sizeof b);
        bits.push_back(b);
    }
    return bits;
}

} // namespace

class SortExchangeOrderTest : public QObject {
    Q_OBJECT
private slots:
    void sameOrderAsTheExchangeLoops_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::addColumn<int>("lists");
        QTest::addColumn<bool>("oddValues");
        QTest::newRow("tiny lists, few keys") << 6 << 3 << 3000 << false;
        QTest::newRow("tiny lists, odd values") << 7 << 4 << 3000 << true;
        QTest::newRow("small lists, one key") << 40 << 1 << 50 << false;
        QTest::newRow("small lists, two keys") << 40 << 2 << 400 << false;
        QTest::newRow("small lists, odd values") << 60 << 5 << 400 << true;
        QTest::newRow("large lists, few keys") << 1500 << 4 << 6 << false;
        QTest::newRow("large lists, many keys") << 1500 << 300 << 6 << false;
        QTest::newRow("large lists, odd values") << 1500 << 20 << 6 << true;
        QTest::newRow("large lists, distinct keys") << 1500 << 100000 << 3 << false;
    }
    void sameOrderAsTheExchangeLoops() {
        QFETCH(int, count);
        QFETCH(int, distinct);
        QFETCH(int, lists);
        QFETCH(bool, oddValues);
        std::mt19937 random(std::uint32_t(count * 7919 + distinct));
        std::uniform_int_distribution<int> length(0, count);
        for (int list = 0; list < lists; ++list) {
            const int n = count <= 10 ? length(random) : count;
            for (const Arrangement arrangement :
                 {Arrangement::Shuffled, Arrangement::Ascending, Arrangement::Descending}) {
                const PointStore original = generated(random, n, distinct, arrangement, oddValues);
                for (const bool ascending : {true, false}) {
                    PointStore fast = original;
                    PointStore reference = original;
                    if (ascending)
                        sortAscending(fast);
                    else
                        sortDescending(fast);
                    referenceSort(reference, ascending);
                    QCOMPARE(bitsOf(fast.ListX(), n), bitsOf(reference.ListX(), n));
                    QCOMPARE(bitsOf(fast.ListY(), n), bitsOf(reference.ListY(), n));
                    QCOMPARE(fast.ListCount(), reference.ListCount());
                }
            }
        }
    }

    void aFullStoreOfTwoInterleavedKeys() {
        // Equal keys between smaller ones are where the loops' order differs most from a
        // stable sort.
        std::mt19937 random(11);
        std::bernoulli_distribution smaller(0.3);
        PointStore original;
        for (int i = 0; i < PointStore::MaxPoints; ++i)
            original.append(smaller(random) ? 1.0f : 2.0f, float(i));
        for (const bool ascending : {true, false}) {
            PointStore fast = original;
            PointStore reference = original;
            ascending ? sortAscending(fast) : sortDescending(fast);
            referenceSort(reference, ascending);
            QCOMPARE(bitsOf(fast.ListY(), fast.ListCount()),
                     bitsOf(reference.ListY(), reference.ListCount()));
        }
    }
};

GRAPHIZE_TEST_MAIN(SortExchangeOrderTest)
#include "test_sort_exchange_order.moc"
