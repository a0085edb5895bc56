// BreakLongDips: a dip longer than its segment allows takes the extreme level before it.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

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

} // namespace impedance::curve_rules
