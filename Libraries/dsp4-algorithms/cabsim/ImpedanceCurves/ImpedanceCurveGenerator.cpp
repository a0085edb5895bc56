// ImpedanceCurveGenerator: builds one curve, in hundredths of a dB, from its facts. The steps and
// their order are defined in data/README.md ("Generation"); the checks of the same facts are in
// the tests beside the library.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"
#include "common/ImpedanceModelFactory.h"

namespace impedance {

namespace {

constexpr float kCurveSampleRate = 44100.0f;

// At most this many passes of the shape, step and bound rules, stopping at the first pass that
// moves nothing: each pass only moves free values towards the values around them, and two passes
// settle every curve of the data; the third is a margin.
constexpr int kEnforcePasses = 3;

struct Work {
    std::vector<int> v;
    std::vector<bool> fixed;
};

// Anchors (pins and both ends of each run) joined by straight lines, rounded to hundredths; held
// flat before the first anchor and after the last.
std::vector<int> fromRows(const CurveFacts& facts) {
    std::vector<std::pair<std::size_t, int>> anchors;
    for (const CurvePin& p : facts.pins) {
        anchors.emplace_back(p.element, p.hundredths);
    }
    for (const CurveRun& r : facts.runs) {
        anchors.emplace_back(r.range.from, r.hundredths);
        anchors.emplace_back(r.range.to, r.hundredths);
    }
    std::vector<int> v(kImpedanceCurveLength, 0);
    if (anchors.empty()) {
        return v;
    }
    std::sort(anchors.begin(), anchors.end());
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        auto next = std::lower_bound(anchors.begin(), anchors.end(), std::make_pair(i, INT_MIN));
        if (next == anchors.begin()) {
            v[i] = next->second;
        } else if (next == anchors.end()) {
            v[i] = anchors.back().second;
        } else {
            const auto& before = *(next - 1);
            const double t = static_cast<double>(i - before.first) / static_cast<double>(next->first - before.first);
            v[i] = static_cast<int>(std::lround(before.second + t * (next->second - before.second)));
        }
    }
    return v;
}

// For each element of `range`, the tightest fixed value after it within the range: the least
// (rise) or the greatest (fall) of the later fixed values.
std::vector<std::optional<int>> laterFixedLimit(const Work& w, const ElementRange& range, bool least) {
    std::vector<std::optional<int>> limit(range.to - range.from + 1);
    std::optional<int> running;
    for (std::size_t i = range.to + 1; i-- > range.from;) {
        limit[i - range.from] = running;
        if (w.fixed[i]) {
            running = running ? (least ? std::min(*running, w.v[i]) : std::max(*running, w.v[i])) : w.v[i];
        }
    }
    return limit;
}

void enforceSegment(Work& w, const CurveSegment& seg) {
    const ElementRange& r = seg.range;
    if (seg.course == CurveCourse::Flat) {
        for (std::size_t i = r.from + 1; i <= r.to; ++i) {
            if (!w.fixed[i]) {
                w.v[i] = w.v[r.from];
            }
        }
        return;
    }
    const bool rise = seg.course == CurveCourse::Rise;
    const std::vector<std::optional<int>> later = laterFixedLimit(w, r, rise);
    int extreme = w.v[r.from]; // the highest (rise) or lowest (fall) value so far
    for (std::size_t i = r.from + 1; i <= r.to; ++i) {
        if (!w.fixed[i]) {
            const std::optional<int>& limit = later[i - r.from];
            if (rise) {
                int lo = seg.strict ? w.v[i - 1] + 1 : extreme - seg.slackHundredths;
                int hi = limit ? std::max(lo, *limit + seg.slackHundredths) : INT_MAX;
                w.v[i] = std::clamp(w.v[i], lo, hi);
            } else {
                int hi = seg.strict ? w.v[i - 1] - 1 : extreme + seg.slackHundredths;
                int lo = limit ? std::min(hi, *limit - seg.slackHundredths) : INT_MIN;
                w.v[i] = std::clamp(w.v[i], lo, hi);
            }
        }
        extreme = rise ? std::max(extreme, w.v[i]) : std::min(extreme, w.v[i]);
    }
}

// Each free value moves into the reach of its left neighbour and of the next fixed value (which
// the steps must still be able to reach). A limit on rises alone (or falls alone) bounds the value
// from one side only.
void enforceSteps(Work& w, const CurveStepLimit& limit) {
    const ElementRange& r = limit.range;
    const int m = limit.maxHundredths;
    const bool rises = limit.direction != StepDirection::Fall;
    const bool falls = limit.direction != StepDirection::Rise;
    std::optional<std::size_t> nextFixed;
    std::vector<std::optional<std::size_t>> nextFixedOf(r.to - r.from + 1);
    for (std::size_t i = r.to + 1; i-- > r.from;) {
        nextFixedOf[i - r.from] = nextFixed;
        if (w.fixed[i]) {
            nextFixed = i;
        }
    }
    for (std::size_t i = r.from + 1; i <= r.to; ++i) {
        if (w.fixed[i]) {
            continue;
        }
        int lo = falls ? w.v[i - 1] - m : INT_MIN;
        int hi = rises ? w.v[i - 1] + m : INT_MAX;
        if (const std::optional<std::size_t>& j = nextFixedOf[i - r.from]) {
            const int reach = m * static_cast<int>(*j - i);
            if (rises) {
                lo = std::max(lo, w.v[*j] - reach);
            }
            if (falls) {
                hi = std::min(hi, w.v[*j] + reach);
            }
        }
        w.v[i] = lo <= hi ? std::clamp(w.v[i], lo, hi) : (w.v[i] < hi ? hi : lo);
    }
}

// A largest step as step limits: `value` at the pairs that take it, one hundredth less at every
// other pair of the range (every pair, when the pairs are not named).
std::vector<CurveStepLimit> largestStepLimits(const CurveLargestStep& largest) {
    const ElementRange& r = largest.range;
    if (!largest.at) {
        return {{r, largest.hundredths, largest.direction}};
    }
    std::vector<CurveStepLimit> limits;
    std::size_t from = r.from; // first element of the current stretch of pairs below the largest
    std::vector<std::size_t> at = *largest.at;
    std::sort(at.begin(), at.end());
    for (const std::size_t e : at) {
        if (e < r.from || e >= r.to) {
            continue;
        }
        if (e > from) {
            limits.push_back({{from, e}, largest.hundredths - 1, largest.direction});
        }
        limits.push_back({{e, e + 1}, largest.hundredths, largest.direction});
        from = e + 1;
    }
    if (from < r.to) {
        limits.push_back({{from, r.to}, largest.hundredths - 1, largest.direction});
    }
    return limits;
}

// Each element's frequency on the axis of a line: the element itself or the log of its frequency.
double lineAxisPosition(LineAxis axis, std::size_t i) {
    return axis == LineAxis::Element ? static_cast<double>(i) : std::log(curveElementFrequencyHz(i));
}

// The hundredths every element must stay within to meet the tolerances to the model responses and
// the distances to the lines; [INT_MIN, INT_MAX] where nothing is stated.
struct ElementLimits {
    std::vector<int> lo = std::vector<int>(kImpedanceCurveLength, INT_MIN);
    std::vector<int> hi = std::vector<int>(kImpedanceCurveLength, INT_MAX);

    // Keeps every element i of [from, to] within maxDb of centreDb(i).
    template <typename Centre>
    void within(std::size_t from, std::size_t to, double maxDb, Centre centreDb) {
        constexpr double kEdge = 1e-7; // a level exactly maxDb away still holds
        for (std::size_t i = from; i <= to; ++i) {
            const double c = centreDb(i);
            if (!std::isfinite(c)) {
                continue;
            }
            int l = static_cast<int>(std::ceil((c - maxDb) * 100.0 - kEdge));
            int h = static_cast<int>(std::floor((c + maxDb) * 100.0 + kEdge));
            if (l > h) { // narrower than a hundredth: the nearest one
                l = h = static_cast<int>(std::lround(c * 100.0));
            }
            lo[i] = std::max(lo[i], l);
            hi[i] = std::min(hi[i], h);
        }
    }
};

ElementLimits elementLimits(const CurveFacts& facts) {
    ElementLimits limits;
    for (const CurveTolerance& t : facts.tolerance) {
        const std::vector<double> db = impedanceModelCurveResponseDb(t.modelName, t.frequencyScale, t.wholeHertz);
        if (!db.empty()) {
            limits.within(t.range.from, t.range.to, t.maxDb, [&db](std::size_t i) { return db[i]; });
        }
    }
    std::vector<std::optional<int>> pinned(kImpedanceCurveLength);
    for (const CurvePin& p : facts.pins) {
        pinned[p.element] = p.hundredths;
    }
    for (const CurveRun& r : facts.runs) {
        for (std::size_t i = r.range.from; i <= r.range.to; ++i) {
            pinned[i] = r.hundredths;
        }
    }
    for (const CurveLines& l : facts.lines) {
        for (std::size_t k = 0; k + 1 < l.through.size(); ++k) {
            const std::size_t a = l.through[k];
            const std::size_t b = l.through[k + 1];
            if (!pinned[a] || !pinned[b] || b - a < 2) {
                continue;
            }
            const double xa = lineAxisPosition(l.axis, a);
            const double xb = lineAxisPosition(l.axis, b);
            const double va = *pinned[a] / 100.0;
            const double vb = *pinned[b] / 100.0;
            const auto line = [&](std::size_t i) {
                return va + (vb - va) * (lineAxisPosition(l.axis, i) - xa) / (xb - xa);
            };
            if (std::max(a + 1, l.over.from) <= std::min(b - 1, l.over.to)) {
                limits.within(std::max(a + 1, l.over.from), std::min(b - 1, l.over.to), l.maxDb, line);
            }
            // Where the largest distance is stated to lie, every element elsewhere stays within the
            // least that largest distance can be, so the largest falls where stated.
            if (l.largestIn && l.largestAtLeastDb) {
                const ElementRange& in = *l.largestIn;
                if (a + 1 < in.from) {
                    limits.within(a + 1, std::min(b - 1, in.from - 1), *l.largestAtLeastDb, line);
                }
                if (b - 1 > in.to) {
                    limits.within(std::max(a + 1, in.to + 1), b - 1, *l.largestAtLeastDb, line);
                }
            }
        }
    }
    return limits;
}

// The stated differences to other curves as limits: within the band around the values of a curve
// generated before this one, else around the values that curve's data fixes (pins, runs, chosen
// values) and within its bounds moved by the band.
void addDifferenceLimits(ElementLimits& limits, const CurveFacts& facts,
                         const std::map<std::string, const std::vector<int>*>& generatedBefore) {
    const auto narrow = [&limits](std::size_t i, int lo, int hi) {
        limits.lo[i] = std::max(limits.lo[i], lo);
        limits.hi[i] = std::min(limits.hi[i], hi);
    };
    for (const CurveDifference& d : facts.differences) {
        const auto found = generatedBefore.find(d.name);
        if (found != generatedBefore.end()) {
            const std::vector<int>& other = *found->second;
            for (std::size_t i = d.range.from; i <= d.range.to && i < other.size(); ++i) {
                narrow(i, other[i] + d.minHundredths, other[i] + d.maxHundredths);
            }
            continue;
        }
        const CurveFacts* other = findImpedanceCurveFacts(d.name);
        if (other == nullptr) {
            continue;
        }
        const auto inRange = [&d](std::size_t i) { return i >= d.range.from && i <= d.range.to; };
        for (const CurveBound& b : other->bounds) {
            for (std::size_t i = std::max(b.range.from, d.range.from); i <= std::min(b.range.to, d.range.to); ++i) {
                narrow(i, b.minHundredths ? *b.minHundredths + d.minHundredths : INT_MIN,
                       b.maxHundredths ? *b.maxHundredths + d.maxHundredths : INT_MAX);
            }
        }
        for (const CurveRun& r : other->runs) {
            for (std::size_t i = r.range.from; i <= r.range.to; ++i) {
                if (inRange(i)) {
                    narrow(i, r.hundredths + d.minHundredths, r.hundredths + d.maxHundredths);
                }
            }
        }
        for (const std::vector<CurvePin>* fixedValues : {&other->chosen, &other->pins}) {
            for (const CurvePin& p : *fixedValues) {
                if (inRange(p.element)) {
                    narrow(p.element, p.hundredths + d.minHundredths, p.hundredths + d.maxHundredths);
                }
            }
        }
    }
}

void enforceBound(Work& w, const CurveBound& b) {
    for (std::size_t i = b.range.from; i <= b.range.to; ++i) {
        if (w.fixed[i]) {
            continue;
        }
        if (b.minHundredths) {
            w.v[i] = std::max(w.v[i], *b.minHundredths);
        }
        if (b.maxHundredths) {
            w.v[i] = std::min(w.v[i], *b.maxHundredths);
        }
    }
}

// Whether element i may move one hundredth off its run without breaking a shape: it lies in no
// segment, or only in rises and falls that allow a slack of a hundredth.
bool mayFlicker(const CurveFacts& facts, std::size_t i) {
    for (const CurveSegment& seg : facts.shape) {
        if (i >= seg.range.from && i <= seg.range.to &&
            (seg.course == CurveCourse::Flat || seg.strict || seg.slackHundredths < 1)) {
            return false;
        }
    }
    return true;
}

// Whether element i may take the level `to`: within its limits and every bound over it.
bool mayTake(const CurveFacts& facts, const ElementLimits& limits, std::size_t i, int to) {
    if (to < limits.lo[i] || to > limits.hi[i]) {
        return false;
    }
    for (const CurveBound& b : facts.bounds) {
        if (i >= b.range.from && i <= b.range.to &&
            ((b.minHundredths && to < *b.minHundredths) || (b.maxHundredths && to > *b.maxHundredths))) {
            return false;
        }
    }
    return true;
}

// Breaks every run longer than a `longestRun` maximum: walking the run, the last free element
// before a stretch grows too long takes the level of the run's next (else previous) neighbour, where
// the limits, bounds and shapes let it, as the stored curves alternate between two hundredths at a
// change of level.
void breakLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    for (const CurveLongestRun& r : facts.longestRuns) {
        if (r.maxLength < 2) {
            continue; // "no two neighbours equal" is the shapes' to meet
        }
        std::size_t start = r.range.from;
        for (std::size_t i = r.range.from + 1; i <= r.range.to + 1; ++i) {
            if (i <= r.range.to && w.v[i] == w.v[start]) {
                continue;
            }
            const std::size_t end = i - 1; // the run is start..end
            if (end - start + 1 > r.maxLength) {
                const int level = w.v[start];
                std::vector<int> levels;
                if (i < kImpedanceCurveLength && std::abs(w.v[i] - level) == 1) {
                    levels.push_back(w.v[i]);
                }
                if (start > 0 && std::abs(w.v[start - 1] - level) == 1) {
                    levels.push_back(w.v[start - 1]);
                }
                std::optional<std::size_t> lastBreak;  // the stretch runs from the element after it
                std::optional<std::pair<std::size_t, int>> candidate;
                for (std::size_t k = start; k <= end; ++k) {
                    const std::size_t stretchStart = lastBreak ? *lastBreak + 1 : start;
                    if (k - stretchStart + 1 > r.maxLength && candidate && candidate->first >= stretchStart) {
                        w.v[candidate->first] = candidate->second;
                        lastBreak = candidate->first;
                        candidate.reset();
                    }
                    if (!w.fixed[k] && mayFlicker(facts, k)) {
                        for (const int to : levels) {
                            if (mayTake(facts, limits, k, to)) {
                                candidate = std::make_pair(k, to);
                                break;
                            }
                        }
                    }
                }
            }
            start = i;
        }
    }
}

