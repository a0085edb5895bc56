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

// Tries every place of `places` while `wanted()` holds: every k-th first, k spreading the wanted
// number over them, then the places between.
template <typename Wanted, typename Place>
void tryEveryKth(const std::vector<std::size_t>& places, std::size_t wantedCount, Wanted wanted, Place place) {
    const std::size_t k = std::max<std::size_t>(1, places.size() / std::max<std::size_t>(1, wantedCount));
    for (std::size_t offset = 0; offset < k && wanted(); ++offset) {
        for (std::size_t c = offset; c < places.size() && wanted(); c += k) {
            place(places[c]);
        }
    }
}

// One range's counts of steps up and down by two hundredths: first the side lacking more is
// brought level by overshoots at run ends, then both by strays inside long runs.
class TwoHundredthSteps {
public:
    TwoHundredthSteps(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                      const std::vector<CurveStepLimit>& stepLimits, const CurveStepCounts& up,
                      const CurveStepCounts& down)
        : w_(w), facts_(facts), limits_(limits), stepLimits_(stepLimits), r_(up.range), upCount_(up.count),
          downCount_(down.count) {
        for (std::size_t i = r_.from; i < r_.to; ++i) {
            ups_ += w_.v[i + 1] - w_.v[i] == 2 ? 1 : 0;
            downs_ += w_.v[i + 1] - w_.v[i] == -2 ? 1 : 0;
        }
    }

    // A run end before a step of a hundredth the other way overshoots, making a step of two the
    // way that lacks more, until that side lacks no more than the other.
    void balanceByOvershoots() {
        const bool downsLackMore = lackingDowns() > lackingUps();
        const int towards = downsLackMore ? -1 : 1;
        std::vector<std::size_t> ends; // the last elements of runs of two or more before such a change
        for (std::size_t j = r_.from + 1; j < r_.to; ++j) {
            if (w_.v[j - 1] == w_.v[j] && w_.v[j + 1] - w_.v[j] == towards) {
                ends.push_back(j);
            }
        }
        const auto unbalanced = [&] {
            const std::size_t u = lackingUps();
            const std::size_t d = lackingDowns();
            return downsLackMore ? d > u : u > d;
        };
        tryEveryKth(ends, lackingDowns() + lackingUps(), unbalanced, [&](std::size_t j) {
            if (w_.v[j - 1] == w_.v[j] && w_.v[j + 1] - w_.v[j] == towards) {
                tryAt(j, w_.v[j] - towards);
            }
        });
    }

    // An element inside a run of three or more strays two hundredths off it, which makes a step of
    // two each way, alternately above and below, while both counts lack.
    void addStrays() {
        std::vector<std::size_t> inner; // elements inside runs of three or more
        for (std::size_t j = r_.from + 1; j < r_.to; ++j) {
            if (w_.v[j - 1] == w_.v[j] && w_.v[j + 1] == w_.v[j]) {
                inner.push_back(j);
            }
        }
        const auto bothLack = [&] { return lackingUps() > 0 && lackingDowns() > 0; };
        bool upwards = true;
        tryEveryKth(inner, std::min(lackingUps(), lackingDowns()), bothLack, [&](std::size_t j) {
            if (w_.v[j - 1] == w_.v[j] && w_.v[j + 1] == w_.v[j] &&
                (tryAt(j, w_.v[j] + (upwards ? 2 : -2)) || tryAt(j, w_.v[j] + (upwards ? -2 : 2)))) {
                upwards = !upwards;
            }
        });
    }

private:
    static std::size_t lack(std::size_t stated, std::size_t have) { return stated > have ? stated - have : 0; }
    std::size_t lackingUps() const { return lack(upCount_, ups_); }
    std::size_t lackingDowns() const { return lack(downCount_, downs_); }

    // Element j takes `level` where it may; the counts follow the steps it changes.
    bool tryAt(std::size_t j, int level) {
        if (w_.fixed[j] || !mayFlicker(facts_, j) || !mayTake(facts_, limits_, j, level) ||
            !keepsCourse(w_, facts_, j, level)) {
            return false;
        }
        const int was = w_.v[j];
        const auto twos = [&](int sign) {
            return (w_.v[j] - w_.v[j - 1] == 2 * sign ? 1 : 0) + (w_.v[j + 1] - w_.v[j] == 2 * sign ? 1 : 0);
        };
        const int upsBefore = twos(1);
        const int downsBefore = twos(-1);
        w_.v[j] = level;
        if (!keepsStepLimits(w_, stepLimits_, j) || !coursesHoldAround(w_, facts_, j) ||
            !runFitsLongestRuns(w_, facts_, j)) {
            w_.v[j] = was;
            return false;
        }
        ups_ = ups_ + twos(1) - upsBefore;
        downs_ = downs_ + twos(-1) - downsBefore;
        return true;
    }

    Work& w_;
    const CurveFacts& facts_;
    const ElementLimits& limits_;
    const std::vector<CurveStepLimit>& stepLimits_;
    const ElementRange r_;
    const std::size_t upCount_;
    const std::size_t downCount_;
    std::size_t ups_ = 0;
    std::size_t downs_ = 0;
};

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
        TwoHundredthSteps steps(w, facts, limits, stepLimits, up, *down);
        steps.balanceByOvershoots();
        steps.addStrays();
    }
}

} // namespace impedance::curve_rules
