#include <algorithm>
#include <cstdint>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "AllocationCounter.h"
#include "StatedThrow.h"

#include "dsp4-math/BbdLine.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-utility/Exception.h"
#include "modulation/VibratoVB2/VibratoVB2.h"
#include "tables/ModulationTables.h"

// The three knob setters take the value and the init flag; the bypass takes its state alone.
static_assert(std::is_same_v<decltype(&VibratoVB2::setRate), void (VibratoVB2::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&VibratoVB2::setDepth), void (VibratoVB2::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&VibratoVB2::setRiseTime), void (VibratoVB2::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&VibratoVB2::setBypass), void (VibratoVB2::*)(bool)>);

// The bucket clock at rest (no deviation) is 119846.0390625 Hz exactly, and the line's output gain
// 1.3620725, both in single precision.
static_assert(VibratoVB2::kRestClockHz == 119846.0390625f);
static_assert(VibratoVB2::kWetGain == 1.3620725f);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The bucket line delays by (buckets - 1) / clock: 511 ticks of a 512-bucket line; a NaN clock
// runs it at 5000 Hz.
TEST(BbdLine, AnImpulseComesOutBucketsMinusOneTicksLater) {
    struct Case {
        float clockHz;
        double delaySeconds;
    };
    const Case cases[] = {{119846.0f, 511.0 / 119846.0}, {200000.0f, 511.0 / 200000.0}};
    for (const Case& c : cases) {
        BbdLine line(1024, c.clockHz, kBlock, 2.0f * kRate);
        std::vector<float> in(kBlock, 0.0f), out(kBlock), clocks(kBlock, c.clockHz);
        std::vector<float> response;
        for (int b = 0; b < 40; ++b) {
            std::fill(in.begin(), in.end(), 0.0f);
            if (b == 0) {
                in[0] = 1.0f;
            }
            line.process(in.data(), out.data(), clocks.data());
            response.insert(response.end(), out.begin(), out.end());
        }
        std::size_t peak = 0;
        for (std::size_t i = 0; i < response.size(); ++i) {
            if (std::fabs(response[i]) > std::fabs(response[peak])) {
                peak = i;
            }
        }
        // Plus the group delay of the two elliptic filters, a few samples.
        const double late = peak / (2.0 * kRate) - c.delaySeconds;
        EXPECT_GT(late, 0.0) << c.clockHz;
        EXPECT_LT(late, 10.0 / (2.0 * kRate)) << c.clockHz;
    }
    BbdLine line(1024, 100000.0f, kBlock, 2.0f * kRate);
    std::vector<float> in(kBlock, 0.0f), out(kBlock), clocks(kBlock, std::numeric_limits<float>::quiet_NaN());
    line.process(in.data(), out.data(), clocks.data());
    EXPECT_EQ(line.getClockRate(), BbdLine::kMinClockHz);
    clocks.assign(kBlock, 1e6f);
    line.process(in.data(), out.data(), clocks.data());
    EXPECT_EQ(line.getClockRate(), BbdLine::kMaxClockHz);
}

constexpr double kInternalRate = 88200.0;
constexpr double kPi = 3.14159265358979323846;

double decibels(std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); }

// The response at hz of the output filter's five sections (rows a1, a2, b2, b1, b0).
std::complex<double> outputFilterResponse(double hz) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * hz / kInternalRate);
    std::complex<double> h = 1.0;
    for (const auto& row : tables::kVibratoVB2BiquadSosFilterCoefs88200) {
        const double a1 = row[0], a2 = row[1], b2 = row[2], b1 = row[3], b0 = row[4];
        h *= (b0 + b1 * z1 + b2 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
    }
    return h;
}