// Breaks every dip longer than its segment's `maxDipLength`: walking the dip (the elements in a row
// below the highest value before them in a rise, above the lowest in a fall), the last free element
// before it grows too long that may take the extreme level (within its limits and bounds, in no
// strict, flat or slack-free segment) takes it, and the dip counts anew after it.
void breakLongDips(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    for (const CurveSegment& seg : facts.shape) {
        if (!seg.maxDipLength || seg.course == CurveCourse::Flat) {
            continue;
        }
        const bool rise = seg.course == CurveCourse::Rise;
        int extreme = w.v[seg.range.from];
        std::size_t dip = 0;
        constexpr std::size_t kNone = SIZE_MAX;
        std::size_t candidate = kNone; // the last element of the dip that may take the extreme
        for (std::size_t i = seg.range.from + 1; i <= seg.range.to; ++i) {
            const bool inDip = rise ? w.v[i] < extreme : w.v[i] > extreme;
            if (!inDip) {
                dip = 0;
                candidate = kNone;
                extreme = rise ? std::max(extreme, w.v[i]) : std::min(extreme, w.v[i]);
                continue;
            }
            ++dip;
            if (!w.fixed[i] && mayFlicker(facts, i) && mayTake(facts, limits, i, extreme)) {
                candidate = i;
            }
            if (dip > *seg.maxDipLength && candidate != kNone) {
                w.v[candidate] = extreme;
                dip = i - candidate;
                candidate = kNone;
                for (std::size_t k = i - dip + 1; k <= i; ++k) {
                    if (!w.fixed[k] && mayFlicker(facts, k) && mayTake(facts, limits, k, extreme)) {
                        candidate = k;
                    }
                }
            }
        }
    }
}

// Whether element j may take `level` inside the rises and falls over it: no higher than the
// highest value before it in the segment and no more than the slack below it (a fall mirrors it),
// so neither j nor the elements after it break the course; a segment's first element stays.
bool keepsCourse(const Work& w, const CurveFacts& facts, std::size_t j, int level) {
    for (const CurveSegment& seg : facts.shape) {
        if (j < seg.range.from || j > seg.range.to || seg.course == CurveCourse::Flat) {
            continue;
        }
        if (j == seg.range.from) {
            return false; // the first element sets the course of the whole segment
        }
        const bool rise = seg.course == CurveCourse::Rise;
        int extreme = w.v[seg.range.from];
        for (std::size_t i = seg.range.from + 1; i < j; ++i) {
            extreme = rise ? std::max(extreme, w.v[i]) : std::min(extreme, w.v[i]);
        }
        if (rise ? (level > extreme || level < extreme - seg.slackHundredths)
                 : (level < extreme || level > extreme + seg.slackHundredths)) {
            return false;
        }
    }
    return true;
}

// Whether element i lies in a flat shape segment, whose values never move.
bool inFlatSegment(const CurveFacts& facts, std::size_t i) {
    for (const CurveSegment& seg : facts.shape) {
        if (seg.course == CurveCourse::Flat && i >= seg.range.from && i <= seg.range.to) {
            return true;
        }
    }
    return false;
}

