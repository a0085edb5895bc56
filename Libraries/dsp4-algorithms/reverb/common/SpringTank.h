#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "reverb/common/AllpassSectionCascade.h"
#include "reverb/common/FixedSampleDelay.h"
#include "reverb/common/SectionCascade.h"
#include "reverb/common/SectionRows.h"
#include "tables/TwoTankSpringConfigs.h"

// Ninety second-order sections in series, the dispersion of one spring tank, each in direct form II:
// w = x - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2, w2 = w1, w1 = w. The coefficients are copied
// from one of the two-tank spring's tank tables, whose sections are true all-passes (b0 = a2,
// b1 = a1, b2 = 1), so only the phase changes. The object holds ninety (w1, w2) pairs, then ninety
// rows of five coefficients (a1, a2, b2, b1, b0) in the tables' order. A block lays the fields out
// side by side on the stack (section_rows::Lanes), runs the section cascade's block form over them
// (the same bits as one section step after another) and stores the states back as pairs; over a
// table of true all-passes it runs the all-pass cascade's form in the same order of sums
// (a2 w + a1 w1 + w2), which gives those bits without loading the three coefficients that repeat
// a1 and a2. The constructor copies the table; process allocates, locks and logs nothing.
class SpringAllpassCascade {
public:
    static constexpr std::size_t kSections = 90;

    using SectionState = section_rows::SectionState;

    explicit SpringAllpassCascade(const std::array<tables::ReverbSection, kSections>& table) : coefficients_(table) {}

    // [from, to) into out; out may be from.
    void process(const float* from, const float* to, float* out) {
        Lanes lanes;
        const bool trueAllpass = isTrueAllpass();
        lanes.load(states_, coefficients_, trueAllpass);
        if (trueAllpass) {
            allpass_cascade::processInSectionOrder(lanes.a1, lanes.a2, lanes.w1, lanes.w2, static_cast<int>(kSections),
                                                   from, out, static_cast<int>(to - from));
        } else {
            const section_cascade::Coefficients c = lanes.coefficients();
            section_cascade::process(c.a1, c.a2, c.b0, c.b1, c.b2, lanes.w1, lanes.w2, static_cast<int>(kSections),
                                     from, out, static_cast<int>(to - from));
        }
        lanes.store(states_);
    }

private:
    using Lanes = section_rows::Lanes<kSections>;

    // Whether every row is a true all-pass, read from the rows at each block (ninety rows beside a
    // block of ninety sections a sample): the object holds its states and its coefficients and
    // nothing derived from them.
    bool isTrueAllpass() const {
        for (const tables::ReverbSection& row : coefficients_) {
            if (!(row.b0 == row.a2 && row.b1 == row.a1 && row.b2 == 1.0f)) {
                return false;
            }
        }
        return true;
    }

    std::array<SectionState, kSections> states_{};
    std::array<tables::ReverbSection, kSections> coefficients_;
};

// How far the two spring tanks' coupling can go before their loop rings up without bound.
namespace spring_tank {

// The largest gain of one short all-pass H = (g1 + (1 - g1 g2) w) / (1 - g2 w), w = z^-N, at any
// frequency: its extremes lie at w = 1 and w = -1. With the springs' gains (-0.15, 0.15) it is
// 1.0265, at DC.
inline float largestAllpassGain(float inputGain, float feedbackGain) {
    const float g1 = inputGain;
    const float g2 = feedbackGain;
    const float atOne = std::fabs((g1 + 1.0f - g1 * g2) / (1.0f - g2));
    const float atMinusOne = std::fabs((g1 - 1.0f + g1 * g2) / (1.0f + g2));
    return std::max(atOne, atMinusOne);
}

// The largest cross-feed c of tank 2 into tank 1 that keeps the coupled tanks decaying. Tank 1
// (largest gain G1: its ninety sections are true all-passes, its delay and its low-pass pass at
// most unity, so G1 is its three short all-passes' product) feeds itself through s1 and tank 2
// through g; tank 2 (G2) feeds itself through s2 and tank 1 through c, both returns a block late.
// A block's growth l then solves (l - G1 s1)(l - G2 s2) = G1 G2 g c l, and at DC, where every
// stage's gain is its largest and real, the loop reaches that root. The cross-feed returned puts
// the root just below 1 (taking the right side at l = 1 leaves it under 0.999); a c past it lets
// the tanks ring up without bound, and since the tanks' phase can turn the loop's sign, minus it
// is the bound the other way. The ceiling stays at 0.999, not nearer 1: the bound is formed in float
// from rounded gains, and the tanks' rounded one-poles can pass DC a little above unity, so a root
// placed within rounding of 1 is not sure to stay below it.
inline float largestCrossFeed(float tank1Gain, float tank2Gain, float tank1SelfGain, float tank2SelfGain,
                              float tank1To2Gain) {
    constexpr float kLoopGainCeiling = 0.999f;
    return (kLoopGainCeiling - tank1Gain * tank1SelfGain) * (kLoopGainCeiling - tank2Gain * tank2SelfGain) /
           (tank1Gain * tank2Gain * tank1To2Gain);
}

} // namespace spring_tank
