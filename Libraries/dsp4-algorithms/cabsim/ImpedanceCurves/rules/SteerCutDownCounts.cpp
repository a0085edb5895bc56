// SteerCutDownCounts: a stated agreement with a cut-down response.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

void steerCutDownCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf || facts.cutDownResponse.empty()) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    const std::vector<int> rounded = statedRoundedResponse(facts);
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& cut : facts.cutDownResponse) {
        const std::vector<double> db = impedanceModelCurveResponseDb(cut.modelName, cut.frequencyScale, cut.wholeHertz);
        if (db.empty()) {
            continue;
        }
        std::vector<int> floorOf(n);
        std::size_t equal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            floorOf[i] = static_cast<int>(std::floor(db[i] * 100.0 + 1e-9));
            equal += floorOf[i] == w.v[i] ? 1 : 0;
        }
        const bool raise = equal < cut.equal;
        const auto wanted = [&] { return raise ? equal < cut.equal : equal > cut.equalUpTo; };
        // Gains in the count and in the rounded agreement if element k took `level`.
        const auto gain = [&](std::size_t k, int level) {
            return (floorOf[k] == level ? 1 : 0) - (floorOf[k] == w.v[k] ? 1 : 0);
        };
        const auto agreement = [&](std::size_t k, int level) {
            return rounded.empty() ? 0 : (rounded[k] == level ? 1 : 0) - (rounded[k] == w.v[k] ? 1 : 0);
        };
        // Element k, whose run continues over `same` and `same2`, takes the level of `other` (whose
        // run continues over `other2`), where the move changes the agreement by `agreeBy` and moves
        // the count `countBy` (1 or 0) towards the stated one.
        const auto tryShift = [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other,
                                  std::size_t other2, int agreeBy, int countBy) {
            const int level = w.v[other];
            const int was = w.v[k];
            const bool keepsSingles =
                w.v[same] == was &&
                (!facts.singleRuns || (w.v[same2] == was ? w.v[other2] == level : w.v[other2] != level));
            if (!keepsSingles || std::abs(level - was) != 1 || w.fixed[k] || inFlatSegment(facts, k) ||
                gain(k, level) != (raise ? countBy : -countBy) || agreement(k, level) != agreeBy ||
                !mayTake(facts, limits, k, level)) {
                return false;
            }
            const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
            w.v[k] = level;
            if (!coursesHoldAround(w, facts, k) || !runFitsLongestRuns(w, facts, k) ||
                longRunsAround(w, facts, k) != longBefore || !gaps.keeps(w, k, was)) {
                w.v[k] = was;
                return false;
            }
            gaps.moved();
            equal = raise ? equal + static_cast<std::size_t>(countBy) : equal - static_cast<std::size_t>(countBy);
            return true;
        };
        // The first such move of the curve from element `from` on.
        const auto moveFrom = [&](std::size_t& from, int agreeBy, int countBy) {
            for (std::size_t i = std::max<std::size_t>(from, 2); i + 3 < n; ++i) {
                if (w.v[i] != w.v[i + 1] && (tryShift(i, i - 1, i - 2, i + 1, i + 2, agreeBy, countBy) ||
                                             tryShift(i + 1, i + 2, i + 3, i, i - 1, agreeBy, countBy))) {
                    from = i + 2;
                    return true;
                }
            }
            return false;
        };
        for (bool moved = true; moved && wanted();) {
            moved = false;
            std::size_t onto = 0;
            std::size_t off = 0;
            while (wanted()) {
                if (rounded.empty()) {
                    if (!moveFrom(onto, 0, 1)) {
                        break;
                    }
                } else {
                    // A pair moves the count by two, or by one where one more is missing (either
                    // of its moves then keeps the count).
                    const bool one = (raise ? cut.equal - equal : equal - cut.equalUpTo) == 1;
                    bool paired = false;
                    for (const auto& [ontoBy, offBy] : one ? std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}
                                                           : std::vector<std::pair<int, int>>{{1, 1}}) {
                        const std::vector<int> before = w.v;
                        const std::size_t equalBefore = equal;
                        std::size_t ontoFrom = one ? 0 : onto;
                        std::size_t offFrom = one ? 0 : off;
                        if (!moveFrom(ontoFrom, 1, ontoBy)) {
                            continue;
                        }
                        if (moveFrom(offFrom, -1, offBy)) {
                            onto = ontoFrom;
                            off = offFrom;
                            paired = true;
                            break;
                        }
                        w.v = before; // no partner: the agreement would change
                        equal = equalBefore;
                        gaps.reset(w);
                    }
                    if (!paired) {
                        break;
                    }
                }
                moved = true;
            }
        }
    }
}

} // namespace impedance::curve_rules
