// AddOffLevelRuns: stated numbers of runs a hundredth off both their neighbours, by length.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// The runs of a range that stand one hundredth off the equal values on both sides of them (the
// runs on both sides inside the range), up to maxLength elements long.
struct OffLevelRun {
    std::size_t from;
    std::size_t to;
    int off; // +1 above its neighbours, -1 below
};

std::vector<OffLevelRun> offLevelRunsOf(const Work& w, const ElementRange& r, std::size_t maxLength) {
    const std::vector<ElementRange> runs = equalRuns(w.v, r);
    std::vector<OffLevelRun> off;
    for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
        const int before = w.v[runs[k - 1].from];
        const int d = w.v[runs[k].from] - before;
        if (w.v[runs[k + 1].from] == before && std::abs(d) == 1 && runs[k].to - runs[k].from + 1 <= maxLength) {
            off.push_back({runs[k].from, runs[k].to, d});
        }
    }
    return off;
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

// Where no fall-backs or reach gaps are stated over the range, an element may also pass the extreme
// of its rise or fall (a single higher entry inside a rising run).
bool mayPassExtreme(const CurveFacts& facts, const ElementRange& range) {
    const auto overlaps = [&range](const ElementRange& r) { return r.from <= range.to && range.from <= r.to; };
    return std::none_of(facts.fallBacks.begin(), facts.fallBacks.end(),
                        [&](const CurveFallBacks& b) { return overlaps(b.range); }) &&
           std::none_of(facts.reachGaps.begin(), facts.reachGaps.end(),
                        [&](const CurveReachGaps& g) { return overlaps(g.range); });
}

// Alternations that each make an off run, until the stated numbers of all of them, of those above
// and of those below are reached (or, with atLeast, passed).
template <typename Keeps>
void placeOffLevelRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits, const CurveOffLevelRuns& o,
                       Keeps keeps) {
    const std::size_t maxLength = o.lengths.size();
    std::size_t stated = 0;
    for (const std::size_t n : o.lengths) {
        stated += n;
    }
    const std::optional<std::size_t> statedTotal = stated;
    const std::vector<OffLevelRun> now = offLevelRunsOf(w, o.range, maxLength);
    auto total = static_cast<long>(now.size());
    auto above =
        static_cast<long>(std::count_if(now.begin(), now.end(), [](const OffLevelRun& r) { return r.off > 0; }));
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
        return static_cast<std::size_t>(
            std::max({lacking(total, statedTotal), lacking(above, o.above), lacking(below, o.below)}));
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
}

// The off runs of the range at least `length` elements long.
std::size_t offLevelRunsAtLeast(const Work& w, const CurveOffLevelRuns& o, std::size_t length) {
    const std::vector<OffLevelRun> runs = offLevelRunsOf(w, o.range, o.lengths.size());
    return static_cast<std::size_t>(std::count_if(
        runs.begin(), runs.end(), [length](const OffLevelRun& r) { return r.to - r.from + 1 >= length; }));
}

// An off run one element shorter widens into the neighbour at `j`, whose run goes on beyond it (at
// `beyond`), so the neighbour run stays and the run still stands off.
template <typename Keeps>
bool widenOffLevelRun(Work& w, const CurveOffLevelRuns& o, const OffLevelRun& r, bool right, Keeps& keeps) {
    const std::size_t j = right ? r.to + 1 : r.from - 1;
    const std::size_t beyond = right ? j + 1 : j - 1;
    if (j < o.range.from + 1 || j + 1 > o.range.to || beyond < o.range.from || beyond > o.range.to ||
        w.v[beyond] != w.v[j] || !keeps(j, w.v[r.from])) {
        return false;
    }
    const OffLevelChange change = offLevelChange(w, o.range, j, w.v[r.from], o.lengths.size());
    if (change.total != 0 || change.above != 0 || change.below != 0) {
        return false; // it would make or unmake another such run
    }
    w.v[j] = w.v[r.from];
    return true;
}

// Off runs one element shorter than `length` widen, evenly spread first and then in order, until
// `wanted` runs are at least that long or a round widens none.
template <typename Keeps>
void widenOffLevelRunsTo(Work& w, const CurveOffLevelRuns& o, std::size_t length, std::size_t wanted, Keeps& keeps) {
    const auto widen = [&](const OffLevelRun& r) {
        return widenOffLevelRun(w, o, r, true, keeps) || widenOffLevelRun(w, o, r, false, keeps);
    };
    std::size_t have = offLevelRunsAtLeast(w, o, length);
    while (have < wanted) {
        std::vector<OffLevelRun> shorter;
        for (const OffLevelRun& r : offLevelRunsOf(w, o.range, o.lengths.size())) {
            if (r.to - r.from + 1 == length - 1) {
                shorter.push_back(r);
            }
        }
        const std::size_t want = std::min(wanted - have, shorter.size());
        std::size_t widened = 0;
        for (std::size_t k = 0; k < want; ++k) {
            widened += widen(shorter[(2 * k + 1) * shorter.size() / (2 * want)]) ? 1 : 0;
        }
        if (widened == 0) {
            for (std::size_t k = 0; k < shorter.size() && have + widened < wanted; ++k) {
                widened += widen(shorter[k]) ? 1 : 0;
            }
        }
        const std::size_t was = have;
        have = offLevelRunsAtLeast(w, o, length);
        if (widened == 0 || have <= was) {
            break;
        }
    }
}

// The stated lengths, each length in turn and then again: a second round widens again where a
// widening of the first took a run that was long enough already.
template <typename Keeps> void widenOffLevelRuns(Work& w, const CurveOffLevelRuns& o, Keeps& keeps) {
    const std::size_t maxLength = o.lengths.size();
    for (std::size_t round = 0; round + 2 < 2 * maxLength; ++round) {
        const std::size_t length = 2 + round % (maxLength - 1);
        std::size_t wanted = 0;
        for (std::size_t k = length - 1; k < maxLength; ++k) {
            wanted += o.lengths[k];
        }
        widenOffLevelRunsTo(w, o, length, wanted, keeps);
    }
}

} // namespace

void addOffLevelRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits) {
    if (facts.source == CurveSource::CopyOf) {
        return;
    }
    for (const CurveOffLevelRuns& o : facts.offLevelRuns) {
        const bool passExtreme = mayPassExtreme(facts, o.range);
        const auto keeps = [&](std::size_t j, int level) {
            return keepsAlternation(w, facts, limits, j, level, passExtreme);
        };
        placeOffLevelRuns(w, facts, limits, o, keeps);
        widenOffLevelRuns(w, o, keeps);
    }
}

} // namespace impedance::curve_rules