// The shape of the two fixed filters around the line: the pre-emphasis measured from its impulse
// response (2^16 samples, long after its slowest pole has died out), the de-emphasis from its
// table. Both invert: near 150 Hz, where each is about flat, the phase is within a quarter turn of
// a half turn.
TEST(VibratoVB2, ThePreAndDeEmphasisHaveTheirResponses) {
    constexpr int kLength = 1 << 16;
    std::vector<float> impulse(kLength, 0.0f);
    impulse[0] = 1.0f;
    VibratoVB2PreEmphasis pre(128, static_cast<float>(kInternalRate));
    pre.process(impulse.data(), kLength);
    const auto preResponse = [&](double hz) {
        std::complex<double> h = 0.0;
        for (int n = 0; n < kLength; ++n) {
            h += static_cast<double>(impulse[static_cast<std::size_t>(n)]) *
                 std::polar(1.0, -2.0 * kPi * hz * n / kInternalRate);
        }
        return h;
    };
    struct Case {
        double hz;
        double db;
    };
    for (const Case c : {Case{20.0, -1.0}, Case{150.0, 0.0}, Case{1000.0, 7.0}, Case{4000.0, 15.0},
                         Case{20000.0, 23.0}}) {
        EXPECT_NEAR(decibels(preResponse(c.hz)), c.db, 0.5) << c.hz;
    }
    EXPECT_LT(preResponse(150.0).real(), 0.0);
    for (const Case c : {Case{20.0, -8.0}, Case{50.0, -3.0}, Case{100.0, -2.0}, Case{200.0, -2.0},
                         Case{12000.0, -16.5}, Case{20000.0, -35.0}}) {
        EXPECT_NEAR(decibels(outputFilterResponse(c.hz)), c.db, 0.5) << c.hz;
    }
    // The floor of the 4..12 kHz shelf: -16.5 dB to its tenth at 6 kHz (-16.55); across the band
    // the coefficient set's own figures, -15.555 dB at 4 kHz, -16.867 at 8 kHz and -16.856 at 12 kHz.
    EXPECT_NEAR(decibels(outputFilterResponse(6000.0)), -16.5, 0.05);
    for (const Case c : {Case{4000.0, -15.555}, Case{8000.0, -16.867}, Case{12000.0, -16.856}}) {
        EXPECT_NEAR(decibels(outputFilterResponse(c.hz)), c.db, 5e-4) << c.hz;
    }
    EXPECT_LT(outputFilterResponse(150.0).real(), 0.0);
}

