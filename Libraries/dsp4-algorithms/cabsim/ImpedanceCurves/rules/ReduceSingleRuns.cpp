// ReduceSingleRuns: a stated single-run count, met by widening alternations.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

// A stated single-run count below the curve's, met at the alternations (a single element that
// stands off the level both its neighbours hold): a neighbour that the alternation leaves single
// takes one more element from the run beyond it, else the alternation widens to two elements, where
// the run that gives the element stays at least two long, the element may move as in breakLongRuns
// and every rise and fall over it keeps its course. Each move removes one single run and keeps the
// number of runs and the sign and size of every step but one pair's, which it moves by one element.
void reduceSingleRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (!facts.singleRuns || facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::vector<int> rounded = statedRoundedResponse(facts); // no move may come to agree with it
    const std::size_t n = kImpedanceCurveLength;
    ReachGapGuard gaps(w, facts);
    std::size_t singles = singleRunsIn(w.v, 0, n - 1);
    // Element k takes `level`, where k's run is at least three long on the side away from `towards`
    // (the neighbour whose level it takes) and the move keeps every fact the generator steers.
    const auto tryMove = [&](std::size_t k, std::size_t away, std::size_t farAway, int level) {
        if (w.v[away] != w.v[k] || w.v[farAway] != w.v[k] || w.fixed[k] || !mayFlicker(facts, k) ||
            !mayTake(facts, limits, k, level) || (!rounded.empty() && rounded[k] == level)) {
            return false;
        }
        if (!moveKeepingRuns(w, facts, k, level, gaps, false)) {
            return false;
        }
        --singles;
        return true;
    };
    for (std::size_t j = 4; j + 4 < n && singles > *facts.singleRuns; ++j) {
        const int level = w.v[j - 1];
        const int off = w.v[j];
        if (!isSingleRun(w.v, j) || w.v[j + 1] != level || std::abs(off - level) != 1) {
            continue;
        }
        const bool leftSingle = isSingleRun(w.v, j - 1);
        const bool rightSingle = isSingleRun(w.v, j + 1);
        if ((leftSingle && std::abs(w.v[j - 2] - level) == 1 && tryMove(j - 2, j - 3, j - 4, level)) ||
            (rightSingle && std::abs(w.v[j + 2] - level) == 1 && tryMove(j + 2, j + 3, j + 4, level)) ||
            (!rightSingle && tryMove(j + 1, j + 2, j + 3, off)) || (!leftSingle && tryMove(j - 1, j - 2, j - 3, off))) {
            ++j;
        }
    }
}

} // namespace impedance::curve_rules
