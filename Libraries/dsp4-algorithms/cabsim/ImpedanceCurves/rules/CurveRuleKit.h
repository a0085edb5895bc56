#pragma once

// What the curve rules share: the curve being built (its values and which of them the data fixes),
// the limits every element keeps, and the checks a rule makes before it moves an element. Internal to
// the curve generator and its tests; the rules themselves are declared in CurveRules.h.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

namespace impedance::curve_rules {

// At most this many passes of the shape, step and bound rules, stopping at the first pass that
// moves nothing: each pass only moves free values towards the values around them, and two passes
// settle every curve of the data; the third is a margin.
constexpr int kEnforcePasses = 3;

// The curve being built, in hundredths, and the elements the data fixes, which no rule moves.
struct Work {
    std::vector<int> v;
    std::vector<bool> fixed;
};

// The hundredths every element must stay within to meet the tolerances to the model responses and
// the distances to the lines; [INT_MIN, INT_MAX] where nothing is stated.
struct ElementLimits {
    std::vector<int> lo = std::vector<int>(kImpedanceCurveLength, INT_MIN);
    std::vector<int> hi = std::vector<int>(kImpedanceCurveLength, INT_MAX);

    // Keeps every element i of [from, to] within maxDb of centreDb(i).
    // Every element of from..to within maxDb below and maxAboveDb above the centre.
    template <typename Centre>
    void within(std::size_t from, std::size_t to, double maxDb, Centre centreDb, std::optional<double> maxAboveDb = {}) {
        constexpr double kEdge = 1e-7; // a level exactly maxDb away still holds
        for (std::size_t i = from; i <= to; ++i) {
            const double c = centreDb(i);
            if (!std::isfinite(c)) {
                continue;
            }
            int l = static_cast<int>(std::ceil((c - maxDb) * 100.0 - kEdge));
            int h = static_cast<int>(std::floor((c + maxAboveDb.value_or(maxDb)) * 100.0 + kEdge));
            if (l > h) { // narrower than a hundredth: the nearest one
                l = h = static_cast<int>(std::lround(c * 100.0));
            }
            lo[i] = std::max(lo[i], l);
            hi[i] = std::min(hi[i], h);
        }
    }
};

// Whether element i may move one hundredth off its run without breaking a shape: it lies in no
// segment, or only in rises and falls that allow a slack of a hundredth.
bool mayFlicker(const CurveFacts& facts, std::size_t i);

// Whether element i may take the level `to`: within its limits and every bound over it.
bool mayTake(const CurveFacts& facts, const ElementLimits& limits, std::size_t i, int to);

// Whether element j may take `level` inside the rises and falls over it: no higher than the
// highest value before it in the segment and no more than the slack below it (a fall mirrors it),
// so neither j nor the elements after it break the course; a segment's first element stays.
bool keepsCourse(const Work& w, const CurveFacts& facts, std::size_t j, int level);

// Whether element i lies in a flat shape segment, whose values never move.
bool inFlatSegment(const CurveFacts& facts, std::size_t i);

// Where a number of steps followed by a fall-back is stated over a rise: the levels that may take
// alternations there, chosen before any is placed. An alternation inside the range adds a fall-back
// to the higher of its two levels; the levels that fall back already keep theirs, and as many more
// as the count asks are chosen, evenly spread, among those whose second element may take the
// level below (where the first round of alternations reaches).
class FallBackLevels {
public:
    FallBackLevels(const Work& w, const CurveFacts& facts, const ElementLimits& limits);

