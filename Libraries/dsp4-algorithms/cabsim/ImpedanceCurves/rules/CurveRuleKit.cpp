// CurveRuleKit: the checks the curve rules share.

#include "cabsim/ImpedanceCurves/rules/CurveRuleKit.h"

namespace impedance::curve_rules {

bool mayFlicker(const CurveFacts& facts, std::size_t i) {
    // One flat, strict or slack-free segment over i is enough to refuse, even where another
    // segment over it would allow the move.
    for (const CurveSegment& seg : facts.shape) {
        if (i >= seg.range.from && i <= seg.range.to &&
            (seg.course == CurveCourse::Flat || seg.strict || seg.slackHundredths < 1)) {
            return false;
        }
    }
    return true;
}

bool mayTake(const CurveFacts& facts, const ElementLimits& limits, std::size_t i, int to) {
    if (to < limits.lo[i] || to > limits.hi[i]) {
        return false;
    }
    // Bounds may overlap, and either side of one may be unstated; the level must meet each stated
    // side, the edge value itself included.
    for (const CurveBound& b : facts.bounds) {
        if (i >= b.range.from && i <= b.range.to &&
            ((b.minHundredths && to < *b.minHundredths) || (b.maxHundredths && to > *b.maxHundredths))) {
            return false;
        }
    }
    return true;
}

bool keepsCourse(const Work& w, const CurveFacts& facts, std::size_t j, int level) {
    for (const CurveSegment& seg : facts.shape) {
        if (j < seg.range.from || j > seg.range.to || seg.course == CurveCourse::Flat) {
            continue;
        }
        if (j == seg.range.from) {
            return false; // the first element sets the course of the whole segment
        }
        const bool rise = seg.course == CurveCourse::Rise;
        // Only elements before j are read, never j itself, so the answer is the same whether or
        // not j already holds the new level.
        int extreme = w.v[seg.range.from];
        for (std::size_t i = seg.range.from + 1; i < j; ++i) {
            extreme = rise ? std::max(extreme, w.v[i]) : std::min(extreme, w.v[i]);
        }
        // In a rise with a slack of 1 whose values before j are 100, 102, 101, the extreme is 102
        // and j may take 101 or 102. 103 is refused although it rises: it would lift the mark that
        // later elements are measured against, and a following 101 would then lie 2 below it.
        if (rise ? (level > extreme || level < extreme - seg.slackHundredths)
                 : (level < extreme || level > extreme + seg.slackHundredths)) {
            return false;
        }
    }
    return true;
}

bool inFlatSegment(const CurveFacts& facts, std::size_t i) {
    for (const CurveSegment& seg : facts.shape) {
        if (seg.course == CurveCourse::Flat && i >= seg.range.from && i <= seg.range.to) {
            return true;
        }
    }
    return false;
}

// Needs from of at least 1 and to of at most v.size() - 2, since both neighbours are read
// unchecked. 5, 6, 5 counts as a flip; 5, 7, 5 does not.
std::size_t singleFlipCount(const std::vector<int>& v, std::size_t from, std::size_t to) {
    std::size_t flips = 0;
    for (std::size_t i = from; i <= to; ++i) {
        flips += v[i - 1] == v[i + 1] && std::abs(v[i] - v[i - 1]) == 1 ? 1 : 0;
    }
    return flips;
}

std::size_t singleFlipsAround(const std::vector<int>& v, std::size_t k) {
    // Clamped before subtracting, so that k = 0 does not wrap. With ten elements, k = 0 checks
    // element 1 alone, k = 5 checks 4 to 6 and k = 9 checks 8 alone.
    const std::size_t from = std::max<std::size_t>(k, 2) - 1;
    const std::size_t to = std::min(k + 1, v.size() - 2);
    return from <= to ? singleFlipCount(v, from, to) : 0;
}

std::vector<ElementRange> equalRuns(const std::vector<int>& v, const ElementRange& r) {
    std::vector<ElementRange> runs;
    // The loop goes one past r.to to close the last run; i > r.to is tested first, so the value
    // beyond the range is not read. 5, 5, 6 over 0..2 gives the runs 0..1 and 2..2.
    for (std::size_t start = r.from, i = r.from + 1; i <= r.to + 1; ++i) {
        if (i > r.to || v[i] != v[start]) {
            runs.push_back({start, i - 1});
            start = i;
        }
    }
    return runs;
}

bool isSingleRun(const std::vector<int>& v, std::size_t j) {
    return (j == 0 || v[j - 1] != v[j]) && (j + 1 == v.size() || v[j + 1] != v[j]);
}

// Neighbours just outside from..to still count, so an element at either end is single only if it
// differs from the value beyond the end too.
std::size_t singleRunsIn(const std::vector<int>& v, std::size_t from, std::size_t to) {
    std::size_t singles = 0;
    for (std::size_t j = from; j <= to; ++j) {
        singles += isSingleRun(v, j) ? 1 : 0;
    }
    return singles;
}

bool runFitsLongestRuns(const Work& w, const CurveFacts& facts, std::size_t k) {
    for (const CurveLongestRun& r : facts.longestRuns) {
        if (k < r.range.from || k > r.range.to) {
            continue;
        }
        // The run is measured only as far as the stated range reaches; equal values beyond its
        // ends do not lengthen it. Checking the run through k is enough after a move of k, because
        // the runs k leaves can only get shorter.
        std::size_t from = k;
        std::size_t to = k;
        while (from > r.range.from && w.v[from - 1] == w.v[k]) {
            --from;
        }
        while (to < r.range.to && w.v[to + 1] == w.v[k]) {
            ++to;
        }
        if (to - from + 1 > r.maxLength) {
            return false;
        }
    }
    return true;
}

std::vector<std::size_t> longRunsIn(const Work& w, const CurveFacts& facts, std::size_t from, std::size_t to) {
    std::vector<std::size_t> counts;
    if (facts.runsOfAtLeast.empty()) {
        return counts;
    }
    const std::size_t n = kImpedanceCurveLength;
    // longRunsAround passes k + 1, which lies past the end when k is the last element.
    to = std::min(to, n - 1);
    // Both ends widen to whole runs first; a run cut at the window would be counted as shorter
    // than it is.
    while (from > 0 && w.v[from - 1] == w.v[from]) {
        --from;
    }
    while (to + 1 < n && w.v[to + 1] == w.v[to]) {
        ++to;
    }
    std::vector<std::size_t> lengths;
    for (std::size_t start = from, i = from + 1; i <= to + 1; ++i) {
        if (i > to || w.v[i] != w.v[start]) {
            lengths.push_back(i - start);
            start = i;
        }
    }
    // One count for each stated entry, in their order, so that two results can be compared with ==
    // before and after a move.
    for (const CurveRunsOfAtLeast& r : facts.runsOfAtLeast) {
        counts.push_back(static_cast<std::size_t>(
            std::count_if(lengths.begin(), lengths.end(), [&r](std::size_t l) { return l >= r.minLength; })));
    }
    return counts;
}

std::vector<std::size_t> longRunsAround(const Work& w, const CurveFacts& facts, std::size_t k) {
    // A move of k leaves k - 1 and k + 1 as they are, so the widened window covers the same
    // elements before and after, and a difference in the counts comes from the move alone. With a
    // least length of 3, turning 5, 5, 5, 5 into 5, 6, 5, 5 takes the count from 1 to 0.
    return longRunsIn(w, facts, k == 0 ? 0 : k - 1, k + 1);
}

bool coursesHoldAround(const Work& w, const CurveFacts& facts, std::size_t k) {
    for (const CurveSegment& seg : facts.shape) {
        if (k < seg.range.from || k > seg.range.to || seg.course == CurveCourse::Flat) {
            continue;
        }
        const bool rise = seg.course == CurveCourse::Rise;
        // The whole segment is walked again because a new extreme at k changes how far the
        // elements after it lie below. Unlike keepsCourse, this accepts a k that passes the
        // extreme, as long as the later elements stay within the slack.
        int extreme = w.v[seg.range.from];
        std::size_t dip = 0;
        for (std::size_t i = seg.range.from + 1; i <= seg.range.to; ++i) {
            const int d = rise ? w.v[i] - w.v[i - 1] : w.v[i - 1] - w.v[i];
            const int below = rise ? extreme - w.v[i] : w.v[i] - extreme;
            if ((seg.strict && d <= 0) || below > seg.slackHundredths) {
                return false;
            }
            // An element back at the extreme ends the dip. In a rise with a slack of 1 and a
            // longest dip of 1, 100, 101, 100, 101 holds, while 100, 101, 100, 100 fails at its
            // last element.
            dip = below > 0 ? dip + 1 : 0;
            if (seg.maxDipLength && dip > *seg.maxDipLength) {
                return false;
            }
            extreme = rise ? std::max(extreme, w.v[i]) : std::min(extreme, w.v[i]);
        }
    }
    return true;
}

bool inStepCountRange(const CurveFacts& facts, std::size_t j) {
    return std::any_of(facts.stepCounts.begin(), facts.stepCounts.end(),
                       [j](const CurveStepCounts& c) { return j >= c.range.from && j <= c.range.to; });
}

bool keepsAlternation(Work& w, const CurveFacts& facts, const ElementLimits& limits, std::size_t j, int level,
                      bool passExtreme) {
    const bool firstOfASegment = std::any_of(facts.shape.begin(), facts.shape.end(), [j](const CurveSegment& seg) {
        return seg.course != CurveCourse::Flat && seg.range.from == j;
    });
    // The end elements are refused first because an alternation needs a neighbour on each side.
    // With passExtreme, only a segment's first element is barred here, and coursesHoldAround below
    // judges the rest of the course.
    if (j == 0 || j + 1 >= kImpedanceCurveLength || w.fixed[j] || !mayFlicker(facts, j) ||
        !mayTake(facts, limits, j, level) || (passExtreme ? firstOfASegment : !keepsCourse(w, facts, j, level))) {
        return false;
    }
    const std::vector<std::size_t> longBefore = longRunsAround(w, facts, j);
    const int was = w.v[j];
    w.v[j] = level;
    const bool kept =
        coursesHoldAround(w, facts, j) && runFitsLongestRuns(w, facts, j) && longRunsAround(w, facts, j) == longBefore;
    // The level is put back whether it passed or not: this is a trial, and the caller makes the
    // move itself.
    w.v[j] = was;
    return kept;
}

std::size_t reachGapFaults(const Work& w, const CurveFacts& facts) {
    std::size_t faults = 0;
    for (const CurveReachGaps& g : facts.reachGaps) {
        const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, g.range);
        // The first level has no gap before it, so fewer than two levels give no fault. First
        // reaches at 10, 12 and 16 with gaps of 3 to 5 allowed make one fault, the gap of 2.
        for (std::size_t k = 1; k < levels.size(); ++k) {
            const std::size_t gap = levels[k].first - levels[k - 1].first;
            faults += gap < g.minGap || gap > g.maxGap ? 1 : 0;
        }
    }
    return faults;
}

