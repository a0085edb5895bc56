// BreakLongRuns: a run longer than its stated maximum alternates at its change of level.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

void breakLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    for (const CurveLongestRun& r : facts.longestRuns) {
        if (r.maxLength < 2) {
            continue; // "no two neighbours equal" is the shapes' to meet
        }
        std::size_t start = r.range.from;
        for (std::size_t i = r.range.from + 1; i <= r.range.to + 1; ++i) {
            if (i <= r.range.to && w.v[i] == w.v[start]) {
                continue;
            }
            const std::size_t end = i - 1; // the run is start..end
            if (end - start + 1 > r.maxLength) {
                const int level = w.v[start];
                std::vector<int> levels;
                if (i < kImpedanceCurveLength && std::abs(w.v[i] - level) == 1) {
                    levels.push_back(w.v[i]);
                }
                if (start > 0 && std::abs(w.v[start - 1] - level) == 1) {
                    levels.push_back(w.v[start - 1]);
                }
                std::optional<std::size_t> lastBreak; // the stretch runs from the element after it
                std::optional<std::pair<std::size_t, int>> candidate;
                for (std::size_t k = start; k <= end; ++k) {
                    const std::size_t stretchStart = lastBreak ? *lastBreak + 1 : start;
                    if (k - stretchStart + 1 > r.maxLength && candidate && candidate->first >= stretchStart) {
                        w.v[candidate->first] = candidate->second;
                        lastBreak = candidate->first;
                        candidate.reset();
                    }
                    if (!w.fixed[k] && mayFlicker(facts, k)) {
                        for (const int to : levels) {
                            if (mayTake(facts, limits, k, to)) {
                                candidate = std::make_pair(k, to);
                                break;
                            }
                        }
                    }
                }
            }
            start = i;
        }
    }
}

} // namespace impedance::curve_rules
