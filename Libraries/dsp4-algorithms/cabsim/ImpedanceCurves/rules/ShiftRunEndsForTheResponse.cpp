// ShiftRunEndsForTheResponse: a stated agreement with a rounded response, met by moving run ends.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// The run-end moves that bring the curve's agreement with one rounded response to the stated
// count, onto it or off it as `shift` says.
class ResponseEndShift {
public:
    ResponseEndShift(Work& w, const CurveFacts& facts, const ElementLimits& limits, ReachGapGuard& gaps,
                     const CurveRoundedResponse& rounded, const std::vector<double>& db, EndShift shift)
        : w_(w), facts_(facts), limits_(limits), gaps_(gaps), rounded_(rounded), db_(db), shift_(shift),
          onto_(shift == EndShift::Onto) {
        for (std::size_t i = 0; i < n; ++i) {
            equal_ += agrees(i) ? 1 : 0;
        }
    }

    // Each pass moves every end by at most one element; passes go on while they move any. Whether
    // any end moved.
    bool shiftEnds() {
        bool moved = false;
        for (bool movedInPass = true; movedInPass && wanted();) {
            movedInPass = false;
            for (std::size_t i = 2; i + 3 < n && wanted(); ++i) {
                if (w_.v[i] == w_.v[i + 1]) {
                    continue;
                }
                if (tryShift(i, i - 1, i - 2, i + 1, i + 2) || tryShift(i + 1, i + 2, i + 3, i, i - 1)) {
                    movedInPass = true;
                    moved = true;
                    ++i; // this end has moved: go on after it
                }
            }
        }
        return moved;
    }

private:
    static constexpr std::size_t n = kImpedanceCurveLength;

    bool agrees(std::size_t i) const { return std::lround(db_[i] * 100.0) == w_.v[i]; }

    bool wanted() const { return onto_ ? equal_ < rounded_.equal : equal_ > rounded_.equalUpTo + addedSingles_; }

    // Element k, whose run continues over `same` and `same2`, joins the run of `other` (which
    // continues over `other2`).
    bool tryShift(std::size_t k, std::size_t same, std::size_t same2, std::size_t other, std::size_t other2) {
        const int level = w_.v[other];
        const bool keepsSingles = endShiftKeepsSingles(w_, facts_, k, same, same2, other2, level);
        const bool addsOneSingle = shift_ == EndShift::OffAddingSingles && w_.v[same] == w_.v[k] &&
                                   w_.v[same2] != w_.v[k] && w_.v[other2] == level;
        const bool towardsCount = onto_ ? !agrees(k) && std::lround(db_[k] * 100.0) == level : agrees(k);
        if (!towardsCount || !(keepsSingles || addsOneSingle) || std::abs(level - w_.v[k]) != 1 || w_.fixed[k] ||
            inFlatSegment(facts_, k) || !mayTake(facts_, limits_, k, level) ||
            changesLevelCount(facts_, k, w_.v[k], level)) {
            return false;
        }
        if (!moveKeepingRuns(w_, facts_, k, level, gaps_)) {
            return false;
        }
        equal_ = onto_ ? equal_ + 1 : equal_ - 1;
        addedSingles_ += keepsSingles ? 0 : 1;
        return true;
    }

    Work& w_;
    const CurveFacts& facts_;
    const ElementLimits& limits_;
    ReachGapGuard& gaps_;
    const CurveRoundedResponse& rounded_;
    const std::vector<double>& db_;
    const EndShift shift_;
    const bool onto_;
    std::size_t equal_ = 0;
    std::size_t addedSingles_ = 0;
};

} // namespace

bool shiftRunEndsForTheResponse(Work& w, const CurveFacts& facts, const ElementLimits& limits, EndShift shift) {
    bool moved = false;
    if (facts.source == CurveSource::CopyOf) {
        return moved;
    }
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& rounded : facts.roundedResponse) {
        const std::vector<double> db =
            countedModelCurveResponseDb(rounded.modelName, rounded.frequencyScale, rounded.wholeHertz, rounded.builtDesign);
        if (!db.empty()) {
            moved = ResponseEndShift(w, facts, limits, gaps, rounded, db, shift).shiftEnds() || moved;
        }
    }
    return moved;
}

} // namespace impedance::curve_rules