std::vector<int> statedRoundedResponse(const CurveFacts& facts) {
    std::vector<int> rounded;
    if (!facts.roundedResponse.empty()) {
        const CurveRoundedResponse& first = facts.roundedResponse.front();
        for (const double db : countedModelCurveResponseDb(first.modelName, first.frequencyScale, first.wholeHertz, first.builtDesign)) {
            rounded.push_back(static_cast<int>(std::lround(db * 100.0)));
        }
    }
    return rounded;
}

std::size_t fallBacksOfLength(const std::vector<int>& v, std::size_t from, std::size_t to, std::size_t length) {
    std::size_t count = 0;
    // Starts at 1 at the earliest, as v[e - 1] is read, and stops where the element after the
    // fall-back would lie past the end.
    for (std::size_t e = std::max<std::size_t>(from, 1); e <= to && e + length < v.size(); ++e) {
        const int level = v[e - 1];
        bool held = v[e] == level - 1;
        for (std::size_t k = e + 1; held && k < e + length; ++k) {
            held = v[k] == level - 1;
        }
        // The length must match exactly: 5, 4, 4, 5 counts for length 2, but 5, 4, 4, 4, 5 does
        // not, since the level is not yet back after two elements.
        count += held && v[e + length] == level ? 1 : 0;
    }
    return count;
}

