#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/TapeLite/BoilerPlateTapeLite.h"
#include "delay/TapeLite/TapeLite.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The core's setter forms: every control takes the init flag (the dB setters return the linear gain
// they set); the head corner the value alone.
static_assert(std::is_same_v<decltype(&TapeLite::setDelayTime), void (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setDryLevel), float (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setWetLevel), float (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setInputGain), void (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setFeedback), void (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setStereoSpread), void (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setWowLevel), void (TapeLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TapeLite::setHeadCutoff), void (TapeLite::*)(float)>);

std::pair<std::vector<float>, std::vector<float>> runAll(BoilerPlateTapeLite& delay, const std::vector<float>& in) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        delay.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
    }
    return {outL, outR};
}

BoilerPlateTapeLite echoesOnly(float delaySec, float feedback, float spread) {
    BoilerPlateTapeLite delay(kBlock, kRate, 1.5f);
    delay.setDelayTime(delaySec, true);
    delay.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    delay.setWetLvl(0.0f, true);
    delay.setFeedback(feedback, true);
    delay.setStereoSpread(spread, true);
    delay.setWowLevel(0.0f, true);
    return delay;
}

std::size_t firstSound(const std::vector<float>& v) {
    return static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](float x) { return std::fabs(x) > 1e-7f; }) -
                                    v.begin());
}

// Without wow the left tap sits at round(d·44.1) and the right one shorter by the spread: spread
// 1 halves it, spread 0 puts it on the left one. A tap between samples is first heard at the
// sample below it. Neither the wrapper nor the core bounds a time from below: 1 ms, under the
// control's 30 ms, is taken as it comes.
TEST(TapeLite, WithoutWowTheTapsSitAtTheDelayAndTheSpreadShortensTheRightOne) {
    struct Case {
        float ms, spread;
        std::size_t left, right;
    };
    for (const Case& c : {Case{100.0f, 0.0f, 4410, 4410}, Case{100.0f, 1.0f, 4410, 2205},
                          Case{500.0f, 0.5f, 22050, 16537}, Case{30.0f, 1.0f, 1323, 661},
                          Case{1.0f, 0.0f, 44, 44}}) {
        BoilerPlateTapeLite delay = echoesOnly(c.ms / 1000.0f, 0.0f, c.spread);
        std::vector<float> in(c.left + 3 * kBlock, 0.0f);
        in[0] = 0.5f;
        const auto [left, right] = runAll(delay, in);
        EXPECT_EQ(firstSound(left), c.left) << c.ms << " " << c.spread;
        EXPECT_EQ(firstSound(right), c.right) << c.ms << " " << c.spread;
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(), c.ms / 1000.0f);
    }
}

// The core set at once with full wow, half spread and some feedback.
void setAtOnce(TapeLite& core, float delaySec) {
    core.setDelayTime(delaySec, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setWetLevel(0.0f, true);
    core.setFeedback(0.8f, true);
    core.setStereoSpread(0.5f, true);
    core.setWowLevel(1.0f, true);
}

std::pair<std::vector<float>, std::vector<float>> runCore(TapeLite& core, const std::vector<float>& in) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
    }
    return {outL, outR};
}

// reset jumps the glides, restarts both wow sources from their seeds with their filters cleared,
// clears the heads, the low cuts and the interpolators and zeroes the line: a core played with
// full wow and reset sounds as a fresh one set at once.
// Every one of the seven smoothers is left gliding when the running core is reset, so each must
// jump for the two to play alike. The time lies between samples (4410.54 of them, the right tap
// 2646.33): on a whole sample the interpolators' first read after the reset would take no part of
// their memories, and a memory left uncleared would go unheard.
TEST(TapeLite, ResetPlaysAsAFreshCore) {
    const auto setGliding = [](TapeLite& core, bool immediate) {
        core.setDelayTime(0.1000123f, immediate);
        core.setDryLevel(-6.0f, immediate);
        core.setWetLevel(-3.0f, immediate);
        core.setInputGain(0.7f, immediate);
        core.setFeedback(0.5f, immediate);
        core.setStereoSpread(0.8f, immediate);
        core.setWowLevel(0.4f, immediate);
    };
    TapeLite used(kBlock, kRate, 1.0f);
    setAtOnce(used, 0.3f);
    runCore(used, std::vector<float>(kBlock * 700, 0.4f));
    setGliding(used, false);
    used.reset();
    TapeLite fresh(kBlock, kRate, 1.0f);
    setGliding(fresh, true);
    const std::vector<float> in = delaytest::noise(kBlock * 300, 2);
    EXPECT_EQ(runCore(used, in), runCore(fresh, in));
}