    // Whether element j may take `level` for an alternation.
    bool allow(const Work& w, std::size_t j, int level) const {
        for (const auto& [range, allowed] : ranges_) {
            if (j > range.from && j <= range.to && allowed.count(std::max(w.v[j], level)) == 0) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::pair<ElementRange, std::set<int>>> ranges_;
};

// The elements from..to (each with both neighbours in the vector) that lie one hundredth off two
// equal neighbours.
std::size_t singleFlipCount(const std::vector<int>& v, std::size_t from, std::size_t to);

// The single flips that a move of element k can make or undo: those of k - 1, k and k + 1.
std::size_t singleFlipsAround(const std::vector<int>& v, std::size_t k);

// The runs of equal neighbouring values inside r, in order (the first and last cut at r).
std::vector<ElementRange> equalRuns(const std::vector<int>& v, const ElementRange& r);

// Whether element j is a run of one: both its neighbours (those it has) hold other values.
bool isSingleRun(const std::vector<int>& v, std::size_t j);

// The runs of one among elements from..to.
std::size_t singleRunsIn(const std::vector<int>& v, std::size_t from, std::size_t to);

// Whether the run holding element k is no longer than every `longestRun` maximum over it.
bool runFitsLongestRuns(const Work& w, const CurveFacts& facts, std::size_t k);

// For each stated least run length, the number of runs at least that long among the whole runs
// that overlap elements from..to.
std::vector<std::size_t> longRunsIn(const Work& w, const CurveFacts& facts, std::size_t from, std::size_t to);

// The same around element k: the runs that a move of k can lengthen, shorten, split or join.
std::vector<std::size_t> longRunsAround(const Work& w, const CurveFacts& facts, std::size_t k);

// Whether every rise and fall over element k still holds its course (slack, strictness and
// longest dip) from its first element to its last.
bool coursesHoldAround(const Work& w, const CurveFacts& facts, std::size_t k);

// Whether element j lies inside the range of a stated step count, whose numbers a move would change.
bool inStepCountRange(const CurveFacts& facts, std::size_t j);

// An element and the level an alternation would give it.
using AlternationPlace = std::pair<std::size_t, int>;

// The places round `round` of spreadAlternations offers: the round-th element from each end of every
// run long enough for it, every other one, at the first level mayAt allows. Whether any run was
// long enough.
template <typename MayAt>
bool offerAlternationRound(const Work& w, const std::vector<ElementRange>& runs, std::size_t round, bool eitherSide,
                           MayAt& mayAt, std::vector<AlternationPlace>& offered) {
    bool anyLongEnough = false;
    for (const ElementRange& run : runs) {
        if (2 * round + 3 > (run.to - run.from + 1) / 2) {
            continue;
        }
        anyLongEnough = true;
        const auto offer = [&](std::size_t j, std::size_t neighbour) {
            const int level = w.v[j];
            for (const int to :
                 eitherSide ? std::vector<int>{level + 1, level - 1} : std::vector<int>{w.v[neighbour]}) {
                if (mayAt(j, to)) {
                    offered.emplace_back(j, to);
                    return;
                }
            }
        };
        if (run.to + 1 < kImpedanceCurveLength) {
            offer(run.to - 1 - 2 * round, run.to + 1);
        }
        if (run.from > 0) {
            offer(run.from + 1 + 2 * round, run.from - 1);
        }
    }
    return anyLongEnough;
}

// The offered places taken in passes over what is still offered, each an even selection of as
// many as are still asked for (every one, after a pass that moved nothing); a place whose
// neighbourhood a move before it changed is dropped.
template <typename Remaining, typename Placed, typename MayAt>
void takeAlternationsSpread(Work& w, std::vector<AlternationPlace> offered, Remaining& remaining, Placed& placed,
                            MayAt& mayAt) {
    for (bool every = false; !offered.empty() && remaining() > 0;) {
        const std::size_t want = every ? offered.size() : std::min(remaining(), offered.size());
        std::vector<bool> take(offered.size(), false);
        for (std::size_t k = 0; k < want; ++k) {
            take[(2 * k + 1) * offered.size() / (2 * want)] = true;
        }
        std::vector<AlternationPlace> rest;
        bool movedAny = false;
        for (std::size_t k = 0; k < offered.size(); ++k) {
            const auto [j, level] = offered[k];
            if (!take[k]) {
                rest.push_back(offered[k]);
            } else if (remaining() > 0 && mayAt(j, level)) {
                const int was = w.v[j];
                w.v[j] = level;
                placed(level > was);
                movedAny = true;
            }
        }
        if (!movedAny && every) {
            break;
        }
        every = !movedAny;
        offered = std::move(rest);
    }
}

// Alternations as `alternate` places them (round k the k-th element from each end of every run of
// the range, every other one), but spread evenly over the whole range: of the places a round
// offers, while more are offered than `remaining()` asks, an evenly spaced selection is taken, so a
// count below the number of runs does not gather at the range's start. `placed` learns whether the
// element stepped up. With eitherSide, each place is offered one hundredth above and below its run
// (at a run that tops or bottoms its neighbours too), not only at the neighbouring run's level, and
// `accept` checks the courses over it.
template <typename Remaining, typename Placed, typename Accept>
void spreadAlternations(Work& w, const CurveFacts& facts, const ElementLimits& limits, const ElementRange& r,
                        Remaining remaining, Placed placed, Accept accept, bool eitherSide = false) {
    const std::vector<ElementRange> runs = equalRuns(w.v, r);
    const auto mayAt = [&](std::size_t j, int level) {
        return j > r.from && j < r.to && !w.fixed[j] && w.v[j - 1] == w.v[j] && w.v[j + 1] == w.v[j] &&
               std::abs(level - w.v[j]) == 1 && mayFlicker(facts, j) && mayTake(facts, limits, j, level) &&
               (eitherSide || keepsCourse(w, facts, j, level)) && accept(j, level);
    };
    for (std::size_t round = 0; remaining() > 0; ++round) {
        std::vector<AlternationPlace> offered;
        if (!offerAlternationRound(w, runs, round, eitherSide, mayAt, offered)) {
            break;
        }
        takeAlternationsSpread(w, std::move(offered), remaining, placed, mayAt);
    }
}

// Whether element j may move to `level` as an alternation may: free, in no strict, flat or
// slack-free segment, within its limits and bounds, and with every course, longest run and number
// of runs of a stated least length kept. With passExtreme, it may rise above the highest value
// before it in a rise (fall below the lowest in a fall) where the course still holds, which moves
// where that value is first reached; else it stays between that extreme and the slack.
bool keepsAlternation(Work& w, const CurveFacts& facts, const ElementLimits& limits, std::size_t j, int level,
                      bool passExtreme = false);

// How many steps of the stated rises of the curve come sooner or later than their stated gap
// after the one before.
std::size_t reachGapFaults(const Work& w, const CurveFacts& facts);

// The first reaches of the levels of the stated reachGaps ranges, so that the later moves keep
// the gaps. A move of element k to the level of a neighbour changes where a level is first reached
// only where k (moving down) or k + 1 (k moving up to it) is that first reach, and then by one
// element: only the two gaps beside it change. Anything else is checked in full.
class ReachGapGuard {
public:
    ReachGapGuard(const Work& w, const CurveFacts& facts) : facts_(facts) { find(w); }

    // After k has moved off `was`: whether the gaps hold as well as before.
    bool keeps(const Work& w, std::size_t k, int was);

    // After the curve has changed otherwise.
    void reset(const Work& w) { refind(w); }

    // After a move that keeps() passed has been kept.
    void moved() {
        for (const Pending& m : pending_) {
            firsts_[m.range][m.index] = m.element;
        }
        if (!pending_.empty()) {
            faults_ = pendingFaults_;
        }
        pending_.clear();
    }

private:
    struct Pending {
        std::size_t range;
        std::size_t index;
        std::size_t element;
    };

    bool refind(const Work& w) {
        find(w);
        pending_.clear();
        return true;
    }

    void find(const Work& w);

    const CurveFacts& facts_;
    std::vector<std::vector<std::size_t>> firsts_; // per range, rising
    std::size_t faults_ = 0;
    std::vector<Pending> pending_;
    std::size_t pendingFaults_ = 0;
};

// The first stated rounded response in hundredths (halves away from zero), or empty.
std::vector<int> statedRoundedResponse(const CurveFacts& facts);

// The fall-backs of `length` elements that start inside from..to: a fall of one hundredth at e
// (v[e] = v[e - 1] - 1), held over e .. e + length - 1 and back at e + length to the level it left.
std::size_t fallBacksOfLength(const std::vector<int>& v, std::size_t from, std::size_t to, std::size_t length);

// Tries place(e) at the candidates, evenly spread over them first and then at every other one in
// order, until have (counting each place that takes) reaches target; returns have.
template <typename Place>
std::size_t placeSpread(const std::vector<std::size_t>& candidates, std::size_t have, std::size_t target,
                        Place&& place) {
    const std::size_t want = target - have;
    std::vector<bool> tried(candidates.size(), false);
    for (std::size_t k = 0; k < want && have < target && !candidates.empty(); ++k) {
        const std::size_t at = (2 * k + 1) * candidates.size() / (2 * want);
        tried[at] = true;
        have += place(candidates[at]) ? 1 : 0;
    }
    for (std::size_t i = 0; i < candidates.size() && have < target; ++i) {
        if (!tried[i]) {
            have += place(candidates[i]) ? 1 : 0;
        }
    }
    return have;
}

// Whether element k moving between levels a and b changes a stated level count.
bool changesLevelCount(const CurveFacts& facts, std::size_t k, int a, int b, const CurveLevelCount* except = nullptr);

// How run ends move for a stated rounded response: off it (where the curve agrees at more elements
// than stated), off it leaving one more single run each time, or onto it (where fewer).
enum class EndShift { Off, OffAddingSingles, Onto };

// Element k moved to level, kept only where the courses, the longest runs, the long runs around it,
// the reach gaps and (with keepFlips) the single flips all still hold; otherwise put back.
bool moveKeepingRuns(Work& w, const CurveFacts& facts, std::size_t k, int level, ReachGapGuard& gaps,
                     bool keepFlips = true);

// Whether element k, whose run continues over `same` and `same2`, may take `level`, that of the
// run beside it (which continues over `other2`), and keep the number of single runs where one is
// stated: a run of two may hand its element to a single one.
inline bool endShiftKeepsSingles(const Work& w, const CurveFacts& facts, std::size_t k, std::size_t same,
                                 std::size_t same2, std::size_t other2, int level) {
    return w.v[same] == w.v[k] &&
           (!facts.singleRuns || (w.v[same2] == w.v[k] ? w.v[other2] == level : w.v[other2] != level));
}

// The first run end from element `from` on that shift(k, same, same2, other, other2) moves: at
// each change between i and i + 1, element i joins the run after it, else i + 1 the run before
// (k's run goes on over same and same2, the other run over other and other2). After a move,
// `from` lies past it; whether one moved.
template <typename Shift> bool shiftFirstRunEnd(const Work& w, std::size_t& from, Shift&& shift) {
    for (std::size_t i = std::max<std::size_t>(from, 2); i + 3 < kImpedanceCurveLength; ++i) {
        if (w.v[i] != w.v[i + 1] && (shift(i, i - 1, i - 2, i + 1, i + 2) || shift(i + 1, i + 2, i + 3, i, i - 1))) {
            from = i + 2;
            return true;
        }
    }
    return false;
}

// Whether moving element k changes the steps counted by a stated step count: its two pairs
// (k - 1, k) and (k, k + 1) lie one inside the entry's range and one outside.
bool straddlesStepCount(const CurveFacts& facts, std::size_t k);

} // namespace impedance::curve_rules