bool changesLevelCount(const CurveFacts& facts, std::size_t k, int a, int b, const CurveLevelCount* except) {
    return std::any_of(facts.levelCounts.begin(), facts.levelCounts.end(), [&](const CurveLevelCount& c) {
        // A move changes the count of the level it leaves as well as the one it reaches, so either
        // match is enough. `except` is compared by address and so must point into
        // facts.levelCounts, not at a copy.
        return &c != except && k >= c.range.from && k <= c.range.to && (c.hundredths == a || c.hundredths == b);
    });
}

bool moveKeepingRuns(Work& w, const CurveFacts& facts, std::size_t k, int level, ReachGapGuard& gaps, bool keepFlips) {
    const int was = w.v[k];
    // The runs and flips must be counted before the level is written, as the checks after it
    // compare against them.
    const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
    const bool flips = keepFlips && facts.singleFlips;
    const std::size_t flipsBefore = flips ? singleFlipsAround(w.v, k) : 0;
    w.v[k] = level;
    if (!coursesHoldAround(w, facts, k) || !runFitsLongestRuns(w, facts, k) ||
        longRunsAround(w, facts, k) != longBefore || !gaps.keeps(w, k, was) ||
        (flips && singleFlipsAround(w.v, k) != flipsBefore)) {
        w.v[k] = was;
        return false;
    }
    gaps.moved();
    return true;
}

bool straddlesStepCount(const CurveFacts& facts, std::size_t k) {
    return std::any_of(facts.stepCounts.begin(), facts.stepCounts.end(), [k](const CurveStepCounts& c) {
        // A pair is named by its first element. For a range of 10..20, k = 10 and k = 20 straddle;
        // k = 15 has both pairs inside and k = 25 both outside.
        const auto inside = [&c](std::size_t pair) { return pair >= c.range.from && pair + 1 <= c.range.to; };
        return k > 0 && inside(k - 1) != inside(k);
    });
}

