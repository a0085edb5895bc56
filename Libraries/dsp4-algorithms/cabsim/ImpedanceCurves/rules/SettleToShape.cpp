// SettleToShape: the first rule: free values moved into the shapes, step limits, bounds and limits.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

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

} // namespace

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

void settleToShape(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                   const std::vector<CurveStepLimit>& stepLimits) {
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
}

} // namespace impedance::curve_rules
