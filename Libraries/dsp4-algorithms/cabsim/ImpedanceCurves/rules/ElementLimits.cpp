// ElementLimits: the limits every element keeps: tolerances, lines and differences to other curves.
// Not a rule: the limits the rules keep, built before them.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// Each element's frequency on the axis of a line: the element itself or the log of its frequency.
double lineAxisPosition(LineAxis axis, std::size_t i) {
    // The base of the log does not matter, since the interpolation uses only ratios of differences
    // between positions.
    return axis == LineAxis::Element ? static_cast<double>(i) : std::log(curveElementFrequencyHz(i));
}

} // namespace

// Tolerances come first, then the lines, which need their end values in place before any distance
// to them can be limited. Those ends come from pins and runs alone; chosen values are not read
// here.
ElementLimits elementLimits(const CurveFacts& facts) {
    ElementLimits limits;
    for (const CurveTolerance& t : facts.tolerance) {
        const std::vector<double> db = impedanceModelCurveResponseDb(t.modelName, t.frequencyScale, t.wholeHertz);
        // A model that yields no response adds no limit, and the lambda is never asked to index an
        // empty vector.
        if (!db.empty()) {
            limits.within(t.range.from, t.range.to, t.maxDb, [&db](std::size_t i) { return db[i]; }, t.maxAboveDb);
        }
    }
    std::vector<std::optional<int>> pinned(kImpedanceCurveLength);
    for (const CurvePin& p : facts.pins) {
        pinned[p.element] = p.hundredths;
    }
    // Runs are written after the pins, so a run's value wins at an element both name.
    for (const CurveRun& r : facts.runs) {
        for (std::size_t i = r.range.from; i <= r.range.to; ++i) {
            pinned[i] = r.hundredths;
        }
    }
    for (const CurveLines& l : facts.lines) {
        for (std::size_t k = 0; k + 1 < l.through.size(); ++k) {
            const std::size_t a = l.through[k];
            const std::size_t b = l.through[k + 1];
            // A stretch needs a fixed value at both ends and at least one element between them: 10
            // to 12 leaves element 11, 10 to 11 leaves nothing.
            if (!pinned[a] || !pinned[b] || b - a < 2) {
                continue;
            }
            const double xa = lineAxisPosition(l.axis, a);
            const double xb = lineAxisPosition(l.axis, b);
            const double va = *pinned[a] / 100.0;
            const double vb = *pinned[b] / 100.0;
            // With 1.00 at element 10 and 1.04 at element 14, the element axis gives 1.01 at
            // element 11.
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
                // The test keeps in.from - 1 from falling below a + 1. With ends 10 and 20 and a
                // stated range of 14 to 16, elements 11 to 13 are limited here and 17 to 19 below,
                // whether or not l.over covers them.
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

void addDifferenceLimits(ElementLimits& limits, const CurveFacts& facts,
                         const std::map<std::string, const std::vector<int>*>& generatedBefore) {
    // Limits only ever tighten, so several differences on one element intersect and their order
    // does not matter.
    const auto narrow = [&limits](std::size_t i, int lo, int hi) {
        limits.lo[i] = std::max(limits.lo[i], lo);
        limits.hi[i] = std::min(limits.hi[i], hi);
    };
    for (const CurveDifference& d : facts.differences) {
        const auto found = generatedBefore.find(d.name);
        // Values already generated take precedence over the other curve's facts, so the result
        // depends on which curves were generated before this one.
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
                // A missing side passes the extreme int, which leaves the existing limit as it is.
                // An upper bound of 120 with a maxHundredths of 3 caps the element at 123.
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

} // namespace impedance::curve_rules