FallBackLevels::FallBackLevels(const Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    for (const CurveFallBacks& b : facts.fallBacks) {
        if (b.falling || b.most) {
            continue; // a count over a rise only: more fall-backs never break a `most`
        }
        std::set<int> allowed;
        std::vector<int> others;
        for (const CurveRiseLevel& l : curveRiseLevels(w.v, b.range)) {
            // The second element of the level is the one tested; it must have an equal element
            // after it, so that stepping down by one there makes a fall-back and not a longer
            // fall.
            const std::size_t j = l.first + 1;
            const bool movable = j + 1 <= l.last && w.v[j] == l.hundredths && w.v[j + 1] == l.hundredths &&
                                 !w.fixed[j] && mayFlicker(facts, j) && mayTake(facts, limits, j, l.hundredths - 1);
            if (l.fallBacks > 0) {
                allowed.insert(l.hundredths);
            } else if (movable) {
                others.push_back(l.hundredths);
            }
        }
        // The comparison keeps the unsigned subtraction from wrapping when enough levels already
        // fall back. Since `more` is at most others.size(), the picks below are all different.
        const std::size_t more = std::min(others.size(), b.count > allowed.size() ? b.count - allowed.size() : 0);
        for (std::size_t k = 0; k < more; ++k) {
            // Takes the middle of each of `more` equal shares: of 10 levels with 2 wanted, those
            // at indices 2 and 7.
            allowed.insert(others[(2 * k + 1) * others.size() / (2 * more)]);
        }
        // An empty set is stored too, and makes allow() refuse every alternation in the range past
        // its first element.
        ranges_.push_back({b.range, std::move(allowed)});
    }
}

bool ReachGapGuard::keeps(const Work& w, std::size_t k, int was) {
    // w.v[k] already holds the new level here. Moves left over from an earlier call that were not
    // confirmed by moved() are dropped.
    pending_.clear();
    std::size_t faults = faults_;
    for (std::size_t r = 0; r < firsts_.size(); ++r) {
        const CurveReachGaps& g = facts_.reachGaps[r];
        std::vector<std::size_t>& firsts = firsts_[r];
        if (k + 1 < g.range.from || k > g.range.to) {
            continue;
        }
        if (k <= g.range.from) { // the level the rise starts from
            // The recount replaces the tracked state at once through refind(), which also empties
            // pending_, so a following moved() has nothing left to apply.
            return reachGapFaults(w, facts_) <= faults_ && refind(w);
        }
        const auto at = std::lower_bound(firsts.begin(), firsts.end(), k);
        if (at == firsts.end() || *at > k + 1) {
            continue; // no first reach moves
        }
        const std::size_t p = static_cast<std::size_t>(at - firsts.begin());
        std::size_t moved = firsts[p];
        // In 5, 5, 6, 6 the level 6 is first reached at index 2. Lowering index 2 to 5 shifts that
        // to index 3; raising index 1 to 6 shifts it to index 1.
        if (firsts[p] == k && w.v[k] < was && k + 1 <= g.range.to && w.v[k + 1] == was) {
            moved = k + 1;
        } else if (firsts[p] == k + 1 && w.v[k] > was && w.v[k] == w.v[k + 1]) {
            moved = k;
        } else if (firsts[p] == k || w.v[k] > was) {
            return reachGapFaults(w, facts_) <= faults_ && refind(w);
        }
        const auto fault = [&](std::size_t a, std::size_t b) { return b - a < g.minGap || b - a > g.maxGap ? 1 : 0; };
        // The old fault of each neighbouring gap is taken out and the new one added. With gaps of
        // 3 to 5 allowed and first reaches at 10, 14 and 17, moving 14 to 15 turns the gaps 4 and
        // 3 into 5 and 2, one fault more.
        if (p > 0) {
            faults = faults - fault(firsts[p - 1], firsts[p]) + fault(firsts[p - 1], moved);
        }
        if (p + 1 < firsts.size()) {
            faults = faults - fault(firsts[p], firsts[p + 1]) + fault(moved, firsts[p + 1]);
        }
        pending_.push_back({r, p, moved});
    }
    // The total over all ranges is compared, so faults the curve already had are tolerated, and
    // one removed in one range can offset one added in another.
    if (faults > faults_) {
        return false;
    }
    pendingFaults_ = faults;
    return true;
}

void ReachGapGuard::find(const Work& w) {
    firsts_.clear();
    for (const CurveReachGaps& g : facts_.reachGaps) {
        std::vector<std::size_t> firsts;
        for (const CurveRiseLevel& l : curveRiseLevels(w.v, g.range)) {
            firsts.push_back(l.first);
        }
        // Pushed even when empty, because keeps() uses the same index for firsts_ and
        // facts_.reachGaps.
        firsts_.push_back(std::move(firsts));
    }
    faults_ = reachGapFaults(w, facts_);
}

} // namespace impedance::curve_rules
