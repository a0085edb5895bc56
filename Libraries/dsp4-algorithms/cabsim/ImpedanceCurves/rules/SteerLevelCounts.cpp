// SteerLevelCounts: a stated number of elements at a level, met by moving run ends.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

// Walks the steps of one hundredth inside each stated range and lets the element on one side of a
// step take its neighbour's level, so a run end shifts by one place and the count changes by one.
// A move that fails any check is undone at once. Passes repeat until the count is met or a pass
// moves nothing, so a target that the other facts block stays unmet without an error.
void steerLevelCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    ReachGapGuard gaps(w, facts);
    const std::size_t n = kImpedanceCurveLength;
    const auto isSingle = [&](std::size_t j) {
        return (j == 0 || w.v[j - 1] != w.v[j]) && (j + 1 == n || w.v[j + 1] != w.v[j]);
    };
    for (const CurveLevelCount& target : facts.levelCounts) {
        const int level = target.hundredths;
        std::size_t held = 0;
        for (std::size_t i = target.range.from; i <= target.range.to; ++i) {
            held += w.v[i] == level ? 1 : 0;
        }
        // Element k takes the level of `other`; `same` lies on k's side.
        const auto tryMove = [&](std::size_t k, std::size_t same, std::size_t other) {
            const int to = w.v[other];
            const int was = w.v[k];
            // These checks need no trial write. The `same` test makes sure k ends a run of at
            // least two elements, so its old level does not lose a run.
            if (w.v[same] != was || w.fixed[k] || inFlatSegment(facts, k) || !mayTake(facts, limits, k, to) ||
                changesLevelCount(facts, k, was, to, &target) || straddlesStepCount(facts, k)) {
                return false;
            }
            const auto singlesAround = [&] {
                std::size_t count = 0;
                for (std::size_t j = k - 1; j <= k + 1; ++j) {
                    count += isSingle(j) ? 1 : 0;
                }
                return count;
            };
            const std::size_t singlesBefore = singlesAround();
            // Must be taken before k is written: the checks below read the changed curve and
            // compare it with this state.
            const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
            w.v[k] = to;
            if ((facts.singleRuns && singlesAround() != singlesBefore) || !coursesHoldAround(w, facts, k) ||
                !runFitsLongestRuns(w, facts, k) || longRunsAround(w, facts, k) != longBefore ||
                !gaps.keeps(w, k, was)) {
                w.v[k] = was;
                return false;
            }
            gaps.moved();
            // The loop below only offers pairs with exactly one element at the level, so a move
            // either adds one or takes one away.
            held = to == level ? held + 1 : held - 1;
            return true;
        };
        for (bool moved = true; moved && held != target.count;) {
            moved = false;
            // Starting at 1 and stopping at i + 2 keeps i - 1 and i + 2, as well as the neighbours
            // that singlesAround reads, inside the curve.
            for (std::size_t i = std::max<std::size_t>(target.range.from, 1);
                 i + 2 <= target.range.to && i + 2 < n && held != target.count; ++i) {
                if (std::abs(w.v[i + 1] - w.v[i]) != 1 || (w.v[i] != level && w.v[i + 1] != level)) {
                    continue;
                }
                // Fewer: the element at the level takes its neighbour's; more: the other way.
                const bool leftMoves = (w.v[i] == level) == (held > target.count);
                if (leftMoves ? tryMove(i, i - 1, i + 1) : tryMove(i + 1, i + 2, i)) {
                    moved = true;
                    // Passes over the pair at i + 1, where a right-hand move has just put the
                    // step; otherwise one run end could travel on through its run in a single
                    // pass.
                    ++i;
                }
            }
        }
    }
}

} // namespace impedance::curve_rules
