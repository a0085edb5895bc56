#pragma once

#include <array>
#include <cstddef>

#include "reverb/common/AllpassSectionCascade.h"
#include "reverb/common/FixedSampleDelay.h"
#include "reverb/common/SectionCascade.h"
#include "tables/TwoTankSpringConfigs.h"

// Ninety second-order sections in series, the dispersion of one spring tank, each in direct form II:
// w = x - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2, w2 = w1, w1 = w. The coefficients are copied
// from one of the two-tank spring's tank tables, whose sections are true all-passes (b0 = a2,
// b1 = a1, b2 = 1), so only the phase changes. The object holds ninety (w1, w2) pairs, then ninety
// rows of five coefficients (a1, a2, b2, b1, b0) in the tables' order. A block lays the fields out
// side by side on the stack, runs the section cascade's block form over them (the same bits as one
// section step after another) and stores the states back as pairs; over a table of true all-passes
// it runs the all-pass cascade's form in the same order of sums (a2 w + a1 w1 + w2), which gives
// those bits without loading the three coefficients that repeat a1 and a2. The constructor copies
// the table; process allocates, locks and logs nothing.
class SpringAllpassCascade {
public:
    static constexpr std::size_t kSections = 90;

    struct SectionState {
        float w1;
        float w2;
    };

    explicit SpringAllpassCascade(const std::array<tables::ReverbSection, kSections>& table) : coefficients_(table) {
        for (const tables::ReverbSection& row : coefficients_) {
            trueAllpass_ = trueAllpass_ && row.b0 == row.a2 && row.b1 == row.a1 && row.b2 == 1.0f;
        }
    }

    // [from, to) into out; out may be from.
    void process(const float* from, const float* to, float* out) {
        Lanes lanes;
        lanes.load(*this);
        if (trueAllpass_) {
            allpass_cascade::processInSectionOrder(lanes.a1, lanes.a2, lanes.w1, lanes.w2, static_cast<int>(kSections),
                                                   from, out, static_cast<int>(to - from));
        } else {
            const section_cascade::Coefficients c = lanes.coefficients();
            section_cascade::process(c.a1, c.a2, c.b0, c.b1, c.b2, lanes.w1, lanes.w2, static_cast<int>(kSections),
                                     from, out, static_cast<int>(to - from));
        }
        lanes.store(*this);
    }

    // Two cascades, each over count samples of its own in into its out, in one loop
    // (section_cascade::processPair): the same as first.process and second.process.
    static void processPair(SpringAllpassCascade& first, const float* inFirst, float* outFirst,
                            SpringAllpassCascade& second, const float* inSecond, float* outSecond, int count) {
        Lanes lanesFirst;
        Lanes lanesSecond;
        lanesFirst.load(first);
        lanesSecond.load(second);
        section_cascade::processPair(lanesFirst.coefficients(), lanesFirst.w1, lanesFirst.w2, inFirst, outFirst,
                                     lanesSecond.coefficients(), lanesSecond.w1, lanesSecond.w2, inSecond, outSecond,
                                     static_cast<int>(kSections), count);
        lanesFirst.store(first);
        lanesSecond.store(second);
    }

private:
    // One block's working copy, a field to an array, which the block forms run thirty-two sections
    // side by side over. Over true all-passes only a1 and a2 are copied: b0 and b1 then read the
    // copies of a2 and a1, and b2 a row of ones, the same values as the rows hold.
    struct Lanes {
        float w1[kSections];
        float w2[kSections];
        float a1[kSections];
        float a2[kSections];
        float b2[kSections];
        float b1[kSections];
        float b0[kSections];
        bool trueAllpass = true;

        void load(const SpringAllpassCascade& cascade) {
            trueAllpass = cascade.trueAllpass_;
            for (std::size_t k = 0; k < kSections; ++k) {
                w1[k] = cascade.states_[k].w1;
                w2[k] = cascade.states_[k].w2;
                a1[k] = cascade.coefficients_[k].a1;
                a2[k] = cascade.coefficients_[k].a2;
            }
            if (!trueAllpass) {
                for (std::size_t k = 0; k < kSections; ++k) {
                    b2[k] = cascade.coefficients_[k].b2;
                    b1[k] = cascade.coefficients_[k].b1;
                    b0[k] = cascade.coefficients_[k].b0;
                }
            }
        }
        void store(SpringAllpassCascade& cascade) const {
            for (std::size_t k = 0; k < kSections; ++k) {
                cascade.states_[k] = {w1[k], w2[k]};
            }
        }
        section_cascade::Coefficients coefficients() const {
            if (trueAllpass) {
                return {a1, a2, a2, a1, kOnes.data()};
            }
            return {a1, a2, b0, b1, b2};
        }
    };

    static constexpr std::array<float, kSections> kOnes = [] {
        std::array<float, kSections> ones{};
        for (float& one : ones) {
            one = 1.0f;
        }
        return ones;
    }();

    std::array<SectionState, kSections> states_{};
    std::array<tables::ReverbSection, kSections> coefficients_;
    bool trueAllpass_ = true;
};
