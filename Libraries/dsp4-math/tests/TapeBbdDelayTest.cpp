#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "BitPattern.h"
#include "DspMeasure.h"
#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/BbdDelayEngines.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/BbdLine.h"
#include "dsp4-math/TapeDelay.h"

namespace {

constexpr float kFs = 44100.0f;

TEST(TapeDelay, TapeLengthSpeedAndHeads) {
    // 30000 samples of delay need a tape of 32768.
    TapeDelay tape(30000.0f / kFs, 0.05f, {0.25f, 0.5f, 1.0f}, kFs);
    EXPECT_EQ(tape.getBufferSize(), 32768);
    EXPECT_EQ(tape.getHeadCount(), 3);
    EXPECT_EQ(tape.getHeadPosition(0), TapeDelay::kOneLoop / 4);
    EXPECT_EQ(tape.getHeadPosition(2), TapeDelay::kOneLoop);
    EXPECT_EQ(tape.getSpeedIncrement(), static_cast<std::int64_t>(1073741824.0 / (0.05 * 44100.0)));
    // A new tape writes slot 2 next, over positions 0xC0000000 and 0 in slots 0 and 1; each step
    // stamps its slot one speed increment past the slot before.
    EXPECT_EQ(tape.getWriteIndex(), 2);
    EXPECT_EQ(tape.getTapePosition(0), 0xC0000000u);
    EXPECT_EQ(tape.getTapePosition(1), 0u);
    EXPECT_EQ(tape.getTapePosition(2), 0u);
    tape.tick(0.0f);
    tape.tick(0.0f);
    EXPECT_EQ(tape.getWriteIndex(), 4);
    EXPECT_EQ(tape.getTapePosition(2), static_cast<std::uint32_t>(tape.getSpeedIncrement()));
    EXPECT_EQ(tape.getTapePosition(3), static_cast<std::uint32_t>(2 * tape.getSpeedIncrement()));

    struct Case {
        float sec;
        float used;
    };
    for (const Case& c : {Case{0.3f, 0.3f}, Case{0.01f, 0.05f}, Case{-1.0f, 0.05f}, Case{5.0f, 30000.0f / kFs}}) {
        tape.setDelayTime(c.sec);
        EXPECT_EQ(tape.getSpeedIncrement(), static_cast<std::int64_t>(1073741824.0 / (double(c.used) * kFs))) << c.sec;
    }

    tape.setHeadFeedback(1, 0.7f);
    tape.setHeadGain(2, -0.3f);
    tape.setHeadFeedback(3, 1.0f);
    tape.setHeadFeedback(-1, 1.0f);
    tape.setHeadGain(7, 1.0f);
    EXPECT_EQ(tape.getHeadFeedback(1), 0.7f);
    EXPECT_EQ(tape.getHeadGain(2), -0.3f);
    EXPECT_EQ(tape.getHeadFeedback(3), 0.0f);
    EXPECT_EQ(tape.record(0.4f), 0.4f);
    EXPECT_EQ(tape.playback(0, -0.4f, 0u), -0.4f);
}

// Positions and the speed are unsigned 32-bit fixed point. Each step keeps the position it wrote
// and, per head, where the head read (that position less the head's offset) and its fraction
// between the two slots that bracket it, floor((r - p[i]) 2^30 / (p[i+1] - p[i])) 2^-30; the head
// plays the slots' samples interpolated by that fraction. The time moves every 300 samples, so
// the slots are spaced unevenly and the fractions are not whole.
TEST(TapeDelay, EachStepKeepsTheWritePositionAndEachHeadsReadPositionAndFraction) {
    static_assert(std::is_same_v<decltype(std::declval<TapeDelay>().getSpeedIncrement()), std::uint32_t>);
    static_assert(std::is_same_v<decltype(std::declval<TapeDelay>().getTapePosition(0)), std::uint32_t>);
    TapeDelay tape(0.05f, 0.005f, {0.5f, 1.0f}, kFs);
    tape.setHeadGain(0, 1.0f);
    const auto size = static_cast<std::size_t>(tape.getBufferSize());
    std::vector<float> samples(size, 0.0f);
    for (int n = 0; n < 4000; ++n) {
        tape.setDelayTime(0.01f + 0.003f * static_cast<float>((n / 300) % 4));
        const float x = std::sin(0.05f * static_cast<float>(n));
        const std::int64_t slot = tape.getWriteIndex();
        const float heard = tape.tick(x);
        samples[static_cast<std::size_t>(slot) & (size - 1)] = x;
        ASSERT_EQ(tape.getWritePosition(), tape.getTapePosition(static_cast<std::size_t>(slot))) << n;
        for (int head = 0; head < 2; ++head) {
            const std::uint32_t r =
                tape.getWritePosition() - static_cast<std::uint32_t>(tape.getHeadPosition(head));
            ASSERT_EQ(tape.getHeadReadPosition(head), r) << n << " head " << head;
            // The bracket, searched from the newest slot back.
            std::size_t i = static_cast<std::size_t>(slot) - 1;
            while (!(r - tape.getTapePosition(i) < (1u << 30) && tape.getTapePosition(i + 1) - r < (1u << 30))) {
                --i;
            }
            const std::uint32_t at = tape.getTapePosition(i);
            const std::uint32_t span = tape.getTapePosition(i + 1) - at;
            const float f =
                static_cast<float>(static_cast<std::uint32_t>((std::uint64_t{r - at} << 30) / span)) * 0x1.0p-30f;
            ASSERT_EQ(tape.getHeadFraction(head), f) << n << " head " << head;
            if (head == 0 && n > 1000) {
                const float a = samples[i & (size - 1)];
                ASSERT_EQ(heard, a + (samples[(i + 1) & (size - 1)] - a) * f) << n;
            }
        }
    }
    EXPECT_EQ(tape.getHeadReadPosition(2), 0u);
    EXPECT_EQ(tape.getHeadFraction(-1), 0.0f);
}

// reset silences the tape and nothing else: every slot keeps the position it was written with, and
// the write index, the speed and the heads' gains and feedbacks stay, so the heads play silence
// until new input reaches them (a tape left as it was would still play its echoes).
TEST(TapeDelay, ResetSilencesTheTapeAndKeepsItsPositions) {
    TapeDelay tape(0.1f, 0.01f, {1.0f}, kFs);
    tape.setHeadGain(0, 1.0f);
    tape.setHeadFeedback(0, 0.9f);
    tape.setDelayTime(0.02f);
    for (int n = 0; n < 3000; ++n) {
        tape.tick(std::sin(0.1f * static_cast<float>(n)));
    }
    TapeDelay untouched = tape;
    const auto slots = static_cast<std::size_t>(tape.getBufferSize());
    std::vector<std::uint32_t> positions(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        positions[i] = tape.getTapePosition(i);
    }
    const std::int64_t index = tape.getWriteIndex();
    const std::int64_t speed = tape.getSpeedIncrement();
    tape.reset();
    EXPECT_EQ(tape.getWriteIndex(), index);
    EXPECT_EQ(tape.getSpeedIncrement(), speed);
    EXPECT_EQ(tape.getHeadGain(0), 1.0f);
    EXPECT_EQ(tape.getHeadFeedback(0), 0.9f);
    for (std::size_t i = 0; i < slots; ++i) {
        ASSERT_EQ(tape.getTapePosition(i), positions[i]) << "slot " << i;
    }
    EXPECT_NE(untouched.tick(0.0f), 0.0f);
    for (std::size_t n = 0; n < 2 * slots; ++n) {
        ASSERT_EQ(tape.tick(0.0f), 0.0f) << "sample " << n;
    }
}

TEST(BbdDelay, ClockRateIsClampedAndSetsTheHiss) {
    // top: the upper limit asked for (0: the full one). The hiss falls to 0 at the line's own top.
    struct Case {
        float requested;
        float top;
        float stored;
        float hissTop;
    };
    const Case cases[] = {{1000.0f, 0.0f, 5000.0f, 475000.0f},        {5000.0f, 0.0f, 5000.0f, 475000.0f},
                          {100000.0f, 0.0f, 100000.0f, 475000.0f},    {475000.0f, 0.0f, 475000.0f, 475000.0f},
                          {1e6f, 0.0f, 475000.0f, 475000.0f},         {-3.0f, 0.0f, 5000.0f, 475000.0f},
                          {123222.38f, 256000.0f, 123222.38f, 256000.0f}, {3e5f, 256000.0f, 256000.0f, 256000.0f},
                          {1000.0f, 256000.0f, 5000.0f, 256000.0f},   {3e5f, 1e6f, 3e5f, 475000.0f}};
    for (const Case& c : cases) {
        BbdDelay bbd(512, 189463.0f, 512, kFs, 0.0f, 0.0f, 0.0f, -60.0f);
        EXPECT_EQ(bbd.getClockNoiseFactor(), 1.0f);
        if (c.top > 0.0f) {
            bbd.setClockRate(c.requested, c.top);
        } else {
            bbd.setClockRate(c.requested);
        }
        EXPECT_EQ(bbd.getClockRate(), c.stored) << c.requested << " up to " << c.top;
        EXPECT_FLOAT_EQ(bbd.getClockNoiseFactor(), 1.0f - c.stored / c.hissTop) << c.requested << " up to " << c.top;
    }
    BbdDelay bbd(1024, 25000.0f, 512, kFs, 1.0f, 2.0f, 3.0f, -60.0f);
    EXPECT_FLOAT_EQ(bbd.getNoiseAmount(), 0.001f);
    bbd.setDepth(0.5f);
    EXPECT_FLOAT_EQ(bbd.getNoiseAmount(), 0.0005f);
    bbd.setDepth(3.0f);
    EXPECT_FLOAT_EQ(bbd.getNoiseAmount(), 0.001f);
    bbd.setDepth(-1.0f);
    EXPECT_EQ(bbd.getNoiseAmount(), 0.0f);
    EXPECT_EQ(bbd.getParameter3(), 3.0f);
}

// DC gain of the two-section filter with its input gain, from the coefficients.
double filterDcGain() {
    const double g = 0.0060152;
    const double h1 = (0.033034 * 2.0 - 0.051489) / (1.0 - 1.89851 + 0.904688);
    const double h2 = (13.524267 * 2.0 - 25.8064) / (1.0 - 1.946274 + 0.96606);
    return g * h1 * h2;
}

TEST(BbdDelay, ConstantInputSettlesAfterTheBucketDelay) {
    // 512 buckets at 25.6 kHz: 20 ms, 882 samples. Nothing arrives before the buckets are full;
    // afterwards the constant comes out at the DC gain of the two filters (0.891 each).
    BbdDelay bbd(1024, 25600.0f, 512, kFs, 0.0f, 0.0f, 0.0f, -50.0f);
    bbd.setDepth(0.0f);
    const int delay = static_cast<int>(512.0 / 25600.0 * kFs);
    for (int n = 0; n < delay - 20; ++n) {
        ASSERT_LT(std::fabs(bbd.process(0.5f)), 1e-6f) << n;
    }
    float y = 0.0f;
    for (int n = 0; n < 8000; ++n) {
        y = bbd.process(0.5f);
    }
    const double gain = filterDcGain();
    EXPECT_NEAR(gain, 0.891, 0.001);
    EXPECT_NEAR(y, 0.5 * gain * gain, 1e-3);

    bbd.reset();
    EXPECT_LT(std::fabs(bbd.process(0.0f)), 1e-6f);

    // Hiss alone: small, and gone at the highest clock.
    BbdDelay hiss(1024, 25600.0f, 512, kFs, 0.0f, 0.0f, 0.0f, -50.0f);
    float peak = 0.0f;
    for (int n = 0; n < 4410; ++n) {
        peak = std::max(peak, std::fabs(hiss.process(0.0f)));
    }
    EXPECT_GT(peak, 0.0f);
    EXPECT_LT(peak, 0.00316f);
    hiss.setClockRate(475000.0f);
    for (int n = 0; n < 4410; ++n) {
        hiss.process(0.0f);
    }
    EXPECT_LT(std::fabs(hiss.process(0.0f)), 1e-6f);

    // With silent buckets the line's output is its hiss alone: the uniform -1..1 noise through the
    // 16000 Hz one-pole low-pass, times the clock's hiss factor and the hiss level, sample for sample.
    BbdDelay quiet(1024, 25600.0f, 512, kFs, 0.0f, 0.0f, 0.0f, -50.0f);
    RandomUniform noise(-1.0f, 1.0f);
    OnePoleLpf noiseFilter(16000.0f, kFs);
    int mismatches = 0;
    for (int n = 0; n < 4410; ++n) {
        const float expected = quiet.getClockNoiseFactor() * quiet.getNoiseAmount() * noiseFilter.process(noise.next());
        mismatches += quiet.process(0.0f) == expected ? 0 : 1;
    }
    EXPECT_EQ(mismatches, 0);
}

// The line as a plain sub-step loop over four BiQuad sections: every bucket count, up to sixteen
// or not a power of two (each sub-step in turn) or a larger ring (the filters side by side), gives
// its samples bit for bit, under a clock swept from the lowest rate to the highest.
TEST(BbdDelay, EveryBucketCountMatchesTheSubStepLoop) {
    const float sections[2][5] = {
        {-1.89851f, 0.904688f, 0.033034f, -0.051489f, 0.033034f},
        {-1.946274f, 0.96606f, 13.524267f, -25.8064f, 13.524267f},
    };
    const float gain = 0x1.8a365p-8f;
    for (const int stages : {2, 32, 34, 64, 512}) {
        BbdDelay bbd(stages, 5000.0f, 64, kFs, 0.0f, 0.0f, 0.0f, -50.0f);
        bbd.setDepth(0.0f);
        std::vector<float> buckets(static_cast<std::size_t>(stages / 2), 0.0f);
        const std::uint32_t mask = static_cast<std::uint32_t>(buckets.size() - 1);
        std::uint32_t counter = 0;
        BiQuad pre[2];
        BiQuad post[2];
        for (int i = 0; i < 2; ++i) {
            pre[i].setCoefficients(sections[i]);
            post[i].setCoefficients(sections[i]);
        }
        const float subStepRate = 16.0f * kFs;
        const float subStepPeriod = 1.0f / subStepRate;
        float phase = 0.0f;
        float output = 0.0f;
        float previous = 0.0f;
        for (int n = 0; n < 3000; ++n) {
            const float hz = 5000.0f * std::pow(95.0f, static_cast<float>(n) / 2999.0f);
            bbd.setClockRate(hz);
            const float period = 1.0f / bbd.getClockRate();
            const float x = std::sin(0.05f * static_cast<float>(n)) * gain;
            float y = 0.0f;
            for (int k = 0; k < 16; ++k) {
                const float v = pre[1].processSample(pre[0].processSample(x));
                const float d = phase - period;
                if (d > 0.0f) {
                    buckets[counter & mask] = v + d * subStepRate * (previous - v);
                    ++counter;
                    output = buckets[(counter - 1u - mask) & mask];
                    phase = d;
                }
                previous = v;
                phase += subStepPeriod;
                y = post[1].processSample(post[0].processSample(output * gain));
            }
            ASSERT_EQ(bbd.process(std::sin(0.05f * static_cast<float>(n))), y) << stages << " stages, sample " << n;
        }
    }
}

// The block forms against setClockRate and processSaturated (or process) a sample at a time, bit
// for bit, both as the library's entries run them (the processor's widest build) and as the
// templates build in this file: rings that take the one loop and rings that do not, the saturation's
// terms and the hiss on, a clock that jumps, sweeps, overshoots both limits and the caller's lower
// limit, and is NaN, runs of samples of every length around the forms' own passes, each run handing
// its state to per-sample calls and back (in place for every other run).
TEST(BbdDelay, BlockFormsMatchTheSampleCalls) {
    const std::vector<int> runs = {1, 2, 17, 64, 65, 3, 130, 0, 200, 5, 128};
    const auto clockAt = [](int i) {
        switch (i % 97) {
        case 13:
            return 600000.0f;
        case 29:
            return 1000.0f;
        case 41:
            return std::nanf("");
        case 55:
            return 300000.0f; // above the caller's limit
        default:
            return 20000.0f + 230000.0f * (0.5f + 0.5f * std::sin(0.013f * static_cast<float>(i)));
        }
    };
    const auto inputAt = [](int i) {
        return 0.9f * std::sin(0.031f * static_cast<float>(i)) + (i % 53 == 7 ? 1.5f : 0.0f);
    };
    for (const int stages : {2, 34, 64, 128, 512, 2048}) {
        for (const int form : {0, 1, 2, 3}) {
            const bool entry = form < 2;
            const bool saturated = form % 2 == 0;
            BbdDelay block(stages, 90000.0f, 512, kFs, 0.3f, 0.2f, 0.01f, -40.0f);
            BbdDelay sample(stages, 90000.0f, 512, kFs, 0.3f, 0.2f, 0.01f, -40.0f);
            int n = 0;
            for (int round = 0; round < 2; ++round) {
                for (std::size_t r = 0; r < runs.size(); ++r) {
                    const int count = runs[r];
                    std::vector<float> in(static_cast<std::size_t>(count));
                    std::vector<float> clocks(static_cast<std::size_t>(count));
                    for (int i = 0; i < count; ++i) {
                        in[static_cast<std::size_t>(i)] = inputAt(n + i);
                        clocks[static_cast<std::size_t>(i)] = clockAt(n + i);
                    }
                    std::vector<float> out(in.size());
                    float* target = r % 2 == 0 ? in.data() : out.data();
                    const auto source = [&](int i) { return in[static_cast<std::size_t>(i)]; };
                    const auto sink = [&](int i, float y) { target[i] = y; };
                    if (entry && saturated) {
                        block.processSaturatedBlock(in.data(), clocks.data(), 256000.0f, target, count);
                    } else if (entry) {
                        block.processBlock(in.data(), clocks.data(), 256000.0f, target, count);
                    } else if (saturated) {
                        block.processSaturatedEach(clocks.data(), 256000.0f, count, source, sink);
                    } else {
                        block.processEach(clocks.data(), 256000.0f, count, source, sink);
                    }
                    for (int i = 0; i < count; ++i) {
                        sample.setClockRate(clocks[static_cast<std::size_t>(i)], 256000.0f);
                        const float x = inputAt(n + i);
                        const float expected = saturated ? sample.processSaturated(x) : sample.process(x);
                        ASSERT_EQ(bitsOf(target[i]), bitsOf(expected))
                            << stages << " stages, form " << form << ", sample " << n + i;
                    }
                    n += count;
                    ASSERT_EQ(block.getClockRate(), sample.getClockRate());
                    ASSERT_EQ(block.getClockNoiseFactor(), sample.getClockNoiseFactor());
                    // A few sample calls on the block form's state.
                    for (int i = 0; i < 3; ++i, ++n) {
                        block.setClockRate(clockAt(n));
                        sample.setClockRate(clockAt(n));
                        ASSERT_EQ(bitsOf(block.processSaturated(inputAt(n))),
                                  bitsOf(sample.processSaturated(inputAt(n))))
                            << stages << " stages, sample " << n;
                    }
                }
                block.setDepth(0.0f);
                sample.setDepth(0.0f);
            }
        }
    }
}

TEST(BbdDelay, ProcessFilteredSmoothsAtAQuarterOfTheClock) {
    BbdDelay bbd(512, 20000.0f, 512, kFs, 0.0f, 0.0f, 0.0f, -60.0f);
    bbd.setDepth(0.0f);
    bbd.setClockRate(20000.0f);
    float y = 0.0f;
    for (int n = 0; n < 20000; ++n) {
        y = bbd.processFiltered(0.25f);
    }
    EXPECT_NEAR(y, 0.25 * filterDcGain() * filterDcGain(), 1e-3);

    // The output low-pass sample for sample: a one-pole low-pass at a quarter of the built clock on a
    // fresh line (before any clock is set), then at a quarter of each clock set (its fast
    // coefficient), the shaped form's saturation z + p3 - p1 z^2 - p2 z^3 and its limit ahead of it.
    // A twin line gives the unfiltered samples.
    const struct {
        float p1, p2, p3;
    } shapings[] = {{0.0f, 0.0f, 0.0f}, {0.3f, 0.2f, 0.01f}};
    for (const auto& shaping : shapings) {
        for (const bool saturated : {false, true}) {
            BbdDelay line(512, 189463.0f, 512, kFs, shaping.p1, shaping.p2, shaping.p3, -60.0f);
            BbdDelay twin(512, 189463.0f, 512, kFs, shaping.p1, shaping.p2, shaping.p3, -60.0f);
            OnePoleLpf lowPass(189463.0f / 4.0f, kFs);
            for (int n = 0; n < 6000; ++n) {
                if (n >= 2000 && n % 500 == 0) {
                    const float hz = n % 1000 == 0 ? 20000.0f + 30.0f * static_cast<float>(n) : 300000.0f;
                    const bool capped = n % 1500 == 0;
                    if (capped) {
                        line.setClockRate(hz, 256000.0f);
                        twin.setClockRate(hz, 256000.0f);
                    } else {
                        line.setClockRate(hz);
                        twin.setClockRate(hz);
                    }
                    lowPass.setFreqFast(twin.getClockRate() / 4.0f);
                }
                const float x = 0.9f * std::sin(0.07f * static_cast<float>(n));
                const float z = twin.process(x);
                float shaped = z;
                if (saturated) {
                    shaped = z + shaping.p3 - shaping.p1 * (z * z) - shaping.p2 * (z * z * z);
                    shaped = std::min(std::max(shaped, -1.0f), 1.0f);
                }
                const float expected = lowPass.process(shaped);
                ASSERT_EQ(bitsOf(saturated ? line.processSaturated(x) : line.processFiltered(x)), bitsOf(expected))
                    << (saturated ? "saturated" : "filtered") << " " << shaping.p1 << ", sample " << n;
            }
        }
    }
}

// The saturation's limit: silence stays 0; an offset that takes the polynomial to 2 leaves at 1
// and one that takes it to -2 at -1, which the output low-pass settles on; a NaN input, which the
// sections then hold for good, leaves as the limit 1 (per sample and in the block form alike),
// never as a NaN.
TEST(BbdDelay, TheSaturationLimitHoldsTheOutputWithinOneAndANaNAtOne) {
    const auto lastOf = [](float offset, float first, int count) {
        BbdDelay bbd(512, 20000.0f, 512, kFs, 0.0f, 0.0f, offset, -60.0f);
        bbd.setDepth(0.0f);
        bbd.setClockRate(20000.0f);
        float y = bbd.processSaturated(first);
        float peak = std::fabs(y);
        for (int n = 1; n < count; ++n) {
            y = bbd.processSaturated(0.0f);
            peak = std::isnan(y) ? y : std::max(peak, std::fabs(y));
        }
        return std::pair<float, float>{y, peak};
    };
    EXPECT_EQ(lastOf(0.0f, 0.0f, 4000), (std::pair<float, float>{0.0f, 0.0f}));
    const auto [overLast, overPeak] = lastOf(2.0f, 0.0f, 20000);
    EXPECT_LE(overPeak, 1.0f);
    EXPECT_NEAR(overLast, 1.0f, 1e-4f);
    // And from below: an offset that takes it to -2 leaves at -1.
    const auto [underLast, underPeak] = lastOf(-2.0f, 0.0f, 20000);
    EXPECT_LE(underPeak, 1.0f);
    EXPECT_NEAR(underLast, -1.0f, 1e-4f);
    const auto [nanLast, nanPeak] = lastOf(0.0f, std::nanf(""), 20000);
    EXPECT_LE(nanPeak, 1.0f);
    EXPECT_NEAR(nanLast, 1.0f, 1e-4f);

    BbdDelay sample(512, 20000.0f, 512, kFs, 0.0f, 0.0f, 0.0f, -60.0f);
    BbdDelay block = sample;
    sample.setDepth(0.0f);
    block.setDepth(0.0f);
    std::vector<float> in(300, 0.0f), clocks(300, 20000.0f), out(300);
    in[0] = std::nanf("");
    block.processSaturatedBlock(in.data(), clocks.data(), 475000.0f, out.data(), 300);
    for (std::size_t n = 0; n < in.size(); ++n) {
        sample.setClockRate(20000.0f);
        ASSERT_EQ(bitsOf(out[n]), bitsOf(sample.processSaturated(in[n]))) << n;
        ASSERT_FALSE(std::isnan(out[n])) << n;
    }
}

TEST(BbdLine, ClockLimitsAndStorage) {
    BbdLine line(4096, 100000.0f, 256, kFs);
    EXPECT_EQ(line.getRingSize(), 2048);
    EXPECT_EQ(line.ringLast() - line.ringBegin(), 2047);
    EXPECT_EQ(line.getOversampledBlockSize(), 4096);
    EXPECT_EQ(line.getSubStep(), 0.0625f);
    for (const auto& [hz, stored] : {std::pair{800000.0f, 700000.0f}, {1000000.0f, 700000.0f}, {100.0f, 5000.0f},
                                     {1000.0f, 5000.0f}, {std::nanf(""), 5000.0f}, {250000.0f, 250000.0f}}) {
        line.setClockRate(hz);
        EXPECT_EQ(line.getClockRate(), stored) << hz;
    }
    line.work(2)[4095] = 1.0f;
    EXPECT_EQ(line.work(2)[4095], 1.0f);
}

// A clock period equal to the internal period: at the second internal sample the time since the
// last tick equals the period exactly, which is no tick yet; from the third sample on every sample
// ticks. One host sample of a 64-bucket line (writes from the last bucket on) therefore fills 14
// buckets: the last one and 0 .. 12, and bucket 13 stays empty. The single clock rate of a
// one-sample block serves all sixteen internal samples.
TEST(BbdLine, ATimeSinceTickEqualToThePeriodIsNoTick) {
    constexpr float kRate = 40000.0f; // 640 kHz inside, within the clock's limits
    BbdLine line(128, 640000.0f, 1, kRate);
    ASSERT_EQ(line.getOversampledPeriod(), 1.0f / 640000.0f);
    const float in = 1.0f;
    const float clock = 640000.0f;
    float out = 0.0f;
    line.process(&in, &out, &clock);
    EXPECT_EQ(line.getClockPeriod(), line.getOversampledPeriod());
    const float* ring = line.ringBegin();
    int written = 0;
    for (int k = 0; k < line.getRingSize(); ++k) {
        written += ring[k] != 0.0f;
    }
    EXPECT_EQ(written, 14);
    EXPECT_NE(ring[63], 0.0f);
    EXPECT_NE(ring[12], 0.0f);
    EXPECT_EQ(ring[13], 0.0f);
}

TEST(BbdLine, FiltersAreTwelfthOrderLowPassesAtSixteenTimesTheRate) {
    // At 705.6 kHz: -0.4 dB ripple up to 19.5 kHz, 100 dB down from about 22 kHz.
    const auto gainAt = [](double hz) {
        BbdLine::Filter filter;
        constexpr int kCount = 1000;
        const double fs = 16.0 * 44100.0;
        const auto run = [&](float* block) {
            for (int i = 0; i < kCount; ++i) {
                block[i] = filter.process(block[i]);
            }
        };
        return dspmeasure::sineGainDb(run, kCount, fs, hz, 1.0, 200000.0 / fs);
    };
    EXPECT_NEAR(gainAt(1000.0), -0.35, 0.1);
    EXPECT_NEAR(gainAt(15000.0), 0.0, 0.45);
    EXPECT_LT(gainAt(30000.0), -90.0);
}

// At 1,411,200 Hz (a chorus's 2x rate, sixteen times over): the pass band within its 0.4 dB of
// ripple up to 39 kHz, and 100 dB down from 44.1 kHz up.
TEST(BbdLine, FiltersKeepTheirRippleTo39kHzAndAHundredDbFrom44kHzAtTheChorusRate) {
    constexpr double kInternal = 1411200.0;
    const auto gainAt = [](double hz) {
        BbdLine::Filter filter;
        constexpr int kCount = 1000;
        const auto run = [&](float* block) {
            for (int i = 0; i < kCount; ++i) {
                block[i] = filter.process(block[i]);
            }
        };
        return dspmeasure::toDb(dspmeasure::fundamentalGain(run, kCount, kInternal, hz, 1.0, 100000.0 / kInternal));
    };
    // Held to the printed digits: -0.4 dB to 0 within 0.05 dB, and 100 dB within half a dB.
    double passLow = 0.0;
    double passHigh = -1000.0;
    for (double hz = 1000.0; hz <= 39000.0; hz += 500.0) {
        const double g = gainAt(hz);
        passLow = std::min(passLow, g);
        passHigh = std::max(passHigh, g);
    }
    EXPECT_GE(passLow, -0.45);
    EXPECT_LT(passLow, -0.35);
    EXPECT_LE(passHigh, 0.05);
    double stopHigh = -1000.0;
    for (double hz = 44100.0; hz < kInternal / 2.0; hz += 3300.0) {
        stopHigh = std::max(stopHigh, gainAt(hz));
    }
    EXPECT_LE(stopHigh, -99.5);
    EXPECT_GT(stopHigh, -100.5);
}

// The line's stages one after another for each host sample: the sample repeated sixteen times
// through the anti-aliasing filter, the bucket clock (a tick where the time since the last one
// passed the clock period: the input interpolated back to it written, the next bucket read and
// held), the held output through the reconstruction filter, the first of the sixteen kept.
class PlainBbdLine {
public:
    PlainBbdLine(int stages, float sampleRate)
        : ring_(static_cast<std::size_t>(stages / 2)), writeIndex_(ring_.size() - 1), rate_(16.0f * sampleRate),
          period_(1.0f / rate_) {}

