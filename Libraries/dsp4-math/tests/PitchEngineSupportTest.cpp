#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/ComplexFilterBank.h"

#include "dsp4-math/SmoothedValue.h"

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/DelayRing.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/ShimmerPitchShifter.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr float kPi = 3.14159265f;

OnsetDetector freezeDetector() {
    return OnsetDetector(64, kRate, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f);
}

// Samples of `detector` at which an onset is reported, for a tone of the given amplitude
// switched on at `on` and off at `off` (samples).
std::vector<int> onsets(OnsetDetector& detector, int count, const std::vector<std::pair<int, float>>& levels) {
    std::vector<int> at;
    float amplitude = 0.0f;
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        if (next < levels.size() && levels[next].first == i) {
            amplitude = levels[next++].second;
        }
        if (detector.process(amplitude * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate))) {
            at.push_back(i);
        }
    }
    return at;
}

TEST(OnsetDetector, ReportsEachAttackOnceAndNothingUnderTheFloor) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> levels; // (sample, amplitude from there on)
        std::size_t expectedOnsets;
    };
    const Case cases[] = {
        {"silence", {}, 0},
        {"one sustained tone", {{100, 0.5f}}, 1},
        // 0.5 s of silence lets the fast level fall back under the re-arm line.
        {"two notes apart", {{100, 0.5f}, {22050, 0.0f}, {44100, 0.5f}}, 2},
        // A rise of 2 dB on a held note does not clear the 4 dB threshold again.
        {"a small swell", {{100, 0.5f}, {22050, 0.63f}}, 1},
        // -70 dB: the slow level never reaches the -55 dB floor, however sharp the rise.
        {"under the floor", {{100, 0.0003f}}, 0},
    };
    for (const Case& c : cases) {
        OnsetDetector detector = freezeDetector();
        const std::vector<int> at = onsets(detector, 88200, c.levels);
        EXPECT_EQ(at.size(), c.expectedOnsets) << c.name;
        if (!at.empty()) {
            EXPECT_GE(at.front(), 100) << c.name;
            EXPECT_LT(at.front(), 100 + 2205) << c.name << ": within 50 ms of the attack";
        }
    }
}

TEST(OnsetDetector, ASecondAttackBeforeTheFastLevelFallsIsNotReported) {
    // A tone, a 5 ms gap (the fast level barely moves), the tone again: one onset. With a
    // 0.2 s gap the fast level has fallen far enough and the second attack counts.
    for (const auto& [gapSamples, expected] : {std::pair<int, std::size_t>{220, 1}, {8820, 2}}) {
        OnsetDetector detector = freezeDetector();
        const std::vector<int> at = onsets(detector, 44100, {{100, 0.5f}, {11025, 0.0f}, {11025 + gapSamples, 0.5f}});
        EXPECT_EQ(at.size(), expected) << "gap " << gapSamples;
    }
}

// The detector as it compares in dB on every sample: both levels through log10, then the
// floor, onset and re-arm lines.
class PlainOnsetDetector {
public:
    PlainOnsetDetector(float thresholdDb, float floorDb, float hysteresisDb, float inputGainDb)
        : thresholdDb_(thresholdDb), floorDb_(floorDb), hysteresisDb_(hysteresisDb),
          fast_(0.012f, 0.03f, std::pow(10.0f, inputGainDb / 20.0f), kRate),
          slow_(0.15f, 0.19f, std::pow(10.0f, inputGainDb / 20.0f), kRate) {}

    bool process(float x) {
        const float fastDb = 20.0f * std::log10(fast_.process(x));
        const float slowDb = 20.0f * std::log10(slow_.process(x));
        if (!(slowDb >= floorDb_)) {
            above_ = false;
            armed_ = true;
            return false;
        }
        if (fastDb > slowDb + thresholdDb_) {
            const bool onset = !above_ && armed_;
            if (onset) {
                armed_ = false;
            }
            above_ = true;
            return onset;
        }
        above_ = false;
        if (!armed_ && fastDb < slowDb + thresholdDb_ - hysteresisDb_) {
            armed_ = true;
        }
        return false;
    }

private:
    float thresholdDb_;
    float floorDb_;
    float hysteresisDb_;
    bool above_ = false;
    bool armed_ = true;
    AttackReleaseGain fast_;
    AttackReleaseGain slow_;
};