// The pre-emphasis against the bilinear transform of its analog prototype, worked here in double
// from the printed coefficients (s = c (1 - z^-1) / (1 + z^-1), c = 2 x 88,200, no prewarping):
// N(s) = -(6.7602027e13 s^2 + 25126937176.2 s^3 + 27288.9303189 s^4 + 0.00116584715514 s^5) and
// D(s) = 6.313970564187e16 + 4800409830053390 s + 71477990253746.7 s^2 + 3983040673.67456 s^3 +
// 20473.5122061833 s^4 + 0.191057367014329 s^5 + 2.61526352629523e-7 s^6, run in direct form I in
// double, over a burst of noise and the silence after it.
TEST(VibratoVB2, ThePreEmphasisIsTheBilinearTransformOfItsPrototype) {
    const double n[7] = {0.0, 0.0, -6.7602027e13, -25126937176.2, -27288.9303189, -0.00116584715514, 0.0};
    const double d[7] = {6.313970564187e16, 4800409830053390.0, 71477990253746.7, 3983040673.67456,
                         20473.5122061833,  0.191057367014329,  2.61526352629523e-7};
    const double c = 2.0 * kInternalRate;
    // (1 - z^-1)^k (1 + z^-1)^(6 - k), coefficient of z^-j.
    const auto term = [](int k, int j) {
        std::vector<double> poly{1.0};
        for (int i = 0; i < 6; ++i) {
            const double sign = i < k ? -1.0 : 1.0;
            std::vector<double> next(poly.size() + 1, 0.0);
            for (std::size_t m = 0; m < poly.size(); ++m) {
                next[m] += poly[m];
                next[m + 1] += sign * poly[m];
            }
            poly = next;
        }
        return poly[static_cast<std::size_t>(j)];
    };
    double b[7] = {}, a[7] = {};
    for (int k = 0; k <= 6; ++k) {
        const double ck = std::pow(c, k);
        for (int j = 0; j <= 6; ++j) {
            b[j] += n[k] * ck * term(k, j);
            a[j] += d[k] * ck * term(k, j);
        }
    }
    constexpr int kLength = 6000;
    std::vector<float> block(kLength, 0.0f);
    std::uint32_t seed = 17;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        block[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    const std::vector<float> in = block;
    VibratoVB2PreEmphasis pre(kLength, static_cast<float>(kInternalRate));
    pre.process(block.data(), kLength);
    double x[7] = {}, y[7] = {};
    double worst = 0.0, peak = 0.0;
    for (int i = 0; i < kLength; ++i) {
        for (int j = 6; j > 0; --j) {
            x[j] = x[j - 1];
            y[j] = y[j - 1];
        }
        x[0] = in[static_cast<std::size_t>(i)];
        double acc = 0.0;
        for (int j = 0; j <= 6; ++j) {
            acc += b[j] * x[j];
        }
        for (int j = 1; j <= 6; ++j) {
            acc -= a[j] * y[j];
        }
        y[0] = acc / a[0];
        worst = std::max(worst, std::fabs(static_cast<double>(block[static_cast<std::size_t>(i)]) - y[0]));
        peak = std::max(peak, std::fabs(y[0]));
    }
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(worst, 1e-5 * peak); // a double reference of the float section: apart by rounding
}

// 20 Hz is held at 15 Hz, which the table places at 0.9 + 0.1 x (15 - 12.6425171) /
// (15.0221844 - 12.6425171) = 0.99907 (position 1 to the nearest whole position), not at 1.
TEST(VibratoVB2, TheRateIsLimitedAndMappedToTheKnobTable) {
    struct Case {
        float hz;
        float rate;
        float knob;
    };
    const Case cases[] = {{1.0f, 2.4f, 0.0f},
                          {20.0f, 15.0f, 0.99907f},
                          {std::numeric_limits<float>::quiet_NaN(), 2.4f, 0.0f},
                          // Below the table's first rate the position is held at 0, and that rate
                          // itself gives 0; just above it the position leaves 0.
                          {2.42f, 2.42f, 0.0f},
                          {2.4530528f, 2.4530528f, 0.0f},
                          {0.5f * (2.4530528f + 2.5756116f), 0.5f * (2.4530528f + 2.5756116f), 0.05f},
                          {2.6981704f, 2.6981704f, 0.2f},
                          {8.1739826f, 8.1739826f, 0.7f},
                          // Between the table's rates the position is interpolated.
                          {0.5f * (2.6981704f + 3.6886787f), 0.5f * (2.6981704f + 3.6886787f), 0.25f},
                          {12.6425171f, 12.6425171f, 0.9f}};
    for (const Case& c : cases) {
        VibratoVB2 vibrato(kBlock, kRate);
        vibrato.setRate(c.hz, true);
        EXPECT_FLOAT_EQ(vibrato.getRateHz(), c.rate) << c.hz;
        EXPECT_NEAR(vibrato.getRateKnob(), c.knob, 5e-6f) << c.hz;
    }
    // Depth is held to 0..1 and the rise time to 0.001..10 s; a NaN counts as 0 before the limits.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    VibratoVB2 vibrato(kBlock, kRate);
    // As built, before any setter: 0.25 Hz at position 0, no depth, a 1 ms rise, engaged, not bypassed.
    EXPECT_EQ(vibrato.getRateHz(), 0.25f);
    EXPECT_EQ(vibrato.getRateKnob(), 0.0f);
    EXPECT_EQ(vibrato.getDepth(), 0.0f);
    EXPECT_EQ(vibrato.getRiseTime(), 0.001f);
    EXPECT_EQ(vibrato.getEngage(), 1.0f);
    EXPECT_FALSE(vibrato.getBypass());
    for (const auto& [knob, held] : {std::pair{0.4f, 0.4f}, std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f},
                                     std::pair{nan, 0.0f}}) {
        vibrato.setDepth(knob, false);
        EXPECT_EQ(vibrato.getDepth(), held) << knob;
    }
    for (const auto& [seconds, held] : {std::pair{0.5f, 0.5f}, std::pair{20.0f, 10.0f}, std::pair{0.0f, 0.001f},
                                        std::pair{-3.0f, 0.001f}, std::pair{nan, 0.001f}}) {
        vibrato.setRiseTime(seconds, true);
        EXPECT_EQ(vibrato.getRiseTime(), held) << seconds;
    }
}

TEST(VibratoVB2, BypassedOnceFadedOutGivesTheDryMonoSumExactly) {
    // The fade out takes 18 ms (794 samples, into the thirteenth block of 64): from the fourteenth
    // block on the wet path is silent and the outputs are the mono sum bit for bit; engaged again,
    // the wet path is back from the first block.
    VibratoVB2 vibrato(kBlock, kRate);
    vibrato.setDepth(1.0f, true);
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock);
    const auto run = [&](int b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.021f * t);
        }
        vibrato.process(inL.data(), inR.data(), l.data(), r.data());
    };
    const auto dryBlock = [&] {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (l[k] != (inL[k] + inR[k]) * 0.5f) {
                return false;
            }
        }
        return true;
    };
    for (int b = 0; b < 4; ++b) {
        run(b);
    }
    EXPECT_FALSE(dryBlock());
    vibrato.setBypass(true);
    for (int k = 0; k < 16; ++k) {
        run(4 + k);
        EXPECT_EQ(dryBlock(), k >= 13) << k;
    }
    vibrato.setBypass(false);
    run(20);
    EXPECT_FALSE(dryBlock());
}

