#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"

#include "delay/MultiplyDelay/ConverterLanes.h"
#include "dsp4-math/UpDownSampler.h"

namespace {

using namespace multiply::lanes;

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Each lane's own input: noise, with an infinity, a NaN and denormal-sized values in one lane.
std::vector<std::vector<float>> laneInputs(int lanes, std::size_t size, unsigned seed) {
    std::vector<std::vector<float>> in;
    for (int l = 0; l < lanes; ++l) {
        in.push_back(delaytest::noise(size, seed + static_cast<unsigned>(l)));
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
        up<F, true, Octet>(ups, size);
        up<F, false, Octet>(quiet, size);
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

TEST(MultiplyConverterLanes, EveryLaneRunsTheSamplersCascadeBitForBit) {
    // An odd block, and one shorter than the one-vector form's lag.
    for (const int block : {37, 3}) {
        expectLanesMatchTheSampler<2>(8, block);
        expectLanesMatchTheSampler<4>(6, block);
        expectLanesMatchTheSampler<8>(10, block);
    }
}

} // namespace
