// The converter lanes against the sampler's own cascades and against their plain forms, bit for
// bit: outputs and states, block after block, with denormals kept and flushed (the lanes leave out
// their products with 1, which must give the same sums in either mode), on noise of unit size and
// on noise near the smallest normal float; and a block of no samples, which changes nothing.

#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "DspMeasure.h"
#include "FloatModes.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/kernels/ConverterLanes.h"

namespace {

using namespace converterlanes;

// Noise of unit size, and noise whose filter values fall below the smallest normal float (where
// the flushed mode changes the results).
constexpr float kLoud = 0.5f;
constexpr float kQuiet = 1e-37f;

// Each lane's own input: noise of the given amplitude, with an infinity, a NaN and denormal-sized
// values in one lane.
std::vector<std::vector<float>> laneInputs(int lanes, std::size_t size, unsigned seed, float amplitude = kLoud) {
    std::vector<std::vector<float>> in;
    for (int l = 0; l < lanes; ++l) {
        in.push_back(dspmeasure::noise(static_cast<int>(size), seed + static_cast<unsigned>(l), amplitude));
    }
    in[1][5] = 1e-39f;
    in[1][6] = -1e-40f;
    in[2][size / 2] = std::numeric_limits<float>::infinity();
    in[3][size - 3] = std::numeric_limits<float>::quiet_NaN();
    return in;
}

// The lanes run what UpDownSampler's cascades run, bit for bit, block after block: up (sample
// repetition and the up filter) with its outputs and without (the states alone), down (the down
// filter and decimation), and an up followed by a down with the up's upper lanes, in two vectors
// and in one.
template <int F> void expectLanesMatchTheSampler(int order, int size) {
    SCOPED_TRACE(testing::Message() << F << " x " << size);
    constexpr int kBlocks = 5;
    const auto in = laneInputs(8, static_cast<std::size_t>(size * kBlocks), 11);
    std::vector<std::unique_ptr<UpDownSampler>> samplers;
    std::vector<std::vector<float>> work(8, std::vector<float>(static_cast<std::size_t>(size * F)));
    std::vector<std::vector<float>> laneOut(8, std::vector<float>(static_cast<std::size_t>(size * F)));
    CascadeState upStates[8];
    CascadeState quietStates[8];
    CascadeState downStates[4];
    for (int l = 0; l < 8; ++l) {
        samplers.push_back(std::make_unique<UpDownSampler>(size, F, order));
    }
    for (int block = 0; block < kBlocks; ++block) {
        // Up, eight lanes, outputs kept in lanes 0..3 only.
        Lanes<8> ups{};
        Lanes<8> quiet{};
        for (int l = 0; l < 8; ++l) {
            const float* x = in[static_cast<std::size_t>(l)].data() + block * size;
            ups.state[l] = &upStates[l];
            ups.in[l] = x;
            ups.out[l] = l < 4 ? laneOut[static_cast<std::size_t>(l)].data() : nullptr;
            quiet.state[l] = &quietStates[l];
            quiet.in[l] = x;
            float* w = work[static_cast<std::size_t>(l)].data();
            samplers[static_cast<std::size_t>(l)]->getUpsampler().upsample(x, w, size, F);
            samplers[static_cast<std::size_t>(l)]->getUpFilter()->process(w, w + size * F, w);
        }
        up<F, true, 8>(ups, size);
        up<F, false, 8>(quiet, size);
        for (int l = 0; l < 4; ++l) {
            EXPECT_TRUE(sameBits(laneOut[static_cast<std::size_t>(l)], work[static_cast<std::size_t>(l)]))
                << "up, lane " << l << ", block " << block;
        }
        // Down, four lanes, on lanes 4..7 of the sampler's up output; the sampler's own down
        // filters of lanes 4..7 give the reference.
        std::vector<std::vector<float>> downOut(4, std::vector<float>(size));
        Lanes<4> downs{};
        for (int l = 0; l < 4; ++l) {
            downs.state[l] = &downStates[l];
            downs.in[l] = work[static_cast<std::size_t>(l + 4)].data();
            downs.out[l] = downOut[static_cast<std::size_t>(l)].data();
        }
        down<F>(downs, size);
        for (int l = 0; l < 4; ++l) {
            UpDownSampler& s = *samplers[static_cast<std::size_t>(l + 4)];
            float* w = work[static_cast<std::size_t>(l + 4)].data();
            std::vector<float> expected(size);
            s.getDownFilter()->process(w, w + size * F, w);
            s.getDownsampler().downsample(w, expected.data(), size, F);
            EXPECT_TRUE(sameBits(downOut[static_cast<std::size_t>(l)], expected))
                << "down, lane " << l << ", block " << block;
        }
    }
    // The quiet lanes' states and the up-then-down states end where the outputs' lanes did.
    for (int l = 0; l < 8; ++l) {
        EXPECT_EQ(std::memcmp(&quietStates[l], &upStates[l], sizeof(CascadeState)), 0) << "quiet lane " << l;
    }
    CascadeState chainedUp[8];
    CascadeState chainedDown[4];
    for (int block = 0; block < kBlocks; ++block) {
        Lanes<8> l8{};
        for (int l = 0; l < 8; ++l) {
            l8.state[l] = &chainedUp[l];
            l8.in[l] = in[static_cast<std::size_t>(l)].data() + block * size;
        }
        CascadeState* const downs[4] = {&chainedDown[0], &chainedDown[1], &chainedDown[2], &chainedDown[3]};
        upThenDown<F>(l8, downs, size);
    }
    // The one-vector form: up lanes 4..7 alone, their lanes 6 and 7 twice into the down lanes.
    CascadeState skewedUp[4];
    CascadeState skewedDown[2];
    for (int block = 0; block < kBlocks; ++block) {
        Lanes<4> l4{};
        for (int l = 0; l < 4; ++l) {
            l4.state[l] = &skewedUp[l];
            l4.in[l] = in[static_cast<std::size_t>(l + 4)].data() + block * size;
        }
        CascadeState* const downs[4] = {&skewedDown[0], &skewedDown[1], &skewedDown[0], &skewedDown[1]};
        upThenDownSkewed<F>(l4, downs, size);
    }
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(std::memcmp(&skewedUp[l], &upStates[l + 4], sizeof(CascadeState)), 0) << "skewed up lane " << l;
    }
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(std::memcmp(&skewedDown[l], &downStates[l + 2], sizeof(CascadeState)), 0) << "skewed down lane " << l;
    }
    for (int l = 0; l < 8; ++l) {
        EXPECT_EQ(std::memcmp(&chainedUp[l], &upStates[l], sizeof(CascadeState)), 0) << "chained up lane " << l;
    }
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(std::memcmp(&chainedDown[l], &downStates[l], sizeof(CascadeState)), 0) << "chained down lane " << l;
    }
}

