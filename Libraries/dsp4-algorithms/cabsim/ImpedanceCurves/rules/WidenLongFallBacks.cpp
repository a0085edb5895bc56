// WidenLongFallBacks: stated counts of fall-backs three elements long or longer.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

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

} // namespace impedance::curve_rules
