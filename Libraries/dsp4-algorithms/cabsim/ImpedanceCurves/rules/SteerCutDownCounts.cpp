// SteerCutDownCounts: a stated agreement with a cut-down response.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// The moves that steer the curve's agreement with one cut-down response (its values floored to
// hundredths) towards the stated count, each a run end shifted by one element.
class CutDownSteer {
public:
    CutDownSteer(Work& w, const CurveFacts& facts, const ElementLimits& limits, const std::vector<int>& rounded,
                 ReachGapGuard& gaps, const CurveRoundedResponse& cut, const std::vector<double>& db)
        : w_(w), facts_(facts), limits_(limits), rounded_(rounded), gaps_(gaps), cut_(cut), floorOf_(n) {
        for (std::size_t i = 0; i < n; ++i) {
            floorOf_[i] = static_cast<int>(std::floor(db[i] * 100.0 + 1e-9));
            equal_ += floorOf_[i] == w_.v[i] ? 1 : 0;
        }
        raise_ = equal_ < cut_.equal;
    }

    // Rounds of moves until the count is met or a round moves nothing.
    void steer() {
        for (bool moved = true; moved && wanted();) {
            moved = false;
            std::size_t onto = 0;
            std::size_t off = 0;
            while (wanted()) {
                if (rounded_.empty() ? !moveFrom(onto, 0, 1) : !movePair(onto, off)) {
                    break;
                }
                moved = true;
            }
        }
    }

private:
    static constexpr std::size_t n = kImpedanceCurveLength;

    bool wanted() const { return raise_ ? equal_ < cut_.equal : equal_ > cut_.equalUpTo; }

    // Gains in the count and in the rounded agreement if element k took `level`.
    int gain(std::size_t k, int level) const {
        return (floorOf_[k] == level ? 1 : 0) - (floorOf_[k] == w_.v[k] ? 1 : 0);
    }
    int agreement(std::size_t k, int level) const {
        return rounded_.empty() ? 0 : (rounded_[k] == level ? 1 : 0) - (rounded_[k] == w_.v[k] ? 1 : 0);
    }

    // Element k, whose run continues over `same` and `same2`, takes the level of `other` (whose run
    // continues over `other2`), where the move changes the agreement by `agreeBy` and moves the
    // count `countBy` (1 or 0) towards the stated one.
    bool tryShift(std::size_t k, std::size_t same, std::size_t same2, std::size_t other, std::size_t other2,
                  int agreeBy, int countBy) {
        const int level = w_.v[other];
        const int was = w_.v[k];
        if (!endShiftKeepsSingles(w_, facts_, k, same, same2, other2, level) || std::abs(level - was) != 1 ||
            w_.fixed[k] || inFlatSegment(facts_, k) || gain(k, level) != (raise_ ? countBy : -countBy) ||
            agreement(k, level) != agreeBy || !mayTake(facts_, limits_, k, level)) {
            return false;
        }
        if (!moveKeepingRuns(w_, facts_, k, level, gaps_, false)) {
            return false;
        }
        equal_ = raise_ ? equal_ + static_cast<std::size_t>(countBy) : equal_ - static_cast<std::size_t>(countBy);
        return true;
    }

    // The first such move of the curve from element `from` on.
    bool moveFrom(std::size_t& from, int agreeBy, int countBy) {
        return shiftFirstRunEnd(
            w_, from, [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other, std::size_t other2) {
                return tryShift(k, same, same2, other, other2, agreeBy, countBy);
            });
    }

    // With a rounded response stated, a move onto it and one off it, so that agreement stays: the
    // pair moves the count by two, or by one where one more is missing (either of its moves then
    // keeps the count). Whether a pair moved.
    bool movePair(std::size_t& onto, std::size_t& off) {
        const bool one = (raise_ ? cut_.equal - equal_ : equal_ - cut_.equalUpTo) == 1;
        for (const auto& [ontoBy, offBy] :
             one ? std::vector<std::pair<int, int>>{{1, 0}, {0, 1}} : std::vector<std::pair<int, int>>{{1, 1}}) {
            const std::vector<int> before = w_.v;
            const std::size_t equalBefore = equal_;
            std::size_t ontoFrom = one ? 0 : onto;
            std::size_t offFrom = one ? 0 : off;
            if (!moveFrom(ontoFrom, 1, ontoBy)) {
                continue;
            }
            if (moveFrom(offFrom, -1, offBy)) {
                onto = ontoFrom;
                off = offFrom;
                return true;
            }
            w_.v = before; // no partner: the agreement would change
            equal_ = equalBefore;
            gaps_.reset(w_);
        }
        return false;
    }

    Work& w_;
    const CurveFacts& facts_;
    const ElementLimits& limits_;
    const std::vector<int>& rounded_;
    ReachGapGuard& gaps_;
    const CurveRoundedResponse& cut_;
    std::vector<int> floorOf_;
    std::size_t equal_ = 0;
    bool raise_ = false;
};

} // namespace

void steerCutDownCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf || facts.cutDownResponse.empty()) {
        return;
    }
    const std::vector<int> rounded = statedRoundedResponse(facts);
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& cut : facts.cutDownResponse) {
        if (cut.stageScale) {
            continue; // a response with moved stages is checked, not steered
        }
        const std::vector<double> db = countedModelCurveResponseDb(cut.modelName, cut.frequencyScale, cut.wholeHertz, cut.builtDesign);
        if (!db.empty()) {
            CutDownSteer(w, facts, limits, rounded, gaps, cut, db).steer();
        }
    }
}

} // namespace impedance::curve_rules
