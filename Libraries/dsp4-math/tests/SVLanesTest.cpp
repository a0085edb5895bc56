// State-variable filters side by side in vector lanes against their plain steps, bit for bit: the
// skewed chains of four (one and two chains, every heard filter and none, blocks shorter than the
// skew and of no samples, in place), the pair, and pairs in series with their fades; outputs and
// states, with denormals kept and flushed, on signals of unit size and on ones near the smallest
// normal float (where the flushed mode changes the results).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/kernels/SVLanes.h"

namespace {

constexpr float kRate = 44100.0f;

// The signals' sizes: unit, and one whose filter values fall below the smallest normal float.
constexpr float kScales[] = {1.0f, 1e-37f};

std::vector<float> input(int n, float seed, float scale = 1.0f) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        x[static_cast<std::size_t>(t)] =
            scale * (std::sin(seed + 0.29f * static_cast<float>(t)) + (t % 17 == 0 ? 1.5f : 0.0f));
    }
    return x;
}

// Filters of different tunings, with states of their own.
std::vector<SVBell> bells(int count, float seed, float scale) {
    std::vector<SVBell> filters;
    for (int k = 0; k < count; ++k) {
        filters.emplace_back(6.0f - 2.5f * static_cast<float>(k), 300.0f * (1.0f + seed + static_cast<float>(k)),
                             0.5f + 0.4f * static_cast<float>(k), kRate);
        float warm[7];
        const std::vector<float> x = input(7, seed + static_cast<float>(k), scale);
        filters.back().process(x.data(), x.data() + 7, warm);
    }
    return filters;
}

bool sameStates(std::vector<SVBell>& a, std::vector<SVBell>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        const SVCore::LaneForm f = a[k].getLaneForm();
        const SVCore::LaneForm g = b[k].getLaneForm();
        if (std::memcmp(&f, &g, sizeof f) != 0) {
            return false;
        }
    }
    return true;
}

template <int N> void expectChainsMatchPlain(int heard, int n, bool inPlace, float scale) {
    SCOPED_TRACE(testing::Message() << N << " chains, heard " << heard << ", " << n << " samples, scale " << scale);
    std::vector<SVBell> fast = bells(4 * N, 0.3f, scale);
    std::vector<SVBell> plain = bells(4 * N, 0.3f, scale);
    std::vector<float> x[N];
    std::vector<float> fastOut[N];
    std::vector<float> plainOut[N];
    svlanes::Chains<N> fastChains;
    svlanes::Chains<N> plainChains;
    for (int c = 0; c < N; ++c) {
        x[c] = input(n, static_cast<float>(c), scale);
        fastOut[c] = inPlace ? x[c] : std::vector<float>(x[c].size(), 9.0f);
        plainOut[c] = fastOut[c];
        for (int k = 0; k < 4; ++k) {
            fastChains.sections[c][k] = &fast[static_cast<std::size_t>(4 * c + k)];
            plainChains.sections[c][k] = &plain[static_cast<std::size_t>(4 * c + k)];
        }
        fastChains.heard[c] = plainChains.heard[c] = (heard + c) % 5 - 1; // -1..3
        fastChains.in[c] = inPlace ? fastOut[c].data() : x[c].data();
        plainChains.in[c] = inPlace ? plainOut[c].data() : x[c].data();
        fastChains.out[c] = fastOut[c].data();
        plainChains.out[c] = plainOut[c].data();
    }
    // The side work: each sample's running sum, in place of an unheard chain's output.
    float fastSide[N] = {};
    float plainSide[N] = {};
    svlanes::runChains<N>(fastChains, n, [&](int c, int i, float sample) {
        fastSide[c] += sample;
        if (fastChains.heard[c] < 0) {
            fastOut[c][static_cast<std::size_t>(i)] = fastSide[c];
        }
    });
    svlanes::runChainsPlain<N>(plainChains, n, [&](int c, int i, float sample) {
        plainSide[c] += sample;
        if (plainChains.heard[c] < 0) {
            plainOut[c][static_cast<std::size_t>(i)] = plainSide[c];
        }
    });
    for (int c = 0; c < N; ++c) {
        EXPECT_TRUE(sameBits(fastOut[c], plainOut[c])) << "chain " << c;
    }
    EXPECT_TRUE(sameStates(fast, plain));
}

