// SteerResponseSides: the stated split of the elements off a rounded response, below and above it.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// Whether element j lies in the range of a stated count of fall-backs by length or of off-level
// runs, whose lengths a moved run end would change.
bool inRunLengthCountRange(const CurveFacts& facts, std::size_t j) {
    const auto inside = [j](const ElementRange& r) { return j >= r.from && j <= r.to; };
    return std::any_of(facts.fallBackLengths.begin(), facts.fallBackLengths.end(),
                       [&](const CurveFallBackLengths& c) { return inside(c.range); }) ||
           std::any_of(facts.offLevelRuns.begin(), facts.offLevelRuns.end(),
                       [&](const CurveOffLevelRuns& c) { return inside(c.range); });
}

} // namespace

void steerResponseSides(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& stated : facts.roundedResponse) {
        if (!stated.above && !stated.below) {
            continue;
        }
        const std::vector<double> db =
            impedanceModelCurveResponseDb(stated.modelName, stated.frequencyScale, stated.wholeHertz);
        if (db.empty()) {
            continue;
        }
        std::vector<int> rounded(n);
        long long above = 0;
        long long below = 0;
        for (std::size_t i = 0; i < n; ++i) {
            rounded[i] = static_cast<int>(std::lround(db[i] * 100.0));
            above += w.v[i] > rounded[i] ? 1 : 0;
            below += w.v[i] < rounded[i] ? 1 : 0;
        }
        // How many more lie above than stated (negative: fewer); with only `below` stated, the
        // same number lies too few below.
        const auto excess = [&] {
            return stated.above ? above - static_cast<long long>(*stated.above)
                                : static_cast<long long>(*stated.below) - below;
        };
        // Element k, whose run continues over `same` and `same2`, takes the level of `other` (whose
        // run continues over `other2`), one hundredth `dir` of its own, from `from` hundredths off
        // the response (onto it: from = -dir; off it: from = 0).
        const auto tryShift = [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other,
                                  std::size_t other2, int dir, int from) {
            const int level = w.v[other];
            const int was = w.v[k];
            const bool keepsSingles =
                w.v[same] == was &&
                (!facts.singleRuns || (w.v[same2] == was ? w.v[other2] == level : w.v[other2] != level));
            if (!keepsSingles || level != was + dir || was - rounded[k] != from || w.fixed[k] ||
                inFlatSegment(facts, k) || !mayTake(facts, limits, k, level) ||
                changesLevelCount(facts, k, was, level) || straddlesStepCount(facts, k) ||
                inRunLengthCountRange(facts, k)) {
                return false;
            }
            if (!moveKeepingRuns(w, facts, k, level, gaps)) {
                return false;
            }
            above += (level > rounded[k] ? 1 : 0) - (was > rounded[k] ? 1 : 0);
            below += (level < rounded[k] ? 1 : 0) - (was < rounded[k] ? 1 : 0);
            return true;
        };
        // The first such move of the curve from element `from` on.
        const auto moveFrom = [&](std::size_t& from, int dir, int off) {
            for (std::size_t i = std::max<std::size_t>(from, 2); i + 3 < n; ++i) {
                if (w.v[i] != w.v[i + 1] && (tryShift(i, i - 1, i - 2, i + 1, i + 2, dir, off) ||
                                             tryShift(i + 1, i + 2, i + 3, i, i - 1, dir, off))) {
                    from = i + 2;
                    return true;
                }
            }
            return false;
        };
        for (bool moved = true; moved && excess() != 0;) {
            moved = false;
            std::size_t ontoFrom = 0;
            std::size_t offFrom = 0;
            while (excess() != 0) {
                const int dir = excess() > 0 ? -1 : 1;
                const std::vector<int> before = w.v;
                const long long aboveBefore = above;
                const long long belowBefore = below;
                if (!moveFrom(ontoFrom, dir, -dir)) {
                    break;
                }
                if (!moveFrom(offFrom, dir, 0)) {
                    w.v = before; // no partner: the agreement would change
                    above = aboveBefore;
                    below = belowBefore;
                    gaps.reset(w);
                    break;
                }
                moved = true;
            }
        }
    }
}

} // namespace impedance::curve_rules
