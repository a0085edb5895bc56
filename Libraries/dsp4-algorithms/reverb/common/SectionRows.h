#pragma once

#include <array>
#include <cstddef>

#include "reverb/common/SectionCascade.h"
#include "tables/ReverbRecords.h"

// A cascade of second-order sections held section by section: one (w1, w2) state pair per
// section, then one row of five coefficients (a1, a2, b2, b1, b0) per section. The block forms run
// thirty-two sections side by side and read each field as an array of its own, so a block lays
// the rows out field by field on the stack (Lanes::load), runs over that copy and writes the
// states back as pairs (Lanes::store). Copying changes no value, so the output is the same bits
// as running over the rows themselves. Nothing here allocates, locks or logs.
namespace section_rows {

struct SectionState {
    float w1;
    float w2;
};

// One block's working copy of N sections, a field to an array. Over true all-passes (b0 = a2,
// b1 = a1, b2 = 1) only a1 and a2 are copied: b0 and b1 then read the copies of a2 and a1, and b2
// a row of ones, the same values as the rows hold.
template <std::size_t N> struct Lanes {
    float w1[N];
    float w2[N];
    float a1[N];
    float a2[N];
    float b2[N];
    float b1[N];
    float b0[N];
    bool trueAllpass = true;

    void load(const std::array<SectionState, N>& states, const std::array<tables::ReverbSection, N>& rows,
              bool allpass) {
        trueAllpass = allpass;
        for (std::size_t k = 0; k < N; ++k) {
            w1[k] = states[k].w1;
            w2[k] = states[k].w2;
            a1[k] = rows[k].a1;
            a2[k] = rows[k].a2;
        }
        if (!trueAllpass) {
            for (std::size_t k = 0; k < N; ++k) {
                b2[k] = rows[k].b2;
                b1[k] = rows[k].b1;
                b0[k] = rows[k].b0;
            }
        }
    }
    void store(std::array<SectionState, N>& states) const {
        for (std::size_t k = 0; k < N; ++k) {
            states[k] = {w1[k], w2[k]};
        }
    }
    section_cascade::Coefficients coefficients() const {
        if (trueAllpass) {
            return {a1, a2, a2, a1, kOnes.data()};
        }
        return {a1, a2, b0, b1, b2};
    }

    static constexpr std::array<float, N> kOnes = [] {
        std::array<float, N> ones{};
        for (float& one : ones) {
            one = 1.0f;
        }
        return ones;
    }();
};

} // namespace section_rows
