// SpaceReaches: stated gaps between the first reaches of the levels of a rise.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

void spaceReaches(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    // Elements from..to-1 that hold `level` or more take level - 1, where all may.
    const auto delay = [&](std::size_t from, std::size_t to, int level) {
        std::vector<std::size_t> moved;
        for (std::size_t j = from; j < to; ++j) {
            if (w.v[j] >= level) {
                if (w.fixed[j] || inFlatSegment(facts, j) || !mayTake(facts, limits, j, level - 1)) {
                    return false;
                }
                moved.push_back(j);
            }
        }
        std::vector<int> was;
        for (const std::size_t j : moved) {
            was.push_back(w.v[j]);
            w.v[j] = level - 1;
        }
        const bool holds =
            std::all_of(moved.begin(), moved.end(), [&](std::size_t j) { return coursesHoldAround(w, facts, j); });
        if (!holds) {
            for (std::size_t k = 0; k < moved.size(); ++k) {
                w.v[moved[k]] = was[k];
            }
        }
        return holds;
    };
    for (const CurveReachGaps& g : facts.reachGaps) {
        for (std::size_t k = 1;; ++k) { // too soon: from the bottom up
            const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, g.range);
            if (k >= levels.size()) {
                break;
            }
            const std::size_t due = levels[k - 1].first + g.minGap;
            if (levels[k].first < due) {
                delay(levels[k].first, std::min(due, g.range.to + 1), levels[k].hundredths);
            }
        }
        for (std::size_t k = curveRiseLevels(w.v, g.range).size(); k-- > 1;) { // too long before the next
            const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, g.range);
            if (k >= levels.size()) {
                continue;
            }
            if (levels[k].first - levels[k - 1].first > g.maxGap) {
                delay(levels[k - 1].first, levels[k].first - g.maxGap, levels[k - 1].hundredths);
            }
        }
    }
}

} // namespace impedance::curve_rules
