// SteerTwoOff: a stated number of elements two hundredths off a rounded response.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// Whether every step limit over element k holds for both its pairs.
bool keepsStepLimits(const Work& w, const std::vector<CurveStepLimit>& stepLimits, std::size_t k) {
    for (const CurveStepLimit& s : stepLimits) {
        for (const std::size_t i : {k - 1, k}) {
            if (i < s.range.from || i + 1 > s.range.to) {
                continue;
            }
            const int d = w.v[i + 1] - w.v[i];
            const int size = s.direction == StepDirection::Either ? std::abs(d)
                             : s.direction == StepDirection::Rise ? std::max(d, 0)
                                                                  : std::max(-d, 0);
            if (size > s.maxHundredths) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void steerTwoOff(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                 const std::vector<CurveStepLimit>& stepLimits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (const CurveRoundedResponse& rounded : facts.roundedResponse) {
        if (!rounded.twoOff) {
            continue;
        }
        const std::vector<double> db =
            countedModelCurveResponseDb(rounded.modelName, rounded.frequencyScale, rounded.wholeHertz, rounded.builtDesign);
        if (db.empty()) {
            continue;
        }
        std::vector<int> r(db.size());
        std::transform(db.begin(), db.end(), r.begin(), [](double d) { return static_cast<int>(std::lround(d * 100.0)); });
        const ElementRange range = rounded.twoOffRange;
        std::size_t have = 0;
        std::size_t equal = 0;
        std::vector<std::size_t> candidates; // elements at most one hundredth off, free
        for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
            const int off = w.v[i] - r[i];
            equal += off == 0 ? 1 : 0;
            if (i < range.from || i > range.to) {
                continue;
            }
            have += std::abs(off) == 2 ? 1 : 0;
            if (std::abs(off) <= 1 && i > 0 && i + 1 < kImpedanceCurveLength && !w.fixed[i]) {
                candidates.push_back(i);
            }
        }
        if (have >= *rounded.twoOff) {
            continue;
        }
        std::map<int, std::size_t> held; // how many elements hold each value
        for (const int h : w.v) {
            ++held[h];
        }
        // An element one hundredth off moves one further the same way, keeping the agreement; one on
        // the response moves two, to the side the response leans to first, while the agreement
        // stays within its stated count.
        const auto tryLevel = [&](std::size_t i, int level) {
            const int was = w.v[i];
            if (std::abs(level - r[i]) != 2 || !mayTake(facts, limits, i, level) ||
                (was == r[i] && equal <= rounded.equal)) {
                return false;
            }
            w.v[i] = level;
            bool keeps = coursesHoldAround(w, facts, i) && keepsStepLimits(w, stepLimits, i) &&
                         runFitsLongestRuns(w, facts, i);
            // With a stated distinct count, a value that vanishes needs one that appears, and so on.
            const bool vanishes = held[was] == 1;
            const bool appears = held.count(level) == 0 || held[level] == 0;
            keeps = keeps && (!facts.distinctValues || vanishes == appears);
            if (!keeps) {
                w.v[i] = was;
                return false;
            }
            --held[was];
            ++held[level];
            equal -= was == r[i] ? 1 : 0;
            return true;
        };
        const auto place = [&](std::size_t i) {
            const int was = w.v[i];
            if (was != r[i]) {
                return std::abs(was - r[i]) == 1 && tryLevel(i, was + (was > r[i] ? 1 : -1));
            }
            const int lean = db[i] * 100.0 >= r[i] ? 1 : -1;
            return tryLevel(i, r[i] + 2 * lean) || tryLevel(i, r[i] - 2 * lean);
        };
        placeSpread(candidates, have, *rounded.twoOff, place);
    }
}

} // namespace impedance::curve_rules