// Where a run is still too long (a monotone stretch gives no room to alternate), its last elements
// take the level of the run after it, or its first elements the level of the run before it, when
// that level is one hundredth away and the elements may take it: the change of level moves, and the
// course stays as it was. Runs later in the curve absorb the shift in turn.
void shiftLongRunEnds(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    for (const CurveLongestRun& r : facts.longestRuns) {
        if (r.maxLength < 2) {
            continue;
        }
        std::size_t start = r.range.from;
        for (std::size_t i = r.range.from + 1; i <= r.range.to + 1; ++i) {
            if (i <= r.range.to && w.v[i] == w.v[start]) {
                continue;
            }
            const std::size_t end = i - 1;
            const std::size_t length = end - start + 1;
            if (length > r.maxLength) {
                const std::size_t excess = length - r.maxLength;
                const auto movable = [&](std::size_t from, std::size_t to, int level) {
                    for (std::size_t j = from; j <= to; ++j) {
                        if (w.fixed[j] || inFlatSegment(facts, j) || !mayTake(facts, limits, j, level)) {
                            return false;
                        }
                    }
                    return true;
                };
                const int level = w.v[start];
                // Only to a run that starts inside the range, whose length this entry still sees.
                if (i <= r.range.to && std::abs(w.v[i] - level) == 1 && movable(end + 1 - excess, end, w.v[i])) {
                    for (std::size_t j = end + 1 - excess; j <= end; ++j) {
                        w.v[j] = w.v[i];
                    }
                    i = end + 1 - excess; // the next run now starts here
                } else if (start > 0 && std::abs(w.v[start - 1] - level) == 1 &&
                           movable(start, start + excess - 1, w.v[start - 1])) {
                    for (std::size_t j = start; j < start + excess; ++j) {
                        w.v[j] = w.v[start - 1];
                    }
                }
            }
            start = i;
        }
        // Then from the top down, for the excess that met a fixed end: the first elements of a run
        // still too long take the level of the run before it, which absorbs them in turn.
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
                bool movable = true;
                for (std::size_t j = first; j < first + excess && movable; ++j) {
                    movable = !w.fixed[j] && !inFlatSegment(facts, j) && mayTake(facts, limits, j, level);
                }
                if (movable) {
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
}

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

// Where a number of steps followed by a fall-back is stated over a rise: the levels that may take
// alternations there, chosen before any is placed. An alternation inside the range adds a fall-back
// to the higher of its two levels; the levels that fall back already keep theirs, and as many more
// as the count asks are chosen, evenly spread, among those whose second element may take the
// level below (where the first round of alternations reaches).
class FallBackLevels {
public:
    FallBackLevels(const Work& w, const CurveFacts& facts, const ElementLimits& limits) {
        for (const CurveFallBacks& b : facts.fallBacks) {
            if (b.falling) {
                continue; // checked only
            }
            std::set<int> allowed;
            std::vector<int> others;
            for (const CurveRiseLevel& l : curveRiseLevels(w.v, b.range)) {
                const std::size_t j = l.first + 1;
                const bool movable = j + 1 <= l.last && w.v[j] == l.hundredths && w.v[j + 1] == l.hundredths &&
                                     !w.fixed[j] && mayFlicker(facts, j) && mayTake(facts, limits, j, l.hundredths - 1);
                if (l.fallBacks > 0) {
                    allowed.insert(l.hundredths);
                } else if (movable) {
                    others.push_back(l.hundredths);
                }
            }
            const std::size_t more = std::min(others.size(), b.count > allowed.size() ? b.count - allowed.size() : 0);
            for (std::size_t k = 0; k < more; ++k) {
                allowed.insert(others[(2 * k + 1) * others.size() / (2 * more)]);
            }
            ranges_.push_back({b.range, std::move(allowed)});
        }
    }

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
std::size_t singleFlipCount(const std::vector<int>& v, std::size_t from, std::size_t to) {
    std::size_t flips = 0;
    for (std::size_t i = from; i <= to; ++i) {
        flips += v[i - 1] == v[i + 1] && std::abs(v[i] - v[i - 1]) == 1 ? 1 : 0;
    }
    return flips;
}

// The single flips that a move of element k can make or undo: those of k - 1, k and k + 1.
std::size_t singleFlipsAround(const std::vector<int>& v, std::size_t k) {
    const std::size_t from = std::max<std::size_t>(k, 2) - 1;
    const std::size_t to = std::min(k + 1, v.size() - 2);
    return from <= to ? singleFlipCount(v, from, to) : 0;
}

// Stated counts of steps of a hundredth, and a stated run count, that the curve falls short of are
// met with alternations (a run count only when it lies an even number of runs above).
void addAlternations(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    const FallBackLevels fallBacks(w, facts, limits);
    // Ranges with a stated mean run length take their alternations first, up to the fewest runs
    // that mean allows; the counts below then place none inside them.
    const auto runsIn = [&](const ElementRange& r) {
        std::size_t runs = 1;
        for (std::size_t i = r.from; i < r.to; ++i) {
            runs += w.v[i + 1] != w.v[i] ? 1 : 0;
        }
        return runs;
    };
    for (const CurveMeanRunLength& m : facts.meanRunLengths) {
        const double length = static_cast<double>(m.range.to - m.range.from + 1);
        const auto fewest = static_cast<std::size_t>(std::ceil(length / m.maxLength - 1e-9));
        std::size_t runs = runsIn(m.range);
        alternate(
            w, facts, limits, m.range, [&] { return runs < fewest; }, [&] { runs += 2; },
            [&](std::size_t j, int level) { return fallBacks.allow(w, j, level); });
    }
    const auto outsideMeanRanges = [&](std::size_t j, int level) {
        return fallBacks.allow(w, j, level) &&
               std::none_of(facts.meanRunLengths.begin(), facts.meanRunLengths.end(),
                            [j](const CurveMeanRunLength& m) { return j >= m.range.from && j <= m.range.to; });
    };
    // Counts of a hundredth's steps over a narrower range take their alternations first; the wider
    // counts then place none inside that range.
    std::vector<const CurveStepCounts*> hundredthCounts;
    for (const CurveStepCounts& c : facts.stepCounts) {
        if (c.stepHundredths && *c.stepHundredths == 1) {
            hundredthCounts.push_back(&c);
        }
    }
    std::stable_sort(hundredthCounts.begin(), hundredthCounts.end(), [](const CurveStepCounts* a, const CurveStepCounts* b) {
        return a->range.to - a->range.from < b->range.to - b->range.from;
    });
    for (const CurveStepCounts* counted : hundredthCounts) {
        const CurveStepCounts& up = *counted;
        const ElementRange& r = up.range;
        const auto outsideNarrowerCounts = [&](std::size_t j, int level) {
            return outsideMeanRanges(j, level) &&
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
    if (facts.runCount) {
        std::size_t runs = 1;
        for (std::size_t i = 0; i + 1 < kImpedanceCurveLength; ++i) {
            runs += w.v[i + 1] != w.v[i] ? 1 : 0;
        }
        // Where a rounded response is stated too, first at the elements that agree with it, which
        // the response's count would move anyway.
        std::vector<double> db;
        if (!facts.roundedResponse.empty() && facts.source != CurveSource::CopyOf) {
            db = impedanceModelCurveResponseDb(facts.roundedResponse.front().modelName,
                                               facts.roundedResponse.front().frequencyScale,
                                               facts.roundedResponse.front().wholeHertz);
        }
        if (!db.empty()) {
            alternate(
                w, facts, limits, ElementRange{0, kImpedanceCurveLength - 1},
                [&] { return runs + 2 <= *facts.runCount; }, [&] { runs += 2; },
                [&](std::size_t i, int level) {
                    return std::lround(db[i] * 100.0) == w.v[i] && fallBacks.allow(w, i, level);
                });
        }
        // None inside a range whose steps of a hundredth are counted: each would add one of each.
        const auto outsideCountedSteps = [&](std::size_t j, int level) {
            return outsideMeanRanges(j, level) &&
                   std::none_of(hundredthCounts.begin(), hundredthCounts.end(), [j](const CurveStepCounts* c) {
                       return j >= c->range.from && j <= c->range.to;
                   });
        };
        alternate(
            w, facts, limits, ElementRange{0, kImpedanceCurveLength - 1},
            [&] { return runs + 2 <= *facts.runCount; }, [&] { runs += 2; }, outsideCountedSteps);
    }
    // A rounded response stated to agree at fewer elements: alternations at elements that agree with
    // it, each then one hundredth off (a copy keeps the curve it copies).
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (const CurveRoundedResponse& rounded : facts.roundedResponse) {
        const std::vector<double> db = impedanceModelCurveResponseDb(rounded.modelName, rounded.frequencyScale, rounded.wholeHertz);
        if (db.empty()) {
            continue;
        }
        const auto agrees = [&](std::size_t i) { return std::lround(db[i] * 100.0) == w.v[i]; };
        std::size_t equal = 0;
        for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
            equal += agrees(i) ? 1 : 0;
        }
        // With a stated run count, alternations stop where they would exceed it; with stated step
        // or reversal counts, which alternations would change, none are placed. The ends of runs
        // take the rest (shiftRunEndsForTheResponse).
        if (!facts.stepCounts.empty() || !facts.reversals.empty()) {
            continue;
        }
        std::size_t runs = 1;
        for (std::size_t i = 0; i + 1 < kImpedanceCurveLength; ++i) {
            runs += w.v[i + 1] != w.v[i] ? 1 : 0;
        }
        // With stated single flips, alternations stop where they would pass that count; run ends
        // take the rest.
        std::size_t flips = singleFlipCount(w.v, 1, kImpedanceCurveLength - 2);
        std::size_t pendingFlips = 0;
        alternate(
            w, facts, limits, ElementRange{0, kImpedanceCurveLength - 1},
            [&] {
                return equal > rounded.equalUpTo && (!facts.runCount || runs + 2 <= *facts.runCount) &&
                       (!facts.singleFlips || flips < *facts.singleFlips);
            },
            [&] {
                --equal;
                runs += 2;
                flips += pendingFlips;
            },
            [&](std::size_t i, int level) {
                if (!agrees(i) || !fallBacks.allow(w, i, level)) {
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

// Whether the run holding element k is no longer than every `longestRun` maximum over it.
bool runFitsLongestRuns(const Work& w, const CurveFacts& facts, std::size_t k) {
    for (const CurveLongestRun& r : facts.longestRuns) {
        if (k < r.range.from || k > r.range.to) {
            continue;
        }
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

// For each stated least run length, the number of runs at least that long among the whole runs
// that overlap elements from..to.
std::vector<std::size_t> longRunsIn(const Work& w, const CurveFacts& facts, std::size_t from, std::size_t to) {
    std::vector<std::size_t> counts;
    if (facts.runsOfAtLeast.empty()) {
        return counts;
    }
    const std::size_t n = kImpedanceCurveLength;
    to = std::min(to, n - 1);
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
    for (const CurveRunsOfAtLeast& r : facts.runsOfAtLeast) {
        counts.push_back(static_cast<std::size_t>(
            std::count_if(lengths.begin(), lengths.end(), [&r](std::size_t l) { return l >= r.minLength; })));
    }
    return counts;
}

// The same around element k: the runs that a move of k can lengthen, shorten, split or join.
std::vector<std::size_t> longRunsAround(const Work& w, const CurveFacts& facts, std::size_t k) {
    return longRunsIn(w, facts, k == 0 ? 0 : k - 1, k + 1);
}

// Whether every rise and fall over element k still holds its course (slack, strictness and
// longest dip) from its first element to its last.
bool coursesHoldAround(const Work& w, const CurveFacts& facts, std::size_t k) {
    for (const CurveSegment& seg : facts.shape) {
        if (k < seg.range.from || k > seg.range.to || seg.course == CurveCourse::Flat) {
            continue;
        }
        const bool rise = seg.course == CurveCourse::Rise;
        int extreme = w.v[seg.range.from];
        std::size_t dip = 0;
        for (std::size_t i = seg.range.from + 1; i <= seg.range.to; ++i) {
            const int d = rise ? w.v[i] - w.v[i - 1] : w.v[i - 1] - w.v[i];
            const int below = rise ? extreme - w.v[i] : w.v[i] - extreme;
            if ((seg.strict && d <= 0) || below > seg.slackHundredths) {
                return false;
            }
            dip = below > 0 ? dip + 1 : 0;
            if (seg.maxDipLength && dip > *seg.maxDipLength) {
                return false;
            }
            extreme = rise ? std::max(extreme, w.v[i]) : std::min(extreme, w.v[i]);
        }
    }
    return true;
}

// Whether the two steps at element j keep every step limit.
bool keepsStepLimits(const Work& w, const std::vector<CurveStepLimit>& stepLimits, std::size_t j) {
    for (const CurveStepLimit& l : stepLimits) {
        for (std::size_t i = j == 0 ? 0 : j - 1; i <= j && i + 1 < kImpedanceCurveLength; ++i) {
            if (i < l.range.from || i + 1 > l.range.to) {
                continue;
            }
            const int d = w.v[i + 1] - w.v[i];
            const int size = l.direction == StepDirection::Either ? std::abs(d)
                             : l.direction == StepDirection::Rise  ? d
                                                                   : -d;
            if (size > l.maxHundredths) {
                return false;
            }
        }
    }
    return true;
}

// Whether element j lies inside the range of a stated step count, whose numbers a move would change.
bool inStepCountRange(const CurveFacts& facts, std::size_t j) {
    return std::any_of(facts.stepCounts.begin(), facts.stepCounts.end(),
                       [j](const CurveStepCounts& c) { return j >= c.range.from && j <= c.range.to; });
}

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
    struct Run {
        std::size_t from;
        std::size_t to;
    };
    std::vector<Run> runs;
    for (std::size_t start = r.from, i = r.from + 1; i <= r.to + 1; ++i) {
        if (i > r.to || w.v[i] != w.v[start]) {
            runs.push_back({start, i - 1});
            start = i;
        }
    }
    const auto mayAt = [&](std::size_t j, int level) {
        return j > r.from && j < r.to && !w.fixed[j] && w.v[j - 1] == w.v[j] && w.v[j + 1] == w.v[j] &&
               std::abs(level - w.v[j]) == 1 && mayFlicker(facts, j) && mayTake(facts, limits, j, level) &&
               (eitherSide || keepsCourse(w, facts, j, level)) && accept(j, level);
    };
    for (std::size_t round = 0; remaining() > 0; ++round) {
        std::vector<std::pair<std::size_t, int>> offered;
        bool anyLongEnough = false;
        for (const Run& run : runs) {
            if (2 * round + 3 > (run.to - run.from + 1) / 2) {
                continue;
            }
            anyLongEnough = true;
            const auto offer = [&](std::size_t j, std::size_t neighbour) {
                const int level = w.v[j];
                for (const int to : eitherSide ? std::vector<int>{level + 1, level - 1} : std::vector<int>{w.v[neighbour]}) {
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
        if (!anyLongEnough) {
            break;
        }
        // Taken in passes over what is still offered, each an even selection of as many as are
        // still asked for (every one, after a pass that moved nothing); a place whose
        // neighbourhood a move before it changed is dropped.
        for (bool every = false; !offered.empty() && remaining() > 0;) {
            const std::size_t want = every ? offered.size() : std::min(remaining(), offered.size());
            std::vector<bool> take(offered.size(), false);
            for (std::size_t k = 0; k < want; ++k) {
                take[(2 * k + 1) * offered.size() / (2 * want)] = true;
            }
            std::vector<std::pair<std::size_t, int>> rest;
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
}

// Where the data states how often the curve flickers at its changes of level and the curve falls
// short, single elements step to a neighbouring run's level and back (spread over the range by
// spreadAlternations, where they may move as in breakLongRuns, every course and longest run holds
// and the number of runs of a stated least length stays), in this order:
// - a fall-back count over a rise: the levels chosen to fall back (FallBackLevels) that do not yet
//   take, each, the level below at their second element;
// - a count of steps back of a hundredth over a range (a `stepCounts` entry of step -0.01 with no
//   +0.01 twin over the same range, which addAlternations meets with it): alternations there, at
//   the chosen levels;
// - a count of reversals of the direction of change: alternations that add two each, narrower
//   ranges first, each outside the reversal ranges met before and the ranges of stated step counts.
void addStatedFlicker(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf ||
        (facts.fallBacks.empty() && facts.reversals.empty() && facts.stepCounts.empty())) {
        return;
    }
    const FallBackLevels fallBacks(w, facts, limits);
    // Whether j may take `level` and the curve still keeps its courses, longest runs and the
    // number of runs of each stated least length; `also` is asked with the move made.
    const auto keepsWith = [&](std::size_t j, int level, const auto& also) {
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
    };
    const auto always = [] { return true; };
    for (const CurveFallBacks& b : facts.fallBacks) {
        if (b.falling) {
            continue; // checked only
        }
        const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, b.range);
        auto count = static_cast<std::size_t>(
            std::count_if(levels.begin(), levels.end(), [](const CurveRiseLevel& l) { return l.fallBacks > 0; }));
        for (const CurveRiseLevel& l : levels) {
            const std::size_t j = l.first + 1;
            const int level = l.hundredths - 1;
            if (count >= b.count) {
                break;
            }
            if (l.fallBacks > 0 || j + 1 > l.last || w.v[j] != l.hundredths || w.v[j + 1] != l.hundredths ||
                w.fixed[j] || !mayFlicker(facts, j) || !mayTake(facts, limits, j, level) ||
                !keepsCourse(w, facts, j, level) || !keepsWith(j, level, always)) {
                continue;
            }
            w.v[j] = level;
            ++count;
        }
    }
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
            w, facts, limits, down.range, [&] { return down.count > downs ? down.count - downs : 0; }, [&](bool) { ++downs; },
            [&](std::size_t j, int level) { return keepsWith(j, level, always); });
    }
    std::vector<const CurveReversals*> narrowestFirst;
    for (const CurveReversals& r : facts.reversals) {
        narrowestFirst.push_back(&r);
    }
    std::stable_sort(narrowestFirst.begin(), narrowestFirst.end(), [](const CurveReversals* a, const CurveReversals* b) {
        return a->range.to - a->range.from < b->range.to - b->range.from;
    });
    std::vector<ElementRange> met;
    for (const CurveReversals* r : narrowestFirst) {
        const ElementRange range = r->range;
        const auto changes = [&] {
            for (std::size_t i = range.from; i < range.to; ++i) {
                if (w.v[i + 1] != w.v[i]) {
                    return true;
                }
            }
            return false;
        };
        std::size_t count = curveReversals(w.v, range) + (r->ends && changes() ? 2 : 0);
        spreadAlternations(
            w, facts, limits, range, [&] { return r->count >= count + 2 ? (r->count - count) / 2 : 0; },
            [&](bool) { count += 2; },
            [&](std::size_t j, int level) {
                if (inStepCountRange(facts, j) || std::any_of(met.begin(), met.end(), [j](const ElementRange& m) {
                        return j >= m.from && j <= m.to;
                    })) {
                    return false;
                }
                const std::size_t before = reversalsNear(w, range, j);
                return keepsWith(j, level, [&] { return reversalsNear(w, range, j) == before + 2; });
            });
        met.push_back(range);
    }
}

// The runs of a range that stand one hundredth off the equal values on both sides of them (the
// runs on both sides inside the range), up to maxLength elements long.
struct OffLevelRun {
    std::size_t from;
    std::size_t to;
    int off; // +1 above its neighbours, -1 below
};
std::vector<OffLevelRun> offLevelRunsOf(const Work& w, const ElementRange& r, std::size_t maxLength) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t start = r.from, i = r.from + 1; i <= r.to + 1; ++i) {
        if (i > r.to || w.v[i] != w.v[start]) {
            runs.emplace_back(start, i - 1);
            start = i;
        }
    }
    std::vector<OffLevelRun> off;
    for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
        const int before = w.v[runs[k - 1].first];
        const int d = w.v[runs[k].first] - before;
        if (w.v[runs[k + 1].first] == before && std::abs(d) == 1 &&
            runs[k].second - runs[k].first + 1 <= maxLength) {
            off.push_back({runs[k].first, runs[k].second, d});
        }
    }
    return off;
}

// Whether element j may move to `level` as an alternation may: free, in no strict, flat or
// slack-free segment, within its limits and bounds, and with every course, longest run and number
// of runs of a stated least length kept. With passExtreme, it may rise above the highest value
// before it in a rise (fall below the lowest in a fall) where the course still holds, which moves
// where that value is first reached; else it stays between that extreme and the slack.
bool keepsAlternation(Work& w, const CurveFacts& facts, const ElementLimits& limits, std::size_t j, int level,
                      bool passExtreme = false) {
    const bool firstOfASegment = std::any_of(facts.shape.begin(), facts.shape.end(), [j](const CurveSegment& seg) {
        return seg.course != CurveCourse::Flat && seg.range.from == j;
    });
    if (j == 0 || j + 1 >= kImpedanceCurveLength || w.fixed[j] || !mayFlicker(facts, j) ||
        !mayTake(facts, limits, j, level) || (passExtreme ? firstOfASegment : !keepsCourse(w, facts, j, level))) {
        return false;
    }
    const std::vector<std::size_t> longBefore = longRunsAround(w, facts, j);
    const int was = w.v[j];
    w.v[j] = level;
    const bool kept =
        coursesHoldAround(w, facts, j) && runFitsLongestRuns(w, facts, j) && longRunsAround(w, facts, j) == longBefore;
    w.v[j] = was;
    return kept;
}

// How a move of element j to `level` changes the off runs of offLevelRunsOf (all of them, those
// above and those below): counted over the runs around j that the move can change, from two runs
// before the run of j - 1 to two runs after the run of j + 1.
struct OffLevelChange {
    long total = 0;
    long above = 0;
    long below = 0;
};
OffLevelChange offLevelChange(Work& w, const ElementRange& r, std::size_t j, int level, std::size_t maxLength) {
    const auto runStart = [&](std::size_t i) {
        while (i > r.from && w.v[i - 1] == w.v[i]) {
            --i;
        }
        return i;
    };
    const auto runEnd = [&](std::size_t i) {
        while (i < r.to && w.v[i + 1] == w.v[i]) {
            ++i;
        }
        return i;
    };
    std::size_t a = runStart(j - 1);
    for (int k = 0; k < 2 && a > r.from; ++k) {
        a = runStart(a - 1);
    }
    std::size_t b = runEnd(j + 1);
    for (int k = 0; k < 2 && b < r.to; ++k) {
        b = runEnd(b + 1);
    }
    const auto count = [&] {
        OffLevelChange c;
        for (const OffLevelRun& off : offLevelRunsOf(w, {a, b}, maxLength)) {
            ++c.total;
            (off.off > 0 ? c.above : c.below) += 1;
        }
        return c;
    };
    const OffLevelChange before = count();
    const int was = w.v[j];
    w.v[j] = level;
    const OffLevelChange after = count();
    w.v[j] = was;
    return {after.total - before.total, after.above - before.above, after.below - before.below};
}

// Stated numbers of runs that stand one hundredth off the equal values on both sides, by length,
// and of those above and below their neighbours, that the curve falls short of: first single
// elements step off their run and back (as spreadAlternations places them, upwards or downwards
// while that side still lacks), until the runs counted number as many as stated; then, for each
// length from two up, runs one element shorter widen by one element (the neighbour on their right,
// else on their left, takes their level, where the run beyond it stays), evenly spread over the
// range, until the runs of that length or longer number as many as stated. Every move is one an
// alternation may make: the element free, within its limits and bounds, every course and longest
// run kept and the number of runs of each stated least length too.
void addOffLevelRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (const CurveOffLevelRuns& o : facts.offLevelRuns) {
        // Where no fall-backs or reach gaps are stated over the range, an element may also pass the
        // extreme of its rise or fall (a single higher entry inside a rising run).
        const auto overlaps = [&o](const ElementRange& r) { return r.from <= o.range.to && o.range.from <= r.to; };
        const bool passExtreme =
            std::none_of(facts.fallBacks.begin(), facts.fallBacks.end(),
                         [&](const CurveFallBacks& b) { return overlaps(b.range); }) &&
            std::none_of(facts.reachGaps.begin(), facts.reachGaps.end(),
                         [&](const CurveReachGaps& g) { return overlaps(g.range); });
        const auto keeps = [&](std::size_t j, int level) {
            return keepsAlternation(w, facts, limits, j, level, passExtreme);
        };
        const std::size_t maxLength = o.lengths.size();
        std::size_t stated = 0;
        for (const std::size_t n : o.lengths) {
            stated += n;
        }
        const std::optional<std::size_t> statedTotal = stated;
        const std::vector<OffLevelRun> now = offLevelRunsOf(w, o.range, maxLength);
        auto total = static_cast<long>(now.size());
        auto above = static_cast<long>(
            std::count_if(now.begin(), now.end(), [](const OffLevelRun& r) { return r.off > 0; }));
        long below = total - above;
        OffLevelChange last; // of the move last accepted, which `placed` then counts
        const auto within = [](long value, const std::optional<std::size_t>& limit) {
            return !limit || value <= static_cast<long>(*limit);
        };
        // What is still missing: of all the runs counted, of those above and of those below.
        const auto lacking = [](long have, std::optional<std::size_t> stated) {
            return stated && static_cast<long>(*stated) > have ? static_cast<long>(*stated) - have : 0;
        };
        const auto remaining = [&] {
            return static_cast<std::size_t>(std::max({lacking(total, statedTotal), lacking(above, o.above), lacking(below, o.below)}));
        };
        spreadAlternations(
            w, facts, limits, o.range, remaining,
            [&](bool) {
                total += last.total;
                above += last.above;
                below += last.below;
            },
            [&](std::size_t j, int level) {
                if (!keeps(j, level)) {
                    return false;
                }
                last = offLevelChange(w, o.range, j, level, maxLength);
                if (o.atLeast) { // a move that adds to a side still lacking, else to the runs
                    const bool sides = lacking(above, o.above) > 0 || lacking(below, o.below) > 0;
                    return sides ? (lacking(above, o.above) > 0 && last.above > 0) ||
                                       (lacking(below, o.below) > 0 && last.below > 0)
                                 : last.total > 0;
                }
                return last.total > 0 && total + last.total <= static_cast<long>(stated) &&
                       within(above + last.above, o.above) && within(below + last.below, o.below);
            },
            true);
        // A second round widens again where a widening of the first took a run that was long
        // enough already.
        for (std::size_t round = 0; round + 2 < 2 * maxLength; ++round) {
            const std::size_t length = 2 + round % (maxLength - 1);
            std::size_t wanted = 0;
            for (std::size_t k = length - 1; k < maxLength; ++k) {
                wanted += o.lengths[k];
            }
            const auto longEnough = [&] {
                const std::vector<OffLevelRun> runs = offLevelRunsOf(w, o.range, maxLength);
                return static_cast<std::size_t>(std::count_if(runs.begin(), runs.end(), [length](const OffLevelRun& r) {
                    return r.to - r.from + 1 >= length;
                }));
            };
            std::size_t have = longEnough();
            // An off run one element shorter widens into the neighbour at `j`, whose run goes on
            // beyond it (at `beyond`), so the neighbour run stays and the run still stands off.
            const auto widen = [&](const OffLevelRun& r, bool right) {
                const std::size_t j = right ? r.to + 1 : r.from - 1;
                const std::size_t beyond = right ? j + 1 : j - 1;
                if (j < o.range.from + 1 || j + 1 > o.range.to || beyond < o.range.from || beyond > o.range.to ||
                    w.v[beyond] != w.v[j] || !keeps(j, w.v[r.from])) {
                    return false;
                }
                const OffLevelChange change = offLevelChange(w, o.range, j, w.v[r.from], maxLength);
                if (change.total != 0 || change.above != 0 || change.below != 0) {
                    return false; // it would make or unmake another such run
                }
                w.v[j] = w.v[r.from];
                return true;
            };
            while (have < wanted) {
                std::vector<OffLevelRun> shorter;
                for (const OffLevelRun& r : offLevelRunsOf(w, o.range, maxLength)) {
                    if (r.to - r.from + 1 == length - 1) {
                        shorter.push_back(r);
                    }
                }
                const std::size_t want = std::min(wanted - have, shorter.size());
                std::size_t widened = 0;
                for (std::size_t k = 0; k < want; ++k) {
                    const OffLevelRun& r = shorter[(2 * k + 1) * shorter.size() / (2 * want)];
                    widened += widen(r, true) || widen(r, false) ? 1 : 0;
                }
                if (widened == 0) {
                    for (std::size_t k = 0; k < shorter.size() && have + widened < wanted; ++k) {
                        widened += widen(shorter[k], true) || widen(shorter[k], false) ? 1 : 0;
                    }
                }
                const std::size_t was = have;
                have = longEnough();
                if (widened == 0 || have <= was) {
                    break;
                }
            }
        }
    }
}

// Stated counts of steps of two hundredths (a step of 0.02 and its -0.02 twin over the same range)
// that the curve falls short of. While one count lacks more than the other, the last element of a
// run of two or more before a change of level of one hundredth steps one hundredth the other way,
// overshooting the change: a fall L, L, L - 1 becomes L, L + 1, L - 1 (a rise of 0.01 and a fall of
// 0.02), a rise mirrors it. Then, while both lack, single elements inside runs of three or more
// stray two hundredths off their run and back, upwards and downwards by turns. Either is spread
// evenly over the places the range offers, where the element may move as an alternation does and
// every step limit, course and longest run still holds.
void addStepsOfTwoHundredths(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                             const std::vector<CurveStepLimit>& stepLimits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (const CurveStepCounts& up : facts.stepCounts) {
        if (!up.stepHundredths || *up.stepHundredths != 2) {
            continue;
        }
        const ElementRange& r = up.range;
        const auto down = std::find_if(facts.stepCounts.begin(), facts.stepCounts.end(), [&r](const CurveStepCounts& c) {
            return c.stepHundredths && *c.stepHundredths == -2 && c.range.from == r.from && c.range.to == r.to;
        });
        if (down == facts.stepCounts.end() || r.to - r.from < 3) {
            continue;
        }
        std::size_t ups = 0;
        std::size_t downs = 0;
        for (std::size_t i = r.from; i < r.to; ++i) {
            ups += w.v[i + 1] - w.v[i] == 2 ? 1 : 0;
            downs += w.v[i + 1] - w.v[i] == -2 ? 1 : 0;
        }
        const auto lack = [](std::size_t stated, std::size_t have) { return stated > have ? stated - have : 0; };
        // Element j takes `level` where it may; the counts follow the steps it changes.
        const auto tryAt = [&](std::size_t j, int level) {
            if (w.fixed[j] || !mayFlicker(facts, j) || !mayTake(facts, limits, j, level) ||
                !keepsCourse(w, facts, j, level)) {
                return false;
            }
            const int was = w.v[j];
            const auto twos = [&](int sign) {
                return (w.v[j] - w.v[j - 1] == 2 * sign ? 1 : 0) + (w.v[j + 1] - w.v[j] == 2 * sign ? 1 : 0);
            };
            const int upsBefore = twos(1);
            const int downsBefore = twos(-1);
            w.v[j] = level;
            if (!keepsStepLimits(w, stepLimits, j) || !coursesHoldAround(w, facts, j) ||
                !runFitsLongestRuns(w, facts, j)) {
                w.v[j] = was;
                return false;
            }
            ups = ups + twos(1) - upsBefore;
            downs = downs + twos(-1) - downsBefore;
            return true;
        };
        // Tries every place of `places` while `wanted()` holds: every k-th first, k spreading the
        // wanted number over them, then the places between.
        const auto spread = [&](const std::vector<std::size_t>& places, std::size_t wantedCount, auto wanted,
                                auto place) {
            const std::size_t k = std::max<std::size_t>(1, places.size() / std::max<std::size_t>(1, wantedCount));
            for (std::size_t offset = 0; offset < k && wanted(); ++offset) {
                for (std::size_t c = offset; c < places.size() && wanted(); c += k) {
                    place(places[c]);
                }
            }
        };
        const bool downsLackMore = lack(down->count, downs) > lack(up.count, ups);
        std::vector<std::size_t> ends; // the last elements of runs of two or more before such a change
        for (std::size_t j = r.from + 1; j < r.to; ++j) {
            if (w.v[j - 1] == w.v[j] && w.v[j + 1] - w.v[j] == (downsLackMore ? -1 : 1)) {
                ends.push_back(j);
            }
        }
        const auto unbalanced = [&] {
            const std::size_t u = lack(up.count, ups);
            const std::size_t d = lack(down->count, downs);
            return downsLackMore ? d > u : u > d;
        };
        spread(ends, lack(down->count, downs) + lack(up.count, ups), unbalanced, [&](std::size_t j) {
            if (w.v[j - 1] == w.v[j] && w.v[j + 1] - w.v[j] == (downsLackMore ? -1 : 1)) {
                tryAt(j, w.v[j] + (downsLackMore ? 1 : -1));
            }
        });
        std::vector<std::size_t> inner; // elements inside runs of three or more
        for (std::size_t j = r.from + 1; j < r.to; ++j) {
            if (w.v[j - 1] == w.v[j] && w.v[j + 1] == w.v[j]) {
                inner.push_back(j);
            }
        }
        const auto bothLack = [&] { return lack(up.count, ups) > 0 && lack(down->count, downs) > 0; };
        bool upwards = true;
        spread(inner, std::min(lack(up.count, ups), lack(down->count, downs)), bothLack, [&](std::size_t j) {
            if (w.v[j - 1] == w.v[j] && w.v[j + 1] == w.v[j] &&
                (tryAt(j, w.v[j] + (upwards ? 2 : -2)) || tryAt(j, w.v[j] + (upwards ? -2 : 2)))) {
                upwards = !upwards;
            }
        });
    }
}

// A stated number of runs of a least length below the curve's: runs that long, the shortest first,
// hand the elements they have to spare to the run after them (else the one before), one hundredth
// away, where those elements may move as in breakLongRuns, every course holds and the number of
// such runs falls (the run that takes them stays shorter, or was that long already).
void shortenLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    for (std::size_t entry = 0; entry < facts.runsOfAtLeast.size(); ++entry) {
        const CurveRunsOfAtLeast& stated = facts.runsOfAtLeast[entry];
        struct Run {
            std::size_t from;
            std::size_t to;
        };
        std::vector<Run> runs;
        for (std::size_t start = 0, i = 1; i <= n; ++i) {
            if (i == n || w.v[i] != w.v[start]) {
                if (i - start >= stated.minLength) {
                    runs.push_back({start, i - 1});
                }
                start = i;
            }
        }
        std::size_t count = runs.size();
        std::stable_sort(runs.begin(), runs.end(),
                         [](const Run& a, const Run& b) { return a.to - a.from < b.to - b.from; });
        // Elements from..to take `level`, where each may; kept where the count of such runs falls.
        const auto tryHand = [&](std::size_t from, std::size_t to, int level, std::size_t around0,
                                 std::size_t around1) {
            for (std::size_t j = from; j <= to; ++j) {
                if (w.fixed[j] || inFlatSegment(facts, j) || !mayFlicker(facts, j) || !mayTake(facts, limits, j, level)) {
                    return false;
                }
            }
            const std::vector<int> was(w.v.begin() + static_cast<std::ptrdiff_t>(from),
                                       w.v.begin() + static_cast<std::ptrdiff_t>(to) + 1);
            const std::vector<std::size_t> before = longRunsIn(w, facts, around0, around1);
            std::fill(w.v.begin() + static_cast<std::ptrdiff_t>(from), w.v.begin() + static_cast<std::ptrdiff_t>(to) + 1,
                      level);
            std::vector<std::size_t> after = longRunsIn(w, facts, around0, around1);
            bool holds = after[entry] < before[entry];
            for (std::size_t e = 0; e < after.size() && holds; ++e) {
                holds = e == entry || after[e] == before[e];
            }
            for (std::size_t j = from; j <= to && holds; ++j) {
                holds = coursesHoldAround(w, facts, j);
            }
            if (!holds) {
                std::copy(was.begin(), was.end(), w.v.begin() + static_cast<std::ptrdiff_t>(from));
                return false;
            }
            count -= before[entry] - after[entry];
            return true;
        };
        for (const Run& r : runs) {
            if (count <= stated.count) {
                break;
            }
            // Still this run, whole, as it was found?
            bool whole = (r.from == 0 || w.v[r.from - 1] != w.v[r.from]) && (r.to + 1 == n || w.v[r.to + 1] != w.v[r.to]);
            for (std::size_t j = r.from + 1; j <= r.to && whole; ++j) {
                whole = w.v[j] == w.v[r.from];
            }
            if (!whole || r.to - r.from + 1 < stated.minLength) {
                continue;
            }
            const std::size_t spare = r.to - r.from + 2 - stated.minLength;
            const std::size_t around0 = r.from == 0 ? 0 : r.from - 1;
            const std::size_t around1 = r.to + 1;
            if (r.to + 1 < n && std::abs(w.v[r.to + 1] - w.v[r.to]) == 1 &&
                tryHand(r.to + 1 - spare, r.to, w.v[r.to + 1], around0, around1)) {
                continue;
            }
            if (r.from > 0 && std::abs(w.v[r.from - 1] - w.v[r.from]) == 1) {
                tryHand(r.from, r.from + spare - 1, w.v[r.from - 1], around0, around1);
            }
        }
    }
}

// How many steps of the stated rises of the curve come sooner or later than their stated gap
// after the one before.
std::size_t reachGapFaults(const Work& w, const CurveFacts& facts) {
    std::size_t faults = 0;
    for (const CurveReachGaps& g : facts.reachGaps) {
        const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, g.range);
        for (std::size_t k = 1; k < levels.size(); ++k) {
            const std::size_t gap = levels[k].first - levels[k - 1].first;
            faults += gap < g.minGap || gap > g.maxGap ? 1 : 0;
        }
    }
    return faults;
}

// The first reaches of the levels of the stated reachGaps ranges, so that the later moves keep
// the gaps. A move of element k to the level of a neighbour changes where a level is first reached
// only where k (moving down) or k + 1 (k moving up to it) is that first reach, and then by one
// element: only the two gaps beside it change. Anything else is checked in full.
class ReachGapGuard {
public:
    ReachGapGuard(const Work& w, const CurveFacts& facts) : facts_(facts) { find(w); }

    // After k has moved off `was`: whether the gaps hold as well as before.
    bool keeps(const Work& w, std::size_t k, int was) {
        pending_.clear();
        std::size_t faults = faults_;
        for (std::size_t r = 0; r < firsts_.size(); ++r) {
            const CurveReachGaps& g = facts_.reachGaps[r];
            std::vector<std::size_t>& firsts = firsts_[r];
            if (k + 1 < g.range.from || k > g.range.to) {
                continue;
            }
            if (k <= g.range.from) { // the level the rise starts from
                return reachGapFaults(w, facts_) <= faults_ && refind(w);
            }
            const auto at = std::lower_bound(firsts.begin(), firsts.end(), k);
            if (at == firsts.end() || *at > k + 1) {
                continue; // no first reach moves
            }
            const std::size_t p = static_cast<std::size_t>(at - firsts.begin());
            std::size_t moved = firsts[p];
            if (firsts[p] == k && w.v[k] < was && k + 1 <= g.range.to && w.v[k + 1] == was) {
                moved = k + 1;
            } else if (firsts[p] == k + 1 && w.v[k] > was && w.v[k] == w.v[k + 1]) {
                moved = k;
            } else if (firsts[p] == k || w.v[k] > was) {
                return reachGapFaults(w, facts_) <= faults_ && refind(w);
            }
            const auto fault = [&](std::size_t a, std::size_t b) { return b - a < g.minGap || b - a > g.maxGap ? 1 : 0; };
            if (p > 0) {
                faults = faults - fault(firsts[p - 1], firsts[p]) + fault(firsts[p - 1], moved);
            }
            if (p + 1 < firsts.size()) {
                faults = faults - fault(firsts[p], firsts[p + 1]) + fault(moved, firsts[p + 1]);
            }
            pending_.push_back({r, p, moved});
        }
        if (faults > faults_) {
            return false;
        }
        pendingFaults_ = faults;
        return true;
    }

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

    void find(const Work& w) {
        firsts_.clear();
        for (const CurveReachGaps& g : facts_.reachGaps) {
            std::vector<std::size_t> firsts;
            for (const CurveRiseLevel& l : curveRiseLevels(w.v, g.range)) {
                firsts.push_back(l.first);
            }
            firsts_.push_back(std::move(firsts));
        }
        faults_ = reachGapFaults(w, facts_);
    }

    const CurveFacts& facts_;
    std::vector<std::vector<std::size_t>> firsts_; // per range, rising
    std::size_t faults_ = 0;
    std::vector<Pending> pending_;
    std::size_t pendingFaults_ = 0;
};

// Stated gaps between the first reaches of the levels of a rise: a level reached too soon after
// the one before is reached later, from the bottom up, and a level reached too long before the next
// (whose reach stays) is reached later too, from the top down: the elements in between that hold it
// or more take the level below, where each is free, may take it and every course still holds.
void spaceReaches(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    // Elements from..to-1 that hold `level` or more take level - 1, where all may.
    const auto delay = [&](std::size_t from, std::size_t to, int level) {
        std::vector<std::size_t> moved;
        for (std::size_t j = from; j < to; ++j) {
            if (w.v[j] >= level) {
                if (w.fixed[j] || inFlatSegment(facts, j) || !mayTake(facts, limits, j, level - 1)) {
                    return false;
                }
                moved.push_back(j);
            }
        }
        std::vector<int> was;
        for (const std::size_t j : moved) {
            was.push_back(w.v[j]);
            w.v[j] = level - 1;
        }
        const bool holds = std::all_of(moved.begin(), moved.end(), [&](std::size_t j) { return coursesHoldAround(w, facts, j); });
        if (!holds) {
            for (std::size_t k = 0; k < moved.size(); ++k) {
                w.v[moved[k]] = was[k];
            }
        }
        return holds;
    };
    for (const CurveReachGaps& g : facts.reachGaps) {
        for (std::size_t k = 1;; ++k) { // too soon: from the bottom up
            const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, g.range);
            if (k >= levels.size()) {
                break;
            }
            const std::size_t due = levels[k - 1].first + g.minGap;
            if (levels[k].first < due) {
                delay(levels[k].first, std::min(due, g.range.to + 1), levels[k].hundredths);
            }
        }
        for (std::size_t k = curveRiseLevels(w.v, g.range).size(); k-- > 1;) { // too long before the next
            const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, g.range);
            if (k >= levels.size()) {
                continue;
            }
            if (levels[k].first - levels[k - 1].first > g.maxGap) {
                delay(levels[k - 1].first, levels[k].first - g.maxGap, levels[k - 1].hundredths);
            }
        }
    }
}

// A stated single-run count below the curve's, met at the alternations (a single element that
// stands off the level both its neighbours hold): a neighbour that the alternation leaves single
// takes one more element from the run beyond it, else the alternation widens to two elements, where
// the run that gives the element stays at least two long, the element may move as in breakLongRuns
// and every rise and fall over it keeps its course. Each move removes one single run and keeps the
// number of runs and the sign and size of every step but one pair's, which it moves by one element.
// The first stated rounded response in hundredths (halves away from zero), or empty.
std::vector<int> statedRoundedResponse(const CurveFacts& facts) {
    std::vector<int> rounded;
    if (!facts.roundedResponse.empty()) {
        const CurveRoundedResponse& first = facts.roundedResponse.front();
        for (const double db : impedanceModelCurveResponseDb(first.modelName, first.frequencyScale, first.wholeHertz)) {
            rounded.push_back(static_cast<int>(std::lround(db * 100.0)));
        }
    }
    return rounded;
}

void reduceSingleRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (!facts.singleRuns || facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::vector<int> rounded = statedRoundedResponse(facts); // no move may come to agree with it
    const std::size_t n = kImpedanceCurveLength;
    ReachGapGuard gaps(w, facts);
    const auto isSingle = [&](std::size_t j) {
        return (j == 0 || w.v[j - 1] != w.v[j]) && (j + 1 == n || w.v[j + 1] != w.v[j]);
    };
    std::size_t singles = 0;
    for (std::size_t j = 0; j < n; ++j) {
        singles += isSingle(j) ? 1 : 0;
    }
    // Element k takes `level`, where k's run is at least three long on the side away from `towards`
    // (the neighbour whose level it takes) and the move keeps every fact the generator steers.
    const auto tryMove = [&](std::size_t k, std::size_t away, std::size_t farAway, int level) {
        if (w.v[away] != w.v[k] || w.v[farAway] != w.v[k] || w.fixed[k] || !mayFlicker(facts, k) ||
            !mayTake(facts, limits, k, level) || (!rounded.empty() && rounded[k] == level)) {
            return false;
        }
        const int was = w.v[k];
        const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
        w.v[k] = level;
        if (!coursesHoldAround(w, facts, k) || !runFitsLongestRuns(w, facts, k) ||
            longRunsAround(w, facts, k) != longBefore || !gaps.keeps(w, k, was)) {
            w.v[k] = was;
            return false;
        }
        gaps.moved();
        --singles;
        return true;
    };
    for (std::size_t j = 4; j + 4 < n && singles > *facts.singleRuns; ++j) {
        const int level = w.v[j - 1];
        const int off = w.v[j];
        if (!isSingle(j) || w.v[j + 1] != level || std::abs(off - level) != 1) {
            continue;
        }
        const bool leftSingle = isSingle(j - 1);
        const bool rightSingle = isSingle(j + 1);
        if ((leftSingle && std::abs(w.v[j - 2] - level) == 1 && tryMove(j - 2, j - 3, j - 4, level)) ||
            (rightSingle && std::abs(w.v[j + 2] - level) == 1 && tryMove(j + 2, j + 3, j + 4, level)) ||
            (!rightSingle && tryMove(j + 1, j + 2, j + 3, off)) || (!leftSingle && tryMove(j - 1, j - 2, j - 3, off))) {
            ++j;
        }
    }
}

// The fall-backs of `length` elements that start inside from..to: a fall of one hundredth at e
// (v[e] = v[e - 1] - 1), held over e .. e + length - 1 and back at e + length to the level it left.
std::size_t fallBacksOfLength(const std::vector<int>& v, std::size_t from, std::size_t to, std::size_t length) {
    std::size_t count = 0;
    for (std::size_t e = std::max<std::size_t>(from, 1); e <= to && e + length < v.size(); ++e) {
        const int level = v[e - 1];
        bool held = v[e] == level - 1;
        for (std::size_t k = e + 1; held && k < e + length; ++k) {
            held = v[k] == level - 1;
        }
        count += held && v[e + length] == level ? 1 : 0;
    }
    return count;
}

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

// A stated count of fall-backs three elements long or longer that the curve falls short of: single
// fall-backs of the range (evenly spread) widen to that length, the elements after the fall taking
// its level one by one where the level it left goes on beyond them and each may move as an
// alternation may; a widening that cannot reach the length is undone. Runs before
// lengthenFallBacks, which then widens singles to two.
void widenLongFallBacks(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    for (const CurveFallBackLengths& b : facts.fallBackLengths) {
        if (b.length < 3 || b.maxLength) { // a count over several lengths is checked, not steered
            continue;
        }
        const ElementRange& r = b.range;
        std::size_t have = fallBacksOfLength(w.v, r.from, r.to, b.length);
        if (have >= b.count) {
            continue;
        }
        std::vector<std::size_t> singlesAt;
        for (std::size_t e = std::max<std::size_t>(r.from, 1); e + b.length + 1 < n && e <= r.to; ++e) {
            if (w.v[e] == w.v[e - 1] - 1 && w.v[e + 1] == w.v[e - 1]) {
                singlesAt.push_back(e);
            }
        }
        const auto widen = [&](std::size_t e) {
            const int left = w.v[e - 1];
            const int level = left - 1;
            if (w.v[e] != level || w.v[e + 1] != left) {
                return false; // an earlier move has changed it
            }
            std::vector<std::size_t> moved;
            for (std::size_t k = e + 1; k < e + b.length; ++k) {
                if (w.v[k] != left || w.v[k + 1] != left || !keepsAlternation(w, facts, limits, k, level)) {
                    break;
                }
                w.v[k] = level;
                moved.push_back(k);
            }
            if (moved.size() + 1 == b.length &&
                fallBacksOfLength(w.v, e, std::min(e + b.length, n - 1), b.length) == 1) {
                return true;
            }
            for (const std::size_t k : moved) {
                w.v[k] = left;
            }
            return false;
        };
        placeSpread(singlesAt, have, b.count, widen);
    }
}

// Stated numbers of fall-backs two elements long above the curve's (with its one-element ones
// stated over the same range): single-element fall-backs widen to two, the element after (else
// before) taking the fall's level where the run it leaves goes on beyond it, the element may move
// as in breakLongRuns and every course and longest run holds; spread evenly over those that may.
// With a stated single-run count, a widening that removes a single run is followed by a run of
// two at a change of one hundredth, away from any fall-back, handing one element to the longer run
// beside it, so the single runs keep their number.
void lengthenFallBacks(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    const auto isSingle = [&](std::size_t j) {
        return (j == 0 || w.v[j - 1] != w.v[j]) && (j + 1 == n || w.v[j + 1] != w.v[j]);
    };
    const auto singlesAround = [&](std::size_t k) {
        std::size_t count = 0;
        for (std::size_t j = std::max<std::size_t>(k, 2) - 2; j <= std::min(k + 2, n - 1); ++j) {
            count += isSingle(j) ? 1 : 0;
        }
        return count;
    };
    const auto fallBacksAround = [&](std::size_t k) {
        std::vector<std::size_t> counts;
        const std::size_t from = std::max<std::size_t>(k, 6) - 5;
        const std::size_t to = std::min(k + 1, n - 1);
        for (std::size_t length = 1; length <= 4; ++length) {
            counts.push_back(fallBacksOfLength(w.v, from, to, length));
        }
        return counts;
    };
    // Element k takes `level` if every steered fact but the single runs and fall-backs holds.
    const auto tryTake = [&](std::size_t k, int level) {
        if (w.fixed[k] || !mayFlicker(facts, k) || !mayTake(facts, limits, k, level)) {
            return false;
        }
        const int was = w.v[k];
        const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
        w.v[k] = level;
        if (!coursesHoldAround(w, facts, k) || !runFitsLongestRuns(w, facts, k) ||
            longRunsAround(w, facts, k) != longBefore) {
            w.v[k] = was;
            return false;
        }
        return true;
    };
    std::size_t spareFrom = 2; // where the search for a run of two to hand on goes on
    // A run of two hands one element to the longer run beside it, one hundredth away.
    const auto addSingle = [&] {
        for (std::size_t j = spareFrom; j + 3 < n; ++j) {
            if (w.v[j] != w.v[j + 1] || w.v[j - 1] == w.v[j] || w.v[j + 2] == w.v[j]) {
                continue;
            }
            for (const auto& [k, beside, far] : {std::tuple{j, j - 1, j - 2}, std::tuple{j + 1, j + 2, j + 3}}) {
                if (std::abs(w.v[beside] - w.v[k]) != 1 || w.v[far] != w.v[beside]) {
                    continue;
                }
                const int was = w.v[k];
                const std::size_t singlesBefore = singlesAround(k);
                const std::vector<std::size_t> fallsBefore = fallBacksAround(k);
                if (!tryTake(k, w.v[beside])) {
                    continue;
                }
                if (singlesAround(k) == singlesBefore + 1 && fallBacksAround(k) == fallsBefore) {
                    spareFrom = j + 3;
                    return true;
                }
                w.v[k] = was;
            }
        }
        return false;
    };
    for (const CurveFallBackLengths& twos : facts.fallBackLengths) {
        if (twos.length != 2 || twos.maxLength) {
            continue;
        }
        const ElementRange& r = twos.range;
        std::size_t have = fallBacksOfLength(w.v, r.from, r.to, 2);
        if (have >= twos.count) {
            continue;
        }
        std::vector<std::size_t> singlesAt;
        for (std::size_t e = std::max<std::size_t>(r.from, 3); e <= r.to && e + 3 < n; ++e) {
            if (w.v[e] == w.v[e - 1] - 1 && w.v[e + 1] == w.v[e - 1]) {
                singlesAt.push_back(e);
            }
        }
        // Widens the fall-back at e; whether it did.
        const auto widen = [&](std::size_t e) {
            if (w.v[e] != w.v[e - 1] - 1 || w.v[e + 1] != w.v[e - 1]) {
                return false; // an earlier move has changed it
            }
            const int level = w.v[e];
            for (const auto& [k, beyond] : {std::pair{e + 1, e + 2}, std::pair{e - 1, e - 2}}) {
                if (w.v[beyond] != w.v[k]) {
                    continue;
                }
                const int was = w.v[k];
                const std::size_t singlesBefore = singlesAround(k);
                if (!tryTake(k, level)) {
                    continue;
                }
                if (fallBacksOfLength(w.v, std::min(e, k), std::max(e, k), 2) != 1) {
                    w.v[k] = was;
                    continue;
                }
                if (facts.singleRuns && singlesAround(k) < singlesBefore && !addSingle()) {
                    w.v[k] = was;
                    return false;
                }
                return true;
            }
            return false;
        };
        placeSpread(singlesAt, have, twos.count, widen);
    }
}

// Whether element k moving between levels a and b changes a stated level count.
bool changesLevelCount(const CurveFacts& facts, std::size_t k, int a, int b, const CurveLevelCount* except = nullptr) {
    return std::any_of(facts.levelCounts.begin(), facts.levelCounts.end(), [&](const CurveLevelCount& c) {
        return &c != except && k >= c.range.from && k <= c.range.to && (c.hundredths == a || c.hundredths == b);
    });
}

// How run ends move for a stated rounded response: off it (where the curve agrees at more elements
// than stated), off it leaving one more single run each time, or onto it (where fewer).
enum class EndShift { Off, OffAddingSingles, Onto };

// Element k moved to level, kept only where the courses, the longest runs, the long runs around it,
// the reach gaps and the single flips all still hold; otherwise put back.
bool moveKeepingRuns(Work& w, const CurveFacts& facts, std::size_t k, int level, ReachGapGuard& gaps) {
    const int was = w.v[k];
    const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
    const std::size_t flipsBefore = facts.singleFlips ? singleFlipsAround(w.v, k) : 0;
    w.v[k] = level;
    if (!coursesHoldAround(w, facts, k) || !runFitsLongestRuns(w, facts, k) ||
        longRunsAround(w, facts, k) != longBefore || !gaps.keeps(w, k, was) ||
        (facts.singleFlips && singleFlipsAround(w.v, k) != flipsBefore)) {
        w.v[k] = was;
        return false;
    }
    gaps.moved();
    return true;
}

// A rounded response stated to agree at another number of elements than the curve does once the
// run count is met: the element at the end of a run (else at the start of the next) takes the
// neighbouring run's level, one hundredth away, when it agrees with the response and the level does
// not (Off), or the other way round (Onto), where its run stays and, when stated, the number of
// single runs (a run of three or more hands it to a run of two or more, or a run of two to a single
// one), it may move as in
// breakLongRuns and every course and longest run holds. The runs keep their number. With
// OffAddingSingles, a run of two may also hand it to a run of two or more, leaving one more single
// run for reduceSingleRuns to remove, which may take one more agreeing element: such moves stop
// where that would pass the stated count. Returns whether anything moved.
bool shiftRunEndsForTheResponse(Work& w, const CurveFacts& facts, const ElementLimits& limits, EndShift shift) {
    const bool onto = shift == EndShift::Onto;
    bool moved = false;
    if (facts.source == CurveSource::CopyOf) {
        return moved;
    }
    const std::size_t n = kImpedanceCurveLength;
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& rounded : facts.roundedResponse) {
        const std::vector<double> db = impedanceModelCurveResponseDb(rounded.modelName, rounded.frequencyScale, rounded.wholeHertz);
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
            const bool keepsSingles =
                w.v[same] == w.v[k] &&
                (!facts.singleRuns || (w.v[same2] == w.v[k] ? w.v[other2] == level : w.v[other2] != level));
            const bool addsOneSingle = shift == EndShift::OffAddingSingles && w.v[same] == w.v[k] &&
                                       w.v[same2] != w.v[k] && w.v[other2] == level;
            const bool towardsCount = onto ? !agrees(k) && std::lround(db[k] * 100.0) == level : agrees(k);
            if (!towardsCount || !(keepsSingles || addsOneSingle) ||
                std::abs(level - w.v[k]) != 1 || w.fixed[k] || inFlatSegment(facts, k) ||
                !mayTake(facts, limits, k, level) || changesLevelCount(facts, k, w.v[k], level)) {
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

bool straddlesStepCount(const CurveFacts& facts, std::size_t k);

// Whether element j lies in the range of a stated count of fall-backs by length or of off-level
// runs, whose lengths a moved run end would change.
bool inRunLengthCountRange(const CurveFacts& facts, std::size_t j) {
    const auto inside = [j](const ElementRange& r) { return j >= r.from && j <= r.to; };
    return std::any_of(facts.fallBackLengths.begin(), facts.fallBackLengths.end(),
                       [&](const CurveFallBackLengths& c) { return inside(c.range); }) ||
           std::any_of(facts.offLevelRuns.begin(), facts.offLevelRuns.end(),
                       [&](const CurveOffLevelRuns& c) { return inside(c.range); });
}

// A rounded response stated with how many elements lie below it and above it, where the curve has
// the stated agreement but another split of the rest: run ends move by one element in pairs that
// keep the agreement, both the same way (down where too many lie above, up where too few): first
// one from the side that has too many onto the response, then one from the response to the side
// that has too few. Each element at a change of level of one hundredth takes the other level as in
// shiftRunEndsForTheResponse (its run stays, and the single runs and single flips when stated, it
// may move as in breakLongRuns, every course and longest run holds, no level count or step count
// changes), outside the ranges of stated fall-back lengths and off-level runs. Passes go on while
// pairs move.
void steerResponseSides(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& stated : facts.roundedResponse) {
        if (!stated.above && !stated.below) {
            continue;
        }
        const std::vector<double> db = impedanceModelCurveResponseDb(stated.modelName, stated.frequencyScale, stated.wholeHertz);
        if (db.empty()) {
            continue;
        }
        std::vector<int> rounded(n);
        long long above = 0;
        long long below = 0;
        for (std::size_t i = 0; i < n; ++i) {
            rounded[i] = static_cast<int>(std::lround(db[i] * 100.0));
            above += w.v[i] > rounded[i] ? 1 : 0;
            below += w.v[i] < rounded[i] ? 1 : 0;
        }
        // How many more lie above than stated (negative: fewer); with only `below` stated, the
        // same number lies too few below.
        const auto excess = [&] {
            return stated.above ? above - static_cast<long long>(*stated.above)
                                : static_cast<long long>(*stated.below) - below;
        };
        // Element k, whose run continues over `same` and `same2`, takes the level of `other` (whose
        // run continues over `other2`), one hundredth `dir` of its own, from `from` hundredths off
        // the response (onto it: from = -dir; off it: from = 0).
        const auto tryShift = [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other,
                                  std::size_t other2, int dir, int from) {
            const int level = w.v[other];
            const int was = w.v[k];
            const bool keepsSingles =
                w.v[same] == was && (!facts.singleRuns || (w.v[same2] == was ? w.v[other2] == level : w.v[other2] != level));
            if (!keepsSingles || level != was + dir || was - rounded[k] != from || w.fixed[k] ||
                inFlatSegment(facts, k) || !mayTake(facts, limits, k, level) ||
                changesLevelCount(facts, k, was, level) || straddlesStepCount(facts, k) ||
                inRunLengthCountRange(facts, k)) {
                return false;
            }
            if (!moveKeepingRuns(w, facts, k, level, gaps)) {
                return false;
            }
            above += (level > rounded[k] ? 1 : 0) - (was > rounded[k] ? 1 : 0);
            below += (level < rounded[k] ? 1 : 0) - (was < rounded[k] ? 1 : 0);
            return true;
        };
        // The first such move of the curve from element `from` on.
        const auto moveFrom = [&](std::size_t& from, int dir, int off) {
            for (std::size_t i = std::max<std::size_t>(from, 2); i + 3 < n; ++i) {
                if (w.v[i] != w.v[i + 1] &&
                    (tryShift(i, i - 1, i - 2, i + 1, i + 2, dir, off) || tryShift(i + 1, i + 2, i + 3, i, i - 1, dir, off))) {
                    from = i + 2;
                    return true;
                }
            }
            return false;
        };
        for (bool moved = true; moved && excess() != 0;) {
            moved = false;
            std::size_t ontoFrom = 0;
            std::size_t offFrom = 0;
            while (excess() != 0) {
                const int dir = excess() > 0 ? -1 : 1;
                const std::vector<int> before = w.v;
                const long long aboveBefore = above;
                const long long belowBefore = below;
                if (!moveFrom(ontoFrom, dir, -dir)) {
                    break;
                }
                if (!moveFrom(offFrom, dir, 0)) {
                    w.v = before; // no partner: the agreement would change
                    above = aboveBefore;
                    below = belowBefore;
                    gaps.reset(w);
                    break;
                }
                moved = true;
            }
        }
    }
}

// A stated count of elements equal to a response cut down to hundredths that the curve misses: run
// ends move by one element as in shiftRunEndsForTheResponse (the element at a change of level of one
// hundredth takes the other level, keeping its run and, when stated, the number of single runs,
// every course, longest run and limit), each towards the count. Where a rounded response is stated
// too, which every such move changes by one, the moves go in pairs that keep its agreement: one that
// moves onto the rounded response, then one that moves off it. Passes go on while they move any.
void steerCutDownCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf || facts.cutDownResponse.empty()) {
        return;
    }
    const std::size_t n = kImpedanceCurveLength;
    const std::vector<int> rounded = statedRoundedResponse(facts);
    ReachGapGuard gaps(w, facts);
    for (const CurveRoundedResponse& cut : facts.cutDownResponse) {
        const std::vector<double> db = impedanceModelCurveResponseDb(cut.modelName, cut.frequencyScale, cut.wholeHertz);
        if (db.empty()) {
            continue;
        }
        std::vector<int> floorOf(n);
        std::size_t equal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            floorOf[i] = static_cast<int>(std::floor(db[i] * 100.0 + 1e-9));
            equal += floorOf[i] == w.v[i] ? 1 : 0;
        }
        const bool raise = equal < cut.equal;
        const auto wanted = [&] { return raise ? equal < cut.equal : equal > cut.equalUpTo; };
        // Gains in the count and in the rounded agreement if element k took `level`.
        const auto gain = [&](std::size_t k, int level) {
            return (floorOf[k] == level ? 1 : 0) - (floorOf[k] == w.v[k] ? 1 : 0);
        };
        const auto agreement = [&](std::size_t k, int level) {
            return rounded.empty() ? 0 : (rounded[k] == level ? 1 : 0) - (rounded[k] == w.v[k] ? 1 : 0);
        };
        // Element k, whose run continues over `same` and `same2`, takes the level of `other` (whose
        // run continues over `other2`), where the move changes the agreement by `agreeBy` and moves
        // the count `countBy` (1 or 0) towards the stated one.
        const auto tryShift = [&](std::size_t k, std::size_t same, std::size_t same2, std::size_t other,
                                  std::size_t other2, int agreeBy, int countBy) {
            const int level = w.v[other];
            const int was = w.v[k];
            const bool keepsSingles =
                w.v[same] == was && (!facts.singleRuns || (w.v[same2] == was ? w.v[other2] == level : w.v[other2] != level));
            if (!keepsSingles || std::abs(level - was) != 1 || w.fixed[k] || inFlatSegment(facts, k) ||
                gain(k, level) != (raise ? countBy : -countBy) || agreement(k, level) != agreeBy ||
                !mayTake(facts, limits, k, level)) {
                return false;
            }
            const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
            w.v[k] = level;
            if (!coursesHoldAround(w, facts, k) || !runFitsLongestRuns(w, facts, k) ||
                longRunsAround(w, facts, k) != longBefore || !gaps.keeps(w, k, was)) {
                w.v[k] = was;
                return false;
            }
            gaps.moved();
            equal = raise ? equal + static_cast<std::size_t>(countBy) : equal - static_cast<std::size_t>(countBy);
            return true;
        };
        // The first such move of the curve from element `from` on.
        const auto moveFrom = [&](std::size_t& from, int agreeBy, int countBy) {
            for (std::size_t i = std::max<std::size_t>(from, 2); i + 3 < n; ++i) {
                if (w.v[i] != w.v[i + 1] && (tryShift(i, i - 1, i - 2, i + 1, i + 2, agreeBy, countBy) ||
                                             tryShift(i + 1, i + 2, i + 3, i, i - 1, agreeBy, countBy))) {
                    from = i + 2;
                    return true;
                }
            }
            return false;
        };
        for (bool moved = true; moved && wanted();) {
            moved = false;
            std::size_t onto = 0;
            std::size_t off = 0;
            while (wanted()) {
                if (rounded.empty()) {
                    if (!moveFrom(onto, 0, 1)) {
                        break;
                    }
                } else {
                    // A pair moves the count by two, or by one where one more is missing (either
                    // of its moves then keeps the count).
                    const bool one = (raise ? cut.equal - equal : equal - cut.equalUpTo) == 1;
                    bool paired = false;
                    for (const auto& [ontoBy, offBy] : one ? std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}
                                                          : std::vector<std::pair<int, int>>{{1, 1}}) {
                        const std::vector<int> before = w.v;
                        const std::size_t equalBefore = equal;
                        std::size_t ontoFrom = one ? 0 : onto;
                        std::size_t offFrom = one ? 0 : off;
                        if (!moveFrom(ontoFrom, 1, ontoBy)) {
                            continue;
                        }
                        if (moveFrom(offFrom, -1, offBy)) {
                            onto = ontoFrom;
                            off = offFrom;
                            paired = true;
                            break;
                        }
                        w.v = before; // no partner: the agreement would change
                        equal = equalBefore;
                        gaps.reset(w);
                    }
                    if (!paired) {
                        break;
                    }
                }
                moved = true;
            }
        }
    }
}

