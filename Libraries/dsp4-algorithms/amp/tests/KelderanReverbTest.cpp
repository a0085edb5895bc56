/*
 * Tests the four reverb amps at two levels: first their stages alone, then the whole amps. A stage
 * is driven with noise, a constant or a sine, and its output is held against written-out
 * polynomials, the magnitude of its analog network or fixed numbers. The whole amps are wrapped in
 * two small adapters that share one constructor signature, so the same templated checks run on all
 * four. Many checks compare two runs on equal input, which works because a fresh amp or stage is
 * built for each run. In the setters, a true flag applies a value at once and a false one lets it
 * glide.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "AnalogResponse.h"
#include "StereoAmpChecks.h"

#include "amp/KelderanReverb65BVS/KelderanReverb65BVS.h"
#include "amp/KelderanReverb65NoFx/KelderanReverb65NoFx.h"
#include "amp/KelderanReverb68BVS/KelderanReverb68BVS.h"
#include "amp/KelderanReverb68NoFx/KelderanReverb68NoFx.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "tables/KelderanReverb68Tables.h"

namespace {

using analogresponse::dB;
using analogresponse::kPi;
using analogresponse::magnitude;
using analogresponse::sineGain;
using analogresponse::warped;
using stereoamp::kBlock;
using stereoamp::kRate;

// The tone stacks and the tremolo run at this rate, so their blocks hold 4 * kBlock samples, the
// same stretch of time as kBlock samples at kRate. Rate and block size have to change together.
// The reverb-pot stage stays at kRate with blocks of kBlock.
constexpr float kPreampRate = 4.0f * kRate;

TEST(KelderanReverbStages, ToneStackTermsGiveTheStatedPolynomials) {
    // The reference N1, N4, D0 and D5 of each stack, written out, against the committed term tables at
    // positions that give every monomial its own weight.
    struct Stated {
        const char* name;
        const kelderanreverb::ToneTerms& terms;
        // The arguments are volume, treble, bass, in the order toneNetwork takes them. All three
        // are doubles, so a swapped pair would still compile.
        std::function<double(double, double, double)> n1, n4, d0, d5;
    };
    const Stated stacks[] = {
        {"65", kelderanreverb::k65ToneTerms,
         [](double v, double t, double b) {
             // Each term of N1 and N4 carries v, so at volume 0 the numerator vanishes, while D0
             // keeps terms without v and stays well above zero. The quotient is then a true 0 and
             // not 0 / 0.
             return 1.94811516528e13 * b * v + 4.59395376e10 * t * v - 5.347132e9 * v * v + 8.40059101480e11 * v;
         },
         [](double v, double t, double b) {
             return -7.02079279261916 * b * t * t * v + 6.81483324609993 * b * t * v - 29.0800255267355 * b * v * v +
                    29.2859850732548 * b * v;
         },
         [](double v, double t, double b) {
             return 2.024184e11 * b * v + 1.898328e11 * t * v - 7.63876e11 * v * v + 2.316e14 * b + 2.172e14 * t +
                    7.6982794e11 * v + 8.8081e14;
         },
         [](double v, double t, double b) {
             return -1.05311891889287e-9 * b * t * t * v + 1.02222498691499e-9 * b * t * v -
                    4.36200382901033e-9 * b * v * v + 4.39289776098822e-9 * b * v;
         }},
        {"68", kelderanreverb::k68ToneTerms,
         [](double v, double t, double b) {
             return 2.305911e13 * b * v + 6.5535e10 * t * v - 7e9 * v * v + 7.160906e11 * v;
         },
         [](double v, double t, double b) {
             return -6.03434601 * b * t * t * v + 5.9046902145 * b * t * v - 24.1725561 * b * v * v +
                    24.3022118955 * b * v;
         },
         [](double v, double t, double b) {
             return 2.3e11 * b * v + 2.55e11 * t * v - 1e12 * v * v + 2.3e14 * b + 2.55e14 * t + 1.0058e12 * v +
                    1.0058e15;
         },
         [](double v, double t, double b) {
             return -2.2930514838e-10 * b * t * t * v + 2.24378228151e-10 * b * t * v - 9.185571318e-10 * b * v * v +
                    9.23484052029e-10 * b * v;
         }},
    };
    struct Point {
        double vol, tre, bas;
    };
    for (const Stated& s : stacks) {
        // One point would not do: at 0.5, 0.5, 0.5 the products b*v, t*v and v*v are all 0.25, so
        // exchanged coefficients would give the same sum. At the second point they are 0.333,
        // 0.117 and 0.81, which tells them apart.
        for (const Point p : {Point{0.5, 0.5, 0.5}, Point{0.9, 0.13, 0.37}, Point{0.07, 0.81, 0.02}}) {
            const auto net = kelderanreverb::toneNetwork(s.terms, p.vol, p.tre, p.bas);
            // The tolerance is relative because the coefficients lie some 25 decades apart: for
            // the 68 stack at 0.5 on all controls, D0 is about 1.25e15 and D5 about 1.3e-10. A
            // fixed tolerance that suits one would be meaningless for the other.
            const auto near = [](double got, double want) { return std::abs(got - want) <= 1e-10 * std::abs(want); };
            EXPECT_TRUE(near(net.n[1], s.n1(p.vol, p.tre, p.bas))) << s.name << " N1 at " << p.vol << " " << p.tre;
            EXPECT_TRUE(near(net.n[4], s.n4(p.vol, p.tre, p.bas))) << s.name << " N4 at " << p.vol << " " << p.tre;
            EXPECT_TRUE(near(net.d[0], s.d0(p.vol, p.tre, p.bas))) << s.name << " D0 at " << p.vol << " " << p.tre;
            EXPECT_TRUE(near(net.d[5], s.d5(p.vol, p.tre, p.bas))) << s.name << " D5 at " << p.vol << " " << p.tre;
            // With no constant term in the numerator and a D0 above zero, the network has no gain
            // at DC. The constant-input test further down sees the same property in the running
            // filters.
            EXPECT_EQ(net.n[0], 0.0) << s.name;
        }
    }
}

TEST(KelderanReverbStages, ToneStacksFollowTheirNetworksAtTheTaperedPositions) {
    // Knob 0.5 on every control: the 65 stack's shaped positions (volume 0.21831, treble 0.26975,
    // bass 0.11677) and the 68 stack's (0.212, 0.2, 0.131).
    for (double hz : {80.0, 400.0, 1500.0, 6000.0}) {
        // Both stacks are built anew for each frequency, so no tail of the previous sine or
        // setting reaches the measurement.
        KelderanReverb65TonestackBright stack65(4 * kBlock, kPreampRate);
        KelderanReverb68Tonestack stack68(4 * kBlock, kPreampRate);
        stack65.setVolume(0.5f, true);
        stack65.setTreble(0.5f, true);
        stack65.setBass(0.5f, true);
        stack68.setVolume(0.5f, true);
        stack68.setTreble(0.5f, true);
        stack68.setBass(0.5f, true);
        // The digital filter bends the frequency axis through the bilinear transform. Asking the
        // analog network at the warped frequency takes that bend out of the comparison, so 0.05 dB
        // is enough even at 6000 Hz.
        const double w = warped(hz, kPreampRate);
        // The stack is given the knob value 0.5 and applies its own tapers, whereas toneNetwork
        // takes pot positions as they are. The three typed positions therefore pin the tapers too:
        // a changed taper shows up here as a response error.
        EXPECT_NEAR(
            dB(sineGain([&](float* b) { stack65.process(b); }, 4 * kBlock, hz, kPreampRate)),
            dB(magnitude(kelderanreverb::toneNetwork(kelderanreverb::k65ToneTerms, 0.21831, 0.26975, 0.11677), w)),
            0.05)
            << "65 at " << hz;
        EXPECT_NEAR(dB(sineGain([&](float* b) { stack68.process(b); }, 4 * kBlock, hz, kPreampRate)),
                    dB(magnitude(kelderanreverb::toneNetwork(kelderanreverb::k68ToneTerms, 0.212, 0.2, 0.131), w)),
                    0.05)
            << "68 at " << hz;
    }
    // The networks themselves: the bass pot lifts the lows, the treble pot the highs; volume 0 is
    // silence.
    const auto at = [](double vol, double tre, double bas, double hz) {
        // No warping here: the analog network is evaluated directly and no sampled filter takes
        // part.
        return dB(magnitude(kelderanreverb::toneNetwork(kelderanreverb::k65ToneTerms, vol, tre, bas), hz));
    };
    EXPECT_GT(at(0.5, 0.5, 1.0, 100.0) - at(0.5, 0.5, 0.0, 100.0), 10.0);
    EXPECT_GT(at(0.5, 1.0, 0.5, 5000.0) - at(0.5, 0.0, 0.5, 5000.0), 6.0);
    // The comparison with 0.0 can be exact, since each numerator term is multiplied by the volume.
    // The loop walks a data member of the returned temporary, which keeps the whole temporary
    // alive; going through an accessor that returns a reference would not.
    for (double n : kelderanreverb::toneNetwork(kelderanreverb::k68ToneTerms, 0.0, 0.7, 0.3).n) {
        EXPECT_EQ(n, 0.0);
    }
}

TEST(KelderanReverbStages, ToneStackSettersReturnThePanelValue) {
    struct Case {
        const char* name;
        // Held as a callable so that the set happens inside the loop, row after row, on the two
        // shared stacks. The lambdas capture those stacks by reference, so the stacks must be
        // declared before the table.
        std::function<float()> set;
        float panel;
    };
    KelderanReverb65TonestackBright s65(4 * kBlock, kPreampRate);
    KelderanReverb68Tonestack s68(4 * kBlock, kPreampRate);
    // The panel value is 9 x position + 1. For the 65 stack the position is the shaped one:
    // 0.53415 gives 4.80735 + 1 = 5.80735. The 68 stack uses the knob itself, so 0.5 gives 5.5.
    // Knob 2 gives 19 on both, so the returned value is not limited to 10. The row set with false
    // shows that a glide returns its target at once, not the place it has reached.
    const Case cases[] = {
        {"65 treble 0.5 is shaped to 0.53415", [&] { return s65.setTreble(0.5f, true); }, 5.80735f},
        {"65 bass 0.5 is shaped to 0.52905", [&] { return s65.setBass(0.5f, true); }, 5.76145f},
        {"65 volume 0.5 is shaped to 0.53365", [&] { return s65.setVolume(0.5f, false); }, 5.80285f},
        {"65 knob 1", [&] { return s65.setVolume(1.0f, true); }, 10.0f},
        {"65 knob 0", [&] { return s65.setBass(0.0f, true); }, 1.0f},
        {"65 knob 2 keeps its panel value", [&] { return s65.setTreble(2.0f, true); }, 19.0f},
        {"65 NaN counts as 0", [&] { return s65.setTreble(std::nanf(""), true); }, 1.0f},
        {"68 knob 0.5", [&] { return s68.setBass(0.5f, true); }, 5.5f},
        {"68 knob 2", [&] { return s68.setVolume(2.0f, true); }, 19.0f},
        {"68 NaN counts as 0", [&] { return s68.setVolume(std::nanf(""), true); }, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.set(), c.panel, 1e-4f) << c.name;
    }
}

TEST(KelderanReverbStages, ImmediateSettingsRestartFromSilenceAndNoStagePassesDc) {
    // After noise, an immediate set followed by silence is silent from its first sample; a glide to
    // the same value leaves the tail.
    const auto tailAfter = [](bool immediate) {
        KelderanReverb65TonestackBright stack(4 * kBlock, kPreampRate);
        stack.setVolume(0.7f, true);
        std::vector<float> block = noise(4 * kBlock, 3u);
        stack.process(block.data());
        // The value is the one already in force, so the two runs differ in the flag alone. Any
        // difference in the tail comes from clearing the filter's state and not from new
        // coefficients.
        stack.setVolume(0.7f, immediate);
        std::fill(block.begin(), block.end(), 0.0f);
        stack.process(block.data());
        return peakOf(block);
    };
    EXPECT_EQ(tailAfter(true), 0.0f);
    EXPECT_GT(tailAfter(false), 1e-4f);

    KelderanReverb65TonestackBright s65(4 * kBlock, kPreampRate);
    KelderanReverb68Tonestack s68(4 * kBlock, kPreampRate);
    KelderanReverb65Stage23 pot(kBlock, kRate);
    // Full volume opens the path. At volume 0 the stacks pass nothing at all, and the DC check
    // would succeed without testing anything.
    s65.setVolume(1.0f, true);
    s68.setVolume(1.0f, true);
    std::vector<float> a(4 * kBlock), b(4 * kBlock), c(kBlock);
    // The stages work in place, so the buffers have to be refilled with ones before each pass, or
    // a stage would be fed its own output. Just the last block is judged, after the step's
    // transient has died away.
    for (int n = 0; n < 3000; ++n) {
        std::fill(a.begin(), a.end(), 1.0f);
        std::fill(b.begin(), b.end(), 1.0f);
        std::fill(c.begin(), c.end(), 1.0f);
        s65.process(a.data());
        s68.process(b.data());
        pot.process(c.data());
    }
    EXPECT_LT(peakOf(a), 1e-5f);
    EXPECT_LT(peakOf(b), 1e-5f);
    EXPECT_LT(peakOf(c), 1e-4f);
}

TEST(KelderanReverbStages, ReverbPotNetworkTakesTheKnobItself) {
    // Three instances get the same noise: one untouched, one set to the value it was built with,
    // one turned past the control's range. The exact match of the first two shows that an
    // immediate set to 0.5 leaves neither the coefficients nor the state different from a new
    // stage.
    KelderanReverb65Stage23 built(kBlock, kRate), reset(kBlock, kRate), turned(kBlock, kRate);
    EXPECT_FLOAT_EQ(reset.setReverb(0.5f, true), 5.5f);
    EXPECT_FLOAT_EQ(turned.setReverb(1.3f, true), 12.7f) << "no clamp on the panel value";
    std::vector<float> x = noise(kBlock, 4u), y = x, z = x;
    built.process(x.data());
    reset.process(y.data());
    turned.process(z.data());
    EXPECT_EQ(x, y) << "0.5 is where it was built";
    EXPECT_NE(x, z);
    // Its response is the network's at the pot's position, above the control's range as well.
    for (float position : {1.0f, 3.0f}) {
        KelderanReverb65Stage23 pot(kBlock, kRate);
        pot.setReverb(position, true);
        for (double hz : {100.0, 1000.0, 8000.0}) {
            EXPECT_NEAR(dB(sineGain([&](float* b) { pot.process(b); }, kBlock, hz, kRate)),
                        dB(magnitude(KelderanReverb65Stage23::network(position), warped(hz, kRate))), 0.05)
                << position << " at " << hz;
        }
    }
}

// The tremolo's settled output over `seconds`: its mean, its swing about the mean and its rate by
// crossings of the mean.
struct TremoloRun {
    // The swing is the largest distance from the mean to one side, so a sine of amplitude 9 counts
    // as 9 and not as 18. The rate means nothing when the output is flat.
    double mean, swing, hz;
};
TremoloRun runTremolo(KelderanReverb65Tremolo& t, double seconds = 4.0) {
    std::vector<float> block(4 * kBlock), all;
    // These 400 blocks are thrown away. Settings made with a glide and the network's start-up
    // transient have to finish here, because callers measure straight after setting.
    for (int b = 0; b < 400; ++b) {
        t.process(block.data());
    }
    // The cast rounds down to whole blocks, so the run may be a little shorter than asked. The
    // rate is therefore divided by the number of samples kept and not by the requested seconds.
    const int blocks = static_cast<int>(seconds * kPreampRate) / (4 * kBlock);
    for (int b = 0; b < blocks; ++b) {
        t.process(block.data());
        all.insert(all.end(), block.begin(), block.end());
    }
    double mean = 0.0;
    for (float v : all) {
        mean += v / static_cast<double>(all.size());
    }
    double swing = 0.0;
    int crossings = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        swing = std::max(swing, std::fabs(all[i] - mean));
        // A cycle crosses the mean twice. Over 4 seconds one crossing is worth 0.125 Hz: a 3.702
        // Hz swing makes 29 or 30 crossings, read as about 3.63 or 3.75 Hz, both within the 0.1 Hz
        // allowed. A shorter run would make this step coarser than the tolerance.
        crossings += i > 0 && (all[i] >= mean) != (all[i - 1] >= mean) ? 1 : 0;
    }
    return {mean, swing, crossings / 2.0 / (static_cast<double>(all.size()) / kPreampRate)};
}

TEST(KelderanReverbStages, TremoloRateDepthAndBias) {
    struct Case {
        float speed, intensity;
        // The expected swing is the sine's amplitude times the network's gain, such as 120 x
        // 0.0772 = 9.26 for speed 0 at full intensity and 120 x 0.0345 = 4.14 for speed 1.
        double hz, swing;
    };
    // Network gains 0.0772, 0.0315 and 0.0345 of the 120 sine.
    for (const Case& c : {Case{0.0f, 1.0f, 3.702, 9.27}, Case{0.0f, 0.5f, 3.702, 3.78}, Case{1.0f, 1.0f, 10.52, 4.14},
                          Case{0.5f, 1.0f, 7.25, 0.0}}) {
        KelderanReverb65Tremolo t(4 * kBlock, kPreampRate);
        t.setSpeed(c.speed, true);
        t.setIntensity(c.intensity, true);
        const TremoloRun run = runTremolo(t);
        EXPECT_NEAR(run.hz, c.hz, 0.1) << c.speed;
        // A swing of 0 in the table means none is stated, so that row checks the rate and the mean
        // alone.
        if (c.swing > 0.0) {
            EXPECT_NEAR(run.swing, c.swing, 0.04 * c.swing) << c.speed << " " << c.intensity;
        }
        EXPECT_NEAR(run.mean, 0.0, 0.05) << "no DC path";
    }
    EXPECT_NEAR(dB(magnitude(KelderanReverb65Tremolo::network(1.0), 3.702)), dB(0.0772), 0.05);

    struct Bias {
        float knob;
        double level;
    };
    // The bias is an offset on the tremolo's output, read here as the mean. Knobs beyond the range
    // land on the end values, -2 on -7.1 and 3 on 3.1, and NaN counts as 0. Knob 0.5 is the
    // position that adds nothing.
    for (const Bias& b : {Bias{0.0f, -7.1}, Bias{0.5f, 0.0}, Bias{1.0f, 3.1}, Bias{-2.0f, -7.1}, Bias{3.0f, 3.1},
                          Bias{std::nanf(""), -7.1}}) {
        KelderanReverb65Tremolo t(4 * kBlock, kPreampRate);
        t.setBias(b.knob, false);
        const TremoloRun run = runTremolo(t, 0.5);
        EXPECT_NEAR(run.mean, b.level, 1e-3) << b.knob; // the smoother's float steps stall within 1e-3
        EXPECT_LT(run.swing, 1e-4) << "built with intensity 0";
    }

    // Muting leaves the bias alone; unmuting brings the swing back.
    KelderanReverb65Tremolo t(4 * kBlock, kPreampRate);
    t.setIntensity(1.0f, true);
    t.setBias(1.0f, true);
    t.setMute(true, false);
    const TremoloRun muted = runTremolo(t, 0.5);
    EXPECT_NEAR(muted.mean, 3.1, 1e-3);
    EXPECT_LT(muted.swing, 1e-3);
    t.setMute(false, false);
    // The speed is not set on this instance, so the limit also leans on the built speed. In the
    // cases above full intensity swings 9.27 at speed 0 but 4.14 at speed 1.
    EXPECT_GT(runTremolo(t, 1.0).swing, 9.0);
}

// The one-sample form takes every step of a block of one, the rate and intensity included.
TEST(KelderanReverbStages, TremoloSampleBySampleIsABlockOfOne) {
    KelderanReverb65Tremolo block(1, kPreampRate), single(1, kPreampRate);
    for (KelderanReverb65Tremolo* t : {&block, &single}) {
        // The sets glide on purpose. Values applied at once would leave no smoothing under way,
        // and the comparison would miss a step that one of the two forms skips.
        t->setSpeed(0.3f, false);
        t->setIntensity(0.8f, false);
        t->setBias(0.7f, false);
    }
    for (int i = 0; i < 20000; ++i) {
        float out = 0.0f;
        block.process(&out);
        ASSERT_EQ(single.processSample(), out) << "sample " << i;
    }
}

// The algorithms under one interface for the family checks (the level argument is unused).
template <typename Amp> struct Reverb : Amp {
    // The null last argument means no convolver, so the spring's return is silent in all tests
    // that use this wrapper.
    Reverb(int blockSize, float sampleRate, float) : Amp(blockSize, sampleRate, nullptr) {}
};
template <typename Amp> struct Dry : Amp {
    Dry(int blockSize, float sampleRate, float) : Amp(blockSize, sampleRate) {}
};

// The order is volume, bass, treble, unlike toneNetwork, which takes treble before bass.
template <typename Amp> void setTone(Amp& a, float volume, float bass, float treb, bool immediate) {
    a.setVolume(volume, immediate);
    a.setBass(bass, immediate);
    a.setTreb(treb, immediate);
}

template <typename Amp> void setEffects(Amp& a, float reverb, float bias, float speed, float intensity) {
    a.setReverb(reverb, true);
    a.setBias(bias, true);
    a.setSpeed(speed, true);
    a.setIntensity(intensity, true);
    // Both mutes are opened last, so a caller that wants one closed has to close it after this
    // call, as the dry-path check does.
    a.setReverbMute(false, true);
    a.setTremoloMute(false, true);
}

// A block of 13 samples against 13 blocks of one: the output compressor's make-up gain glides once
// per block, so the two differ by its step alone.
template <typename Amp> void oddBlockEqualsSampleBySample(const std::function<void(Amp&)>& settings) {
    constexpr int kOdd = 13;
    Amp block(kOdd, kRate, 1.0f), single(1, kRate, 1.0f);
    settings(block);
    settings(single);
    std::vector<float> outL(kOdd), outR(kOdd);
    float one = 0.0f, oneR = 0.0f;
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b, kOdd);
        block.process(in.data(), in.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            single.process(&in[i], &in[i], &one, &oneR);
            // The tolerance is relative with a floor: a sample of 2.0 may differ by 0.002, while
            // below 0.1 the allowance stays at 0.0001, so samples near a zero crossing do not fail
            // over rounding.
            ASSERT_NEAR(outL[i], one, 1e-3f * std::max(0.1f, std::fabs(one))) << "block " << b << " sample " << i;
        }
    }
}

template <typename Amp> void familyProperties(const char* name, const std::function<void(Amp&)>& extra) {
    SCOPED_TRACE(name);
    const auto settings = [&](Amp& a) {
        setTone(a, 0.7f, 0.6f, 0.4f, true);
        // The extra settings come after the tone controls, so they may override them.
        extra(a);
    };
    stereoamp::expectSilenceSettles<Amp>(settings, 1e-3f);
    oddBlockEqualsSampleBySample<Amp>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("volume", [](Amp& a, bool i) { a.setVolume(0.2f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("treb", [](Amp& a, bool i) { a.setTreb(1.0f, i); });
    // Just the tone controls are fed here, since this template also serves the dry amps. The
    // effect controls of the reverb amps get their own run in the test that calls it.
    stereoamp::expectHostileSettersBounded<Amp>([&](Amp& a, float v) { setTone(a, v, v, v, true); });
}

// The 68 voicing's treble shelf holds its Treb settings as an amplitude factor 10^(dB / 40): from its
// start at knob 0.5, -0.35 dB as A = 0.98005396 at 3800 Hz and Q 3.5; knob 0 gives -1.75 dB (A =
// 0.9041698) at 2300 Hz and Q 3; knob 1 leaves the shelf flat (A = 1) at 3800 Hz and Q 3.5. A to within
// one float step, finer than its printed digits at these magnitudes.
TEST(KelderanReverbStages, TheTrebleShelfHoldsItsAmplitudeFactor) {
    KelderanReverbPreamp<KelderanReverb68Tonestack> preamp(kBlock, kRate, false, nullptr);
    struct Case {
        float knob;
        double amplitude;
        float freq;
        float q;
    };
    const Case cases[] = {{0.5f, 0.98005396, 3800.0f, 3.5f}, {0.0f, 0.9041698, 2300.0f, 3.0f}, {1.0f, 1.0, 3800.0f, 3.5f}};
    bool first = true;
    for (const Case& c : cases) {
        // The first row is read before any set, so it checks the shelf the preamp is built with.
        // Setting 0.5 first would hide a wrong start.
        if (!first) {
            preamp.setTreble(c.knob, true);
        }
        first = false;
        EXPECT_NEAR(preamp.getTrebleShelfAmplitude(), c.amplitude, 6e-8) << c.knob;
        EXPECT_EQ(preamp.getTrebleShelfFreq(), c.freq) << c.knob;
        EXPECT_EQ(preamp.getTrebleShelfQ(), c.q) << c.knob;
    }
}

TEST(KelderanReverb, FamilyProperties) {
    familyProperties<Dry<KelderanReverb65NoFx>>("65 NoFx", [](auto&) {});
    familyProperties<Dry<KelderanReverb68NoFx>>("68 NoFx", [](auto&) {});
    // At intensity 0 the tremolo adds no movement of its own, so the family checks compare
    // settings and block sizes without a running modulation in the result.
    const auto still = [](auto& a) { setEffects(a, 0.5f, 0.5f, 0.5f, 0.0f); };
    familyProperties<Reverb<KelderanReverb65BVS>>("65 BVS", still);
    familyProperties<Reverb<KelderanReverb68BVS>>("68 BVS", still);
    // Some values jump and others glide, so the unusual inputs pass through both ways of setting.
    const auto hostile = [](auto& a, float v) {
        setTone(a, v, v, v, true);
        a.setReverb(v, true);
        a.setBias(v, false);
        a.setSpeed(v, true);
        a.setIntensity(v, false);
    };
    stereoamp::expectHostileSettersBounded<Reverb<KelderanReverb65BVS>>(
        [&](Reverb<KelderanReverb65BVS>& a, float v) { hostile(a, v); });
    stereoamp::expectHostileSettersBounded<Reverb<KelderanReverb68BVS>>(
        [&](Reverb<KelderanReverb68BVS>& a, float v) { hostile(a, v); });
}

template <typename Amp> std::vector<float> noiseAfter(const std::function<void(Amp&)>& settings) {
    Amp amp(kBlock, kRate, 1.0f);
    settings(amp);
    return stereoamp::runNoise(amp, 200);
}

// Without a convolver the spring's return is silent: muting it changes nothing, the dry path runs on
// through the reverb-pot network (which follows Reverb even when muted), and with the tremolo still
// the amp is its NoFx twin.
template <typename Bvs, typename NoFx> void dryPathAndMixLaw(const char* name) {
    SCOPED_TRACE(name);
    const auto base = [](Bvs& a) {
        setTone(a, 0.6f, 0.5f, 0.5f, true);
        // These are the settings at which the effects should drop out: reverb at its built
        // position, bias 0.5, which offsets nothing, and intensity 0. The comparison with the dry
        // twin depends on them.
        setEffects(a, 0.5f, 0.5f, 0.5f, 0.0f);
    };
    const std::vector<float> open = noiseAfter<Bvs>(base);
    // Two silent runs would also be equal, so the signal is shown to be present before the muted
    // run is compared with it.
    EXPECT_GT(peakOf(open), 1e-3f);
    EXPECT_EQ(open, noiseAfter<Bvs>([&](Bvs& a) {
                  base(a);
                  a.setReverbMute(true, true);
              }));
    const std::vector<float> turned = noiseAfter<Bvs>([&](Bvs& a) {
        base(a);
        a.setReverbMute(true, true);
        a.setReverb(1.0f, true);
    });
    // Muting alone was just shown to change nothing, so this difference comes from the reverb knob
    // acting on the dry path.
    EXPECT_GT(maxDifference(open, turned), 1e-4);
    const std::vector<float> twin = noiseAfter<NoFx>([](NoFx& a) { setTone(a, 0.6f, 0.5f, 0.5f, true); });
    EXPECT_LT(maxDifference(open, twin), 1e-3 * peakOf(open));
}

TEST(KelderanReverb, WithoutAConvolverTheDryPathRunsAndTheReturnIsSilent) {
    dryPathAndMixLaw<Reverb<KelderanReverb65BVS>, Dry<KelderanReverb65NoFx>>("65");
    dryPathAndMixLaw<Reverb<KelderanReverb68BVS>, Dry<KelderanReverb68NoFx>>("68");
}

TEST(KelderanReverb, TremoloModulatesTheLevelAtItsRate) {
    // A steady tone: the block RMS of the output rises and falls at the tremolo's rate.
    const auto envelope = [](float intensity) {
        Reverb<KelderanReverb65BVS> amp(kBlock, kRate, 1.0f);
        setTone(amp, 0.5f, 0.5f, 0.5f, true);
        setEffects(amp, 0.5f, 0.5f, 1.0f, intensity);
        return analogresponse::toneEnvelope(amp, kBlock, kRate, 1000, 1400);
    };
    const analogresponse::Envelope still = envelope(0.0f), full = envelope(1.0f);
    // The still run is the baseline: whatever ripple the block measurement shows without a tremolo
    // must not count as modulation. Speed 1 is the setting at which the stage alone ran at 10.52
    // Hz.
    EXPECT_GT(full.swing, still.swing + 0.05);
    EXPECT_NEAR(full.hz, 10.52, 0.5);
}

// The gain in dB at hz of the 68 voicing's treble shelf, which follows the treble knob through its
// gain, corner and Q tapers at the base rate.
double treble68ShelfDb(float knob, double hz) {
    // The starting values are replaced before the first sample is processed, so they have no
    // effect on the result.
    BqHighShelfDouble shelf(0.0f, 4700.0f, 3.0f, kRate);
    // The shelf takes the amplitude factor A, the square root of its gain, hence the division by
    // 40 and not by 20. For -1.75 dB, A is 0.904, and A squared is 0.8175, which is -1.75 dB
    // again.
    shelf.setAllParameters(
        std::pow(10.0f, ampstage::taperOf(tables::kKelderanReverb68TrebShelfGainDbTaper).calc(knob) / 40.0f),
        ampstage::taperOf(tables::kKelderanReverb68TrebShelfFreqTaper).calc(knob),
        ampstage::taperOf(tables::kKelderanReverb68TrebShelfQTaper).calc(knob));
    return amptest::stageGainDb([&](float* block) { shelf.process(block, block + kBlock, block); }, kBlock, kRate, hz);
}

// A voicing's bass and treble rows against its network (its stack at the preamp's rate, the other knobs
// at 0.5, and for the 68 its treble shelf) and against its dry amp.
template <typename Stack, typename Amp>
void expectToneKnobTables(const char* voicing, const std::vector<amptest::ResponseRow>& bass,
                          const std::vector<amptest::ResponseRow>& treble) {
    SCOPED_TRACE(voicing);
    constexpr bool k68 = std::is_same_v<Stack, KelderanReverb68Tonestack>;
    const std::vector<amptest::ToneKnob<Dry<Amp>>> knobs = {{"bass", &Dry<Amp>::setBass, bass},
                                                            {"treble", &Dry<Amp>::setTreb, treble}};
    for (const bool isBass : {true, false}) {
        const auto networkDb = [&](float knob, double hz) {
            // In the bass rows the treble rests at 0.5, where the 68's shelf is not flat but at
            // -0.35 dB, so its share is added to those rows as well.
            const float trebleKnob = isBass ? 0.5f : knob;
            Stack stack(4 * kBlock, kPreampRate);
            stack.setVolume(0.5f, true);
            stack.setBass(isBass ? knob : 0.5f, true);
            stack.setTreble(trebleKnob, true);
            // The stack and the shelf follow one another, so their gains in dB add, although each
            // is measured at its own rate and block size.
            return amptest::stageGainDb([&](float* block) { stack.process(block); }, 4 * kBlock, kPreampRate, hz) +
                   (k68 ? treble68ShelfDb(trebleKnob, hz) : 0.0);
        };
        // The typed rows are first held against the network within 0.01 dB, then the same rows
        // against the amp. If this step fails, the table and the network disagree; if just the
        // next one does, the fault lies between the network and the amp.
        amptest::expectStageResponseTable(isBass ? "bass" : "treble", isBass ? bass : treble, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<Dry<Amp>>(
        knobs, [](Dry<Amp>& a) { setTone(a, 0.5f, 0.5f, 0.5f, true); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// Bass and treble set each voicing's fifth-order tone network (the knobs through their tapers, the
// volume at 0.5), which runs at four times the rate between the first triodes; the 68's treble also
// sets the shelf after the second triode: the tables are those networks' responses at their rates, met
// through each dry amp at a level where it is linear enough.
TEST(KelderanReverb, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // The middle figure of a row belongs to both knobs at 0.5, so the bass and treble rows share
    // it at each frequency: -28.28 at 100 Hz in both. New figures for one knob must keep that
    // match.
    expectToneKnobTables<KelderanReverb65TonestackBright, KelderanReverb65NoFx>("65",
                                                                                {{100.0, -37.35, -28.28, -24.13},
                                                                                 {500.0, -34.36, -33.88, -35.53},
                                                                                 {2000.0, -26.52, -26.94, -26.98},
                                                                                 {5000.0, -23.89, -24.01, -24.01}},
                                                                                {{100.0, -27.68, -28.28, -29.68},
                                                                                 {500.0, -33.28, -33.88, -31.08},
                                                                                 {2000.0, -33.98, -26.94, -19.52},
                                                                                 {5000.0, -30.21, -24.01, -16.26}});
    // These rows include the treble shelf, so they are not the response of the 68 stack alone.
    expectToneKnobTables<KelderanReverb68Tonestack, KelderanReverb68NoFx>("68",
                                                                          {{100.0, -37.96, -26.80, -20.46},
                                                                           {500.0, -34.73, -31.49, -32.65},
                                                                           {2000.0, -26.92, -27.83, -28.00},
                                                                           {5000.0, -23.56, -23.86, -23.87}},
                                                                          {{100.0, -26.37, -26.80, -27.90},
                                                                           {500.0, -30.64, -31.49, -30.90},
                                                                           {2000.0, -35.28, -27.83, -20.01},
                                                                           {5000.0, -30.14, -23.86, -16.24}});
}

} // namespace
