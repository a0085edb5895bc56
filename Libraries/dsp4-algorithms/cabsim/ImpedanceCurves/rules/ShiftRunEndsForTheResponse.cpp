// ShiftRunEndsForTheResponse: a stated agreement with a rounded response, met by moving run ends.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

bool shiftRunEndsForTheResponse(Work& w, const CurveFacts& facts, const ElementLimits& limits, EndShift shift) {
    const bool onto = shift == EndShift::Onto;
    bool moved = false;
    if (facts.source == CurveSource::CopyOf) {
        return moved;
    }
    const std::size_t n = kImpedanceCurveLength;
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& rounded : facts.roundedResponse) {
        const std::vector<double> db =
            impedanceModelCurveResponseDb(rounded.modelName, rounded.frequencyScale, rounded.wholeHertz);
        if (db.empty()) {
            continue;
        }
        const auto agrees = [&](std::size_t i) { return std::lround(db[i] * 100.0) == w.v[i]; };
        std::size_t equal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            equal += agrees(i) ? 1 : 0;
        }
        std::size_t addedSingles = 0;
        // Element k, whose run continues over `same` and `same2`, joins the run of `other` (which
        // continues over `other2`).
        const auto tryShift = [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other,
                                  std::size_t other2) {
            const int level = w.v[other];
            // A run of two may hand its element to a single one: the single runs keep their number.
            const bool keepsSingles = endShiftKeepsSingles(w, facts, k, same, same2, other2, level);
            const bool addsOneSingle = shift == EndShift::OffAddingSingles && w.v[same] == w.v[k] &&
                                       w.v[same2] != w.v[k] && w.v[other2] == level;
            const bool towardsCount = onto ? !agrees(k) && std::lround(db[k] * 100.0) == level : agrees(k);
            if (!towardsCount || !(keepsSingles || addsOneSingle) || std::abs(level - w.v[k]) != 1 || w.fixed[k] ||
                inFlatSegment(facts, k) || !mayTake(facts, limits, k, level) ||
                changesLevelCount(facts, k, w.v[k], level)) {
                return false;
            }
            if (!moveKeepingRuns(w, facts, k, level, gaps)) {
                return false;
            }
            equal = onto ? equal + 1 : equal - 1;
            addedSingles += keepsSingles ? 0 : 1;
            moved = true;
            return true;
        };
        const auto wanted = [&] { return onto ? equal < rounded.equal : equal > rounded.equalUpTo + addedSingles; };
        // Each pass moves every end by at most one element; passes go on while they move any.
        for (bool movedInPass = true; movedInPass && wanted();) {
            movedInPass = false;
            for (std::size_t i = 2; i + 3 < n && wanted(); ++i) {
                if (w.v[i] == w.v[i + 1]) {
                    continue;
                }
                if (tryShift(i, i - 1, i - 2, i + 1, i + 2) || tryShift(i + 1, i + 2, i + 3, i, i - 1)) {
                    movedInPass = true;
                    ++i; // this end has moved: go on after it
                }
            }
        }
    }
    return moved;
}

} // namespace impedance::curve_rules