// A tap under one sample is taken as it comes: its interpolation leans on the line's next cell,
// which holds its oldest sample (this sample's input is written after the read), and the repeats
// stay finite. A time at or below 0, or NaN, which the core takes as one sample, plays as a time of
// one sample. Both taps (the right one at half the left), at 44.1 and 48 kHz; an impulse is first
// heard one sample on.
TEST(TapeLite, ATapUnderOneSampleIsTakenAndATimeOfNoLengthReadsOneSample) {
    for (const float rate : {kRate, 48000.0f}) {
        const auto run = [rate](float seconds, const std::vector<float>& in) {
            TapeLite core(kBlock, rate, 1.0f);
            core.setDelayTime(seconds, true);
            core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
            core.setWetLevel(0.0f, true);
            core.setFeedback(0.8f, true);
            core.setStereoSpread(1.0f, true); // the right tap at half the left one
            core.setWowLevel(0.0f, true);
            return runCore(core, in);
        };
        const std::vector<float> in = delaytest::noise(kBlock * 40, 31);
        const auto oneSample = run(1.0f / rate, in);
        for (const float seconds : {0.0f, -1.0f, kNan}) {
            EXPECT_EQ(run(seconds, in), oneSample) << rate << " Hz, " << seconds * rate << " samples";
        }
        for (const float seconds : {0.4f / rate, 0.9f / rate}) {
            const auto [left, right] = run(seconds, in);
            EXPECT_NE(left, oneSample.first) << rate << " Hz, " << seconds * rate << " samples";
            EXPECT_NE(right, oneSample.second) << rate << " Hz, " << seconds * rate << " samples";
            for (std::size_t i = 0; i < left.size(); ++i) {
                ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << rate << " " << seconds * rate;
            }
        }
        std::vector<float> impulse(2 * kBlock, 0.0f);
        impulse[0] = 0.5f;
        const auto [left, right] = run(0.4f / rate, impulse);
        EXPECT_EQ(firstSound(left), 1u) << rate;
        EXPECT_EQ(firstSound(right), 1u) << rate;
    }
}

