// AddAlternations: stated counts of steps of a hundredth and a stated run count, met by alternations.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// Single elements that step to a neighbouring run's level and back, as the stored curves alternate
// at a change of level, placed inside `r` while `wanted()` holds: each adds one rise and one fall of
// a hundredth and two runs. They are spread over the runs of the range, round k placing the k-th
// such element of every run, from the run's end towards the next level and from its start towards
// the previous one, every other element; an element moves only where it may (free, in no strict,
// flat or slack-free segment, within its limits and bounds) and both its neighbours are of its run.
template <typename Wanted, typename Placed, typename Accept>
void alternate(Work& w, const CurveFacts& facts, const ElementLimits& limits, const ElementRange& r, Wanted wanted,
               Placed placed, Accept accept) {
    struct Run {
        std::size_t from;
        std::size_t to;
        int level;
    };
    std::vector<Run> runs;
    for (std::size_t start = r.from, i = r.from + 1; i <= r.to + 1; ++i) {
        if (i > r.to || w.v[i] != w.v[start]) {
            runs.push_back({start, i - 1, w.v[start]});
            start = i;
        }
    }
    const auto tryAt = [&](std::size_t j, int level) {
        if (j <= r.from || j >= r.to || w.fixed[j] || w.v[j - 1] != w.v[j] || w.v[j + 1] != w.v[j] ||
            !mayFlicker(facts, j) || !mayTake(facts, limits, j, level) || !accept(j, level) ||
            !keepsCourse(w, facts, j, level)) { // the one that walks the segment last
            return;
        }
        w.v[j] = level;
        placed();
    };
    // Round k reaches 2k + 1 elements into each half of a run, so a run takes at most every other
    // element of each half.
    for (std::size_t round = 0; wanted(); ++round) {
        bool anyLongEnough = false;
        for (const Run& run : runs) {
            if (2 * round + 3 > (run.to - run.from + 1) / 2) {
                continue;
            }
            anyLongEnough = true;
            if (run.to + 1 < kImpedanceCurveLength && std::abs(w.v[run.to + 1] - run.level) == 1 && wanted()) {
                tryAt(run.to - 1 - 2 * round, w.v[run.to + 1]);
            }
            if (run.from > 0 && std::abs(w.v[run.from - 1] - run.level) == 1 && wanted()) {
                tryAt(run.from + 1 + 2 * round, w.v[run.from - 1]);
            }
        }
        if (!anyLongEnough) {
            break;
        }
    }
}

// The runs of equal neighbouring values inside r.
std::size_t runsIn(const Work& w, const ElementRange& r) {
    std::size_t runs = 1;
    for (std::size_t i = r.from; i < r.to; ++i) {
        runs += w.v[i + 1] != w.v[i] ? 1 : 0;
    }
    return runs;
}

constexpr ElementRange kWholeCurve{0, kImpedanceCurveLength - 1};

// Whether element j may take `level` for an alternation of the counts after the mean run lengths':
// a fall-back level allows it and no range with a stated mean run length holds j.
bool outsideMeanRanges(const Work& w, const CurveFacts& facts, const FallBackLevels& fallBacks, std::size_t j,
                       int level) {
    return fallBacks.allow(w, j, level) &&
           std::none_of(facts.meanRunLengths.begin(), facts.meanRunLengths.end(),
                        [j](const CurveMeanRunLength& m) { return j >= m.range.from && j <= m.range.to; });
}

// The stated counts of steps up by a hundredth, the narrowest range first.
std::vector<const CurveStepCounts*> hundredthCountsNarrowestFirst(const CurveFacts& facts) {
    std::vector<const CurveStepCounts*> hundredthCounts;
    for (const CurveStepCounts& c : facts.stepCounts) {
        if (c.stepHundredths && *c.stepHundredths == 1) {
            hundredthCounts.push_back(&c);
        }
    }
    std::stable_sort(hundredthCounts.begin(), hundredthCounts.end(),
                     [](const CurveStepCounts* a, const CurveStepCounts* b) {
                         return a->range.to - a->range.from < b->range.to - b->range.from;
                     });
    return hundredthCounts;
}

// Ranges with a stated mean run length take their alternations first, up to the fewest runs that
// mean allows; the counts after them place none inside them.
void alternateForMeanRunLengths(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                                const FallBackLevels& fallBacks) {
    for (const CurveMeanRunLength& m : facts.meanRunLengths) {
        const double length = static_cast<double>(m.range.to - m.range.from + 1);
        const auto fewest = static_cast<std::size_t>(std::ceil(length / m.maxLength - 1e-9));
        std::size_t runs = runsIn(w, m.range);
        alternate(
            w, facts, limits, m.range, [&] { return runs < fewest; }, [&] { runs += 2; },
            [&](std::size_t j, int level) { return fallBacks.allow(w, j, level); });
    }
}

