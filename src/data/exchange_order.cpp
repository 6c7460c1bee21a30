#include "data/exchange_order.h"

#include <algorithm>
#include <cmath>

// Why this reproduces the loops. Pass i holds entry i as the current one and meets the later
// entries in order; each entry strictly before the current one is exchanged with it. So the
// entries that move in a pass are the running extremes (the records) of the rest of the list:
// the held entry goes to the first record's place, every record to the next one's, and the
// last record, the first of the extreme entries, ends at i.
//
// Take one key v. Its entries move only while keys before it are taken out, one per pass; call
// those "smaller". An entry of key v is a record of a pass only when every entry in front of
// it, the held one included, is larger. Reading the list without its larger entries (they
// never change how key v's entries are ordered), a pass that starts with key v's entries moves
// the first of them to the place of the first smaller entry, behind the other v entries before
// that place, and every pass takes the first smaller entry out of the reading. So, reading the
// list from the left, key v's entries form a queue: an entry of key v joins at the back, and a
// smaller entry met while the queue is not empty sends the front entry to the back. The queue
// once all smaller entries are read is the order in which key v's entries end up.
//
// The queue is a ring with a moving front: joining inserts before the front, each smaller
// entry moves the front one step on. The insertion places follow from the counts alone, and
// the insertions are then placed in reverse, each into the n-th free slot that is left.

namespace {

// Counts over positions 0..size-1, with prefix sums and the search of the n-th counted one.
class Fenwick {
public:
    explicit Fenwick(int size) : tree_(std::size_t(size) + 1, 0) {}

    void fill() {
        const int size = int(tree_.size()) - 1;
        for (int i = 1; i <= size; ++i) {
            tree_[std::size_t(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= size)
                tree_[std::size_t(parent)] += tree_[std::size_t(i)];
        }
    }

    void add(int position, int delta) {
        for (int i = position + 1; i < int(tree_.size()); i += i & -i)
            tree_[std::size_t(i)] += delta;
    }

    // How many are counted at positions 0..position-1.
    int before(int position) const {
        int sum = 0;
        for (int i = position; i > 0; i -= i & -i)
            sum += tree_[std::size_t(i)];
        return sum;
    }

    // The position of the counted one with nth (0-based) counted ones before it.
    int nth(int nth) const {
        int position = 0;
        int step = 1;
        while (step * 2 < int(tree_.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            const int next = position + step;
            if (next < int(tree_.size()) && tree_[std::size_t(next)] <= nth) {
                position = next;
                nth -= tree_[std::size_t(next)];
            }
        }
        return position;
    }

private:
    std::vector<int> tree_;
};

// The final order of one key's entries. positions are their places in the list (ascending),
// smaller the entries of keys taken out before them.
void orderOneKey(const std::vector<int>& positions, const Fenwick& smaller, int n,
                 std::vector<int>& order) {
    const int k = int(positions.size());
    std::vector<int> gap(static_cast<std::size_t>(k));
    int front = 0;
    for (int t = 0; t < k; ++t) {
        gap[std::size_t(t)] = front;
        const int size = t + 1;
        const int next = t + 1 < k ? positions[std::size_t(t) + 1] : n;
        const int steps = smaller.before(next) - smaller.before(positions[std::size_t(t)]);
        front = int((front + 1 + static_cast<long long>(steps)) % size);
    }
    Fenwick free(k);
    free.fill();
    std::vector<int> ring(static_cast<std::size_t>(k));
    for (int t = k - 1; t >= 0; --t) {
        const int slot = free.nth(gap[std::size_t(t)]);
        ring[std::size_t(slot)] = positions[std::size_t(t)];
        free.add(slot, -1);
    }
    for (int t = 0; t < k; ++t)
        order.push_back(ring[std::size_t((front + t) % k)]);
}

} // namespace

std::vector<int> exchangeSortOrder(const float* keys, int n, bool ascending) {
    std::vector<int> result(std::size_t(std::max(n, 0)));
    // NaN entries keep their places; the others are ordered among the remaining places as if
    // the NaN entries were not there.
    std::vector<int> places;
    places.reserve(result.size());
    for (int i = 0; i < n; ++i) {
        if (std::isnan(keys[i]))
            result[std::size_t(i)] = i;
        else
            places.push_back(i);
    }
    const int m = int(places.size());
    auto before = [ascending](float a, float b) { return ascending ? a < b : a > b; };

    struct Entry {
        float key;
        int position; // among the entries that are not NaN
    };
    std::vector<Entry> byKey(static_cast<std::size_t>(m));
    for (int c = 0; c < m; ++c)
        byKey[std::size_t(c)] = {keys[places[std::size_t(c)]], c};
    std::sort(byKey.begin(), byKey.end(), [&](const Entry& a, const Entry& b) {
        if (before(a.key, b.key))
            return true;
        if (before(b.key, a.key))
            return false;
        return a.position < b.position;
    });

    Fenwick taken(m);
    std::vector<int> order;
    order.reserve(std::size_t(m));
    std::vector<int> positions;
    for (int first = 0; first < m;) {
        positions.clear();
        int last = first;
        for (; last < m && !before(byKey[std::size_t(first)].key, byKey[std::size_t(last)].key);
             ++last)
            positions.push_back(byKey[std::size_t(last)].position);
        orderOneKey(positions, taken, m, order);
        for (const int p : positions)
            taken.add(p, 1);
        first = last;
    }
    for (int c = 0; c < m; ++c)
        result[std::size_t(places[std::size_t(c)])] = places[std::size_t(order[std::size_t(c)])];
    return result;
}
