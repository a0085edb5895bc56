// SteerSums: a stated sum, or mean difference to a model, met by moving run ends.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

void steerSums(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    ReachGapGuard gaps(w, facts);
    struct Target {
        ElementRange range;
        long long lo;
        long long hi;
    };
    std::vector<Target> targets;
    if (facts.sumHundredths) {
        targets.push_back({{0, kImpedanceCurveLength - 1}, *facts.sumHundredths, *facts.sumHundredths});
    }
    for (const CurveTolerance& t : facts.tolerance) {
        if (!t.mean) {
            continue;
        }
        const std::vector<double> db = impedanceModelCurveResponseDb(t.modelName, t.frequencyScale, t.wholeHertz);
        double response = 0.0;
        for (std::size_t i = t.range.from; i <= t.range.to && !db.empty(); ++i) {
            response += db[i] * 100.0;
        }
        const double count = static_cast<double>(t.range.to - t.range.from + 1);
        targets.push_back({t.range, static_cast<long long>(std::ceil(response + t.mean->first * 100.0 * count)),
                           static_cast<long long>(std::floor(response + t.mean->second * 100.0 * count))});
    }
    const std::vector<int> rounded = statedRoundedResponse(facts);
    const std::size_t n = kImpedanceCurveLength;
    const auto isSingle = [&](std::size_t j) {
        return (j == 0 || w.v[j - 1] != w.v[j]) && (j + 1 == n || w.v[j + 1] != w.v[j]);
    };
    for (const Target& target : targets) {
        long long sum = 0;
        for (std::size_t i = target.range.from; i <= target.range.to; ++i) {
            sum += w.v[i];
        }
        // Element k takes the level of `other`; `same` lies on k's side.
        const auto tryMove = [&](std::size_t k, std::size_t same, std::size_t other) {
            const int level = w.v[other];
            const int was = w.v[k];
            if (w.v[same] != was || w.fixed[k] || inFlatSegment(facts, k) || !mayTake(facts, limits, k, level) ||
                (!rounded.empty() && (rounded[k] == was || rounded[k] == level))) {
                return false;
            }
            const auto singlesAround = [&] { // the single runs that k's move may change
                std::size_t count = 0;
                for (std::size_t j = k - 1; j <= k + 1; ++j) {
                    count += isSingle(j) ? 1 : 0;
                }
                return count;
            };
            const std::size_t singlesBefore = singlesAround();
            const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
            w.v[k] = level;
            if ((facts.singleRuns && singlesAround() != singlesBefore) || !coursesHoldAround(w, facts, k) ||
                !runFitsLongestRuns(w, facts, k) || longRunsAround(w, facts, k) != longBefore ||
                !gaps.keeps(w, k, was)) {
                w.v[k] = was;
                return false;
            }
            gaps.moved();
            sum += level - was;
            return true;
        };
        for (bool moved = true; moved && (sum < target.lo || sum > target.hi);) {
            moved = false;
            for (std::size_t i = std::max<std::size_t>(target.range.from, 1);
                 i + 2 <= target.range.to && (sum < target.lo || sum > target.hi); ++i) {
                if (std::abs(w.v[i + 1] - w.v[i]) != 1) {
                    continue;
                }
                const bool lower = sum > target.hi;
                // Lowering: the higher element takes the lower level; raising: the other way.
                const bool leftMoves = (w.v[i] > w.v[i + 1]) == lower;
                if (leftMoves ? tryMove(i, i - 1, i + 1) : tryMove(i + 1, i + 2, i)) {
                    moved = true;
                    ++i;
                }
            }
        }
    }
}

} // namespace impedance::curve_rules
