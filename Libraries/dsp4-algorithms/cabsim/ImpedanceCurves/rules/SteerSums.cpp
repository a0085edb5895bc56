// SteerSums: a stated sum, or mean difference to a model, met by moving run ends.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// A range whose sum of hundredths must come to lie within lo..hi.
struct SumTarget {
    ElementRange range;
    long long lo;
    long long hi;
};

// The stated sum over the whole curve, then each stated mean difference to a model as the sums it
// allows over its range.
std::vector<SumTarget> sumTargets(const CurveFacts& facts) {
    std::vector<SumTarget> targets;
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
    return targets;
}

// Element k takes the level of `other`, `same` lying on k's side, where that keeps every fact the
// generator steers and moves neither on nor off the rounded response; `sum` follows the move.
bool tryMove(Work& w, const CurveFacts& facts, const ElementLimits& limits, const std::vector<int>& rounded,
             ReachGapGuard& gaps, std::size_t k, std::size_t same, std::size_t other, long long& sum) {
    const int level = w.v[other];
    const int was = w.v[k];
    if (w.v[same] != was || w.fixed[k] || inFlatSegment(facts, k) || !mayTake(facts, limits, k, level) ||
        (!rounded.empty() && (rounded[k] == was || rounded[k] == level))) {
        return false;
    }
    if (facts.singleRuns) { // the single runs that k's move may change
        const std::size_t singlesBefore = singleRunsIn(w.v, k - 1, k + 1);
        w.v[k] = level;
        const bool keepsSingles = singleRunsIn(w.v, k - 1, k + 1) == singlesBefore;
        w.v[k] = was;
        if (!keepsSingles) {
            return false;
        }
    }
    if (!moveKeepingRuns(w, facts, k, level, gaps, false)) {
        return false;
    }
    sum += level - was;
    return true;
}

// Passes over the range's steps of a hundredth, each moving the higher element to the lower level
// to lower the sum (the lower to the higher to raise it), while the sum lies outside the target
// and a pass moves any.
void steerSum(Work& w, const CurveFacts& facts, const ElementLimits& limits, const std::vector<int>& rounded,
              ReachGapGuard& gaps, const SumTarget& target) {
    long long sum = 0;
    for (std::size_t i = target.range.from; i <= target.range.to; ++i) {
        sum += w.v[i];
    }
    const auto outside = [&] { return sum < target.lo || sum > target.hi; };
    for (bool moved = true; moved && outside();) {
        moved = false;
        for (std::size_t i = std::max<std::size_t>(target.range.from, 1); i + 2 <= target.range.to && outside(); ++i) {
            if (std::abs(w.v[i + 1] - w.v[i]) != 1) {
                continue;
            }
            const bool lower = sum > target.hi;
            const bool leftMoves = (w.v[i] > w.v[i + 1]) == lower;
            if (leftMoves ? tryMove(w, facts, limits, rounded, gaps, i, i - 1, i + 1, sum)
                          : tryMove(w, facts, limits, rounded, gaps, i + 1, i + 2, i, sum)) {
                moved = true;
                ++i;
            }
        }
    }
}

} // namespace

void steerSums(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    ReachGapGuard gaps(w, facts);
    const std::vector<int> rounded = statedRoundedResponse(facts);
    for (const SumTarget& target : sumTargets(facts)) {
        steerSum(w, facts, limits, rounded, gaps, target);
    }
}

} // namespace impedance::curve_rules