// A stated sum, or a stated mean difference to a model over a range, that the curve misses: run
// ends move by one element towards it, the higher (or lower) of the two elements at a change of
// one hundredth taking its neighbour's level, where its run stays (and, when stated, the number of
// single runs), it may move as in breakLongRuns, every course and longest run holds, and no stated
// rounded response changes its agreement there; passes go on while they move any.
void steerSums(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    ReachGapGuard gaps(w, facts);
    struct Target {
        ElementRange range;
        long long lo;
        long long hi;
    };
    std::vector<Target> targets;
    if (facts.sumHundredths) {
        targets.push_back({{0, kImpedanceCurveLength - 1}, *facts.sumHundredths, *facts.sumHundredths});
    }
    for (const CurveTolerance& t : facts.tolerance) {
        if (!t.mean) {
            continue;
        }
        const std::vector<double> db = impedanceModelCurveResponseDb(t.modelName, t.frequencyScale, t.wholeHertz);
        double response = 0.0;
        for (std::size_t i = t.range.from; i <= t.range.to && !db.empty(); ++i) {
            response += db[i] * 100.0;
        }
        const double count = static_cast<double>(t.range.to - t.range.from + 1);
        targets.push_back({t.range, static_cast<long long>(std::ceil(response + t.mean->first * 100.0 * count)),
                           static_cast<long long>(std::floor(response + t.mean->second * 100.0 * count))});
    }
    const std::vector<int> rounded = statedRoundedResponse(facts);
    const std::size_t n = kImpedanceCurveLength;
    const auto isSingle = [&](std::size_t j) {
        return (j == 0 || w.v[j - 1] != w.v[j]) && (j + 1 == n || w.v[j + 1] != w.v[j]);
    };
    for (const Target& target : targets) {
        long long sum = 0;
        for (std::size_t i = target.range.from; i <= target.range.to; ++i) {
            sum += w.v[i];
        }
        // Element k takes the level of `other`; `same` lies on k's side.
        const auto tryMove = [&](std::size_t k, std::size_t same, std::size_t other) {
            const int level = w.v[other];
            const int was = w.v[k];
            if (w.v[same] != was || w.fixed[k] || inFlatSegment(facts, k) || !mayTake(facts, limits, k, level) ||
                (!rounded.empty() && (rounded[k] == was || rounded[k] == level))) {
                return false;
            }
            const auto singlesAround = [&] { // the single runs that k's move may change
                std::size_t count = 0;
                for (std::size_t j = k - 1; j <= k + 1; ++j) {
                    count += isSingle(j) ? 1 : 0;
                }
                return count;
            };
            const std::size_t singlesBefore = singlesAround();
            const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
            w.v[k] = level;
            if ((facts.singleRuns && singlesAround() != singlesBefore) || !coursesHoldAround(w, facts, k) ||
                !runFitsLongestRuns(w, facts, k) || longRunsAround(w, facts, k) != longBefore || !gaps.keeps(w, k, was)) {
                w.v[k] = was;
                return false;
            }
            gaps.moved();
            sum += level - was;
            return true;
        };
        for (bool moved = true; moved && (sum < target.lo || sum > target.hi);) {
            moved = false;
            for (std::size_t i = std::max<std::size_t>(target.range.from, 1);
                 i + 2 <= target.range.to && (sum < target.lo || sum > target.hi); ++i) {
                if (std::abs(w.v[i + 1] - w.v[i]) != 1) {
                    continue;
                }
                const bool lower = sum > target.hi;
                // Lowering: the higher element takes the lower level; raising: the other way.
                const bool leftMoves = (w.v[i] > w.v[i + 1]) == lower;
                if (leftMoves ? tryMove(i, i - 1, i + 1) : tryMove(i + 1, i + 2, i)) {
                    moved = true;
                    ++i;
                }
            }
        }
    }
}