TEST(OnsetDetector, DecidesEverySampleAsTheDbComparesDo) {
    // Noise in segments of random length and level (silence, denormal, -90 to +10 dB), then
    // an infinite and a NaN stretch. Levels that pass within the lines' 0.01 dB margins are
    // counted, so the fixture is known to reach the compares the levels alone cannot settle.
    struct Case {
        float thresholdDb, floorDb, hysteresisDb, inputGainDb;
    };
    const Case cases[] = {{4.0f, -55.0f, 3.0f, 0.0f},
                          {6.0f, -55.0f, 3.0f, 0.0f},
                          {2.5f, -30.0f, 0.5f, 12.0f},
                          // Outside the linear bounds' range: every compare in dB.
                          {4.0f, -1000.0f, 3.0f, 0.0f}};
    for (const Case& c : cases) {
        OnsetDetector detector(64, kRate, 0.012f, 0.03f, 0.15f, 0.19f, c.thresholdDb, c.floorDb, c.hysteresisDb,
                               c.inputGainDb);
        PlainOnsetDetector plain(c.thresholdDb, c.floorDb, c.hysteresisDb, c.inputGainDb);
        const auto nearLine = [](double ratioDb, double lineDb) { return std::fabs(ratioDb - lineDb) < 0.01; };
        std::uint32_t seed = 12345u;
        const auto uniform = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        int nearFloor = 0;
        int nearOnset = 0;
        int nearRearm = 0;
        int onsets = 0;
        constexpr int kSamples = 1500000;
        int left = 0;
        float amplitude = 0.0f;
        for (int i = 0; i < kSamples + 4000; ++i) {
            if (--left <= 0) {
                left = 1 + static_cast<int>(uniform() * 4000.0f);
                const float pick = uniform();
                amplitude = pick < 0.1f    ? 0.0f
                            : pick < 0.15f ? 1e-40f
                                           : std::pow(10.0f, (-90.0f + 100.0f * uniform()) / 20.0f);
            }
            float x = amplitude * (2.0f * uniform() - 1.0f);
            if (i >= kSamples) {
                x = i < kSamples + 2000 ? std::numeric_limits<float>::infinity() : std::nanf("");
            }
            const bool expected = plain.process(x);
            ASSERT_EQ(detector.process(x), expected) << "sample " << i << ", threshold " << c.thresholdDb;
            onsets += expected ? 1 : 0;
            const double fast = detector.getFastLevel();
            const double slow = detector.getSlowLevel();
            if (fast > 0.0 && slow > 0.0 && std::isfinite(fast) && std::isfinite(slow)) {
                const double slowDb = 20.0 * std::log10(slow);
                const double ratioDb = 20.0 * std::log10(fast) - slowDb;
                nearFloor += nearLine(slowDb, c.floorDb) ? 1 : 0;
                nearOnset += nearLine(ratioDb, c.thresholdDb) ? 1 : 0;
                nearRearm += nearLine(ratioDb, c.thresholdDb - c.hysteresisDb) ? 1 : 0;
            }
        }
        EXPECT_GT(onsets, 50) << "threshold " << c.thresholdDb;
        if (c.floorDb > -100.0f) {
            EXPECT_GT(nearFloor, 0) << "threshold " << c.thresholdDb;
        }
        EXPECT_GT(nearOnset, 0) << "threshold " << c.thresholdDb;
        EXPECT_GT(nearRearm, 0) << "threshold " << c.thresholdDb;
    }
}

// The filter bank's own onset detector follows the input with the detectors' times: fast 0.012 s up
// and 0.03 s down, slow 0.15 s and 0.19 s, at unit gain.
TEST(OnsetDetector, TheFilterBanksInlineFollowersHaveTheDetectorsTimes) {
    const ComplexFilterBank bank(512, kRate, 8.0f, 4.0f, 5000.0f);
    const AttackReleaseGain& fast = bank.getOnsetFollower(true);
    const AttackReleaseGain& slow = bank.getOnsetFollower(false);
    // Against followers built from the figures (a time read back from its coefficient rounds).
    const AttackReleaseGain fastFigures(0.012f, 0.03f, 1.0f, kRate), slowFigures(0.15f, 0.19f, 1.0f, kRate);
    EXPECT_EQ(fast.getAttackTime(), fastFigures.getAttackTime());
    EXPECT_EQ(fast.getReleaseTime(), fastFigures.getReleaseTime());
    EXPECT_EQ(slow.getAttackTime(), slowFigures.getAttackTime());
    EXPECT_EQ(slow.getReleaseTime(), slowFigures.getReleaseTime());
    EXPECT_NE(fast.getAttackTime(), AttackReleaseGain(0.013f, 0.03f, 1.0f, kRate).getAttackTime());
    EXPECT_EQ(fast.getGain(), 1.0f);
    EXPECT_EQ(slow.getGain(), 1.0f);
    // Its rise threshold, floor and re-arm hysteresis: 4 dB, -55 dB and 3 dB.
    EXPECT_EQ(ComplexFilterBank::kOnsetRiseDb, 4.0f);
    EXPECT_EQ(ComplexFilterBank::kOnsetFloorDb, -55.0f);
    EXPECT_EQ(ComplexFilterBank::kOnsetRearmDb, 3.0f);
    // It watches the input through a quarter-second ring: trunc(0.25 fs) + 1 samples, 11,026 at
    // 44.1 kHz, and 5,513 at 22.05 kHz, where the quarter second (5,512.5 samples) is not whole.
    EXPECT_EQ(bank.getOnsetDelaySamples(), 11026u);
    EXPECT_EQ(ComplexFilterBank(512, 22050.0f, 8.0f, 4.0f, 5000.0f).getOnsetDelaySamples(), 5513u);
}

