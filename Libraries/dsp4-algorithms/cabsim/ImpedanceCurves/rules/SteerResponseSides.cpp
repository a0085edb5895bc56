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

// The moves that steer the split of the elements off one rounded response, below and above it,
// towards the stated one: pairs of run-end shifts in one direction, one onto the response and one
// off it, so that the agreement keeps its count.
class ResponseSidesSteer {
public:
    ResponseSidesSteer(Work& w, const CurveFacts& facts, const ElementLimits& limits, ReachGapGuard& gaps,
                       const CurveRoundedResponse& stated, const std::vector<double>& db)
        : w_(w), facts_(facts), limits_(limits), gaps_(gaps), stated_(stated), rounded_(n) {
        for (std::size_t i = 0; i < n; ++i) {
            rounded_[i] = static_cast<int>(std::lround(db[i] * 100.0));
            above_ += w_.v[i] > rounded_[i] ? 1 : 0;
            below_ += w_.v[i] < rounded_[i] ? 1 : 0;
        }
    }

    // Rounds of pairs until the split is met or a round moves nothing.
    void steer() {
        for (bool moved = true; moved && excess() != 0;) {
            moved = false;
            std::size_t ontoFrom = 0;
            std::size_t offFrom = 0;
            while (excess() != 0 && movePair(ontoFrom, offFrom)) {
                moved = true;
            }
        }
    }

private:
    static constexpr std::size_t n = kImpedanceCurveLength;

    // How many more lie above than stated (negative: fewer); with only `below` stated, the same
    // number lies too few below.
    long long excess() const {
        return stated_.above ? above_ - static_cast<long long>(*stated_.above)
                             : static_cast<long long>(*stated_.below) - below_;
    }

    // Element k, whose run continues over `same` and `same2`, takes the level of `other` (whose run
    // continues over `other2`), one hundredth `dir` of its own, from `from` hundredths off the
    // response (onto it: from = -dir; off it: from = 0).
    bool tryShift(std::size_t k, std::size_t same, std::size_t same2, std::size_t other, std::size_t other2, int dir,
                  int from) {
        const int level = w_.v[other];
        const int was = w_.v[k];
        if (!endShiftKeepsSingles(w_, facts_, k, same, same2, other2, level) || level != was + dir ||
            was - rounded_[k] != from || w_.fixed[k] || inFlatSegment(facts_, k) ||
            !mayTake(facts_, limits_, k, level) || changesLevelCount(facts_, k, was, level) ||
            straddlesStepCount(facts_, k) || inRunLengthCountRange(facts_, k)) {
            return false;
        }
        if (!moveKeepingRuns(w_, facts_, k, level, gaps_)) {
            return false;
        }
        above_ += (level > rounded_[k] ? 1 : 0) - (was > rounded_[k] ? 1 : 0);
        below_ += (level < rounded_[k] ? 1 : 0) - (was < rounded_[k] ? 1 : 0);
        return true;
    }

    // The first such move of the curve from element `from` on.
    bool moveFrom(std::size_t& from, int dir, int off) {
        return shiftFirstRunEnd(w_, from,
                                [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other,
                                    std::size_t other2) { return tryShift(k, same, same2, other, other2, dir, off); });
    }

    // A move onto the response and its partner off it, both towards the stated side; whether the
    // pair moved (a move without a partner is undone).
    bool movePair(std::size_t& ontoFrom, std::size_t& offFrom) {
        const int dir = excess() > 0 ? -1 : 1;
        const std::vector<int> before = w_.v;
        const long long aboveBefore = above_;
        const long long belowBefore = below_;
        if (!moveFrom(ontoFrom, dir, -dir)) {
            return false;
        }
        if (!moveFrom(offFrom, dir, 0)) {
            w_.v = before; // no partner: the agreement would change
            above_ = aboveBefore;
            below_ = belowBefore;
            gaps_.reset(w_);
            return false;
        }
        return true;
    }

    Work& w_;
    const CurveFacts& facts_;
    const ElementLimits& limits_;
    ReachGapGuard& gaps_;
    const CurveRoundedResponse& stated_;
    std::vector<int> rounded_;
    long long above_ = 0;
    long long below_ = 0;
};

} // namespace

void steerResponseSides(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& stated : facts.roundedResponse) {
        if (!stated.above && !stated.below) {
            continue;
        }
        const std::vector<double> db =
            countedModelCurveResponseDb(stated.modelName, stated.frequencyScale, stated.wholeHertz, stated.builtDesign);
        if (!db.empty()) {
            ResponseSidesSteer(w, facts, limits, gaps, stated, db).steer();
        }
    }
}

} // namespace impedance::curve_rules