TEST(ConverterLanes, EveryLaneRunsTheSamplersCascadeBitForBit) {
    inEachFloatMode([] {
        // An odd block, and one shorter than the one-vector form's lag.
        for (const int block : {37, 3}) {
            expectLanesMatchTheSampler<2>(8, block);
            expectLanesMatchTheSampler<4>(6, block);
            expectLanesMatchTheSampler<8>(10, block);
        }
    });
}

bool sameStates(const CascadeState (&a)[8], const CascadeState (&b)[8], int count) {
    return std::memcmp(a, b, sizeof(CascadeState) * static_cast<std::size_t>(count)) == 0;
}

// Every vector form against its plain form over the same inputs, block after block: the outputs
// kept and every state.
template <int F> void expectLanesMatchTheirPlainForms(int size, float amplitude) {
    SCOPED_TRACE(testing::Message() << F << " x " << size << ", amplitude " << amplitude);
    constexpr int kBlocks = 4;
    const auto in = laneInputs(8, static_cast<std::size_t>(size * F * kBlocks), 23, amplitude);
    const auto laneOut = [&] { return std::vector<std::vector<float>>(8, std::vector<float>(size * F)); };
    auto fastOut = laneOut();
    auto plainOut = laneOut();
    CascadeState fast[5][8];
    CascadeState plain[5][8];
    CascadeState fastDown[2][4];
    CascadeState plainDown[2][4];
    for (int block = 0; block < kBlocks; ++block) {
        const auto lanes = [&](CascadeState* states, std::vector<std::vector<float>>& out, int stride, bool keep,
                               auto width) {
            Lanes<decltype(width)::value> l{};
            for (int k = 0; k < decltype(width)::value; ++k) {
                l.state[k] = &states[k];
                l.in[k] = in[static_cast<std::size_t>(k)].data() + block * size * stride;
                l.out[k] = keep && k != 2 ? out[static_cast<std::size_t>(k)].data() : nullptr;
            }
            return l;
        };
        using Eight = std::integral_constant<int, 8>;
        using Four = std::integral_constant<int, 4>;
        up<F, true, 8>(lanes(fast[0], fastOut, 1, true, Eight{}), size);
        upPlain<F, true, 8>(lanes(plain[0], plainOut, 1, true, Eight{}), size);
        up<F, false>(lanes(fast[1], fastOut, 1, false, Four{}), size);
        upPlain<F, false>(lanes(plain[1], plainOut, 1, false, Four{}), size);
        for (int l = 0; l < 8; ++l) {
            EXPECT_TRUE(sameBits(fastOut[static_cast<std::size_t>(l)], plainOut[static_cast<std::size_t>(l)]))
                << "up, lane " << l << ", block " << block;
        }
        down<F>(lanes(fast[2], fastOut, F, true, Four{}), size);
        downPlain<F>(lanes(plain[2], plainOut, F, true, Four{}), size);
        for (int l = 0; l < 4; ++l) {
            EXPECT_TRUE(sameBits(fastOut[static_cast<std::size_t>(l)], plainOut[static_cast<std::size_t>(l)]))
                << "down, lane " << l << ", block " << block;
        }
        CascadeState* const fastDowns[2][4] = {{&fastDown[0][0], &fastDown[0][1], &fastDown[0][2], &fastDown[0][3]},
                                               {&fastDown[1][0], &fastDown[1][1], &fastDown[1][2], &fastDown[1][3]}};
        CascadeState* const plainDowns[2][4] = {
            {&plainDown[0][0], &plainDown[0][1], &plainDown[0][2], &plainDown[0][3]},
            {&plainDown[1][0], &plainDown[1][1], &plainDown[1][2], &plainDown[1][3]}};
        upThenDown<F>(lanes(fast[3], fastOut, 1, false, Eight{}), fastDowns[0], size);
        upThenDownPlain<F>(lanes(plain[3], plainOut, 1, false, Eight{}), plainDowns[0], size);
        upThenDownSkewed<F>(lanes(fast[4], fastOut, 1, false, Four{}), fastDowns[1], size);
        upThenDownSkewedPlain<F>(lanes(plain[4], plainOut, 1, false, Four{}), plainDowns[1], size);
    }
    for (int form = 0; form < 5; ++form) {
        EXPECT_TRUE(sameStates(fast[form], plain[form], 8)) << "up states of form " << form;
    }
    for (int form = 0; form < 2; ++form) {
        EXPECT_EQ(std::memcmp(fastDown[form], plainDown[form], sizeof fastDown[form]), 0) << "down states " << form;
    }
}