// Counts of a hundredth's steps, each with the count of falls by a hundredth over the same range
// when one is stated: those over a narrower range take their alternations first, and the wider
// counts then place none inside that range.
void alternateForHundredthCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                                 const FallBackLevels& fallBacks,
                                 const std::vector<const CurveStepCounts*>& hundredthCounts) {
    for (const CurveStepCounts* counted : hundredthCounts) {
        const CurveStepCounts& up = *counted;
        const ElementRange& r = up.range;
        const auto outsideNarrowerCounts = [&](std::size_t j, int level) {
            return outsideMeanRanges(w, facts, fallBacks, j, level) &&
                   std::none_of(hundredthCounts.begin(), hundredthCounts.end(), [&](const CurveStepCounts* c) {
                       return c->range.to - c->range.from < r.to - r.from && j >= c->range.from && j <= c->range.to;
                   });
        };
        std::optional<std::size_t> downCount;
        for (const CurveStepCounts& down : facts.stepCounts) {
            if (down.stepHundredths && *down.stepHundredths == -1 && down.range.from == r.from &&
                down.range.to == r.to) {
                downCount = down.count;
            }
        }
        std::size_t ups = 0;
        std::size_t downs = 0;
        for (std::size_t i = r.from; i < r.to; ++i) {
            ups += w.v[i + 1] - w.v[i] == 1 ? 1 : 0;
            downs += w.v[i + 1] - w.v[i] == -1 ? 1 : 0;
        }
        alternate(
            w, facts, limits, r, [&] { return ups < up.count && (!downCount || downs < *downCount); },
            [&] {
                ++ups;
                ++downs;
            },
            outsideNarrowerCounts);
    }
}

// A stated run count, two runs an alternation.
void alternateForRunCount(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                          const FallBackLevels& fallBacks, const std::vector<const CurveStepCounts*>& hundredthCounts) {
    if (!facts.runCount) {
        return;
    }
    std::size_t runs = runsIn(w, kWholeCurve);
    // Where a rounded response is stated too, first at the elements that agree with it, which
    // the response's count would move anyway.
    std::vector<double> db;
    if (!facts.roundedResponse.empty() && facts.source != CurveSource::CopyOf) {
        db = countedModelCurveResponseDb(facts.roundedResponse.front().modelName,
                                         facts.roundedResponse.front().frequencyScale,
                                         facts.roundedResponse.front().wholeHertz,
                                         facts.roundedResponse.front().builtDesign);
    }
    if (!db.empty()) {
        alternate(
            w, facts, limits, kWholeCurve, [&] { return runs + 2 <= *facts.runCount; }, [&] { runs += 2; },
            [&](std::size_t i, int level) {
                return std::lround(db[i] * 100.0) == w.v[i] && fallBacks.allow(w, i, level);
            });
    }
    // None inside a range whose steps of a hundredth are counted: each would add one of each.
    const auto outsideCountedSteps = [&](std::size_t j, int level) {
        return outsideMeanRanges(w, facts, fallBacks, j, level) &&
               std::none_of(hundredthCounts.begin(), hundredthCounts.end(),
                            [j](const CurveStepCounts* c) { return j >= c->range.from && j <= c->range.to; });
    };
    alternate(
        w, facts, limits, kWholeCurve, [&] { return runs + 2 <= *facts.runCount; }, [&] { runs += 2; },
        outsideCountedSteps);
}

// The stated mean absolute differences to a model's response over a range, as sums of
// |value − response| in hundredths: an alternation that would carry a sum out of its bounds is
// allowed only where it moves that sum towards them.
class MeanAbsGuard {
public:
    explicit MeanAbsGuard(const Work& w, const CurveFacts& facts) {
        for (const CurveTolerance& t : facts.tolerance) {
            if (!t.meanAbs) {
                continue;
            }
            Target target{t.range, impedanceModelCurveResponseDb(t.modelName, t.frequencyScale, t.wholeHertz)};
            if (target.db.empty()) {
                continue;
            }
            const double count = static_cast<double>(t.range.to - t.range.from + 1);
            target.lo = t.meanAbs->first * 100.0 * count;
            target.hi = t.meanAbs->second * 100.0 * count;
            for (std::size_t i = t.range.from; i <= t.range.to; ++i) {
                target.sum += off(target, i, w.v[i]);
            }
            targets_.push_back(std::move(target));
        }
    }

