// The three-band gate's vector loop against its plain loop, bit for bit: outputs, every filter's
// state and the bands' gains, block after block, over a gate open, closing and off, with the key a
// buffer of its own and the key, input and output one buffer; with denormals kept and flushed, on
// signals of unit size and on ones near the smallest normal float, an infinity and a NaN near the
// end (so they stay in the filters of the later blocks).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "DspMeasure.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/ThreeBandGate.h"

namespace {

constexpr float kRate = 44100.0f;

// The gate's filters at the noise gate's corners and follower speeds, states of their own.
struct Gate {
    std::array<OnePoleLpf, 10> f{OnePoleLpf(300.0f, kRate),  OnePoleLpf(1080.0f, kRate), OnePoleLpf(300.0f, kRate),
                                 OnePoleLpf(1080.0f, kRate), OnePoleLpf(20.0f, kRate),   OnePoleLpf(3.0f, kRate),
                                 OnePoleLpf(50.0f, kRate),   OnePoleLpf(10.0f, kRate),   OnePoleLpf(100.0f, kRate),
                                 OnePoleLpf(30.0f, kRate)};
    threebandgate::Gains gains{0.0f, 0.0f, 0.0f};

    threebandgate::Filters filters() { return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]}; }
};

// Equal bits, or both NaN (a NaN's payload is not the loops' to agree on).
bool same(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : bitsOf(a) == bitsOf(b);
}

void expectLanesGiveThePlainLoop(const threebandgate::Settings& settings, float scale, bool inPlace) {
    SCOPED_TRACE(testing::Message() << "threshold " << settings.threshold << (settings.gateOff ? ", off" : "")
                                    << ", scale " << scale << (inPlace ? ", in place" : ""));
    Gate lanes;
    Gate plain;
    std::vector<float> key = dspmeasure::noise(1800, 11, scale);
    std::vector<float> input = dspmeasure::noise(1800, 12, scale);
    key[1790] = std::numeric_limits<float>::infinity();
    input[1795] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> fromLanes = inPlace ? input : std::vector<float>(input.size());
    std::vector<float> fromPlain = fromLanes;
    std::size_t at = 0;
    for (const int length : {1, 7, 512, 0, 3, 1277}) {
        if (inPlace) { // the gate units key from the signal they gate
            float* const l = fromLanes.data() + at;
            float* const p = fromPlain.data() + at;
            threebandgate::run(lanes.filters(), settings, lanes.gains, l, l, l, length);
            threebandgate::runPlain(plain.filters(), settings, plain.gains, p, p, p, length);
        } else {
            threebandgate::run(lanes.filters(), settings, lanes.gains, key.data() + at, input.data() + at,
                               fromLanes.data() + at, length);
            threebandgate::runPlain(plain.filters(), settings, plain.gains, key.data() + at, input.data() + at,
                                    fromPlain.data() + at, length);
        }
        at += static_cast<std::size_t>(length);
        for (std::size_t k = 0; k < lanes.f.size(); ++k) {
            ASSERT_TRUE(same(lanes.f[k].getState(), plain.f[k].getState())) << "filter " << k << " after " << at;
        }
        ASSERT_TRUE(same(lanes.gains.low, plain.gains.low)) << "after " << at;
        ASSERT_TRUE(same(lanes.gains.mid, plain.gains.mid)) << "after " << at;
        ASSERT_TRUE(same(lanes.gains.high, plain.gains.high)) << "after " << at;
    }
    ASSERT_EQ(at, input.size());
    for (std::size_t i = 0; i < fromLanes.size(); ++i) {
        ASSERT_TRUE(same(fromLanes[i], fromPlain[i]))
            << "sample " << i << ": " << fromLanes[i] << " vs " << fromPlain[i];
    }
}

TEST(ThreeBandGate, TheLanesGiveThePlainLoopBitForBit) {
    const auto at = [](float threshold, float depthGain, bool off) {
        return threebandgate::Settings{threshold, 1.0f / threshold, depthGain, 0.2f, off};
    };
    // Open (the threshold below most of the signal, full depth), closing (above most of it, half
    // depth), and off.
    const threebandgate::Settings settings[] = {at(0.0316f, 0.0f, false), at(0.5f, 0.5f, false), at(1e-6f, 0.2f, true)};
    inEachFloatMode([&] {
        for (const threebandgate::Settings& s : settings) {
            for (const float scale : {1.0f, 1e-37f}) {
                for (const bool inPlace : {false, true}) {
                    expectLanesGiveThePlainLoop(s, scale, inPlace);
                }
            }
        }
    });
}

} // namespace
