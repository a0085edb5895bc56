#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "dsp4-math/SamplePipeline.h"

namespace {

// Uniform noise in [-0.5, 0.5) from a fixed seed.
std::vector<float> noise(int count) {
    std::vector<float> v(static_cast<std::size_t>(count));
    unsigned seed = 7u;
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

} // namespace

// Stages overlapped in parts give what the stages one after another over the whole span give, bit
// for bit: each stage's recursion and its block form (a recursion too here, so a part out of order
// or a part left out shows) see every sample in order, for spans shorter than a part, of whole parts
// and with a short last part.
TEST(SamplePipeline, PipelinedStagesGiveTheStagesInTurn) {
    struct Chain {
        float a = 0.0f, b = 0.0f, c = 0.0f, carry = 0.0f;
        float first(float x) { return a = 0.7f * a + std::sin(x); }
        void firstAfter(float* span, int count) {
            for (int i = 0; i < count; ++i) {
                span[i] = carry = span[i] * 1.5f - 0.25f * carry;
            }
        }
        float second(float x) { return b = x - 0.3f * b * b; }
        float third(float x) { return c = 0.5f * (c + x); }
    };
    for (int count : {0, 1, 7, 8, 9, 31, 40, 161}) {
        std::vector<float> whole = noise(count), parts = whole;
        Chain one, two;
        for (float& x : whole) {
            x = one.first(x);
        }
        one.firstAfter(whole.data(), count);
        for (float& x : whole) {
            x = one.second(x);
        }
        for (float& x : whole) {
            x = one.third(x);
        }
        // The last stage holds its state in itself, as a filter's step on a local copy does.
        struct Halving {
            float c = 0.0f;
            float operator()(float x) { return c = 0.5f * (c + x); }
        };
        eachSamplePipelined<8>(parts.data(), count,
                               pipelineStage([&](float x) { return two.first(x); },
                                             [&](float* span, int c) { two.firstAfter(span, c); }),
                               pipelineStage([&](float x) { return two.second(x); }), pipelineStage(Halving{}));
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(bitsOf(parts[i]), bitsOf(whole[i])) << count << " " << i;
        }
    }
}