// Whether moving element k changes the steps counted by a stated step count: its two pairs
// (k - 1, k) and (k, k + 1) lie one inside the entry's range and one outside.
bool straddlesStepCount(const CurveFacts& facts, std::size_t k) {
    return std::any_of(facts.stepCounts.begin(), facts.stepCounts.end(), [k](const CurveStepCounts& c) {
        const auto inside = [&c](std::size_t pair) { return pair >= c.range.from && pair + 1 <= c.range.to; };
        return k > 0 && inside(k - 1) != inside(k);
    });
}

// A stated number of elements at a level over a range that the curve misses: run ends move by one
// element towards it, the element at a change of one hundredth between the level and its
// neighbour taking the other side's level, where its run stays (and, when stated, the number of
// single runs), it may move as in breakLongRuns, every course and longest run holds, no other
// stated level count or step count changes, and no stated rounded response changes its agreement
// there; passes go on while they move any.
void steerLevelCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    ReachGapGuard gaps(w, facts);
    const std::size_t n = kImpedanceCurveLength;
    const auto isSingle = [&](std::size_t j) {
        return (j == 0 || w.v[j - 1] != w.v[j]) && (j + 1 == n || w.v[j + 1] != w.v[j]);
    };
    for (const CurveLevelCount& target : facts.levelCounts) {
        const int level = target.hundredths;
        std::size_t held = 0;
        for (std::size_t i = target.range.from; i <= target.range.to; ++i) {
            held += w.v[i] == level ? 1 : 0;
        }
        // Element k takes the level of `other`; `same` lies on k's side.
        const auto tryMove = [&](std::size_t k, std::size_t same, std::size_t other) {
            const int to = w.v[other];
            const int was = w.v[k];
            if (w.v[same] != was || w.fixed[k] || inFlatSegment(facts, k) || !mayTake(facts, limits, k, to) ||
                changesLevelCount(facts, k, was, to, &target) || straddlesStepCount(facts, k)) {
                return false;
            }
            const auto singlesAround = [&] {
                std::size_t count = 0;
                for (std::size_t j = k - 1; j <= k + 1; ++j) {
                    count += isSingle(j) ? 1 : 0;
                }
                return count;
            };
            const std::size_t singlesBefore = singlesAround();
            const std::vector<std::size_t> longBefore = longRunsAround(w, facts, k);
            w.v[k] = to;
            if ((facts.singleRuns && singlesAround() != singlesBefore) || !coursesHoldAround(w, facts, k) ||
                !runFitsLongestRuns(w, facts, k) || longRunsAround(w, facts, k) != longBefore ||
                !gaps.keeps(w, k, was)) {
                w.v[k] = was;
                return false;
            }
            gaps.moved();
            held = to == level ? held + 1 : held - 1;
            return true;
        };
        for (bool moved = true; moved && held != target.count;) {
            moved = false;
            for (std::size_t i = std::max<std::size_t>(target.range.from, 1);
                 i + 2 <= target.range.to && i + 2 < n && held != target.count; ++i) {
                if (std::abs(w.v[i + 1] - w.v[i]) != 1 || (w.v[i] != level && w.v[i + 1] != level)) {
                    continue;
                }
                // Fewer: the element at the level takes its neighbour's; more: the other way.
                const bool leftMoves = (w.v[i] == level) == (held > target.count);
                if (leftMoves ? tryMove(i, i - 1, i + 1) : tryMove(i + 1, i + 2, i)) {
                    moved = true;
                    ++i;
                }
            }
        }
    }
}

} // namespace

