// ShortenLongRuns: a stated number of runs of a least length, met by handing elements on.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// The runs of the curve at least minLength long, the shortest first.
std::vector<ElementRange> longRunsShortestFirst(const Work& w, std::size_t minLength) {
    std::vector<ElementRange> runs = equalRuns(w.v, {0, kImpedanceCurveLength - 1});
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [minLength](const ElementRange& r) { return r.to - r.from + 1 < minLength; }),
               runs.end());
    std::stable_sort(runs.begin(), runs.end(),
                     [](const ElementRange& a, const ElementRange& b) { return a.to - a.from < b.to - b.from; });
    return runs;
}

// Whether r is still one whole run of the curve, as it was found.
bool isWholeRun(const Work& w, const ElementRange& r) {
    bool whole = (r.from == 0 || w.v[r.from - 1] != w.v[r.from]) &&
                 (r.to + 1 == kImpedanceCurveLength || w.v[r.to + 1] != w.v[r.to]);
    for (std::size_t j = r.from + 1; j <= r.to && whole; ++j) {
        whole = w.v[j] == w.v[r.from];
    }
    return whole;
}

// One stated number of long runs, met by handing a run's spare elements to a neighbouring run a
// hundredth away, the shortest runs first.
class LongRunShortener {
public:
    LongRunShortener(Work& w, const CurveFacts& facts, const ElementLimits& limits, std::size_t entry)
        : w_(w), facts_(facts), limits_(limits), entry_(entry), stated_(facts.runsOfAtLeast[entry]) {}

    void shorten() {
        const std::vector<ElementRange> runs = longRunsShortestFirst(w_, stated_.minLength);
        count_ = runs.size();
        for (const ElementRange& r : runs) {
            if (count_ <= stated_.count) {
                break;
            }
            if (isWholeRun(w_, r) && r.to - r.from + 1 >= stated_.minLength) {
                shortenRun(r);
            }
        }
    }

private:
    static constexpr std::size_t n = kImpedanceCurveLength;

    // The spare elements of r go to the run after it, else to the run before.
    void shortenRun(const ElementRange& r) {
        const std::size_t spare = r.to - r.from + 2 - stated_.minLength;
        const ElementRange around{r.from == 0 ? 0 : r.from - 1, r.to + 1};
        if (r.to + 1 < n && std::abs(w_.v[r.to + 1] - w_.v[r.to]) == 1 &&
            tryHand({r.to + 1 - spare, r.to}, w_.v[r.to + 1], around)) {
            return;
        }
        if (r.from > 0 && std::abs(w_.v[r.from - 1] - w_.v[r.from]) == 1) {
            tryHand({r.from, r.from + spare - 1}, w_.v[r.from - 1], around);
        }
    }

    // Elements of `hand` take `level`, where each may; kept where the count of such runs over
    // `around` falls and no other stated count changes.
    bool tryHand(const ElementRange& hand, int level, const ElementRange& around) {
        for (std::size_t j = hand.from; j <= hand.to; ++j) {
            if (w_.fixed[j] || inFlatSegment(facts_, j) || !mayFlicker(facts_, j) ||
                !mayTake(facts_, limits_, j, level)) {
                return false;
            }
        }
        const auto first = w_.v.begin() + static_cast<std::ptrdiff_t>(hand.from);
        const auto last = w_.v.begin() + static_cast<std::ptrdiff_t>(hand.to) + 1;
        const std::vector<int> was(first, last);
        const std::vector<std::size_t> before = longRunsIn(w_, facts_, around.from, around.to);
        std::fill(first, last, level);
        std::vector<std::size_t> after = longRunsIn(w_, facts_, around.from, around.to);
        bool holds = after[entry_] < before[entry_];
        for (std::size_t e = 0; e < after.size() && holds; ++e) {
            holds = e == entry_ || after[e] == before[e];
        }
        for (std::size_t j = hand.from; j <= hand.to && holds; ++j) {
            holds = coursesHoldAround(w_, facts_, j);
        }
        if (!holds) {
            std::copy(was.begin(), was.end(), first);
            return false;
        }
        count_ -= before[entry_] - after[entry_];
        return true;
    }

    Work& w_;
    const CurveFacts& facts_;
    const ElementLimits& limits_;
    const std::size_t entry_;
    const CurveRunsOfAtLeast& stated_;
    std::size_t count_ = 0;
};

} // namespace

void shortenLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (std::size_t entry = 0; entry < facts.runsOfAtLeast.size(); ++entry) {
        LongRunShortener(w, facts, limits, entry).shorten();
    }
}

} // namespace impedance::curve_rules
