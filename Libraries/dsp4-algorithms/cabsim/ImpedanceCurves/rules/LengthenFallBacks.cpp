// LengthenFallBacks: stated counts of fall-backs two elements long.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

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

} // namespace impedance::curve_rules
