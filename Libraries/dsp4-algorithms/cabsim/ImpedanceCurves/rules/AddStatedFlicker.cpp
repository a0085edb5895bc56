// AddStatedFlicker: stated fall-back, step-back and reversal counts, met by spread alternations.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// The reversals of the direction of change around element j that a move of j can change: from the
// last step before j - 1 that is not zero to the first one after j + 1, cut at the range.
std::size_t reversalsNear(const Work& w, const ElementRange& r, std::size_t j) {
    std::size_t a = j - 1;
    while (a > r.from && w.v[a - 1] == w.v[a]) {
        --a;
    }
    a = a > r.from ? a - 1 : r.from;
    std::size_t b = j + 1;
    while (b < r.to && w.v[b + 1] == w.v[b]) {
        ++b;
    }
    b = b < r.to ? b + 1 : r.to;
    return curveReversals(w.v, {a, b});
}

// Whether j may take `level` and the curve still keeps its courses, longest runs and the number of
// runs of each stated least length; `also` is asked with the move made.
template <typename Also>
bool keepsWith(Work& w, const CurveFacts& facts, const FallBackLevels& fallBacks, std::size_t j, int level,
               const Also& also) {
    if (!fallBacks.allow(w, j, level)) {
        return false;
    }
    const std::vector<std::size_t> longBefore = longRunsAround(w, facts, j);
    const int was = w.v[j];
    w.v[j] = level;
    const bool keeps = coursesHoldAround(w, facts, j) && runFitsLongestRuns(w, facts, j) &&
                       longRunsAround(w, facts, j) == longBefore && also();
    w.v[j] = was;
    return keeps;
}

bool keepsWith(Work& w, const CurveFacts& facts, const FallBackLevels& fallBacks, std::size_t j, int level) {
    return keepsWith(w, facts, fallBacks, j, level, [] { return true; });
}

// Stated fall-backs: a level's second element one hundredth back towards the level before it
// (lower over a rise, higher over a fall). A count takes the levels from the start until as many
// fall back as stated; `most` takes levels evenly spread over the range until more than half do.
void addFallBacks(Work& w, const CurveFacts& facts, const ElementLimits& limits, const FallBackLevels& fallBacks) {
    for (const CurveFallBacks& b : facts.fallBacks) {
        const int side = b.falling ? -1 : 1; // the course's direction: a fall is a rise of the negated values
        std::vector<int> course = w.v;
        for (int& h : course) {
            h *= side;
        }
        const std::vector<CurveRiseLevel> levels = curveRiseLevels(course, b.range);
        auto count = static_cast<std::size_t>(
            std::count_if(levels.begin(), levels.end(), [](const CurveRiseLevel& l) { return l.fallBacks > 0; }));
        const std::size_t target = b.most ? levels.size() / 2 + 1 : b.count;
        const auto fallBack = [&](const CurveRiseLevel& l) {
            const std::size_t j = l.first + 1;
            const int value = side * l.hundredths;
            const int level = value - side;
            if (l.fallBacks > 0 || j + 1 > l.last || w.v[j] != value || w.v[j + 1] != value || w.fixed[j] ||
                !mayFlicker(facts, j) || !mayTake(facts, limits, j, level) || !keepsCourse(w, facts, j, level) ||
                !keepsWith(w, facts, fallBacks, j, level)) {
                return false;
            }
            w.v[j] = level;
            return true;
        };
        if (b.most) {
            std::vector<std::size_t> plain; // the levels that do not fall back yet
            for (std::size_t k = 0; k < levels.size(); ++k) {
                if (levels[k].fallBacks == 0) {
                    plain.push_back(k);
                }
            }
            if (count < target) {
                placeSpread(plain, count, target, [&](std::size_t k) { return fallBack(levels[k]); });
            }
            continue;
        }
        for (const CurveRiseLevel& l : levels) {
            if (count >= target) {
                break;
            }
            count += fallBack(l) ? 1 : 0;
        }
    }
}

