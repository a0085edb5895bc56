#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tables/ReverbRecords.h"

// Second-order sections in series, each in direct form II (w = x - a1 w1 - a2 w2,
// y = b0 w + b1 w1 + b2 w2), the coefficients copied from a record, each section feeding the next.
// The block form runs the chain as a wavefront (section k works on sample t - k while section
// k - 1 works on sample t - k + 1), so the sections' steps do not wait on one another; it does
// the same arithmetic in the same order per section and sample as the per-sample form, and so
// gives the same bits. The constructor allocates; process allocates, locks and logs nothing.
class SectionCascade {
public:
    template <std::size_t N> explicit SectionCascade(const std::array<tables::ReverbSection, N>& sections) {
        sections_.reserve(N);
        for (const tables::ReverbSection& s : sections) {
            sections_.push_back({s, 0.0f, 0.0f});
        }
        wave_.assign(N, 0.0f);
    }

    float process(float x) {
        for (Section& s : sections_) {
            x = step(s, x);
        }
        return x;
    }

    // count samples; out may equal in.
    void process(const float* in, float* out, int count) {
        const int sections = static_cast<int>(sections_.size());
        if (sections == 0) {
            for (int i = 0; i < count; ++i) {
                out[i] = in[i];
            }
            return;
        }
        float* wave = wave_.data();
        Section* s = sections_.data();
        for (int t = 0; t < count + sections - 1; ++t) {
            const int high = t < sections - 1 ? t : sections - 1;
            const int low = t - count + 1 > 0 ? t - count + 1 : 0;
            // Descending, so that each section reads its predecessor's output of the step before.
            for (int k = high; k >= low; --k) {
                wave[k] = step(s[k], k == 0 ? in[t] : wave[k - 1]);
            }
            if (t >= sections - 1) {
                out[t - sections + 1] = wave[sections - 1];
            }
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

    static float step(Section& s, float x) {
        const float w = x - s.c.a1 * s.w1 - s.c.a2 * s.w2;
        const float y = s.c.b0 * w + s.c.b1 * s.w1 + s.c.b2 * s.w2;
        s.w2 = s.w1;
        s.w1 = w;
        return y;
    }

    std::vector<Section> sections_;
    std::vector<float> wave_; // each section's latest output
};