TEST(ConverterLanes, EveryFormGivesItsPlainFormBitForBit) {
    inEachFloatMode([] {
        for (const float amplitude : {kLoud, kQuiet}) {
            // An odd block, and one shorter than the one-vector form's lag.
            for (const int block : {37, 3}) {
                expectLanesMatchTheirPlainForms<2>(block, amplitude);
                expectLanesMatchTheirPlainForms<4>(block, amplitude);
                expectLanesMatchTheirPlainForms<8>(block, amplitude);
            }
        }
    });
}

// The quiet noise does reach the denormals: flushed, the up lanes end in other states than with
// denormals kept (else the flushed runs above would test nothing the kept ones do not).
TEST(ConverterLanes, TheQuietNoiseMeetsTheFlushedMode) {
    if (!DenormalFlushScope::kFlushes) {
        GTEST_SKIP() << "no flushing on this platform";
    }
    const auto in = laneInputs(8, 64, 29, kQuiet);
    const auto run = [&] {
        CascadeState states[8];
        Lanes<8> lanes{};
        for (int l = 0; l < 8; ++l) {
            lanes.state[l] = &states[l];
            lanes.in[l] = in[static_cast<std::size_t>(l)].data();
        }
        up<2, false, 8>(lanes, 64);
        std::vector<float> values;
        for (const CascadeState& state : states) {
            values.insert(values.end(), std::begin(state.s1), std::end(state.s1));
            values.insert(values.end(), std::begin(state.s2), std::end(state.s2));
        }
        return values;
    };
    const std::vector<float> kept = run();
    std::vector<float> flushed;
    {
        const DenormalFlushScope flush;
        flushed = run();
    }
    EXPECT_FALSE(sameBits(kept, flushed));
}