TEST(DelayRing, DelaysByItsSampleCount) {
    DelayRing ring(11025, 1);
    ASSERT_EQ(ring.size(), 11026u);
    for (int n = 0; n < 30000; ++n) {
        const float out = ring.step(static_cast<float>(n + 1));
        const float expected = n < 11026 ? 0.0f : static_cast<float>(n - 11026 + 1);
        ASSERT_EQ(out, expected) << n;
    }
    DelayRing unsized(-1, 10);
    EXPECT_EQ(unsized.step(0.25f), 0.25f) << "a ring never sized passes its input";
    // Any other negative count is skipped as -1 is (once an allocation past any memory).
    for (const auto& [length, reserve] : {std::pair{-2, -1}, std::pair{-11025, 1}, std::pair{4, -7}}) {
        DelayRing ring(length, reserve);
        EXPECT_EQ(ring.size(), length < 0 ? 0u : static_cast<std::size_t>(length) + 1) << length << " " << reserve;
        EXPECT_EQ(ring.step(0.5f), length < 0 ? 0.5f : 0.0f) << length << " " << reserve;
    }
}

TEST(ShimmerPitchShifter, PitchSetsTheRatioAndARestingVoiceIsADelayedCopy) {
    ShimmerPitchShifter voice(kRate, 100, 1000.0f);
    EXPECT_FLOAT_EQ(voice.setPitch(12.0f), 2.0f);
    EXPECT_FLOAT_EQ(voice.setPitch(-12.0f), 0.5f);
    EXPECT_FLOAT_EQ(voice.setPitch(7.0f), std::exp2(7.0f / 12.0f));
    EXPECT_FLOAT_EQ(voice.setPitch(std::nanf("")), std::exp2(7.0f / 12.0f)) << "a NaN pitch is ignored";
    EXPECT_FLOAT_EQ(voice.setPitch(2000.0f), std::exp2(7.0f / 12.0f)) << "a pitch with no finite ratio is ignored";
    EXPECT_FLOAT_EQ(voice.setPitch(-2000.0f), 0.0f) << "a pitch far down rests the taps at the input's speed";
    EXPECT_FLOAT_EQ(voice.setPitch(0.0f), 1.0f);

    // Rate 0 and a window of the half length: the taps rest at 0 and 100, tap A (a full window
    // from the centre) is silent and tap B reads the input of 99 samples before.
    voice.setWindowLength(100.0f);
    voice.reset();
    std::vector<float> in(2000);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.01f * static_cast<float>(i)) + 0.3f * std::sin(0.37f * static_cast<float>(i));
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float y = voice.process(in[i]);
        if (i >= 400) {
            ASSERT_NEAR(y, in[i - 99], 1e-4f) << i;
        }
    }
    EXPECT_EQ(voice.getDelayA(), 0.0f);
    EXPECT_EQ(voice.getDelayB(), 100.0f);
    // Reset while running silences the line but keeps the taps: silence until the input has
    // travelled tap B's delay, then the delayed copy again.
    voice.reset();
    for (std::size_t i = 0; i < 400; ++i) {
        const float y = voice.process(in[i]);
        if (i < 99) {
            ASSERT_EQ(y, 0.0f) << i;
        } else {
            ASSERT_NEAR(y, in[i - 99], 1e-4f) << i;
        }
    }
}