    float process(float in, float clockHz) {
        float hz = clockHz > BbdLine::kMinClockHz ? clockHz : BbdLine::kMinClockHz;
        hz = hz < BbdLine::kMaxClockHz ? hz : BbdLine::kMaxClockHz;
        const float clockPeriod = 1.0f / hz;
        float kept = 0.0f;
        for (int k = 0; k < BbdLine::kOversampling; ++k) {
            const float v = antiAliasing_.process(in);
            const float d = timeSinceTick_ - clockPeriod;
            if (d > 0.0f) {
                ring_[writeIndex_] = v + d * rate_ * (previous_ - v);
                writeIndex_ = (writeIndex_ + 1) % ring_.size();
                held_ = ring_[readIndex_];
                readIndex_ = (readIndex_ + 1) % ring_.size();
                timeSinceTick_ = d;
            }
            timeSinceTick_ += period_;
            previous_ = v;
            const float y = reconstruction_.process(held_);
            if (k == 0) {
                kept = y;
            }
        }
        return kept;
    }

private:
    BbdLine::Filter antiAliasing_;
    BbdLine::Filter reconstruction_;
    std::vector<float> ring_;
    std::size_t readIndex_ = 0;
    std::size_t writeIndex_;
    float rate_;
    float period_;
    float timeSinceTick_ = 0.0f;
    float previous_ = 0.0f;
    float held_ = 0.0f;
};

TEST(BbdLine, BlocksMatchThePlainPerSampleStages) {
    // A clock swept through both limits (and a NaN rate, taken as the lowest), over blocks of one
    // host sample, a short chunk, a whole chunk and a short one and the choruses' block; a line of
    // one bucket (written and read at the same tick) and the choruses' 1024 stages; every build
    // of the filters' wavefront this processor runs. Every other block runs in place (the output
    // over its input), the others into a separate buffer.
    constexpr int kTotal = 512 * 12;
    std::vector<float> input(kTotal);
    std::vector<float> clock(kTotal);
    for (int n = 0; n < kTotal; ++n) {
        input[n] = static_cast<float>(0.6 * std::sin(0.043 * n) + 0.2 * std::sin(0.0017 * n * n / kTotal));
        clock[n] = static_cast<float>(150000.0 + 600000.0 * std::sin(0.0011 * n));
    }
    clock[777] = std::nanf("");
    for (const auto build : {BbdLine::Build::best, BbdLine::Build::avx2, BbdLine::Build::baseline}) {
        for (const int stages : {2, 1024}) {
            for (const int blockSize : {1, 16, 37, 512}) {
                PlainBbdLine plain(stages, kFs);
                BbdLine line(stages, 131000.0f, blockSize, kFs);
                line.setBuild(build);
                std::vector<float> out(kTotal);
                for (int n = 0; n + blockSize <= kTotal; n += blockSize) {
                    if ((n / blockSize) % 2 == 1) {
                        std::copy(input.begin() + n, input.begin() + n + blockSize, out.begin() + n);
                        line.process(out.data() + n, out.data() + n, clock.data() + n);
                    } else {
                        line.process(input.data() + n, out.data() + n, clock.data() + n);
                    }
                }
                int differing = 0;
                for (int n = 0; n < kTotal / blockSize * blockSize; ++n) {
                    const float expected = plain.process(input[n], clock[n]);
                    differing += std::memcmp(&expected, &out[n], sizeof(float)) != 0;
                }
                EXPECT_EQ(differing, 0) << stages << " stages, blocks of " << blockSize << ", build "
                                        << static_cast<int>(build);
                EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.1f) << stages << " stages";
            }
        }
    }
}

