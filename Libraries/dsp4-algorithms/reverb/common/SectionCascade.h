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
// gives the same bits. A SectionCascade holds one record per section, its two states and then its
// five coefficients (w1, w2; a1, a2, b2, b1, b0). The constructor allocates; process allocates,
// locks and logs nothing.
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
    // One section as the cascade holds it: its two states, then its five coefficients in the
    // records' order.
    struct Section {
        float w1 = 0.0f;
        float w2 = 0.0f;
        float a1 = 0.0f;
        float a2 = 0.0f;
        float b2 = 0.0f;
        float b1 = 0.0f;
        float b0 = 0.0f;
    };

    template <std::size_t N> explicit SectionCascade(const std::array<tables::ReverbSection, N>& sections) {
        static_assert(N <= kLaneCapacity, "a block lays at most kLaneCapacity sections side by side");
        sections_.reserve(N);
        for (const tables::ReverbSection& s : sections) {
            sections_.push_back(Section{0.0f, 0.0f, s.a1, s.a2, s.b2, s.b1, s.b0});
        }
    }

    float process(float x) {
        for (Section& s : sections_) {
            const float w = x - s.a1 * s.w1 - s.a2 * s.w2;
            x = s.b0 * w + s.b1 * s.w1 + s.b2 * s.w2;
            s.w2 = s.w1;
            s.w1 = w;
        }
        return x;
    }

    // count samples; out may equal in.
    void process(const float* in, float* out, int count) {
        Lanes lanes;
        lanes.load(sections_);
        section_cascade::process(lanes.a1, lanes.a2, lanes.b0, lanes.b1, lanes.b2, lanes.w1, lanes.w2,
                                 static_cast<int>(sections_.size()), in, out, count);
        lanes.store(sections_);
    }

    // Two cascades of as many sections, each over count samples of its own in into its out, in
    // one loop (section_cascade::processPair): the same as first.process and second.process.
    static void processPair(SectionCascade& first, const float* inFirst, float* outFirst, SectionCascade& second,
                            const float* inSecond, float* outSecond, int count) {
        if (first.sections_.size() != second.sections_.size()) {
            first.process(inFirst, outFirst, count);
            second.process(inSecond, outSecond, count);
            return;
        }
        Lanes a;
        Lanes b;
        a.load(first.sections_);
        b.load(second.sections_);
        section_cascade::processPair(a.coefficients(), a.w1, a.w2, inFirst, outFirst, b.coefficients(), b.w1, b.w2,
                                     inSecond, outSecond, static_cast<int>(first.sections_.size()), count);
        a.store(first.sections_);
        b.store(second.sections_);
    }

    void reset() {
        for (Section& s : sections_) {
            s.w1 = 0.0f;
            s.w2 = 0.0f;
        }
    }

private:
    // The block pass reads one field of up to 32 neighbouring sections at once, so a block lays the
    // sections' fields out side by side on the stack (a field to an array, section k at entry k),
    // runs the pass over them and stores the states back into the sections. The values and the
    // arithmetic are the per-section ones, so the bits are too.
    static constexpr std::size_t kLaneCapacity = 128;
    struct Lanes {
        float a1[kLaneCapacity];
        float a2[kLaneCapacity];
        float b0[kLaneCapacity];
        float b1[kLaneCapacity];
        float b2[kLaneCapacity];
        float w1[kLaneCapacity];
        float w2[kLaneCapacity];

        void load(const std::vector<Section>& sections) {
            for (std::size_t k = 0; k < sections.size(); ++k) {
                const Section& s = sections[k];
                a1[k] = s.a1;
                a2[k] = s.a2;
                b0[k] = s.b0;
                b1[k] = s.b1;
                b2[k] = s.b2;
                w1[k] = s.w1;
                w2[k] = s.w2;
            }
        }
        void store(std::vector<Section>& sections) const {
            for (std::size_t k = 0; k < sections.size(); ++k) {
                sections[k].w1 = w1[k];
                sections[k].w2 = w2[k];
            }
        }
        section_cascade::Coefficients coefficients() const { return {a1, a2, b0, b1, b2}; }
    };

    std::vector<Section> sections_;
};
