#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "tables/ReverbRecords.h"

// Second-order sections in series, each in direct form II (w = x - a1 w1 - a2 w2,
// y = b0 w + b1 w1 + b2 w2), the coefficients copied from a record, each section feeding the next.
// The block form runs 32 sections at a time side by side, section k of a pass one sample
// behind section k - 1 (so each lane takes the sample its neighbour has just finished): every
// section does the same arithmetic in the same order per sample as the per-sample form, and so
// gives the same bits. The constructor allocates; process allocates, locks and logs nothing.
namespace section_cascade {

// Runs sections [0, count) (coefficients a1[] .. b0[], states w1[], w2[]) over n samples of in
// into out; out may equal in.
void process(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2, float* w1, float* w2,
             int count, const float* in, float* out, int n);

// A cascade's coefficient arrays, section by section.
struct Coefficients {
    const float* a1;
    const float* a2;
    const float* b0;
    const float* b1;
    const float* b2;
};

// process for two cascades of count sections each over n samples, pass for pass in one loop, so
// the two cascades' chains overlap: each output bit for bit its own process call's. Each out may
// equal its in; the two cascades' buffers must not otherwise overlap.
void processPair(const Coefficients& first, float* w1First, float* w2First, const float* inFirst, float* outFirst,
                 const Coefficients& second, float* w1Second, float* w2Second, const float* inSecond, float* outSecond,
                 int count, int n);

} // namespace section_cascade

class SectionCascade {
public:
    template <std::size_t N> explicit SectionCascade(const std::array<tables::ReverbSection, N>& sections) {
        for (const tables::ReverbSection& s : sections) {
            a1_.push_back(s.a1);
            a2_.push_back(s.a2);
            b0_.push_back(s.b0);
            b1_.push_back(s.b1);
            b2_.push_back(s.b2);
        }
        w1_.assign(N, 0.0f);
        w2_.assign(N, 0.0f);
    }

    float process(float x) {
        for (std::size_t k = 0; k < w1_.size(); ++k) {
            const float w = x - a1_[k] * w1_[k] - a2_[k] * w2_[k];
            x = b0_[k] * w + b1_[k] * w1_[k] + b2_[k] * w2_[k];
            w2_[k] = w1_[k];
            w1_[k] = w;
        }
        return x;
    }

    // count samples; out may equal in.
    void process(const float* in, float* out, int count) {
        section_cascade::process(a1_.data(), a2_.data(), b0_.data(), b1_.data(), b2_.data(), w1_.data(), w2_.data(),
                                 static_cast<int>(w1_.size()), in, out, count);
    }

    // Two cascades of as many sections, each over count samples of its own in into its out, in
    // one loop (section_cascade::processPair): the same as first.process and second.process.
    static void processPair(SectionCascade& first, const float* inFirst, float* outFirst, SectionCascade& second,
                            const float* inSecond, float* outSecond, int count) {
        if (first.w1_.size() != second.w1_.size()) {
            first.process(inFirst, outFirst, count);
            second.process(inSecond, outSecond, count);
            return;
        }
        section_cascade::processPair(first.coefficients(), first.w1_.data(), first.w2_.data(), inFirst, outFirst,
                                     second.coefficients(), second.w1_.data(), second.w2_.data(), inSecond,
                                     outSecond, static_cast<int>(first.w1_.size()), count);
    }

    void reset() {
        std::fill(w1_.begin(), w1_.end(), 0.0f);
        std::fill(w2_.begin(), w2_.end(), 0.0f);
    }

private:
    section_cascade::Coefficients coefficients() const {
        return {a1_.data(), a2_.data(), b0_.data(), b1_.data(), b2_.data()};
    }

    // Each section's two states and five coefficients, held one array per field rather than one
    // record per section: the block pass reads a coefficient of 32 neighbouring sections at once, so
    // each field lies contiguous across the sections. Section k is entry k of every array; the
    // values and the arithmetic are the per-section ones, so the bits are too.
    std::vector<float> a1_;
    std::vector<float> a2_;
    std::vector<float> b0_;
    std::vector<float> b1_;
    std::vector<float> b2_;
    std::vector<float> w1_;
    std::vector<float> w2_;
};
