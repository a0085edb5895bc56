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

constexpr int kBlock = 37; // odd, so that no loop meets only whole groups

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
// filter and decimation), and an up followed by a down with the up's upper lanes.
template <int F> void expectLanesMatchTheSampler(int order) {
    SCOPED_TRACE(F);
    constexpr int kBlocks = 5;
    const auto in = laneInputs(8, static_cast<std::size_t>(kBlock * F * kBlocks), 11);
    std::vector<std::unique_ptr<UpDownSampler>> samplers;
    std::vector<std::vector<float>> work(8, std::vector<float>(static_cast<std::size_t>(kBlock * F)));
    std::vector<std::vector<float>> laneOut(8, std::vector<float>(static_cast<std::size_t>(kBlock * F)));
    CascadeState upStates[8];
    CascadeState quietStates[8];
    CascadeState downStates[4];
    for (int l = 0; l < 8; ++l) {
        samplers.push_back(std::make_unique<UpDownSampler>(kBlock, F, order));
    }
    for (int block = 0; block < kBlocks; ++block) {
        // Up, eight lanes, outputs kept in lanes 0..3 only.
        Lanes<8> ups{};
        Lanes<8> quiet{};
        for (int l = 0; l < 8; ++l) {
            const float* x = in[static_cast<std::size_t>(l)].data() + block * kBlock;
            ups.state[l] = &upStates[l];
            ups.in[l] = x;
            ups.out[l] = l < 4 ? laneOut[static_cast<std::size_t>(l)].data() : nullptr;
            quiet.state[l] = &quietStates[l];
            quiet.in[l] = x;
            float* w = work[static_cast<std::size_t>(l)].data();
            samplers[static_cast<std::size_t>(l)]->getUpsampler().upsample(x, w, kBlock, F);
            samplers[static_cast<std::size_t>(l)]->getUpFilter()->process(w, w + kBlock * F, w);
        }
        up<F, true, Octet>(ups, kBlock);
        up<F, false, Octet>(quiet, kBlock);
        for (int l = 0; l < 4; ++l) {
            EXPECT_TRUE(sameBits(laneOut[static_cast<std::size_t>(l)], work[static_cast<std::size_t>(l)]))
                << "up, lane " << l << ", block " << block;
        }
        // Down, four lanes, on lanes 4..7 of the sampler's up output; the sampler's own down
        // filters of lanes 4..7 give the reference.
        std::vector<std::vector<float>> downOut(4, std::vector<float>(kBlock));
        Lanes<4> downs{};
        for (int l = 0; l < 4; ++l) {
            downs.state[l] = &downStates[l];
            downs.in[l] = work[static_cast<std::size_t>(l + 4)].data();
            downs.out[l] = downOut[static_cast<std::size_t>(l)].data();
        }
        down<F>(downs, kBlock);
        for (int l = 0; l < 4; ++l) {
            UpDownSampler& s = *samplers[static_cast<std::size_t>(l + 4)];
            float* w = work[static_cast<std::size_t>(l + 4)].data();
            std::vector<float> expected(kBlock);
            s.getDownFilter()->process(w, w + kBlock * F, w);
            s.getDownsampler().downsample(w, expected.data(), kBlock, F);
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
            l8.in[l] = in[static_cast<std::size_t>(l)].data() + block * kBlock;
        }
        CascadeState* const downs[4] = {&chainedDown[0], &chainedDown[1], &chainedDown[2], &chainedDown[3]};
        upThenDown<F, Octet>(l8, downs, kBlock);
    }
    for (int l = 0; l < 8; ++l) {
        EXPECT_EQ(std::memcmp(&chainedUp[l], &upStates[l], sizeof(CascadeState)), 0) << "chained up lane " << l;
    }
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(std::memcmp(&chainedDown[l], &downStates[l], sizeof(CascadeState)), 0) << "chained down lane " << l;
    }
}

TEST(MultiplyConverterLanes, EveryLaneRunsTheSamplersCascadeBitForBit) {
    expectLanesMatchTheSampler<2>(8);
    expectLanesMatchTheSampler<4>(6);
    expectLanesMatchTheSampler<8>(10);
}

} // namespace