// The cross-fade: tap A has the full weight while its delay lies within 0.35 W of the window W,
// none from 0.65 W away, and half at 0.5 W (linear between). Taps sweeping at ratio 0.5 pass
// every distance; each sample's weight is read against its distance just after the move.
// The window glides to its length through a 30 Hz one-pole and each tap's gain to its cross-fade
// weight through a 1000 Hz one-pole, all from 0, one step a sample; a reset mid-fade lets both gains
// jump to their weights.
TEST(ShimmerPitchShifter, TheWindowGlidesAt30HzAndTheTapGainsAt1000Hz) {
    ShimmerPitchShifter voice(kRate, 100, 1000.0f);
    voice.setPitch(3.0f);
    voice.setWindowLength(80.0f);
    SmoothedValue window(0.0f, 30.0f, kRate), gainA(0.0f, 1000.0f, kRate), gainB(0.0f, 1000.0f, kRate);
    window.setTarget(80.0f);
    for (int n = 0; n < 4000; ++n) {
        voice.process(std::sin(0.05f * static_cast<float>(n)));
        ASSERT_EQ(voice.getWindow(), window.process()) << n;
        gainA.setTarget(voice.getCrossfadeTarget());
        gainB.setTarget(1.0f - voice.getCrossfadeTarget());
        ASSERT_EQ(voice.getGainA(), gainA.process()) << n;
        ASSERT_EQ(voice.getGainB(), gainB.process()) << n;
    }
    // A reset mid-fade lets both tap gains jump to their cross-fade weights.
    for (int n = 0; n < 2000 && voice.getGainA() == voice.getCrossfadeTarget(); ++n) {
        voice.process(0.0f);
    }
    ASSERT_NE(voice.getGainA(), voice.getCrossfadeTarget());
    ASSERT_NE(voice.getGainB(), 1.0f - voice.getCrossfadeTarget());
    voice.reset();
    EXPECT_EQ(voice.getGainA(), voice.getCrossfadeTarget());
    EXPECT_EQ(voice.getGainB(), 1.0f - voice.getCrossfadeTarget());
}

// The taps move by the delay change 1 - ratio, which glides there one step a sample through the
// one-pole its builder chooses (5 Hz for a chromatic core, 1000 Hz for the reverbs). With the taps
// at 0 and 100 in a window of 100, tap B re-anchors A and moves on by each smoothed step.
TEST(ShimmerPitchShifter, TheDelayChangeGlidesAtItsBuiltCutoff) {
    for (const float cutoffHz : {5.0f, 1000.0f, 10000.0f}) {
        ShimmerPitchShifter voice(kRate, 100, cutoffHz);
        voice.setWindowLength(100.0f);
        voice.reset();
        EXPECT_FLOAT_EQ(voice.setPitch(-12.0f), 0.5f);
        EXPECT_FLOAT_EQ(voice.getTargetRatio(), 0.5f) << "a delay change of +0.5 a sample";
        SmoothedValue rate(0.0f, cutoffHz, kRate);
        rate.setTarget(0.5f);
        float delayB = 100.0f;
        for (int n = 0; n < 20; ++n) {
            voice.process(0.0f);
            delayB += rate.process();
            ASSERT_FLOAT_EQ(voice.getDelayB(), delayB) << cutoffHz << " Hz, sample " << n;
        }
    }
    // A later cutoff is the smoother's own retuning (its fast coefficient form).
    ShimmerPitchShifter voice(kRate, 100, 1000.0f);
    voice.setPitchSmoothing(5.0f);
    SmoothedValue retuned(0.0f, 1000.0f, kRate);
    retuned.setCutoffHz(5.0f);
    EXPECT_EQ(voice.getPitchSmoothingWeight(), retuned.getInputWeight());
    EXPECT_NE(voice.getPitchSmoothingWeight(), ShimmerPitchShifter(kRate, 100, 1000.0f).getPitchSmoothingWeight());
}

TEST(ShimmerPitchShifter, TapAIsHeardNearTheWindowCentreAndFadesOutBeyond) {
    ShimmerPitchShifter voice(kRate, 100, 1000.0f);
    voice.setPitch(-12.0f);
    voice.setWindowLength(100.0f);
    voice.reset();
    int full = 0;
    int none = 0;
    int between = 0;
    for (int n = 0; n < 4000; ++n) {
        voice.process(0.0f);
        const float w = voice.getWindow();
        const float distance = std::fabs(voice.getDelayA() - w) / w;
        const float weight = voice.getCrossfadeTarget();
        if (distance <= 0.3499f) {
            ++full;
            ASSERT_EQ(weight, 1.0f) << n << " " << distance;
        } else if (distance >= 0.6501f) {
            ++none;
            ASSERT_EQ(weight, 0.0f) << n << " " << distance;
        } else {
            ++between;
            ASSERT_NEAR(weight, (0.65f - distance) / 0.3f, 3e-6f) << n << " " << distance;
            // To the bit, the weight is (1 - distance) / 0.3 - 1.1666666 held to 0..1.
            ASSERT_EQ(weight, std::clamp((1.0f - distance) / 0.3f - 1.1666666f, 0.0f, 1.0f)) << n << " " << distance;
        }
    }
    EXPECT_GT(full, 100);
    EXPECT_GT(none, 100);
    EXPECT_GT(between, 100);
}

