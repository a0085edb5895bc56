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
// b1 = a1, b2 = 1), so only the phase changes. The states come first, then the coefficients in
// the tables' order. The block runs the section cascade's block form, the same bits as one
// section step after another; over a table of true all-passes it runs the all-pass cascade's form
// in the same order of sums (a2 w + a1 w1 + w2), which gives those bits without loading the three
// coefficients that repeat a1 and a2. The constructor copies the table; process allocates, locks
// and logs nothing.
class SpringAllpassCascade {
public:
    static constexpr std::size_t kSections = 90;

    explicit SpringAllpassCascade(const std::array<tables::ReverbSection, kSections>& table) {
        for (std::size_t k = 0; k < kSections; ++k) {
            a1_[k] = table[k].a1;
            a2_[k] = table[k].a2;
            b2_[k] = table[k].b2;
            b1_[k] = table[k].b1;
            b0_[k] = table[k].b0;
            trueAllpass_ = trueAllpass_ && b0_[k] == a2_[k] && b1_[k] == a1_[k] && b2_[k] == 1.0f;
        }
    }

    // [from, to) into out; out may be from.
    void process(const float* from, const float* to, float* out) {
        if (trueAllpass_) {
            allpass_cascade::processInSectionOrder(a1_.data(), a2_.data(), w1_.data(), w2_.data(),
                                                   static_cast<int>(kSections), from, out, static_cast<int>(to - from));
            return;
        }
        section_cascade::process(a1_.data(), a2_.data(), b0_.data(), b1_.data(), b2_.data(), w1_.data(), w2_.data(),
                                 static_cast<int>(kSections), from, out, static_cast<int>(to - from));
    }

    // Two cascades, each over count samples of its own in into its out, in one loop
    // (section_cascade::processPair): the same as first.process and second.process.
    static void processPair(SpringAllpassCascade& first, const float* inFirst, float* outFirst,
                            SpringAllpassCascade& second, const float* inSecond, float* outSecond, int count) {
        section_cascade::processPair(first.coefficients(), first.w1_.data(), first.w2_.data(), inFirst, outFirst,
                                     second.coefficients(), second.w1_.data(), second.w2_.data(), inSecond,
                                     outSecond, static_cast<int>(kSections), count);
    }

private:
    section_cascade::Coefficients coefficients() const {
        return {a1_.data(), a2_.data(), b0_.data(), b1_.data(), b2_.data()};
    }

    std::array<float, kSections> w1_{};
    std::array<float, kSections> w2_{};
    std::array<float, kSections> a1_{};
    std::array<float, kSections> a2_{};
    std::array<float, kSections> b2_{};
    std::array<float, kSections> b1_{};
    std::array<float, kSections> b0_{};
    bool trueAllpass_ = true;
};
