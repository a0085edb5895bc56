#pragma once

#include <array>
#include <cstddef>

#include "reverb/common/SectionRows.h"
#include "tables/ReverbRecords.h"

// N true second-order all-passes (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2) in series, each
// given as {a1, a2}, section 1 first: the phase dispersion of the BV plates' early branch (thirty
// sections) and of each BV spring tank (ninety). Only the phase changes; each section is a biquad
// in direct form II (BiQuad's coefficients a1, a2, b2 = 1, b1 = a1, b0 = a2 and its step:
// w = x - a1·w1 - a2·w2, y = b2·w2 + b1·w1 + b0·w). The constructor copies the table; process
// allocates, locks and logs nothing.
//
// The block runs thirty-two sections at a time side by side, section k of a pass one sample behind
// section k - 1 (so each lane takes the sample its neighbour has just finished): every section does
// the same operations in the same order on the same values as one BiQuad step after another, so the
// output is the same bit for bit, at a fraction of the time of a chain of ninety dependent steps.
namespace allpass_cascade {
// Runs sections [0, count) given by a1[], a2[] (states w1[], w2[]) over n samples of in into out;
// out may equal in.
void process(const float* a1, const float* a2, float* w1, float* w2, int count, const float* in, float* out, int n);
// process with each section's output summed in the general section's order, a2·w + a1·w1 + w2
// (b0·w + b1·w1 + b2·w2 with b0 = a2, b1 = a1, b2 = 1): the bits of section_cascade::process over
// true all-passes.
void processInSectionOrder(const float* a1, const float* a2, float* w1, float* w2, int count, const float* in,
                           float* out, int n);
} // namespace allpass_cascade

// The object holds N (w1, w2) state pairs, zeroed, then N rows of five coefficients
// (a1, a2, b2, b1, b0), section by section (section_rows); a block lays them out field by field for
// the side-by-side run and stores the states back as pairs.
template <std::size_t N> class AllpassSectionCascade {
public:
    explicit AllpassSectionCascade(const std::array<std::array<float, 2>, N>& table) {
        for (std::size_t s = 0; s < N; ++s) {
            setSection(s, table[s][0], table[s][1]);
        }
    }
    // From second-order section records that are true all-passes (b0 = a2, b1 = a1, b2 = 1), so
    // their a1 and a2 say all.
    explicit AllpassSectionCascade(const std::array<tables::ReverbSection, N>& sections) {
        for (std::size_t s = 0; s < N; ++s) {
            setSection(s, sections[s].a1, sections[s].a2);
        }
    }

    // [first, last) into out; out may be first. The run reads a1 and a2 alone: with b2 = 1,
    // b1 = a1 and b0 = a2 the step b2·w2 + b1·w1 + b0·w is w2 + a1·w1 + a2·w, the same bits.
    void process(const float* first, const float* last, float* out) {
        section_rows::Lanes<N> lanes;
        lanes.load(states_, coefficients_, true);
        allpass_cascade::process(lanes.a1, lanes.a2, lanes.w1, lanes.w2, static_cast<int>(N), first, out,
                                 static_cast<int>(last - first));
        lanes.store(states_);
    }

private:
    // Every row is built a true all-pass.
    void setSection(std::size_t s, float a1, float a2) { coefficients_[s] = {a1, a2, 1.0f, a1, a2}; }

    std::array<section_rows::SectionState, N> states_{};
    std::array<tables::ReverbSection, N> coefficients_{};
};
