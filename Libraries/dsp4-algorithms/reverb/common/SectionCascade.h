#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tables/ReverbRecords.h"

// Second-order sections in series, each in direct form II (w = x - a1 w1 - a2 w2,
// y = b0 w + b1 w1 + b2 w2), the coefficients copied from a record. The chain runs sample by
// sample, each section feeding the next. The constructor allocates; process allocates, locks and
// logs nothing.
class SectionCascade {
public:
    template <std::size_t N> explicit SectionCascade(const std::array<tables::ReverbSection, N>& sections) {
        sections_.reserve(N);
        for (const tables::ReverbSection& s : sections) {
            sections_.push_back({s, 0.0f, 0.0f});
        }
    }

    float process(float x) {
        for (Section& s : sections_) {
            const float w = x - s.c.a1 * s.w1 - s.c.a2 * s.w2;
            x = s.c.b0 * w + s.c.b1 * s.w1 + s.c.b2 * s.w2;
            s.w2 = s.w1;
            s.w1 = w;
        }
        return x;
    }

    // count samples; out may equal in.
    void process(const float* in, float* out, int count) {
        for (int i = 0; i < count; ++i) {
            out[i] = process(in[i]);
        }
    }

    void reset() {
        for (Section& s : sections_) {
            s.w1 = 0.0f;
            s.w2 = 0.0f;
        }
    }

private:
    struct Section {
        tables::ReverbSection c;
        float w1;
        float w2;
    };
    std::vector<Section> sections_;
};