// Re-anchoring: with the taps at rest at 0 and 100, a window W brings tap B within 0.1 W of W
// when 100 - W <= 0.1 W, and tap A then moves to one window below it (100 - W); otherwise A stays.
TEST(ShimmerPitchShifter, ATapWithinATenthOfTheWindowOfItsCentreReanchorsTheOther) {
    for (const auto& [window, delayA] : {std::pair<float, float>{90.95f, 100.0f - 90.95f}, {90.87f, 0.0f}}) {
        ShimmerPitchShifter voice(kRate, 100, 1000.0f);
        voice.setPitch(0.0f);
        voice.setWindowLength(window);
        voice.reset();
        voice.process(0.0f);
        EXPECT_FLOAT_EQ(voice.getDelayA(), delayA) << window;
        EXPECT_EQ(voice.getDelayB(), 100.0f) << window;
    }
}

// A tap that runs below 0 jumps to the window plus the other tap's delay, the window taken as it
// comes down to its smallest positive lengths (one of 0 or below counts as 1 sample) and held at
// the half length above it.
TEST(ShimmerPitchShifter, ATapBelowZeroJumpsByTheWindowAsItComes) {
    const struct {
        float window;
        float delayA;
    } rows[] = {{0.5f, 64.5f}, {0.0f, 65.0f}, {-3.0f, 65.0f}, {20.0f, 84.0f}, {500.0f, 128.0f}};
    for (const auto& row : rows) {
        ShimmerPitchShifter voice(kRate, 64, 10000.0f);
        voice.setPitch(12.0f); // each tap's delay shrinks by one sample a sample
        voice.setWindowLength(row.window);
        voice.reset();
        voice.process(1.0f);
        EXPECT_FLOAT_EQ(voice.getDelayA(), row.delayA) << row.window;
    }
}

// Taps moving up (ratio 0.5, half a sample a sample) in a window of 20 from 0 and 64: a tap within
// a tenth of the window of its centre re-anchors the other one window from it, and a tap reaching
// twice the window (and twice the window of the last jump) jumps to the other tap's delay, taken
// before that tap moves, less the window.
TEST(ShimmerPitchShifter, ATapAtTwiceTheWindowJumpsBackByTheWindow) {
    ShimmerPitchShifter voice(kRate, 64, 10000.0f);
    voice.setPitch(-12.0f);
    voice.setWindowLength(20.0f);
    voice.reset();
    const struct {
        int sample;
        float delayA, delayB;
    } rows[] = {{0, 0.5f, 64.5f},  {35, 18.0f, 82.0f}, {36, 18.5f, 38.5f}, {38, 19.5f, 39.5f}, {39, 20.0f, 0.0f},
                {40, 20.5f, 0.5f}, {78, 39.5f, 19.5f}, {79, -0.5f, 20.0f}, {80, 0.5f, 20.5f}, {119, 20.0f, 0.0f}};
    int n = 0;
    for (const auto& row : rows) {
        for (; n <= row.sample; ++n) {
            voice.process(0.0f);
        }
        EXPECT_FLOAT_EQ(voice.getDelayA(), row.delayA) << row.sample;
        EXPECT_FLOAT_EQ(voice.getDelayB(), row.delayB) << row.sample;
    }
}

// reset silences the line alone: the tap geometry (both delays and the window of the last jump,
// 20 samples, not the built half length) goes on as in a twin that was never reset. Both voices start settled (window 20, ratio 0.5) and
// run until their taps have jumped; then one is reset, and from there on both taps of the two move
// and jump alike, sample for sample, over several jumps, while the reset one's emptied line gives
// silence where the twin still plays its past input.
TEST(ShimmerPitchShifter, ResetKeepsTheTapGeometryOfARunningVoice) {
    ShimmerPitchShifter voice(kRate, 64, 10000.0f);
    ShimmerPitchShifter twin(kRate, 64, 10000.0f);
    for (ShimmerPitchShifter* v : {&voice, &twin}) {
        v->setPitch(-12.0f);
        v->setWindowLength(20.0f);
        v->reset();
    }
    for (int n = 0; n < 57; ++n) {
        const float x = std::sin(0.07f * static_cast<float>(n));
        voice.process(x);
        twin.process(x);
    }
    ASSERT_NE(voice.getDelayB(), 64.0f + 57 * 0.5f) << "the taps have jumped";
    const float delayA = voice.getDelayA();
    const float delayB = voice.getDelayB();
    voice.reset();
    EXPECT_EQ(voice.getDelayA(), delayA);
    EXPECT_EQ(voice.getDelayB(), delayB);
    EXPECT_EQ(voice.getLastWindow(), 20.0f) << "the window of the last jump, not the half length";
    int jumps = 0;
    float twinPeak = 0.0f;
    for (int n = 0; n < 400; ++n) {
        const float before = twin.getDelayA();
        EXPECT_EQ(voice.process(0.0f), 0.0f) << n;
        twinPeak = std::max(twinPeak, std::fabs(twin.process(0.0f)));
        ASSERT_EQ(voice.getDelayA(), twin.getDelayA()) << n;
        ASSERT_EQ(voice.getDelayB(), twin.getDelayB()) << n;
        jumps += std::fabs(twin.getDelayA() - before) > 1.0f ? 1 : 0;
    }
    EXPECT_GE(jumps, 4);
    EXPECT_GT(twinPeak, 0.1f);
}