// Whether the fall-back that element j now starts (a fall of a hundredth right after it, back to
// its level later) is no longer than the longest that a stated range of fall-back lengths over j
// allows: an alternation that reaches the next level early leaves the rest of its run below it.
bool keepsFallBackLengths(const Work& w, const CurveFacts& facts, std::size_t j) {
    if (j + 1 >= kImpedanceCurveLength || w.v[j + 1] != w.v[j] - 1) {
        return true;
    }
    std::size_t end = j + 1;
    while (end < kImpedanceCurveLength && w.v[end] == w.v[j + 1]) {
        ++end;
    }
    if (end == kImpedanceCurveLength || w.v[end] != w.v[j]) {
        return true;
    }
    return std::none_of(facts.fallBackLengths.begin(), facts.fallBackLengths.end(),
                        [&](const CurveFallBackLengths& b) {
                            return b.maxLength && j + 1 >= b.range.from && j + 1 <= b.range.to &&
                                   end - (j + 1) > *b.maxLength;
                        });
}

// Stated counts of steps down by a hundredth, by spread alternations; a range whose steps up by a
// hundredth are counted too is the up count's. No alternation starts a fall-back longer than a
// stated range of fall-back lengths allows.
void addStepsDown(Work& w, const CurveFacts& facts, const ElementLimits& limits, const FallBackLevels& fallBacks) {
    for (const CurveStepCounts& down : facts.stepCounts) {
        if (!down.stepHundredths || *down.stepHundredths != -1 ||
            std::any_of(facts.stepCounts.begin(), facts.stepCounts.end(), [&down](const CurveStepCounts& up) {
                return up.stepHundredths && *up.stepHundredths == 1 && up.range.from == down.range.from &&
                       up.range.to == down.range.to;
            })) {
            continue;
        }
        std::size_t downs = 0;
        for (std::size_t i = down.range.from; i < down.range.to; ++i) {
            downs += w.v[i + 1] - w.v[i] == -1 ? 1 : 0;
        }
        spreadAlternations(
            w, facts, limits, down.range, [&] { return down.count > downs ? down.count - downs : 0; },
            [&](bool) { ++downs; },
            [&](std::size_t j, int level) {
                return keepsWith(w, facts, fallBacks, j, level, [&] { return keepsFallBackLengths(w, facts, j); });
            });
    }
}

// Whether the curve changes anywhere inside r.
bool changesIn(const Work& w, const ElementRange& r) {
    for (std::size_t i = r.from; i < r.to; ++i) {
        if (w.v[i + 1] != w.v[i]) {
            return true;
        }
    }
    return false;
}

// Stated counts of reversals, two an alternation, the narrowest range first; a wider range then
// places none inside a narrower one, nor inside a range whose steps are counted.
void addReversals(Work& w, const CurveFacts& facts, const ElementLimits& limits, const FallBackLevels& fallBacks) {
    std::vector<const CurveReversals*> narrowestFirst;
    for (const CurveReversals& r : facts.reversals) {
        narrowestFirst.push_back(&r);
    }
    std::stable_sort(narrowestFirst.begin(), narrowestFirst.end(),
                     [](const CurveReversals* a, const CurveReversals* b) {
                         return a->range.to - a->range.from < b->range.to - b->range.from;
                     });
    std::vector<ElementRange> met;
    for (const CurveReversals* r : narrowestFirst) {
        const ElementRange range = r->range;
        std::size_t count = curveReversals(w.v, range) + (r->ends && changesIn(w, range) ? 2 : 0);
        spreadAlternations(
            w, facts, limits, range,
            [&] {
                // Two reversals an alternation: an exact count takes no more than it states, a
                // least one as many as reach it.
                const std::size_t lacking = r->count > count ? r->count - count : 0;
                return r->atLeast ? (lacking + 1) / 2 : lacking / 2;
            },
            [&](bool) { count += 2; },
            [&](std::size_t j, int level) {
                if (inStepCountRange(facts, j) || std::any_of(met.begin(), met.end(), [j](const ElementRange& m) {
                        return j >= m.from && j <= m.to;
                    })) {
                    return false;
                }
                const std::size_t before = reversalsNear(w, range, j);
                return keepsWith(w, facts, fallBacks, j, level,
                                 [&] { return reversalsNear(w, range, j) == before + 2; });
            });
        met.push_back(range);
    }
}

} // namespace

void addStatedFlicker(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf ||
        (facts.fallBacks.empty() && facts.reversals.empty() && facts.stepCounts.empty())) {
        return;
    }
    const FallBackLevels fallBacks(w, facts, limits);
    addFallBacks(w, facts, limits, fallBacks);
    addStepsDown(w, facts, limits, fallBacks);
    addReversals(w, facts, limits, fallBacks);
}

} // namespace impedance::curve_rules