// A tap that the wow carries past the line's longest delay is held there: read further back it
// would wrap onto the newest cells (or below the line), and an echo would come a few hundred
// samples after its note instead of about 0.1 s. With the time at the 0.1 s longest and full wow,
// which moves the taps by at most 0.0397 s either way, each of forty impulses echoes only from
// 0.06 s on, never earlier, on both taps.
TEST(TapeLite, ATapTheWowCarriesPastTheLineIsHeldAtItsLongest) {
    constexpr std::size_t kApart = 22050;
    constexpr std::size_t kEarliest = 2600; // (0.1 - 0.0397) s, less a margin
    TapeLite core(kBlock, kRate, 0.1f);
    core.setDelayTime(0.1f, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setWetLevel(0.0f, true);
    core.setFeedback(0.0f, true);
    core.setStereoSpread(0.0f, true);
    core.setWowLevel(1.0f, true);
    std::vector<float> in(kApart * 40, 0.0f);
    for (std::size_t n = 0; n < in.size(); n += kApart) {
        in[n] = 0.5f;
    }
    const auto [left, right] = runCore(core, in);
    int heard = 0;
    for (std::size_t n = 0; n < in.size(); n += kApart) {
        for (std::size_t k = n + 1; k < n + kEarliest; ++k) {
            ASSERT_LT(std::fabs(left[k]), 1e-3f) << "impulse at " << n << ", sample " << k - n;
            ASSERT_LT(std::fabs(right[k]), 1e-3f) << "impulse at " << n << ", sample " << k - n;
        }
        float echo = 0.0f;
        for (std::size_t k = n + kEarliest; k < n + 4500; ++k) {
            echo = std::max(echo, std::fabs(left[k]));
        }
        heard += echo > 0.1f ? 1 : 0;
    }
    EXPECT_EQ(heard, 40);
}

// With wow depth 0 both wow sources still run: a core held at wow 0 over a silent lead-in and then
// turned to full wow plays on as one at full wow all along, the sources as far on; turned up on sources
// restarted instead (a fresh core), it plays apart.
TEST(TapeLite, AtWowZeroTheWowSourcesRunOn) {
    const std::vector<float> leadIn(kBlock * 200, 0.0f);
    const std::vector<float> music = delaytest::noise(kBlock * 300, 7);
    TapeLite still(kBlock, kRate, 1.0f);
    setAtOnce(still, 0.1f);
    still.setWowLevel(0.0f, true);
    runCore(still, leadIn);
    still.setWowLevel(1.0f, true);
    TapeLite wobbling(kBlock, kRate, 1.0f);
    setAtOnce(wobbling, 0.1f);
    runCore(wobbling, leadIn);
    TapeLite restarted(kBlock, kRate, 1.0f);
    setAtOnce(restarted, 0.1f);
    const auto heard = runCore(still, music);
    EXPECT_EQ(heard, runCore(wobbling, music));
    EXPECT_NE(heard, runCore(restarted, music));
}

// Only the left tap feeds back: at spread 1 the right tap reads the line at half the delay, so the
// right output echoes an impulse at D/2 and then at D + D/2, 2D + D/2 (never at 2 x D/2 = D).
TEST(TapeLite, OnlyTheLeftTapFeedsBack) {
    TapeLite core(kBlock, kRate, 1.0f);
    setAtOnce(core, 0.1f);
    core.setStereoSpread(1.0f, true);
    core.setWowLevel(0.0f, true);
    std::vector<float> in(kBlock * 300, 0.0f);
    in[0] = 0.5f;
    const auto [left, right] = runCore(core, in);
    const auto loudest = [](const std::vector<float>& v, std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(std::max_element(v.begin() + static_cast<std::ptrdiff_t>(from),
                                                         v.begin() + static_cast<std::ptrdiff_t>(to),
                                                         [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                                        v.begin());
    };
    EXPECT_NEAR(static_cast<double>(loudest(right, 0, 4000)), 2205.0, 2.0);
    EXPECT_NEAR(static_cast<double>(loudest(right, 4000, 8000)), 4410.0 + 2205.0, 2.0);
    EXPECT_LT(std::fabs(right[4410]), 0.05f * std::fabs(right[loudest(right, 4000, 8000)]));
    EXPECT_NEAR(static_cast<double>(loudest(left, 0, 6000)), 4410.0, 2.0);
    EXPECT_NEAR(static_cast<double>(loudest(left, 6000, 11000)), 8820.0, 2.0);
}

// The saturator x/(2x² + 1) holds what the line takes to 0.3536 (at x = 0.7071, falling beyond),
// so an input near that level at full feedback gives taps of at most 0.3536·1.1885, and twice
// that after the low cut at worst; a far louder input is squashed to almost nothing.
TEST(TapeLite, TheSaturatorBoundsTheLoopEvenAtFullFeedback) {
    BoilerPlateTapeLite delay = echoesOnly(0.03f, 1.0f, 0.3f);
    std::vector<float> loud(kBlock * 2000);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = (i / 300) % 2 == 0 ? 0.7071f : -0.7071f;
    }
    const auto [left, right] = runAll(delay, loud);
    float peak = 0.0f;
    for (std::size_t i = 0; i < left.size(); ++i) {
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 2.0f * 0.35356f * 1.1885f);
}

// The spread, wow and feedback knobs are held to [0, 1] (NaN gives 0); the feedback reads back as
// held, although the core halves it.
TEST(TapeLite, SettingsAreHeldToTheirRanges) {
    struct Case {
        float x, spread, wow, feedback;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{-1.0f, 0.0f, 0.0f, 0.0f}, Case{0.4f, 0.2f, 0.4f, 0.4f}, Case{1.0f, 0.5f, 1.0f, 1.0f},
                          Case{3.0f, 0.5f, 1.0f, 1.0f}, Case{inf, 0.5f, 1.0f, 1.0f}, Case{-inf, 0.0f, 0.0f, 0.0f},
                          Case{kNan, 0.0f, 0.0f, 0.0f}}) {
        BoilerPlateTapeLite delay(kBlock, kRate, 1.5f);
        delay.setStereoSpread(c.x, true);
        delay.setWowLevel(c.x, true);
        delay.setFeedback(c.x, true);
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
        delay.process(l.data(), r.data(), l.data(), r.data());
        EXPECT_FLOAT_EQ(delay.getCore().getStereoSpread(), c.spread) << c.x;
        EXPECT_FLOAT_EQ(delay.getCore().getWowLevel(), c.wow) << c.x;
        EXPECT_FLOAT_EQ(delay.getCore().getFeedback(), c.feedback) << c.x;
    }
}

// A wow source: a 24-bit shift register (s = state >> 1 | (state & 1) << 23, then s ^= 0x68000 when
// bit 23 is set), restarted from its seed every `period` samples, emitting +0.5 or -0.5 by bit 0
// through three one-pole low-passes in turn. Both sources, the slow one (seed 0x80808, 1, 4 and
// 10 Hz) and the fast one (seed 0x10101, period 4410, 3, 6 and 8 Hz), against that law; a seed
// and a period wider than 23 bits are taken to their low 23 bits.
TEST(TapeLite, TheWowSourcesFollowTheirShiftRegisterAndFilters) {
    struct Case {
        std::uint32_t seed, period;
        float f1, f2, f3;
    };
    for (const Case& c : {Case{0x80808u, 0x7FFFFFu, 1.0f, 4.0f, 10.0f}, Case{0x10101u, 4410u, 3.0f, 6.0f, 8.0f}}) {
        TapeLiteNoise source(c.seed, c.period, c.f1, c.f2, c.f3, kRate);
        OnePoleLpf a(c.f1, kRate), b(c.f2, kRate), d(c.f3, kRate);
        std::uint32_t state = c.seed & 0x7FFFFFu;
        std::uint32_t counter = 0;
        for (int i = 0; i < 3 * 4410 + 7; ++i) {
            std::uint32_t next = (state >> 1) | ((state & 1u) << 23);
            if ((next & (1u << 23)) != 0u) {
                next ^= 0x68000u;
            }
            if (++counter == c.period) {
                next = c.seed & 0x7FFFFFu;
                counter = 0;
            }
            state = next;
            const float expected = d.process(b.process(a.process((state & 1u) != 0u ? 0.5f : -0.5f)));
            ASSERT_EQ(source.next(), expected) << "seed " << c.seed << ", sample " << i;
        }
    }
    // The seed and the period keep their low 23 bits: bits above them change nothing.
    TapeLiteNoise wide(0xFF810101u, 0x80001132u, 3.0f, 6.0f, 8.0f, kRate);
    TapeLiteNoise narrow(0x010101u, 0x1132u, 3.0f, 6.0f, 8.0f, kRate);
    for (int i = 0; i < 3 * 0x1132 + 7; ++i) {
        ASSERT_EQ(wide.next(), narrow.next()) << "sample " << i;
    }
}

// The wow mixes its slow and fast noise at -24 and -36 dB into the delay (seconds) and at +18 and
// +6 dB into the head cutoff (Hz).
TEST(TapeLite, TheWowMixingGains) {
    const BoilerPlateTapeLite delay(kBlock, kRate, 1.5f);
    const TapeLite::WowGains g = delay.getCore().getWowGains();
    const struct {
        float gain;
        double printed, tolerance, dB;
    } rows[] = {{g.delaySlow, 0.0630957, 5e-8, -24.0},
                {g.delayFast, 0.0158489, 5e-8, -36.0},
                {g.cutoffSlow, 7.943282, 5e-7, 18.0},
                {g.cutoffFast, 1.9952623, 5e-8, 6.0}};
    for (const auto& r : rows) {
        EXPECT_NEAR(r.gain, r.printed, r.tolerance) << r.dB << " dB";
        EXPECT_NEAR(r.gain, std::pow(10.0, r.dB / 20.0), r.tolerance) << r.dB << " dB";
    }
}

// The delay glides from its 0.207 s start with a 0.25 s time constant, sample by sample.
TEST(TapeLite, TheDelayGlidesWithAQuarterSecondTimeConstant) {
    BoilerPlateTapeLite delay(kBlock, kRate, 1.5f);
    delay.setDelayTime(0.5f, false);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    for (int b = 1; b <= 345; ++b) { // 0.5 s
        delay.process(l.data(), r.data(), l.data(), r.data());
        if (b % 69 == 0) {
            const double remaining = std::exp(-static_cast<double>(b * kBlock) / (0.25 * kRate));
            // Within the float pole's own rounding (1 - pole is 9e-5, a float step near 1 is 6e-8).
            EXPECT_NEAR(delay.getCore().getDelayTime(), 0.5 - 0.293 * remaining, 1e-4) << "block " << b;
        }
    }
}

// Without wow each tap is the head's one-pole at 4600 Hz (its corner set the fast way every
// sample, never below 10 Hz), the gain 1.1885 and the 60 Hz low cut taken off as input minus its
// lag: a click saturated into the line (0.5 into x / (2x² + 1)) comes back through that chain, and
// with the head corner set far below it through the 10 Hz floor instead. The chain is the core's
// own steps in their order, so the tap is it bit for bit.
TEST(TapeLite, EachTapIsTheHeadLowPassTheGainAndTheLowCut) {
    for (const float headHz : {4600.0f, -1000.0f}) {
        BoilerPlateTapeLite delay = echoesOnly(0.1f, 0.0f, 0.0f);
        delay.setHeadCutoff(headHz);
        EXPECT_FLOAT_EQ(delay.getCore().getHeadCutoff(), headHz);
        std::vector<float> in(109 * kBlock, 0.0f); // whole blocks, 2.5k samples past the echo
        in[0] = 0.5f;
        const std::vector<float> left = runAll(delay, in).first;

        OnePoleLpf head(4600.0f, kRate);
        head.setFreqFast(std::max(10.0f, headHz));
        OnePoleLag lowCut(60.0f, kRate, 0.0f);
        for (std::size_t n = 4400; n < left.size(); ++n) {
            const float tap = n == 4410 ? 0.5f / (2.0f * 0.25f + 1.0f) : 0.0f;
            const float h = head.process(tap) * 1.1885f;
            float t = 0.0f;
            lowCut.processHighPass(&h, &h + 1, &t);
            ASSERT_EQ(left[n], t) << headHz << " Hz, sample " << n;
        }
    }
}

// Feedback x reaches the loop halved: at feedback 1 each repeat is the left tap's chain (head low-pass,
// 1.1885, low cut) of half the last one, saturated back into the line. And a time past the line is
// held to the line's longest delay. The loop is rebuilt from the core's own steps: bit for bit.
TEST(TapeLite, TheLoopTakesHalfTheFeedbackAndATimePastTheLineIsHeldToIt) {
    TapeLite core(kBlock, kRate, 1.5f);
    core.setDelayTime(0.1f, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setWetLevel(0.0f, true);
    core.setFeedback(1.0f, true);
    core.setStereoSpread(0.0f, true);
    core.setWowLevel(0.0f, true);
    std::vector<float> in(220 * kBlock, 0.0f); // three repeats and more
    in[0] = 0.5f;
    const std::vector<float> left = runCore(core, in).first;

    OnePoleLpf head(4600.0f, kRate);
    head.setFreqFast(4600.0f);
    OnePoleLag lowCut(60.0f, kRate, 0.0f);
    const auto saturate = [](float x) { return x / (2.0f * x * x + 1.0f); };
    std::vector<float> written(in.size(), 0.0f);
    for (std::size_t n = 0; n < left.size(); ++n) {
        const float tap = n >= 4410 ? written[n - 4410] : 0.0f;
        const float h = head.process(tap) * 1.1885f;
        float t = 0.0f;
        lowCut.processHighPass(&h, &h + 1, &t);
        ASSERT_EQ(left[n], t) << "sample " << n;
        written[n] = saturate(t * 0.5f + in[n]);
    }

    TapeLite longest(kBlock, kRate, 1.0f);
    longest.setDelayTime(2.0f, true);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    longest.process(l.data(), l.data() + kBlock, r.data(), l.data(), r.data());
    EXPECT_EQ(longest.getDelayTime(), 1.0f);
}

// As built the feedback smoother holds 0.1 (0.2 read back), the spread 0.2, the input gain 1, the wow
// 0 and the delay 0.207 s; the levels, input gain and feedback glide once a block with a 0.05 s time
// constant, the wow depth and the spread with 0.25 s. Each reading lies where the time constant's
// printed ends (half a unit of its last digit) put it.
TEST(TapeLite, TheControlsStartAndGlideWithTheirTimeConstants) {
    {
        TapeLite core(kBlock, kRate, 1.5f);
        EXPECT_FLOAT_EQ(core.getFeedback(), 0.2f);
        EXPECT_FLOAT_EQ(core.getStereoSpread(), 0.2f);
        EXPECT_FLOAT_EQ(core.getInputGain(), 1.0f);
        EXPECT_FLOAT_EQ(core.getWowLevel(), 0.0f);
        EXPECT_FLOAT_EQ(core.getDelayTime(), 0.207f);
    }
    struct Case {
        const char* what;
        double tau, halfUnit, from, to;
        void (*set)(TapeLite&);
        double (*read)(const TapeLite&);
    };
    const Case cases[] = {
        {"dry", 0.05, 0.005, 0.0, 1.0, [](TapeLite& c) { c.setDryLevel(0.0f, false); },
         [](const TapeLite& c) { return std::pow(10.0, c.getDryLevel() / 20.0); }},
        {"wet", 0.05, 0.005, 0.0, 1.0, [](TapeLite& c) { c.setWetLevel(0.0f, false); },
         [](const TapeLite& c) { return std::pow(10.0, c.getWetLevel() / 20.0); }},
        {"input gain", 0.05, 0.005, 1.0, 0.0, [](TapeLite& c) { c.setInputGain(0.0f, false); },
         [](const TapeLite& c) { return static_cast<double>(c.getInputGain()); }},
        {"feedback", 0.05, 0.005, 0.2, 1.0, [](TapeLite& c) { c.setFeedback(1.0f, false); },
         [](const TapeLite& c) { return static_cast<double>(c.getFeedback()); }},
        {"wow", 0.25, 0.005, 0.0, 1.0, [](TapeLite& c) { c.setWowLevel(1.0f, false); },
         [](const TapeLite& c) { return static_cast<double>(c.getWowLevel()); }},
        {"spread", 0.25, 0.005, 0.2, 0.5, [](TapeLite& c) { c.setStereoSpread(1.0f, false); },
         [](const TapeLite& c) { return static_cast<double>(c.getStereoSpread()); }},
    };
    for (const Case& c : cases) {
        TapeLite core(kBlock, kRate, 1.5f);
        c.set(core);
        std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int k = 1; k <= 12; ++k) {
            core.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
            const auto at = [&](double tau) { return c.to + (c.from - c.to) * std::exp(-k * kBlock / (tau * kRate)); };
            const double a = at(c.tau - c.halfUnit), b = at(c.tau + c.halfUnit);
            const double value = c.read(core);
            EXPECT_GE(value, std::min(a, b) - 1e-6) << c.what << ", block " << k;
            EXPECT_LE(value, std::max(a, b) + 1e-6) << c.what << ", block " << k;
        }
    }
}

// The wow moves both taps by wow x (0.0630957 nS + 0.0158489 nF) seconds and the head corner by
// wow x (7.943282 nS + 1.9952623 nF) Hz, nS and nF the slow and fast sources of each sample, and the
// right tap is shorter by the halved spread: at full wow and spread 1, and at wow 0.4 and spread 0.3
// (where a law other than the linear one parts from it), with the time gliding from 0.1 s to 0.11 s
// sample by sample (0.25 s time constant) and no feedback, each side plays as the taps so read (c = ceil(D), f = c - D, y = x[n - c] + f x[n - c + 1]
// - f y'), through the head at that corner, 1.1885 and the 60 Hz low cut, over the line fed the two
// inputs' average, and each side adds its own input at the dry gain, bit for bit. A slow delay swing 0.01 dB off
// (-23.99 dB) plays apart at the 4600 Hz head; with the head at 40 Hz, where the corner's few hertz
// of swing tell, so does a slow corner swing 0.01 dB off.
TEST(TapeLite, TheWowSwingsTheTapsAndTheHeadCornerByItsMixingGains) {
    const std::vector<float> inL = delaytest::noise(kBlock * 700, 8u);
    const std::vector<float> inR = delaytest::noise(kBlock * 700, 9u);
    const std::vector<float>& in = inL;
    const float dry = static_cast<float>(std::pow(10.0, -6.0 / 20.0));
    const auto model = [&](float headHz, float delaySlow, float cutoffSlow, float wowLevel, float spreadKnob) {
        SmoothedValue time(0.1f, TimeConstantSec{0.25f}, kRate);
        time.setTarget(0.11f);
        // The wow depth and the halved spread, each set at once and stepped once a block.
        SmoothedValue wow(0.0f, TimeConstantSec{0.25f}, kRate / kBlock);
        SmoothedValue spread(0.2f, TimeConstantSec{0.25f}, kRate / kBlock);
        wow.setImmediate(wowLevel);
        spread.setImmediate(0.5f * spreadKnob);
        float depth = 0.0f, share = 0.0f;
        TapeLiteNoise slow(0x80808u, 0x7FFFFFu, 1.0f, 4.0f, 10.0f, kRate), fast(0x10101u, 4410u, 3.0f, 6.0f, 8.0f, kRate);
        OnePoleLpf headL(4600.0f, kRate), headR(4600.0f, kRate);
        OnePoleLag cutL(60.0f, kRate, 0.0f), cutR(60.0f, kRate, 0.0f);
        std::vector<float> written(in.size()), outL(in.size()), outR(in.size());
        float memoryL = 0.0f, memoryR = 0.0f;
        const auto read = [&](std::size_t n, float taps, float& memory) {
            const float c = std::ceil(taps);
            const float f = c - taps;
            const auto at = [&](std::ptrdiff_t k) { return k >= 0 ? written[static_cast<std::size_t>(k)] : 0.0f; };
            const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(c);
            memory = at(back) + f * at(back + 1) - f * memory;
            return memory;
        };
        for (std::size_t n = 0; n < in.size(); ++n) {
            if (n % kBlock == 0) {
                depth = wow.process();
                share = spread.process();
            }
            const float nS = slow.next(), nF = fast.next();
            const float dL = (time.process() + depth * (delaySlow * nS + 0.0158489f * nF)) * kRate;
            const float dR = dL - dL * share;
            const float yL = read(n, dL, memoryL), yR = read(n, dR, memoryR);
            const float corner = std::max(10.0f, headHz + depth * (cutoffSlow * nS + 1.9952623f * nF));
            headL.setFreqFast(corner);
            headR.setFreqFast(corner);
            const float hL = headL.process(yL) * 1.1885f, hR = headR.process(yR) * 1.1885f;
            float tL = 0.0f, tR = 0.0f;
            cutL.processHighPass(&hL, &hL + 1, &tL);
            cutR.processHighPass(&hR, &hR + 1, &tR);
            outL[n] = tL + dry * inL[n];
            outR[n] = tR + dry * inR[n];
            const float x = (inL[n] + inR[n]) * 0.5f;
            written[n] = x / (2.0f * x * x + 1.0f);
        }
        return std::make_pair(outL, outR);
    };
    const float offSlowDelay = static_cast<float>(std::pow(10.0, -23.99 / 20.0));
    const float offSlowCorner = static_cast<float>(std::pow(10.0, 18.01 / 20.0));
    const struct {
        float headHz, wow, spread;
    } runs[] = {{4600.0f, 1.0f, 1.0f}, {40.0f, 1.0f, 1.0f}, {4600.0f, 0.4f, 0.3f}, {40.0f, 0.4f, 0.3f}};
    for (const auto& [headHz, wowLevel, spreadKnob] : runs) {
        TapeLite core(kBlock, kRate, 1.0f);
        core.setDelayTime(0.1f, true);
        core.setDelayTime(0.11f, false);
        EXPECT_FLOAT_EQ(core.setDryLevel(-6.0f, true), dry);
        core.setWetLevel(0.0f, true);
        core.setFeedback(0.0f, true);
        core.setStereoSpread(spreadKnob, true); // half of it reaches the spread
        core.setWowLevel(wowLevel, true);
        core.setHeadCutoff(headHz);
        std::vector<float> left(in.size()), right(in.size());
        for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
            core.process(inL.data() + i, inL.data() + i + kBlock, inR.data() + i, left.data() + i, right.data() + i);
        }
        const auto [expectedL, expectedR] = model(headHz, 0.0630957f, 7.943282f, wowLevel, spreadKnob);
        float loudest = 0.0f; // of the repeats alone, which the dry input would drown at the 40 Hz head
        for (std::size_t n = 0; n < in.size(); ++n) {
            loudest = std::max(loudest, std::fabs(expectedL[n] - dry * inL[n]));
        }
        const float tolerance = 1e-5f * loudest;
        for (std::size_t n = 0; n < in.size(); ++n) {
            ASSERT_EQ(left[n], expectedL[n]) << headHz << " Hz, wow " << wowLevel << ", left, sample " << n;
            ASSERT_EQ(right[n], expectedR[n]) << headHz << " Hz, wow " << wowLevel << ", right, sample " << n;
        }
        const auto apart = [&](const std::vector<float>& other) {
            float most = 0.0f;
            for (std::size_t n = 0; n < in.size(); ++n) {
                most = std::max(most, std::fabs(left[n] - other[n]));
            }
            return most;
        };
        const std::vector<float> other = model(headHz, headHz > 1000.0f ? offSlowDelay : 0.0630957f,
                                               headHz > 1000.0f ? 7.943282f : offSlowCorner, wowLevel, spreadKnob)
                                             .first;
        EXPECT_GT(apart(other), 10.0f * tolerance) << headHz << " Hz, wow " << wowLevel;
    }
}

TEST(BoilerPlateTapeLite, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float time, wet, feedback, spread, wow;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{1.0f, -6.0f, 0.5f, 0.5f, 0.5f}, {0.03f, 0.0f, 1.0f, 1.0f, 1.0f},
                             {1.5f, 0.0f, 1.0f, 0.0f, 1.0f},  {0.001f, 0.0f, 5.0f, 3.0f, 3.0f},
                             {kNan, kNan, kNan, kNan, kNan},  {inf, 0.0f, -1.0f, -1.0f, -1.0f},
                             {-1.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 21u);
    for (const Setting& s : table) {
        BoilerPlateTapeLite delay(kBlock, kRate, 1.5f);
        delay.setDelayTime(s.time, true);
        delay.setWetLvl(s.wet, true);
        delay.setFeedback(s.feedback, true);
        delay.setStereoSpread(s.spread, true);
        delay.setWowLevel(s.wow, true);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        EXPECT_LT(loudest, 16.0f) << s.time << " " << s.feedback;
    }
}

} // namespace