// Each output sample against the voice's read written out, bit for bit: after the write the taps
// read at their delays counted from the advanced write index, i = trunc(d) and f = d - i giving
// (1 - f) x line[w - i] + f x line[w - i - 1] (a delay below 1 reads between the oldest sample and
// the newest), and the output is tap A x its gain + tap B x its gain. At +7 semitones the delays
// are fractional and pass below 1 before each jump; the window is taken to another length midway.
TEST(ShimmerPitchShifter, EachSampleReadsItsTapsFromTheAdvancedWriteIndex) {
    constexpr int kHalf = 100;
    constexpr int kLength = 2 * kHalf;
    ShimmerPitchShifter voice(kRate, kHalf, 1000.0f);
    voice.setPitch(7.0f);
    voice.setWindowLength(80.0f);
    std::vector<float> line(kLength, 0.0f);
    int write = 0;
    const auto tap = [&](float d) {
        const int i = static_cast<int>(d);
        const float f = d - static_cast<float>(i);
        const auto wrap = [](int j) { return j < 0 ? j + kLength : (j >= kLength ? j - kLength : j); };
        return (1.0f - f) * line[static_cast<std::size_t>(wrap(write - i))] +
               f * line[static_cast<std::size_t>(wrap(write - i - 1))];
    };
    int belowOne = 0;
    for (int n = 0; n < 6000; ++n) {
        if (n == 3000) {
            voice.setWindowLength(57.5f);
        }
        const float x = std::sin(0.031f * static_cast<float>(n)) + 0.4f * std::sin(0.43f * static_cast<float>(n));
        const float y = voice.process(x);
        line[static_cast<std::size_t>(write)] = x;
        write = write + 1 == kLength ? 0 : write + 1;
        const float a = voice.getDelayA();
        const float b = voice.getDelayB();
        ASSERT_EQ(y, tap(a) * voice.getGainA() + tap(b) * voice.getGainB()) << n;
        belowOne += (a >= 0.0f && a < 1.0f) || (b >= 0.0f && b < 1.0f) ? 1 : 0;
    }
    EXPECT_GT(belowOne, 20);
}

