// ShiftLongRunEnds: a run still too long hands its ends to the runs beside it.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// Whether every element from..to is free, in no flat segment and may take `level`.
bool mayAllTake(const Work& w, const CurveFacts& facts, const ElementLimits& limits, std::size_t from, std::size_t to,
                int level) {
    for (std::size_t j = from; j <= to; ++j) {
        if (w.fixed[j] || inFlatSegment(facts, j) || !mayTake(facts, limits, j, level)) {
            return false;
        }
    }
    return true;
}

// From the bottom up: a run too long hands its excess to the run after it, else to the run before,
// where that run lies a hundredth away.
void handExcessOn(Work& w, const CurveFacts& facts, const ElementLimits& limits, const CurveLongestRun& r) {
    std::size_t start = r.range.from;
    for (std::size_t i = r.range.from + 1; i <= r.range.to + 1; ++i) {
        if (i <= r.range.to && w.v[i] == w.v[start]) {
            continue;
        }
        const std::size_t end = i - 1;
        const std::size_t length = end - start + 1;
        if (length > r.maxLength) {
            const std::size_t excess = length - r.maxLength;
            const int level = w.v[start];
            // Only to a run that starts inside the range, whose length this entry still sees.
            if (i <= r.range.to && std::abs(w.v[i] - level) == 1 &&
                mayAllTake(w, facts, limits, end + 1 - excess, end, w.v[i])) {
                for (std::size_t j = end + 1 - excess; j <= end; ++j) {
                    w.v[j] = w.v[i];
                }
                i = end + 1 - excess; // the next run now starts here
            } else if (start > 0 && std::abs(w.v[start - 1] - level) == 1 &&
                       mayAllTake(w, facts, limits, start, start + excess - 1, w.v[start - 1])) {
                for (std::size_t j = start; j < start + excess; ++j) {
                    w.v[j] = w.v[start - 1];
                }
            }
        }
        start = i;
    }
}

// Then from the top down, for the excess that met a fixed end: the first elements of a run still
// too long take the level of the run before it, which absorbs them in turn.
void absorbExcessDownwards(Work& w, const CurveFacts& facts, const ElementLimits& limits, const CurveLongestRun& r) {
    std::size_t end = r.range.to;
    for (std::size_t first = r.range.to + 1; first-- > r.range.from;) {
        if (first > r.range.from && w.v[first - 1] == w.v[end]) {
            continue; // first..end is not yet the whole run
        }
        const std::size_t length = end - first + 1;
        std::size_t absorbed = 0; // elements handed to the run before
        if (length > r.maxLength && first > 0 && std::abs(w.v[first - 1] - w.v[first]) == 1) {
            const std::size_t excess = length - r.maxLength;
            const int level = w.v[first - 1];
            if (mayAllTake(w, facts, limits, first, first + excess - 1, level)) {
                for (std::size_t j = first; j < first + excess; ++j) {
                    w.v[j] = level;
                }
                absorbed = excess;
            }
        }
        if (first == r.range.from) {
            break;
        }
        end = first - 1 + absorbed;
    }
}

} // namespace

void shiftLongRunEnds(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    for (const CurveLongestRun& r : facts.longestRuns) {
        if (r.maxLength >= 2) {
            handExcessOn(w, facts, limits, r);
            absorbExcessDownwards(w, facts, limits, r);
        }
    }
}

} // namespace impedance::curve_rules