TEST(SVLanes, TheSkewedChainsGiveThePlainStepsBitForBit) {
    inEachFloatMode([] {
        for (const float scale : kScales) {
            for (const int n : {0, 1, 2, 3, 4, 64, 77}) {
                for (int heard = 0; heard < 5; ++heard) {
                    expectChainsMatchPlain<1>(heard, n, n % 2 == 0, scale);
                    expectChainsMatchPlain<2>(heard, n, n % 2 != 0, scale);
                }
            }
        }
    });
}

// The pair and the pairs in series on one pair of streams; a run of no samples leaves the states
// as they were.
void expectPairsMatchPlain(int n, float scale) {
    SCOPED_TRACE(testing::Message() << n << " samples, scale " << scale);
    std::vector<SVBell> fast = bells(6, 0.8f, scale);
    std::vector<SVBell> plain = bells(6, 0.8f, scale);
    const std::vector<float> first = input(n, 0.0f, scale);
    const std::vector<float> second = input(n, 2.0f, scale);
    std::vector<float> fastOut[2] = {first, std::vector<float>(second.size())};
    std::vector<float> plainOut[2] = {first, std::vector<float>(second.size())};
    svlanes::runPair(fast[0], fast[1], fastOut[0].data(), fastOut[0].data(), second.data(), fastOut[1].data(), n);
    svlanes::runPairPlain(plain[0], plain[1], plainOut[0].data(), plainOut[0].data(), second.data(), plainOut[1].data(),
                          n);
    EXPECT_TRUE(sameBits(fastOut[0], plainOut[0]));
    EXPECT_TRUE(sameBits(fastOut[1], plainOut[1]));
    // Two and three pairs in series, faded, the second side in place.
    svlanes::PairSeries<2> fastTwo{{&fast[0], &fast[2]}, {&fast[1], &fast[3]}, {1.0f, 0.3f}, {0.75f, 0.0f}};
    svlanes::PairSeries<2> plainTwo{{&plain[0], &plain[2]}, {&plain[1], &plain[3]}, {1.0f, 0.3f}, {0.75f, 0.0f}};
    svlanes::runPairSeries<2>(fastTwo, first.data(), fastOut[0].data(), fastOut[1].data(), fastOut[1].data(), n);
    svlanes::runPairSeriesPlain<2>(plainTwo, first.data(), plainOut[0].data(), plainOut[1].data(), plainOut[1].data(),
                                   n);
    EXPECT_TRUE(sameBits(fastOut[0], plainOut[0]));
    EXPECT_TRUE(sameBits(fastOut[1], plainOut[1]));
    svlanes::PairSeries<3> fastThree{
        {&fast[0], &fast[2], &fast[4]}, {&fast[1], &fast[3], &fast[5]}, {0.5f, 1.0f, 0.9f}, {1.0f, 0.2f, 0.6f}};
    svlanes::PairSeries<3> plainThree{
        {&plain[0], &plain[2], &plain[4]}, {&plain[1], &plain[3], &plain[5]}, {0.5f, 1.0f, 0.9f}, {1.0f, 0.2f, 0.6f}};
    svlanes::runPairSeries<3>(fastThree, second.data(), fastOut[0].data(), first.data(), fastOut[1].data(), n);
    svlanes::runPairSeriesPlain<3>(plainThree, second.data(), plainOut[0].data(), first.data(), plainOut[1].data(), n);
    EXPECT_TRUE(sameBits(fastOut[0], plainOut[0]));
    EXPECT_TRUE(sameBits(fastOut[1], plainOut[1]));
    EXPECT_TRUE(sameStates(fast, plain));
}

TEST(SVLanes, ThePairsGiveThePlainStepsBitForBit) {
    inEachFloatMode([] {
        for (const float scale : kScales) {
            for (const int n : {0, 1, 100}) {
                expectPairsMatchPlain(n, scale);
            }
        }
    });
}

} // namespace