// The voice written out step by step from its figures: the write, the 30 Hz window glide, the
// re-anchoring within a tenth of the window, the two tap moves and jumps with the window of the last
// jump, the cross-fade weights gliding at 1000 Hz and the interpolated reads. Driven as the pitch
// core drives it, with a window that moves every sample and a pitch that turns from up to down and
// back, both taps jump many times in both directions, and every sample's delays, last window and
// output match bit for bit.
TEST(ShimmerPitchShifter, EverySampleIsItsStepsUnderAMovingWindow) {
    constexpr int kHalf = 200;
    constexpr int kLength = 2 * kHalf;
    struct Steps {
        std::vector<float> line = std::vector<float>(kLength, 0.0f);
        int write = 0;
        float delayA = 0.0f;
        float delayB = static_cast<float>(kHalf);
        float lastWindow = static_cast<float>(kHalf);
        SmoothedValue gainA{1000.0f, kRate}, gainB{1000.0f, kRate}, window{30.0f, kRate}, rate{10000.0f, kRate};

        float read(float d) const {
            const int i = static_cast<int>(d);
            const float f = d - static_cast<float>(i);
            const auto wrap = [](int j) { return j < 0 ? j + kLength : (j >= kLength ? j - kLength : j); };
            return (1.0f - f) * line[static_cast<std::size_t>(wrap(write - i))] +
                   f * line[static_cast<std::size_t>(wrap(write - i - 1))];
        }
        float process(float x) {
            line[static_cast<std::size_t>(write)] = x;
            write = write + 1 == kLength ? 0 : write + 1;
            const float w = window.process();
            const float dA = delayA - w;
            const float dB = delayB - w;
            const float tolerance = w * 0.1f;
            if (std::fabs(dA) > std::fabs(dB) && std::fabs(dB) <= tolerance) {
                delayA = dB >= 0.0f ? dB : delayB + w;
                lastWindow = w;
            } else if (std::fabs(dA) <= tolerance) {
                delayB = dA >= 0.0f ? dA : delayA + w;
                lastWindow = w;
            }
            const float r = rate.process();
            const float bBefore = delayB;
            bool aJumped = false;
            delayA += r;
            if (delayA < 0.0f) {
                delayA = w + bBefore;
                aJumped = true;
            } else if (delayA >= 2.0f * w && delayA >= 2.0f * lastWindow) {
                delayA = bBefore - w;
                aJumped = true;
            }
            delayB += r;
            if (delayB < 0.0f) {
                lastWindow = w;
                delayB = delayA + w;
            } else if (delayB >= 2.0f * w && delayB >= 2.0f * lastWindow) {
                lastWindow = w;
                delayB = delayA - w;
            } else if (aJumped) {
                lastWindow = w;
            }
            const float t = std::clamp((1.0f - std::fabs(delayA - w) / w) / 0.3f - 1.1666666f, 0.0f, 1.0f);
            gainA.setTarget(t);
            gainB.setTarget(1.0f - t);
            const float a = gainA.process();
            const float b = gainB.process();
            return read(delayA) * a + read(delayB) * b;
        }
    };
    ShimmerPitchShifter voice(kRate, kHalf, 10000.0f);
    Steps steps;
    int jumps = 0;
    for (int n = 0; n < 12000; ++n) {
        if (n % 3000 == 0) {
            const float semitones = n / 3000 % 2 == 0 ? 7.0f : -5.0f;
            voice.setPitch(semitones);
            steps.rate.setTarget(1.0f - std::exp2(semitones / 12.0f));
        }
        const float period = 60.0f + 25.0f * std::sin(0.0013f * static_cast<float>(n));
        voice.setWindowLength(period);
        steps.window.setTarget(period);
        const float x = std::sin(0.031f * static_cast<float>(n)) + 0.4f * std::sin(0.43f * static_cast<float>(n));
        const float before = steps.delayA;
        ASSERT_EQ(voice.process(x), steps.process(x)) << n;
        ASSERT_EQ(voice.getDelayA(), steps.delayA) << n;
        ASSERT_EQ(voice.getDelayB(), steps.delayB) << n;
        ASSERT_EQ(voice.getLastWindow(), steps.lastWindow) << n;
        jumps += std::fabs(steps.delayA - before) > 2.0f ? 1 : 0;
    }
    EXPECT_GT(jumps, 50);
}

// A window length that is not a finite number leaves the window where it was: the voice plays on as a
// twin that was never given one. A half length below 1 builds a line of 2 samples, which plays.
TEST(ShimmerPitchShifter, ANonFiniteWindowIsIgnoredAndTheShortestLineIsTwoSamples) {
    for (const float refused : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        ShimmerPitchShifter voice(kRate, 64, 10000.0f);
        ShimmerPitchShifter twin(kRate, 64, 10000.0f);
        for (ShimmerPitchShifter* v : {&voice, &twin}) {
            v->setPitch(5.0f);
            v->setWindowLength(40.0f);
        }
        for (int n = 0; n < 3000; ++n) {
            if (n == 1000) {
                voice.setWindowLength(refused);
            }
            const float x = std::sin(0.05f * static_cast<float>(n));
            ASSERT_EQ(voice.process(x), twin.process(x)) << refused << " at sample " << n;
        }
        EXPECT_EQ(voice.getWindowTarget(), 40.0f) << refused;
    }
    for (const int halfLength : {0, -5}) {
        ShimmerPitchShifter voice(kRate, halfLength, 1000.0f);
        voice.setPitch(7.0f);
        voice.setWindowLength(1.0f);
        EXPECT_EQ(voice.getDelayB(), 1.0f) << halfLength;
        for (int n = 0; n < 500; ++n) {
            ASSERT_TRUE(std::isfinite(voice.process(std::sin(0.05f * static_cast<float>(n))))) << halfLength << " " << n;
        }
    }
}

