// ShortenLongRuns: a stated number of runs of a least length, met by handing elements on.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

void shortenLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    for (std::size_t entry = 0; entry < facts.runsOfAtLeast.size(); ++entry) {
        const CurveRunsOfAtLeast& stated = facts.runsOfAtLeast[entry];
        struct Run {
            std::size_t from;
            std::size_t to;
        };
        std::vector<Run> runs;
        for (std::size_t start = 0, i = 1; i <= n; ++i) {
            if (i == n || w.v[i] != w.v[start]) {
                if (i - start >= stated.minLength) {
                    runs.push_back({start, i - 1});
                }
                start = i;
            }
        }
        std::size_t count = runs.size();
        std::stable_sort(runs.begin(), runs.end(),
                         [](const Run& a, const Run& b) { return a.to - a.from < b.to - b.from; });
        // Elements from..to take `level`, where each may; kept where the count of such runs falls.
        const auto tryHand = [&](std::size_t from, std::size_t to, int level, std::size_t around0,
                                 std::size_t around1) {
            for (std::size_t j = from; j <= to; ++j) {
                if (w.fixed[j] || inFlatSegment(facts, j) || !mayFlicker(facts, j) ||
                    !mayTake(facts, limits, j, level)) {
                    return false;
                }
            }
            const std::vector<int> was(w.v.begin() + static_cast<std::ptrdiff_t>(from),
                                       w.v.begin() + static_cast<std::ptrdiff_t>(to) + 1);
            const std::vector<std::size_t> before = longRunsIn(w, facts, around0, around1);
            std::fill(w.v.begin() + static_cast<std::ptrdiff_t>(from),
                      w.v.begin() + static_cast<std::ptrdiff_t>(to) + 1, level);
            std::vector<std::size_t> after = longRunsIn(w, facts, around0, around1);
            bool holds = after[entry] < before[entry];
            for (std::size_t e = 0; e < after.size() && holds; ++e) {
                holds = e == entry || after[e] == before[e];
            }
            for (std::size_t j = from; j <= to && holds; ++j) {
                holds = coursesHoldAround(w, facts, j);
            }
            if (!holds) {
                std::copy(was.begin(), was.end(), w.v.begin() + static_cast<std::ptrdiff_t>(from));
                return false;
            }
            count -= before[entry] - after[entry];
            return true;
        };
        for (const Run& r : runs) {
            if (count <= stated.count) {
                break;
            }
            // Still this run, whole, as it was found?
            bool whole =
                (r.from == 0 || w.v[r.from - 1] != w.v[r.from]) && (r.to + 1 == n || w.v[r.to + 1] != w.v[r.to]);
            for (std::size_t j = r.from + 1; j <= r.to && whole; ++j) {
                whole = w.v[j] == w.v[r.from];
            }
            if (!whole || r.to - r.from + 1 < stated.minLength) {
                continue;
            }
            const std::size_t spare = r.to - r.from + 2 - stated.minLength;
            const std::size_t around0 = r.from == 0 ? 0 : r.from - 1;
            const std::size_t around1 = r.to + 1;
            if (r.to + 1 < n && std::abs(w.v[r.to + 1] - w.v[r.to]) == 1 &&
                tryHand(r.to + 1 - spare, r.to, w.v[r.to + 1], around0, around1)) {
                continue;
            }
            if (r.from > 0 && std::abs(w.v[r.from - 1] - w.v[r.from]) == 1) {
                tryHand(r.from, r.from + spare - 1, w.v[r.from - 1], around0, around1);
            }
        }
    }
}

} // namespace impedance::curve_rules
