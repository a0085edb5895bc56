// LengthenFallBacks: stated counts of fall-backs two elements long.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// One curve's fall-backs of one element widened to two; where that takes a run of one away and
// single runs are stated, a run of two elsewhere hands one element on to make it up.
class FallBackWidener {
public:
    FallBackWidener(Work& w, const CurveFacts& facts, const ElementLimits& limits)
        : w_(w), facts_(facts), limits_(limits) {}

    // Widens fall-backs of one element inside twos.range until it holds twos.count of two.
    void widenTo(const CurveFallBackLengths& twos) {
        const ElementRange& r = twos.range;
        const std::size_t have = fallBacksOfLength(w_.v, r.from, r.to, 2);
        if (have >= twos.count) {
            return;
        }
        std::vector<std::size_t> singlesAt;
        for (std::size_t e = std::max<std::size_t>(r.from, 3); e <= r.to && e + 3 < n; ++e) {
            if (w_.v[e] == w_.v[e - 1] - 1 && w_.v[e + 1] == w_.v[e - 1]) {
                singlesAt.push_back(e);
            }
        }
        placeSpread(singlesAt, have, twos.count, [this](std::size_t e) { return widen(e); });
    }

private:
    static constexpr std::size_t n = kImpedanceCurveLength;

    // The runs of one that a move of k can make or unmake.
    std::size_t singlesAround(std::size_t k) const {
        return singleRunsIn(w_.v, std::max<std::size_t>(k, 2) - 2, std::min(k + 2, n - 1));
    }

    // The fall-backs of each length up to four that a move of k can make or unmake.
    std::vector<std::size_t> fallBacksAround(std::size_t k) const {
        std::vector<std::size_t> counts;
        const std::size_t from = std::max<std::size_t>(k, 6) - 5;
        const std::size_t to = std::min(k + 1, n - 1);
        for (std::size_t length = 1; length <= 4; ++length) {
            counts.push_back(fallBacksOfLength(w_.v, from, to, length));
        }
        return counts;
    }

    // Element k takes `level` if every steered fact but the single runs and fall-backs holds.
    bool tryTake(std::size_t k, int level) {
        if (w_.fixed[k] || !mayFlicker(facts_, k) || !mayTake(facts_, limits_, k, level)) {
            return false;
        }
        const int was = w_.v[k];
        const std::vector<std::size_t> longBefore = longRunsAround(w_, facts_, k);
        w_.v[k] = level;
        if (!coursesHoldAround(w_, facts_, k) || !runFitsLongestRuns(w_, facts_, k) ||
            longRunsAround(w_, facts_, k) != longBefore) {
            w_.v[k] = was;
            return false;
        }
        return true;
    }

    // A run of two hands one element to the longer run beside it, one hundredth away.
    bool addSingle() {
        for (std::size_t j = spareFrom_; j + 3 < n; ++j) {
            if (w_.v[j] != w_.v[j + 1] || w_.v[j - 1] == w_.v[j] || w_.v[j + 2] == w_.v[j]) {
                continue;
            }
            for (const auto& [k, beside, far] : {std::tuple{j, j - 1, j - 2}, std::tuple{j + 1, j + 2, j + 3}}) {
                if (std::abs(w_.v[beside] - w_.v[k]) != 1 || w_.v[far] != w_.v[beside]) {
                    continue;
                }
                const int was = w_.v[k];
                const std::size_t singlesBefore = singlesAround(k);
                const std::vector<std::size_t> fallsBefore = fallBacksAround(k);
                if (!tryTake(k, w_.v[beside])) {
                    continue;
                }
                if (singlesAround(k) == singlesBefore + 1 && fallBacksAround(k) == fallsBefore) {
                    spareFrom_ = j + 3;
                    return true;
                }
                w_.v[k] = was;
            }
        }
        return false;
    }

    // Widens the fall-back at e; whether it did.
    bool widen(std::size_t e) {
        if (w_.v[e] != w_.v[e - 1] - 1 || w_.v[e + 1] != w_.v[e - 1]) {
            return false; // an earlier move has changed it
        }
        const int level = w_.v[e];
        for (const auto& [k, beyond] : {std::pair{e + 1, e + 2}, std::pair{e - 1, e - 2}}) {
            if (w_.v[beyond] != w_.v[k]) {
                continue;
            }
            const int was = w_.v[k];
            const std::size_t singlesBefore = singlesAround(k);
            if (!tryTake(k, level)) {
                continue;
            }
            if (fallBacksOfLength(w_.v, std::min(e, k), std::max(e, k), 2) != 1) {
                w_.v[k] = was;
                continue;
            }
            if (facts_.singleRuns && singlesAround(k) < singlesBefore && !addSingle()) {
                w_.v[k] = was;
                return false;
            }
            return true;
        }
        return false;
    }

    Work& w_;
    const CurveFacts& facts_;
    const ElementLimits& limits_;
    std::size_t spareFrom_ = 2; // where the search for a run of two to hand on goes on, over all ranges
};

} // namespace

void lengthenFallBacks(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    FallBackWidener widener(w, facts, limits);
    for (const CurveFallBackLengths& twos : facts.fallBackLengths) {
        if (twos.length == 2 && !twos.maxLength) {
            widener.widenTo(twos);
        }
    }
}

} // namespace impedance::curve_rules