// ImpedanceResponse::magnitudeDb's value, computed as a sum of squared magnitudes: one sine and
// cosine per element instead of a complex exponential and a complex division per section, which
// makes the registry's one-time build several times faster. The two agree to about 1e-13 dB.
std::vector<double> impedanceModelCurveResponseDb(const std::string& modelName, double frequencyScale, bool wholeHertz) {
    const std::optional<ImpedanceResponse> response = impedanceResponse(modelName, kCurveSampleRate);
    if (!response) {
        return {};
    }
    constexpr double kTwoPi = 6.283185307179586;
    const TransferChain& chain = response->chain();
    const double gainDb = 20.0 * std::log10(std::fabs(chain.gain));
    std::vector<double> db(kImpedanceCurveLength);
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        const double hz = wholeHertz ? 20.0 + static_cast<double>(i) : curveElementFrequencyHz(i);
        const double omega = kTwoPi * (frequencyScale * hz) / kCurveSampleRate;
        const double c1 = std::cos(omega);
        const double s1 = std::sin(omega);
        const double c2 = 2.0 * c1 * c1 - 1.0;
        const double s2 = 2.0 * s1 * c1;
        double power = 1.0; // |H|² over the sections, z^-1 = e^{-jω}
        for (const TransferSection& t : chain.sections) {
            const double nRe = t.b0 + t.b1 * c1 + t.b2 * c2;
            const double nIm = t.b1 * s1 + t.b2 * s2;
            const double dRe = 1.0 + t.a1 * c1 + t.a2 * c2;
            const double dIm = t.a1 * s1 + t.a2 * s2;
            power *= (nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm);
        }
        db[i] = gainDb + 10.0 * std::log10(power);
    }
    return db;
}