    // Whether element i may move from `was` to `level`; remembers the move for moved().
    bool allows(std::size_t i, int was, int level) {
        pending_.assign(targets_.size(), 0.0);
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            const Target& t = targets_[k];
            if (i < t.range.from || i > t.range.to) {
                continue;
            }
            const double change = off(t, i, level) - off(t, i, was);
            const double sum = t.sum + change;
            if ((sum > t.hi && change > 0.0) || (sum < t.lo && change < 0.0)) {
                return false;
            }
            pending_[k] = change;
        }
        return true;
    }

    // After the move allows() last passed has been made.
    void moved() {
        for (std::size_t k = 0; k < pending_.size(); ++k) {
            targets_[k].sum += pending_[k];
        }
        pending_.clear();
    }

private:
    struct Target {
        ElementRange range;
        std::vector<double> db;
        double lo = 0.0;
        double hi = 0.0;
        double sum = 0.0;
    };

    static double off(const Target& t, std::size_t i, int hundredths) {
        return std::fabs(hundredths - t.db[i] * 100.0);
    }

    std::vector<Target> targets_;
    std::vector<double> pending_;
};

// Whether an alternation, which turns two equal pairs into a rise and a fall of a hundredth, can
// change what a step count counts: its rises, falls or equal pairs, its steps of 0 or ±0.01, or
// its steps larger than less than a hundredth.
bool countsAlternations(const CurveStepCounts& c) {
    return c.up || c.down || c.equal || (c.stepHundredths && std::abs(*c.stepHundredths) <= 1) ||
           (c.largerThanHundredths && *c.largerThanHundredths < 1);
}

// A rounded response stated to agree at fewer elements: alternations at elements that agree with
// it, each then one hundredth off (a copy keeps the curve it copies), where they keep or move
// towards every stated mean absolute difference to a model.
void alternateForRoundedResponses(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                                  const FallBackLevels& fallBacks) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (const CurveRoundedResponse& rounded : facts.roundedResponse) {
        const std::vector<double> db =
            countedModelCurveResponseDb(rounded.modelName, rounded.frequencyScale, rounded.wholeHertz,
                                        rounded.builtDesign);
        if (db.empty()) {
            continue;
        }
        const auto agrees = [&](std::size_t i) { return std::lround(db[i] * 100.0) == w.v[i]; };
        std::size_t equal = 0;
        for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
            equal += agrees(i) ? 1 : 0;
        }
        // With a stated run count, alternations stop where they would exceed it; with stated step
        // or reversal counts that alternations would change, none are placed (each adds two
        // reversals or none, so a least count of them keeps). The ends of runs take the rest
        // (shiftRunEndsForTheResponse).
        if (std::any_of(facts.stepCounts.begin(), facts.stepCounts.end(), countsAlternations) ||
            std::any_of(facts.reversals.begin(), facts.reversals.end(),
                        [](const CurveReversals& r) { return !r.atLeast; })) {
            continue;
        }
        std::size_t runs = runsIn(w, kWholeCurve);
        // With stated single flips, alternations stop where they would pass that count; run ends
        // take the rest.
        std::size_t flips = singleFlipCount(w.v, 1, kImpedanceCurveLength - 2);
        std::size_t pendingFlips = 0;
        MeanAbsGuard meanAbs(w, facts);
        alternate(
            w, facts, limits, kWholeCurve,
            [&] {
                return equal > rounded.equalUpTo && (!facts.runCount || runs + 2 <= *facts.runCount) &&
                       (!facts.singleFlips || flips < *facts.singleFlips);
            },
            [&] {
                --equal;
                runs += 2;
                flips += pendingFlips;
                meanAbs.moved();
            },
            [&](std::size_t i, int level) {
                if (!agrees(i) || !fallBacks.allow(w, i, level) || !meanAbs.allows(i, w.v[i], level)) {
                    return false;
                }
                if (facts.singleFlips) {
                    std::vector<int> after(w.v.begin() + static_cast<std::ptrdiff_t>(i) - 2,
                                           w.v.begin() + static_cast<std::ptrdiff_t>(i) + 3);
                    const std::size_t before = singleFlipCount(after, 1, 3);
                    after[2] = level;
                    const std::size_t now = singleFlipCount(after, 1, 3);
                    if (now < before || flips + (now - before) > *facts.singleFlips) {
                        return false;
                    }
                    pendingFlips = now - before;
                }
                return true;
            });
    }
}

} // namespace

// Each step counts the alternations the steps before it placed.
void addAlternations(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    const FallBackLevels fallBacks(w, facts, limits);
    const std::vector<const CurveStepCounts*> hundredthCounts = hundredthCountsNarrowestFirst(facts);
    alternateForMeanRunLengths(w, facts, limits, fallBacks);
    alternateForHundredthCounts(w, facts, limits, fallBacks, hundredthCounts);
    alternateForRunCount(w, facts, limits, fallBacks, hundredthCounts);
    alternateForRoundedResponses(w, facts, limits, fallBacks);
}

} // namespace impedance::curve_rules