// A block of no samples leaves every form's states as they were and writes no output.
template <int F> void expectNoSamplesChangeNothing() {
    SCOPED_TRACE(testing::Message() << F << " x");
    const auto in = laneInputs(8, 37 * F, 31);
    CascadeState states[5][8];
    CascadeState downStates[2][4];
    const auto lanes = [&](CascadeState* forms, std::vector<std::vector<float>>* out, auto width) {
        Lanes<decltype(width)::value> l{};
        for (int k = 0; k < decltype(width)::value; ++k) {
            l.state[k] = &forms[k];
            l.in[k] = in[static_cast<std::size_t>(k)].data();
            l.out[k] = out != nullptr ? (*out)[static_cast<std::size_t>(k)].data() : nullptr;
        }
        return l;
    };
    using Eight = std::integral_constant<int, 8>;
    using Four = std::integral_constant<int, 4>;
    CascadeState* const downs[2][4] = {{&downStates[0][0], &downStates[0][1], &downStates[0][2], &downStates[0][3]},
                                       {&downStates[1][0], &downStates[1][1], &downStates[1][2], &downStates[1][3]}};
    // States of their own from a block of 37 samples.
    std::vector<std::vector<float>> warmOut(8, std::vector<float>(37 * F));
    const auto runAll = [&](int count, std::vector<std::vector<float>>* out) {
        up<F, true, 8>(lanes(states[0], out, Eight{}), count);
        up<F, false>(lanes(states[1], nullptr, Four{}), count);
        down<F>(lanes(states[2], out, Four{}), count);
        upThenDown<F>(lanes(states[3], nullptr, Eight{}), downs[0], count);
        upThenDownSkewed<F>(lanes(states[4], nullptr, Four{}), downs[1], count);
    };
    runAll(37, &warmOut);
    CascadeState statesBefore[5][8];
    CascadeState downStatesBefore[2][4];
    std::memcpy(statesBefore, states, sizeof states);
    std::memcpy(downStatesBefore, downStates, sizeof downStates);
    std::vector<std::vector<float>> untouched(8, std::vector<float>(4, 7.0f));
    runAll(0, &untouched);
    EXPECT_EQ(std::memcmp(statesBefore, states, sizeof states), 0);
    EXPECT_EQ(std::memcmp(downStatesBefore, downStates, sizeof downStates), 0);
    for (const std::vector<float>& out : untouched) {
        EXPECT_TRUE(sameBits(out, std::vector<float>(4, 7.0f)));
    }
}

TEST(ConverterLanes, ABlockOfNoSamplesChangesNothing) {
    expectNoSamplesChangeNothing<2>();
    expectNoSamplesChangeNothing<4>();
    expectNoSamplesChangeNothing<8>();
}

void expectPairStepsMatchThePlainPair(float amplitude) {
    SCOPED_TRACE(testing::Message() << "amplitude " << amplitude);
    alignas(16) float fast1[5][4] = {};
    alignas(16) float fast2[5][4] = {};
    alignas(16) float plain1[5][4] = {};
    alignas(16) float plain2[5][4] = {};
    const auto first = laneInputs(4, 300, 5, amplitude);
    for (int run = 0; run < 3; ++run) { // the states handed back and taken up again between runs
        PairSteps<5, upsamplefilters::kSections310> lanes(fast1, fast2);
        PlainPairSteps<5, upsamplefilters::kSections310> reference(plain1, plain2);
        for (std::size_t i = 0; i < 100; ++i) {
            const std::size_t at = static_cast<std::size_t>(run) * 100 + i;
            float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
            lanes(first[2][at], first[3][at], a, b);
            reference(first[2][at], first[3][at], c, d);
            ASSERT_TRUE(sameBits({a, b}, {c, d})) << "sample " << at;
        }
        lanes.store(fast1, fast2);
        reference.store(plain1, plain2);
        for (int s = 0; s < 5; ++s) {
            for (int l = 0; l < 2; ++l) {
                EXPECT_TRUE(sameBits({fast1[s][l], fast2[s][l]}, {plain1[s][l], plain2[s][l]})) << s << " " << l;
            }
        }
    }
}

TEST(ConverterLanes, ThePairStepsGiveThePlainPairBitForBit) {
    inEachFloatMode([] {
        expectPairStepsMatchThePlainPair(kLoud);
        expectPairStepsMatchThePlainPair(kQuiet);
    });
}

} // namespace