std::vector<CurveRiseLevel> curveRiseLevels(const std::vector<int>& v, const ElementRange& range) {
    std::vector<CurveRiseLevel> levels;
    int best = v[range.from];
    bool below = false;
    for (std::size_t i = range.from + 1; i <= range.to; ++i) {
        if (v[i] > best) {
            if (!levels.empty()) {
                levels.back().last = i - 1;
            }
            levels.push_back({i, range.to, v[i], 0, 0});
            best = v[i];
            below = false;
        } else if (v[i] < best) {
            if (!levels.empty()) {
                levels.back().fallBacks += below ? 0 : 1;
                levels.back().lastBelow = i;
            }
            below = true;
        } else {
            below = false;
        }
    }
    return levels;
}

std::size_t curveReversals(const std::vector<int>& v, const ElementRange& range) {
    std::size_t count = 0;
    int direction = 0; // the sign of the last step that was not zero
    for (std::size_t i = range.from; i < range.to; ++i) {
        const int d = v[i + 1] - v[i];
        if (d != 0) {
            count += direction != 0 && (d > 0) != (direction > 0) ? 1 : 0;
            direction = d;
        }
    }
    return count;
}

std::vector<int> generateImpedanceCurveHundredths(const CurveFacts& facts, const std::vector<int>* copySource,
                                                  const std::map<std::string, const std::vector<int>*>& generatedBefore) {
    Work w{std::vector<int>(kImpedanceCurveLength, 0), std::vector<bool>(kImpedanceCurveLength, false)};
    switch (facts.source) {
    case CurveSource::Model: {
        const std::vector<double> db = impedanceModelCurveResponseDb(facts.sourceName, facts.sourceFrequencyScale);
        for (std::size_t i = 0; i < db.size(); ++i) {
            if (!std::isfinite(db[i])) {
                w.v[i] = 0;
            } else if (facts.sourceCutDown) {
                constexpr double kEdge = 1e-9; // a response on a hundredth is that hundredth
                w.v[i] = static_cast<int>(std::floor(db[i] * 100.0 + kEdge));
            } else {
                w.v[i] = static_cast<int>(std::lround(db[i] * 100.0));
            }
        }
        break;
    }
    case CurveSource::Rows:
        w.v = fromRows(facts);
        break;
    case CurveSource::CopyOf:
        if (copySource != nullptr) {
            w.v = *copySource;
        }
        break;
    case CurveSource::Flat:
        break;
    }
    for (const CurveRun& run : facts.runs) {
        for (std::size_t i = run.range.from; i <= run.range.to; ++i) {
            w.v[i] = run.hundredths;
            w.fixed[i] = true;
        }
    }
    for (const ElementRange& zeros : facts.negativeZeros) {
        for (std::size_t i = zeros.from; i <= zeros.to; ++i) {
            w.v[i] = 0;
            w.fixed[i] = true;
        }
    }
    for (const std::vector<CurvePin>* fixedValues : {&facts.chosen, &facts.pins}) {
        for (const CurvePin& pin : *fixedValues) {
            w.v[pin.element] = pin.hundredths;
            w.fixed[pin.element] = true;
        }
    }
    std::vector<CurveStepLimit> stepLimits = facts.steps;
    for (const CurveLargestStep& largest : facts.largestSteps) {
        const std::vector<CurveStepLimit> more = largestStepLimits(largest);
        stepLimits.insert(stepLimits.end(), more.begin(), more.end());
    }
    // A copy keeps the values of the curve it copies, which met these limits already when they are
    // shared facts; its own tolerances are checked, not steered, so the two stay equal.
    ElementLimits limits = facts.source == CurveSource::CopyOf ? ElementLimits{} : elementLimits(facts);
    if (facts.source != CurveSource::CopyOf) {
        addDifferenceLimits(limits, facts, generatedBefore);
    }
    for (int pass = 0; pass < kEnforcePasses; ++pass) {
        const std::vector<int> before = w.v;
        for (const CurveSegment& seg : facts.shape) {
            enforceSegment(w, seg);
        }
        for (const CurveStepLimit& limit : stepLimits) {
            enforceSteps(w, limit);
        }
        for (const CurveBound& bound : facts.bounds) {
            enforceBound(w, bound);
        }
        for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
            if (!w.fixed[i]) {
                w.v[i] = std::clamp(w.v[i], limits.lo[i], std::max(limits.lo[i], limits.hi[i]));
            }
        }
        if (w.v == before) {
            break;
        }
    }
    breakLongRuns(w, facts, limits);
    breakLongDips(w, facts, limits);
    shiftLongRunEnds(w, facts, limits);
    addStepsOfTwoHundredths(w, facts, limits, stepLimits);
    addAlternations(w, facts, limits);
    addStatedFlicker(w, facts, limits);
    addOffLevelRuns(w, facts, limits);
    shortenLongRuns(w, facts, limits);
    spaceReaches(w, facts, limits);
    reduceSingleRuns(w, facts, limits);
    widenLongFallBacks(w, facts, limits);
    lengthenFallBacks(w, facts, limits);
    shiftRunEndsForTheResponse(w, facts, limits, EndShift::Off);
    // Where single runs and agreement are both stated, a shift that leaves one more single run is
    // followed by a removal of one, a few rounds while either moves anything.
    for (int round = 0; round < kEnforcePasses && facts.singleRuns; ++round) {
        if (!shiftRunEndsForTheResponse(w, facts, limits, EndShift::OffAddingSingles)) {
            break;
        }
        reduceSingleRuns(w, facts, limits);
    }
    shiftRunEndsForTheResponse(w, facts, limits, EndShift::Off);
    shiftRunEndsForTheResponse(w, facts, limits, EndShift::Onto);
    steerResponseSides(w, facts, limits);
    steerCutDownCounts(w, facts, limits);
    steerSums(w, facts, limits);
    if (!facts.levelCounts.empty()) {
        steerLevelCounts(w, facts, limits);
        // The counts' moves change the agreement with a stated rounded response: other run ends,
        // which keep the counts, take it back.
        shiftRunEndsForTheResponse(w, facts, limits, EndShift::Off);
        shiftRunEndsForTheResponse(w, facts, limits, EndShift::Onto);
        steerResponseSides(w, facts, limits);
    }
    return std::move(w.v);
}

} // namespace impedance