// A window no user sets, of 0, below 0 or past the half length, still keeps both taps within the line
// (a tap reaches at most twice the window, 128 samples here, and dips less than a sample below 0 after
// a jump) and the output finite as the taps sweep at an octave up or down: a window of 0 would divide
// the cross-fade by zero, one below 0 would send the taps running away without bound, and one past
// the half length would take them beyond the line's 128 samples.
TEST(ShimmerPitchShifter, AWindowOutsideTheLineStillKeepsTheTapsInsideIt) {
    for (const float window : {0.0f, -10.0f, 1000.0f}) {
        for (const float semitones : {12.0f, -12.0f}) {
            ShimmerPitchShifter voice(kRate, 64, 10000.0f);
            voice.setPitch(semitones);
            voice.setWindowLength(window);
            voice.reset();
            double energy = 0.0;
            for (int n = 0; n < 4000; ++n) {
                const float y = voice.process(std::sin(0.05f * static_cast<float>(n)));
                ASSERT_TRUE(std::isfinite(y)) << window << " " << semitones << " at sample " << n;
                ASSERT_GE(voice.getDelayA(), -1.0f) << window << " " << semitones << " at sample " << n;
                ASSERT_LE(voice.getDelayA(), 128.0f) << window << " " << semitones << " at sample " << n;
                ASSERT_GE(voice.getDelayB(), -1.0f) << window << " " << semitones << " at sample " << n;
                ASSERT_LE(voice.getDelayB(), 128.0f) << window << " " << semitones << " at sample " << n;
                energy += n >= 2000 ? static_cast<double>(y) * y : 0.0;
            }
            EXPECT_GT(energy, 1.0) << window << " " << semitones << ": the voice plays";
        }
    }
}

// Far up (a ratio past the window) the taps climb to about the ratio itself, and each still reads
// the line at its own delay, wrapped by the line's length, up to the int range: at ratios of 1.2e9
// and 1.9e9 both taps pass 1e9 samples and every output is tap A's sample x its gain + tap B's x
// its gain, the slots read at the delays the voice reports (whole numbers there).
TEST(ShimmerPitchShifter, TapsFarPastTheLineReadAtTheirOwnDelays) {
    constexpr int kHalfLine = 1 << 12;
    constexpr std::int64_t kLine = 2 * kHalfLine;
    for (const double ratio : {1.2e9, 1.9e9}) {
        ShimmerPitchShifter voice(kRate, kHalfLine, 10000.0f);
        voice.setPitch(static_cast<float>(12.0 * std::log2(ratio)));
        voice.setWindowLength(static_cast<float>(kHalfLine));
        voice.reset();
        std::vector<float> line(static_cast<std::size_t>(kLine), 0.0f);
        const auto slot = [&](std::int64_t written, float delay) {
            std::int64_t j = (written - static_cast<std::int64_t>(delay)) % kLine;
            return line[static_cast<std::size_t>(j < 0 ? j + kLine : j)];
        };
        int far = 0;
        for (std::int64_t n = 0; n < 600000; ++n) {
            const float x = std::sin(0.05f * static_cast<float>(n % 100000)) + 0.3f * std::sin(0.71f * static_cast<float>(n % 7919));
            line[static_cast<std::size_t>(n % kLine)] = x;
            const float y = voice.process(x);
            const float a = voice.getDelayA();
            const float b = voice.getDelayB();
            if (a > 1e9f && b > 1e9f && n >= kLine) {
                ++far;
                ASSERT_EQ(y, slot(n + 1, a) * voice.getGainA() + slot(n + 1, b) * voice.getGainB())
                    << ratio << " at sample " << n;
            }
        }
        EXPECT_GT(far, 1000) << ratio;
    }
}

// A sine through the voice at +12, +7, -5 and -12 semitones, spliced pitch-synchronously (a
// window of 14 periods of 150 samples): the output's strongest component sits at 2^(n/12)
// times the input frequency, within 15 cents (a scan in 2-cent steps).
TEST(ShimmerPitchShifter, ASineComesOutAtTheShiftedFrequency) {
    for (float semitones : {12.0f, 7.0f, -5.0f, -12.0f}) {
        ShimmerPitchShifter voice(kRate, 2205, 1000.0f);
        voice.setPitch(semitones);
        voice.setWindowLength(2100.0f);
        const float inputHz = kRate / 150.0f;
        std::vector<float> out;
        for (int i = 0; i < 3 * 44100; ++i) {
            const float y = voice.process(std::sin(2.0f * kPi * inputHz * static_cast<float>(i) / kRate));
            ASSERT_TRUE(std::isfinite(y));
            if (i >= 44100) {
                out.push_back(y);
            }
        }
        const float expectedHz = inputHz * std::exp2(semitones / 12.0f);
        float bestCents = 0.0f;
        double bestPower = -1.0;
        for (int cents = -100; cents <= 100; cents += 2) {
            const double hz = expectedHz * std::exp2(cents / 1200.0);
            double re = 0.0;
            double im = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double phase = 2.0 * 3.141592653589793 * hz * static_cast<double>(i) / kRate;
                re += out[i] * std::cos(phase);
                im += out[i] * std::sin(phase);
            }
            if (re * re + im * im > bestPower) {
                bestPower = re * re + im * im;
                bestCents = static_cast<float>(cents);
            }
        }
        EXPECT_LE(std::fabs(bestCents), 15.0f) << semitones << " semitones";
    }
}

} // namespace
