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
    std::vector<LineCrossSection> erased;
    for (std::size_t k = 0; k < n; ++k) {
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
