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

    void reset() {
        std::fill(w1_.begin(), w1_.end(), 0.0f);
        std::fill(w2_.begin(), w2_.end(), 0.0f);
    }

private:
    std::vector<float> a1_;
    std::vector<float> a2_;
    std::vector<float> b0_;
    std::vector<float> b1_;
    std::vector<float> b2_;
    std::vector<float> w1_;
    std::vector<float> w2_;
};