// The block against its steps written out with the vibrato's parts, bit for bit while the controls
// glide and the fades run: the mono sum; once a block the four 3.2 ms glides (from their built 0.25 Hz,
// 0, 0 and 1 ms, which the first settings glide away from), the rise envelope through "t30r", the sine's rate, the deviations by the bilinear lookup at
// rate position x 10 and depth x 10; then twice up through the up filter, the pre-emphasis, the
// 1024-bucket line (119,846 Hz nominal) clocked at s x deviation x envelope + 119846.0390625, the
// -3 dB 6 kHz Q 0.5 shelf, x 1.3620725, the five output sections in direct form II and the way down;
// per sample the dry/wet fade (70 ms in, 18 ms out) with gains sqrt(1 - a) and sqrt(a).
TEST(VibratoVB2, RunsItsStepsInTheirOrderOverTheBlock) {
    constexpr int n = kBlock;
    const float fs = kRate;
    VibratoVB2 vibrato(n, fs);
    const float blockRate = fs / static_cast<float>(n);
    SmoothedValue rate(0.25f, TimeConstantSec{0.0032f}, blockRate), position(0.0f, TimeConstantSec{0.0032f}, blockRate),
        depth(0.0f, TimeConstantSec{0.0032f}, blockRate), riseTime(0.001f, TimeConstantSec{0.0032f}, blockRate);
    LinearRamp rise(0.001f, 0.001f, blockRate, 0.0f, 1.0f, 1.0f);
    const StandardTaper riseTaper("t30r");
    LinearRamp engage(0.07f, 0.018f, fs, 0.0f, 1.0f, 1.0f);
    UpDownSampler resampler(n, 2, 12);
    LfoSine lfo(2.4f, 0.0f, 2.0f * fs, 1.0f, 0.0f);
    BbdLine bbd(1024, 119846.0f, 2 * n, 2.0f * fs);
    SVHighShelf shelf(-3.0f, 6000.0f, 0.5f, 2.0f * fs);
    VibratoVB2PreEmphasis preEmphasis(2 * n, 2.0f * fs);
    float sections[5][2] = {};
    bool bypassed = false;

    const auto positionOf = [](float hz) {
        const auto& rates = tables::kVibratoVB2RateToKnob;
        if (hz <= rates[0]) {
            return 0.0f;
        }
        for (std::size_t i = 1; i < rates.size(); ++i) {
            if (hz <= rates[i]) {
                return (static_cast<float>(i - 1) + (hz - rates[i - 1]) / (rates[i] - rates[i - 1])) * 0.1f;
            }
        }
        return 1.0f;
    };
    const auto deviation = [](const float (&t)[11][11], float fp, float fd) {
        const int f = static_cast<int>(fp);
        const int h = static_cast<int>(fd);
        const int f1 = f == 10 ? 10 : f + 1;
        const int h1 = h == 10 ? 10 : h + 1;
        const float u = fp - static_cast<float>(f);
        const float v = fd - static_cast<float>(h);
        return (u * t[f1][h1] + (1.0f - u) * t[f][h1]) * v + (u * t[f1][h] + (1.0f - u) * t[f][h]) * (1.0f - v);
    };
    const auto set = [&](float hz, float d, float seconds, bool immediate) {
        vibrato.setRate(hz, immediate);
        vibrato.setDepth(d, immediate);
        vibrato.setRiseTime(seconds, immediate);
        rate.setTarget(hz, immediate);
        position.setTarget(positionOf(hz), immediate);
        depth.setTarget(d, immediate);
        riseTime.setTarget(seconds, immediate);
    };
    std::vector<float> inL(n), inR(n), outL(n), outR(n), dry(n), wet(n), work(2 * n), clock(2 * n);
    for (int b = 0; b < 600; ++b) {
        // Three blocks as built and bypassed, then engaged with the first settings gliding from the
        // built starts (the rise envelope climbing at the rise time as it glides from 1 ms); later
        // settings jump with the flag or glide without it.
        if (b == 0) {
            vibrato.setBypass(true);
            bypassed = true;
        } else if (b == 3) {
            vibrato.setBypass(false);
            bypassed = false;
            set(4.0f, 0.7f, 0.3f, false);
        } else if (b == 60) {
            set(6.0f, 0.4f, 0.5f, true);
        } else if (b == 100) {
            set(11.0f, 0.95f, 0.05f, false);
        } else if (b == 250) {
            vibrato.setBypass(true);
            bypassed = true;
        } else if (b == 320) {
            vibrato.setBypass(false);
            bypassed = false;
        }
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(b * n + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t);
            inR[static_cast<std::size_t>(i)] = 0.2f * std::sin(0.0077f * t);
        }
        vibrato.process(inL.data(), inR.data(), outL.data(), outR.data());

        for (int i = 0; i < n; ++i) {
            dry[static_cast<std::size_t>(i)] = (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f;
        }
        const float r = rate.process();
        const float p = position.process();
        const float d = depth.process();
        rise.setRiseTime(riseTime.process());
        const float envelope = riseTaper.calc(rise.step(!bypassed));
        lfo.setFreq(r);
        const float up = deviation(tables::kVibratoVB2DeviationUp, p * 10.0f, d * 10.0f);
        const float down = deviation(tables::kVibratoVB2DeviationDown, p * 10.0f, d * 10.0f);
        for (float& c : clock) {
            const float sine = lfo.process();
            c = sine * (sine >= 0.0f ? up : down) * envelope + 119846.0390625f;
        }
        resampler.getUpsampler().upsample(dry.data(), work.data(), n, 2);
        resampler.getUpFilter()->process(work.data(), work.data() + 2 * n, work.data());
        preEmphasis.process(work.data(), 2 * n);
        bbd.process(work.data(), work.data(), clock.data());
        for (float& x : work) {
            x = shelf.processSample(x) * 1.3620725f;
            for (int k = 0; k < 5; ++k) {
                const float* c = tables::kVibratoVB2BiquadSosFilterCoefs88200[k]; // a1, a2, b2, b1, b0
                const float w = x - c[0] * sections[k][0] - c[1] * sections[k][1];
                x = c[4] * w + c[3] * sections[k][0] + c[2] * sections[k][1];
                sections[k][1] = sections[k][0];
                sections[k][0] = w;
            }
        }
        resampler.getDownFilter()->process(work.data(), work.data() + 2 * n, work.data());
        resampler.getDownsampler().downsample(work.data(), wet.data(), n, 2);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float a = engage.step(!bypassed);
            const float y = std::sqrt(1.0f - a) * dry[k] + std::sqrt(a) * wet[k];
            ASSERT_EQ(outL[k], y) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], y) << "block " << b << " sample " << i;
        }
    }
}

