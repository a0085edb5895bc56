// AddStepsOfTwoHundredths: stated counts of steps of two hundredths, met by overshoots and strays.
// What it does in full is said with its declaration in CurveRules.h.

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace impedance::curve_rules {

namespace {

// Whether the two steps at element j keep every step limit.
bool keepsStepLimits(const Work& w, const std::vector<CurveStepLimit>& stepLimits, std::size_t j) {
    for (const CurveStepLimit& l : stepLimits) {
        for (std::size_t i = j == 0 ? 0 : j - 1; i <= j && i + 1 < kImpedanceCurveLength; ++i) {
            if (i < l.range.from || i + 1 > l.range.to) {
                continue;
            }
            const int d = w.v[i + 1] - w.v[i];
            const int size = l.direction == StepDirection::Either ? std::abs(d)
                             : l.direction == StepDirection::Rise ? d
                                                                  : -d;
            if (size > l.maxHundredths) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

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
        const auto down =
            std::find_if(facts.stepCounts.begin(), facts.stepCounts.end(), [&r](const CurveStepCounts& c) {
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

} // namespace impedance::curve_rules
