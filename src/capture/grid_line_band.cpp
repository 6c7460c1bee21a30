#include "capture/grid_line_band.h"

#include <algorithm>

namespace capture {

namespace {

int percentile(std::vector<int> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(percent) * (values.size() - 1) / 100];
}

} // namespace

std::vector<LineCrossSection> lineBand(const std::vector<LineCrossSection>& sections, int walk) {
    std::vector<int> widths;
    for (const LineCrossSection& s : sections)
        if (s.found)
            widths.push_back(s.width());
    if (widths.empty() || 2 * int(widths.size()) < walk)
        return {};
    // Curves meet a grid line at few of its positions, so most cross sections are the line
    // alone; a scanned line's ragged edges make some of them a pixel wider.
    const int thickness = percentile(widths, 50);
    const int widest = std::max(thickness, percentile(widths, 80));
    std::vector<int> froms, tos;
    for (const LineCrossSection& s : sections) {
        if (s.found && s.width() <= widest) {
            froms.push_back(s.from);
            tos.push_back(s.to);
        }
    }
    const int bandFrom = percentile(froms, 50);
    const int bandTo = percentile(tos, 50);

    const std::size_t n = sections.size();
    std::vector<bool> alone(n), before(n), after(n);
    for (std::size_t k = 0; k < n; ++k) {
        const LineCrossSection& s = sections[k];
        if (!s.found)
            continue;
        alone[k] = s.width() <= widest && s.from >= bandFrom - 1 && s.to <= bandTo + 1;
        // Only one side: a line or curve lying across the whole band at one position is no
        // sign of a curve passing inside it at the next ones.
        before[k] = !alone[k] && s.from < bandFrom && s.to <= bandTo;
        after[k] = !alone[k] && s.to > bandTo && s.from >= bandFrom;
    }
    // A curve crossing the line lies inside its band at the positions between one where it
    // leaves the band on one side and one where it leaves on the other: as many as the line is
    // thick, or a few more for a thin curve crossing at a slant.
    const std::size_t window = std::size_t(2 * thickness + 3);
    const auto near = [&](const std::vector<bool>& side, std::size_t k, bool earlier) {
        for (std::size_t d = 1; d <= window; ++d) {
            if (earlier ? (k >= d && side[k - d]) : (k + d < n && side[k + d]))
                return true;
        }
        return false;
    };
    // Something reaching beyond the band on one side only covers the band there only as far
    // as it lacks of its own width outside: a curve touching the line from one side lies
    // outside it as far as it is wide, and a curve leaving the band at a slant covers what it
    // lacks of its width across the line (as wide as where it lies farthest out or spans the
    // band) inside, a row more for the steps of its edge. The rest of the band is the line's.
    const auto outside = [&](std::size_t k) {
        const LineCrossSection& s = sections[k];
        return before[k] ? bandFrom - s.from : s.to - bandTo;
    };
    // A curve meeting the line at a slant that goes into it across its whole width over the
    // stretch k..end, and comes out nowhere near where it went in at that pace, ends at the line
    // (cut by the frame, or hidden in the line): the band beside it is the line's. Where it does
    // come out, though farther on than a steeper one would, it crossed at a shallow angle.
    const auto runsIntoTheLine = [&](std::size_t k, std::size_t end, int widest) {
        const int first = outside(k);
        const int last = outside(end - 1);
        const int in = std::min(first, last);
        const int out = std::max(first, last);
        if (in > widest / 4 + 1 || out - in < std::max(2, widest / 2) || 4 * out < 3 * widest)
            return false;
        const bool inAtEnd = last < first;
        const std::size_t entry = inAtEnd ? end - 1 : k;
        const std::size_t reach =
            window + std::size_t(thickness) * (end - k) / std::size_t(out - in + 1);
        for (std::size_t d = 1; d <= reach; ++d) {
            if (inAtEnd ? entry + d >= n : entry < d)
                return false;
            const std::size_t j = inAtEnd ? entry + d : entry - d;
            if (!sections[j].found || !alone[j])
                return false;
        }
        return true;
    };
    std::vector<int> covered(n, -1);
    for (std::size_t k = 0; k < n;) {
        if (!before[k] && !after[k]) {
            ++k;
            continue;
        }
        const std::vector<bool>& side = before[k] ? before : after;
        const std::vector<bool>& other = before[k] ? after : before;
        std::size_t end = k;
        int widest = 0;
        while (end < n && side[end])
            widest = std::max(widest, outside(end++));
        bool crossed = false;
        const auto across = [&](std::size_t j) {
            if (!sections[j].found || alone[j] || side[j])
                return;
            crossed = true;
            widest = std::max(widest, other[j] ? outside(j) : sections[j].width());
        };
        for (std::size_t d = 1; d <= window; ++d) {
            if (k >= d)
                across(k - d);
            if (end - 1 + d < n)
                across(end - 1 + d);
        }
        // What reaches out farther than it runs along the line (another line ending on it, a
        // curve running into it) keeps the band, as a walk along the line's outer edge must
        // still meet it.
        if (crossed || end - k > std::size_t(widest)) {
            const bool endsIn = !crossed && runsIntoTheLine(k, end, widest);
            for (std::size_t j = k; j < end; ++j)
                covered[j] = endsIn ? 0 : widest - outside(j) + (crossed ? 1 : 0);
        }
        k = end;
    }
    std::vector<LineCrossSection> erased;
    for (std::size_t k = 0; k < n; ++k) {
        if (covered[k] >= 0) {
            LineCrossSection s = sections[k];
            const int inside = covered[k];
            if (before[k])
                s.from = bandFrom + inside;
            else
                s.to = bandTo - inside;
            if (s.from <= s.to)
                erased.push_back(s);
            continue;
        }
        if (!alone[k])
            continue;
        const bool crossed = (near(before, k, true) && near(after, k, false)) ||
                             (near(after, k, true) && near(before, k, false));
        if (!crossed)
            erased.push_back(sections[k]);
    }
    return erased;
}

} // namespace capture