TEST(VibratoVB2, BoundedFiniteOutputWithoutAllocating) {
    VibratoVB2 vibrato(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 0.5f, 1.0f, 20.0f,
                            std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (float v : values) {
        vibrato.setRate(v, false);
        vibrato.setDepth(v, true);
        vibrato.setRiseTime(v, false);
        vibrato.setBypass(v > 0.7f);
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            vibrato.process(in.data(), in.data(), l.data(), r.data());
            ASSERT_EQ(l, r);
            for (float y : l) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 4.0f) << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

// Only a 44,100 Hz host gives the output filter's 88,200 Hz: any other rate is refused by the output
// filter, its own source file and its refusal message in the exception's text.
TEST(VibratoVB2, AtAnotherRateTheOutputFilterRefusesToBeBuilt) {
    const std::string message = "Unsupported sample rate, please implement BiquadSosFilterCoefs for your sample rate ";
    for (float rate : {48000.0f, 22050.0f, 88200.0f}) {
        try {
            VibratoVB2 vibrato(kBlock, rate);
            ADD_FAILURE() << rate << " Hz was accepted";
        } catch (const vlx::Exception& error) {
            EXPECT_TRUE(readsAsFrom(error.what(),
                                    "Libraries/dsp4-algorithms/modulation/VibratoVB2/VibratoVB2OutputFilter", message))
                << rate;
        }
    }
    EXPECT_NO_THROW(VibratoVB2(kBlock, kRate));
}

} // namespace

// Rate and depth, each moved after a warm-up on a tone: with the flag the new value is heard in the
// next block, without it the knob is still on its way, and the depth's glide arrives (the rate's
// leaves the sweep's phase behind).
TEST(VibratoVB2, ItsRateAndDepthJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (VibratoVB2::*set)(float, bool);
        float to;
        double arrived;
    };
    // The depth's smoother ends an ulp or so from the jumped one's, and the line's read point carries
    // that into the sound: 1.0e-4 seen after 400 blocks, and no nearer 4000 blocks on.
    static constexpr Row rows[] = {{"rate", &VibratoVB2::setRate, 8.0f, -1.0},
                                   {"depth", &VibratoVB2::setDepth, 0.9f, 5e-4}};
    const auto make = [] {
        auto vibrato = std::make_unique<VibratoVB2>(kBlock, kRate);
        vibrato->setRate(2.0f, true);
        vibrato->setDepth(0.3f, true);
        return vibrato;
    };
    const auto run = [](VibratoVB2& vibrato, int b) {
        std::vector<float> in(kBlock), out(2 * kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        vibrato.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](VibratoVB2& v, bool immediate) { (v.*row.set)(row.to, immediate); }, run, 20,
            400, row.arrived);
    }
}