TEST(BbdLine, OutputDoesNotDependOnTheBlockSize) {
    // One host sample a block runs the filters and the clock one after another over the block;
    // longer blocks run the chunked pipeline (the clock over a chunk beside the anti-aliasing of
    // the next and the reconstruction of the one before), whose seams must not show: a short
    // chunk alone, one whole chunk, a whole one and a short one, two whole ones, a short last chunk
    // after several, many whole ones. The outputs agree bit for bit under a clock swept per host
    // sample.
    constexpr int kTotal = 512 * 37 * 3;
    std::vector<float> input(kTotal);
    std::vector<float> clock(kTotal);
    for (int n = 0; n < kTotal; ++n) {
        input[n] = static_cast<float>(0.5 * std::sin(0.031 * n) + 0.3 * std::sin(0.0021 * n * n / kTotal));
        clock[n] = static_cast<float>(60000.0 + 50000.0 * std::sin(0.0007 * n));
    }
    const auto run = [&](int blockSize) {
        BbdLine line(1024, 60000.0f, blockSize, kFs);
        std::vector<float> out(kTotal);
        for (int n = 0; n < kTotal; n += blockSize) {
            line.process(input.data() + n, out.data() + n, clock.data() + n);
        }
        return out;
    };
    const std::vector<float> reference = run(1);
    for (int blockSize : {16, 32, 37, 64, 111, 512}) {
        const std::vector<float> out = run(blockSize);
        int differing = 0;
        for (int n = 0; n < kTotal; ++n) {
            differing += out[n] != reference[n];
        }
        EXPECT_EQ(differing, 0) << blockSize;
    }
    EXPECT_GT(*std::max_element(reference.begin(), reference.end()), 0.1f);
}

} // namespace
