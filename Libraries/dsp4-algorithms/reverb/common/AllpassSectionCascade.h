#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/BiQuad.h"

// N true second-order all-passes (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2) in series, each
// given as {a1, a2}, section 1 first: the phase dispersion of the BV plates' early branch (thirty
// sections) and of each BV spring tank (ninety). Only the phase changes; each section is a BiQuad
// in direct form II. The constructor copies the table; process allocates, locks and logs nothing.
template <std::size_t N> class AllpassSectionCascade {
public:
    explicit AllpassSectionCascade(const std::array<std::array<float, 2>, N>& table) {
        for (std::size_t s = 0; s < N; ++s) {
            const float a1 = table[s][0];
            const float a2 = table[s][1];
            const float coefficients[BiQuad::kNumCoefficients] = {a1, a2, 1.0f, a1, a2};
            sections[s].setCoefficients(coefficients);
        }
    }

    // in and out may be the same buffer.
    void process(const float* in, float* out, int count) {
        for (int n = 0; n < count; ++n) {
            float x = in[n];
            for (BiQuad& section : sections) {
                x = section.processSample(x);
            }
            out[n] = x;
        }
    }

private:
    std::array<BiQuad, N> sections;
};
