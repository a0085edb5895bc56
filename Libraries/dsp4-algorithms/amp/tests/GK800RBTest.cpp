#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/GK800RB/GK800RB.h"
#include "amp/GK800RBKV/GK800RBKV.h"
#include "amp/common/GK800RBPreampSpline.h"
#include "common/DrovinV2PowerAmp.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/GK800RBTables.h"

namespace {

using dspmeasure::rms;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double hz, int count, float amplitude) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * i / kRate));
    }
    return v;
}

// Runs a stereo algorithm over a mono signal (both inputs equal) block by block; returns the left
// output, checking that the right one equals it.
template <typename Amp> std::vector<float> run(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> left(in.size()), right(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i, left.data() + i, right.data() + i);
    }
    EXPECT_EQ(left, right);
    return left;
}

TEST(GK800RBPreampSpline, SegmentsJoinAndSilenceStaysSilent) {
    const auto& b = tables::kGK800RBPreampCurveBreakpoints;
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const float* left = tables::kGK800RBPreampCurveSegments[k];
        const float* right = tables::kGK800RBPreampCurveSegments[k + 1];
        const float x = b[static_cast<std::size_t>(k)];
        const float yl = ((left[0] * x + left[1]) * x + left[2]) * x + left[3];
        const float yr = ((right[0] * x + right[1]) * x + right[2]) * x + right[3];
        EXPECT_NEAR(yl, yr, 2e-3f);
    }
    EXPECT_NEAR(GK800RBPreampSpline::evaluate(0.0f), 0.0f, 1e-6f);
    // Inverting, about one volt either side, held beyond the clamp, harder on the positive side.
    EXPECT_NEAR(GK800RBPreampSpline::evaluate(-1.0f), 1.0f + 0.2498f, 0.02f);
    EXPECT_NEAR(GK800RBPreampSpline::evaluate(1.0f), -1.0f + 0.2498f, 0.02f);
    EXPECT_EQ(GK800RBPreampSpline::evaluate(7.0f), GK800RBPreampSpline::evaluate(1.0f));
    EXPECT_EQ(GK800RBPreampSpline::evaluate(-7.0f), GK800RBPreampSpline::evaluate(-1.0f));
    // Falling throughout, but for a ripple below 5e-4 where the negative side has saturated.
    for (float x = -1.0f; x < 1.0f; x += 0.01f) {
        EXPECT_GE(GK800RBPreampSpline::evaluate(x) + 5e-4f, GK800RBPreampSpline::evaluate(x + 0.01f)) << x;
    }
}

template <std::size_t N>
double analogueGain(const std::array<double, N>& n, const std::array<double, N>& d, double hz) {
    const std::complex<double> s(0.0, 2.0 * kPi * hz);
    std::complex<double> num = 0.0, den = 0.0, power = 1.0;
    for (std::size_t k = 0; k < N; ++k) {
        num += n[k] * power;
        den += d[k] * power;
        power *= s;
    }
    return std::abs(num / den);
}

TEST(GK800RBStages, CircuitsInvertWhereStatedAndTheirKnobsAct) {
    for (double knob : {0.000001, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(knob);
        CircuitSection<2>::Polynomial n2, d2;
        GK800RBHiMidStage::analogue(knob, n2, d2);
        EXPECT_LT(n2[0] / d2[0], 0.0) << "the hi-mid stage inverts at low frequencies";
        GK800RBBassTrebleStage::analogue(knob, 1.0 - knob, n2, d2);
        EXPECT_LT(n2[0] / d2[0], 0.0) << "so does the bass/treble stage";
        CircuitSection<3>::Polynomial n3, d3;
        GK800RBLoMidStage::analogue(knob, n3, d3);
        EXPECT_EQ(n3[0], 0.0) << "the lo-mid stage passes no DC";
    }
    CircuitSection<2>::Polynomial n, d, nLow, dLow;
    GK800RBBassTrebleStage::analogue(0.5, 1.0, n, d);
    GK800RBBassTrebleStage::analogue(0.5, 0.000001, nLow, dLow);
    EXPECT_GT(analogueGain(n, d, 5000.0), 1.5 * analogueGain(nLow, dLow, 5000.0)) << "treble lifts the highs";

    // The volume network: hi boost lifts 5 kHz by more than 3 dB and leaves 100 Hz within 1 dB; the mid
    // contour's full depth is -12 dB at 500 Hz.
    CircuitSection<6>::Polynomial off, offD, boosted, boostedD, contoured, contouredD;
    GK800RBVolumeStage::analogue(0.5, 223300.0, 1e-12, off, offD);
    GK800RBVolumeStage::analogue(0.5, 3300.0, 1e-12, boosted, boostedD);
    GK800RBVolumeStage::analogue(0.5, 223300.0, 1.0, contoured, contouredD);
    EXPECT_GT(analogueGain(boosted, boostedD, 5000.0), 1.41 * analogueGain(off, offD, 5000.0));
    EXPECT_NEAR(analogueGain(boosted, boostedD, 100.0) / analogueGain(off, offD, 100.0), 1.0, 0.12);
    EXPECT_NEAR(analogueGain(contoured, contouredD, 500.0) / analogueGain(off, offD, 500.0), 0.25, 0.01);
    // The coefficients are quadratic in the contour's ramp M: half-way the centre gain is 0.75^2.
    CircuitSection<6>::Polynomial half, halfD;
    GK800RBVolumeStage::analogue(0.5, 223300.0, 0.5, half, halfD);
    EXPECT_NEAR(analogueGain(half, halfD, 500.0) / analogueGain(off, offD, 500.0), 0.5625, 0.01);
    double curvature = 0.0;
    for (std::size_t k = 0; k < half.size(); ++k) {
        curvature = std::max(curvature, std::fabs(contoured[k] - 2.0 * half[k] + off[k]) / std::fabs(half[k] + 1e-300));
    }
    EXPECT_GT(curvature, 1e-3) << "an M^2 term";
    CircuitSection<6>::Polynomial quiet, quietD;
    GK800RBVolumeStage::analogue(0.1, 223300.0, 1e-12, quiet, quietD);
    EXPECT_LT(analogueGain(quiet, quietD, 1000.0), 0.3 * analogueGain(off, offD, 1000.0));
}

TEST(GK800RBStages, TheBilinearFilterMatchesItsAnalogueNetwork) {
    // The input network at the lo cut's two capacitors, through the transposed form.
    for (double c : {10e-6, 215.26e-9}) {
        for (double hz : {30.0, 200.0, 2000.0}) {
            SCOPED_TRACE(testing::Message() << c << " F at " << hz << " Hz");
            CircuitSection<4>::Polynomial n, d;
            GK800RBInputStage::analogue(33000.0, c, n, d);
            CircuitSection<4> filter(kRate);
            filter.setAnalogScaledRows(n, d);
            std::vector<float> x = sine(hz, static_cast<int>(kRate), 1.0f);
            filter.processTransposedDividing(x.data(), static_cast<int>(x.size()));
            double peak = 0.0;
            for (std::size_t i = x.size() / 2; i < x.size(); ++i) {
                peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
            }
            const double expected = analogueGain(n, d, hz);
            EXPECT_NEAR(peak, expected, 0.02 * expected);
        }
    }
    CircuitSection<4>::Polynomial n, d, nCut, dCut;
    GK800RBInputStage::analogue(33000.0, 10e-6, n, d);
    GK800RBInputStage::analogue(33000.0, 215.26e-9, nCut, dCut);
    EXPECT_LT(analogueGain(nCut, dCut, 30.0), 0.5 * analogueGain(n, d, 30.0)) << "the lo cut takes the lows down";
}

TEST(GK800RB, SilenceStaysSilentAndTheOutputIsTheInvertedPath) {
    GK800RB amp(kBlock, kRate, 1.0f), path(kBlock, kRate, 1.0f);
    for (GK800RB* a : {&amp, &path}) {
        a->setVolume(0.7f, true);
        a->setMasterVolume(0.8f, true);
        a->setBoost(1.0f, true);
        a->setBoostEnable(true, true);
    }
    const std::vector<float> in = noise(kBlock * 20, 12u);
    const std::vector<float> out = run(amp, in, kBlock);
    std::vector<float> block(kBlock);
    for (int b = 0; b < 20; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            // The level over 6.7741 is worked once, as a float, and multiplies each sample.
            block[i] = in[b * kBlock + i] * (1.0f / 6.7741f);
        }
        path.processInPlace(block.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[b * kBlock + i], -block[i]) << b << " " << i;
        }
    }
    EXPECT_GT(rms(out.data(), out.size()), 1e-3);

    GK800RB quiet(kBlock, kRate, 1.0f);
    quiet.setVolume(1.0f, true);
    quiet.setMasterVolume(1.0f, true);
    const std::vector<float> settled = run(quiet, std::vector<float>(kBlock * 200, 0.0f), kBlock);
    EXPECT_LT(rms(settled.data() + settled.size() - kBlock, kBlock), 1e-6);
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the input gain, the preamp, x 0.045, the power amp with
// its master through the "t25r" taper, x 5.4 and the inversion; the knobs glide and the switches ramp
// from block 8 on.
TEST(GK800RB, TheBlockIsItsStepsBitForBit) {
    const float level = 2.0f;
    GK800RB amp(kBlock, kRate, level);
    GK800RBPreamp preamp(kBlock, kRate);
    DrovinV2PowerAmp power(kBlock, kRate);
    const StandardTaper masterTaper("t25r");
    const auto setKnobs = [&](float bass, float loMid, float hiMid, float treble, float volume, float boost,
                              float master, bool immediate) {
        amp.setBass(bass, immediate);
        amp.setMidLo(loMid, immediate);
        amp.setMidHi(hiMid, immediate);
        amp.setTreb(treble, immediate);
        amp.setVolume(volume, immediate);
        amp.setBoost(boost, immediate);
        amp.setMasterVolume(master, immediate);
        preamp.setBass(bass, immediate);
        preamp.setLoMid(loMid, immediate);
        preamp.setHiMid(hiMid, immediate);
        preamp.setTreble(treble, immediate);
        preamp.setVolume(volume, immediate);
        preamp.setBoost(boost, immediate);
        power.setMasterVolume(masterTaper.calc(master), immediate);
    };
    setKnobs(0.6f, 0.3f, 0.7f, 0.4f, 0.6f, 0.5f, 0.7f, true);
    amp.setBias(0.3f);
    power.setBias(0.3f);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            setKnobs(0.2f, 0.8f, 0.1f, 0.9f, 0.8f, 0.9f, 0.5f, false);
            amp.setBoostEnable(true, false);
            preamp.setBoostEnable(true, false);
            amp.setLoCut(true, false);
            preamp.setLoCut(true);
            amp.setMidContour(true, false);
            preamp.setMidContour(true);
            amp.setHiBoost(true, false);
            preamp.setHiBoost(true);
        }
        const std::vector<float> inL = noise(kBlock, 900u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 1900u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = (inL[i] + inR[i]) * 0.5f * (level / 6.7741f);
        }
        preamp.process(w.data());
        for (float& v : w) {
            v *= 0.045f;
        }
        power.process(w.data());
        for (float& v : w) {
            v = -(v * 5.4f);
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

// The KV block is its steps: the inputs' mean times the input gain, the preamp, the tonestack, the
// power amp and x15.142857, not inverted, to both outputs; rebuilt from stages built and set as the
// amp builds and sets them, bit for bit, the inputs apart, the knobs gliding and the switches ramping.
TEST(GK800RBKV, TheBlockIsItsStepsBitForBit) {
    const float level = 2.0f;
    GK800RBKV amp(kBlock, kRate, level);
    GK800RBKVPreamp preamp(kBlock, kRate);
    GK800RBKVTonestack tonestack(kBlock, kRate);
    GK800RBKVPowerAmp power(kBlock, kRate);
    const auto setKnobs = [&](float gain, float bass, float mid, float midHz, float treble, float boost, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setMidfreq(midHz, immediate);
        amp.setTreb(treble, immediate);
        amp.setBoost(boost, immediate);
        preamp.setGain(gain, immediate);
        tonestack.setBass(bass);
        tonestack.setMid(mid);
        tonestack.setMidFreq(midHz);
        tonestack.setTreble(treble);
        preamp.setBoost(boost, immediate);
    };
    setKnobs(0.6f, 0.3f, 0.7f, 0.4f, 0.6f, 0.5f, true);
    amp.setBias(0.3f, true);
    power.setBias(0.3f);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            setKnobs(0.9f, 0.8f, 0.1f, 0.9f, 0.2f, 0.9f, false);
            amp.setLoCut(true, false);
            preamp.setLoCut(true, false);
            amp.setMidContour(true, false);
            preamp.setMidContour(true, false);
            amp.setHiBoost(1.0f, false);
            preamp.setHiBoost(true, false);
        }
        const std::vector<float> inL = noise(kBlock, 700u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 1700u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = (inL[i] + inR[i]) * 0.5f;
            w[i] *= level / 6.7741f;
        }
        preamp.process(w.data());
        tonestack.process(w.data());
        power.process(w.data());
        for (float& v : w) {
            v *= 15.142857f;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TEST(GK800RB, SwitchesMoveThroughTheirRampsAndAThirteenSampleBlockMatches) {
    // The lo cut glides its capacitor with a 50 ms time constant even when set at initialisation: the
    // first block of a 40 Hz tone hardly differs from the uncut one, a second later it is well below it.
    const std::vector<float> low = sine(40.0, kBlock * 800, 0.05f);
    const auto level = [&](bool loCut, int fromBlock, int blocks) {
        GK800RB amp(kBlock, kRate, 1.0f);
        amp.setVolume(0.5f, true);
        amp.setMasterVolume(0.5f, true);
        amp.setLoCut(loCut, true);
        const std::vector<float> out = run(amp, low, kBlock);
        return rms(out.data() + fromBlock * kBlock, kBlock * blocks);
    };
    EXPECT_LT(level(true, 700, 100), 0.7 * level(false, 700, 100));

    const std::vector<float> in = noise(13 * 40, 6u);
    GK800RB blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    for (GK800RB* amp : {&blocks, &samples}) {
        amp->setVolume(0.6f, true);
        amp->setMasterVolume(0.7f, true);
        amp->setBass(0.8f, true);
        amp->setMidHi(0.2f, true);
        amp->setBoost(0.5f, true);
        amp->setBoostEnable(true, true);
    }
    const std::vector<float> a = run(blocks, in, 13), b = run(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(GK800RB, BoostAndMasterBeyondTheKnobsTravelGoOnThroughTheirTapers) {
    // Neither knob is held to 0..1 before its taper: past the end of travel the level keeps rising.
    const std::vector<float> in = noise(kBlock * 40, 9u);
    const auto level = [&](float boost, float master) {
        GK800RB amp(kBlock, kRate, 1.0f);
        amp.setVolume(0.3f, true);
        amp.setBoostEnable(true, true);
        amp.setBoost(boost, true);
        amp.setMasterVolume(master, true);
        const std::vector<float> out = run(amp, in, kBlock);
        return rms(out.data() + 20 * kBlock, 20 * kBlock);
    };
    EXPECT_GT(level(1.5f, 0.5f), 1.05 * level(1.0f, 0.5f)) << "boost";
    EXPECT_GT(level(0.5f, 1.5f), 1.05 * level(0.5f, 1.0f)) << "master";
}

// The four tone knobs are held to 0.000001 .. 1: below the floor a knob plays as the floor, above 1
// as 1, and the floor itself (not 0, not 0.00001) is the lowest position that reaches the network.
TEST(GK800RB, ToneKnobsAreHeldToTheirRange) {
    using Setter = void (GK800RB::*)(float, bool);
    const std::vector<float> in = noise(kBlock * 8, 13u);
    const auto play = [&](Setter set, float value) {
        GK800RB amp(kBlock, kRate, 1.0f);
        amp.setVolume(0.5f, true);
        amp.setMasterVolume(0.5f, true);
        (amp.*set)(value, true);
        return run(amp, in, kBlock);
    };
    const struct {
        const char* name;
        Setter set;
    } knobs[] = {{"bass", &GK800RB::setBass},
                 {"midlo", &GK800RB::setMidLo},
                 {"midhi", &GK800RB::setMidHi},
                 {"treb", &GK800RB::setTreb}};
    for (const auto& k : knobs) {
        EXPECT_EQ(play(k.set, -1.0f), play(k.set, 0.000001f)) << k.name;
        EXPECT_EQ(play(k.set, 0.0f), play(k.set, 0.000001f)) << k.name;
        EXPECT_NE(play(k.set, 0.000002f), play(k.set, 0.000001f)) << k.name << ": the floor is 0.000001";
        EXPECT_EQ(play(k.set, 3.0f), play(k.set, 1.0f)) << k.name;
        EXPECT_NE(play(k.set, 0.999f), play(k.set, 1.0f)) << k.name;
    }
}

// Where a switch ramps from its flag, an immediate switch plays otherwise than a ramped one; where
// it always ramps (the head's lo cut, mid contour and hi boost), the flag changes no sample.
TEST(GK800RB, TheSwitchesTakeTheImmediateFlagOnlyWhereTheyRampFromIt) {
    const std::vector<float> in = noise(kBlock * 30, 17u);
    const auto head = [&](void (GK800RB::*set)(bool, bool), bool immediate) {
        GK800RB amp(kBlock, kRate, 1.0f);
        amp.setVolume(0.5f, true);
        amp.setMasterVolume(0.5f, true);
        amp.setBoost(0.7f, true);
        (amp.*set)(true, immediate);
        return run(amp, in, kBlock);
    };
    const auto kv = [&](void (GK800RBKV::*set)(bool, bool), bool immediate) {
        GK800RBKV amp(kBlock, kRate, 1.0f);
        amp.setGain(0.5f, true);
        amp.setBoost(0.5f, true);
        (amp.*set)(true, immediate);
        return run(amp, in, kBlock);
    };
    EXPECT_NE(head(&GK800RB::setBoostEnable, true), head(&GK800RB::setBoostEnable, false)) << "boost enable";
    EXPECT_EQ(head(&GK800RB::setLoCut, true), head(&GK800RB::setLoCut, false)) << "lo cut";
    EXPECT_EQ(head(&GK800RB::setMidContour, true), head(&GK800RB::setMidContour, false)) << "mid contour";
    EXPECT_EQ(head(&GK800RB::setHiBoost, true), head(&GK800RB::setHiBoost, false)) << "hi boost";
    EXPECT_NE(kv(&GK800RBKV::setLoCut, true), kv(&GK800RBKV::setLoCut, false)) << "KV lo cut";
    EXPECT_NE(kv(&GK800RBKV::setMidContour, true), kv(&GK800RBKV::setMidContour, false)) << "KV mid contour";
}

TEST(GK800RB, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    GK800RB amp(kBlock, kRate, 1.0f);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setVolume(bad, true);
        amp.setBass(bad, false);
        amp.setMidLo(bad, true);
        amp.setMidHi(bad, false);
        amp.setTreb(bad, true);
        amp.setMasterVolume(bad, false);
        amp.setBoost(bad, true);
        amp.setBias(bad);
        amp.setBoostEnable(bad > 0.0f, false);
        amp.setLoCut(bad > 0.0f, false);
        amp.setHiBoost(bad > 0.0f, false);
        amp.setMidContour(bad < 0.0f, true);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

TEST(GK800RBKV, SilenceStaysSilentAndBothOutputsAreEqual) {
    GK800RBKV amp(kBlock, kRate, 1.0f);
    amp.setGain(1.0f, true);
    amp.setBoost(1.0f, true);
    amp.setHiBoost(1.0f, true);
    const std::vector<float> silence(kBlock * 200, 0.0f);
    const std::vector<float> out = run(amp, silence, kBlock);
    EXPECT_LT(rms(out.data() + out.size() - kBlock, kBlock), 1e-6);
    GK800RBKV loud(kBlock, kRate, 1.0f);
    const std::vector<float> unboosted = run(loud, noise(kBlock * 10, 2u), kBlock);
    EXPECT_EQ(rms(unboosted.data(), unboosted.size()), 0.0) << "the boost starts at 0 until set";
    loud.setGain(0.8f, true);
    loud.setBoost(0.0f, true); // still 0.2
    const std::vector<float> played = run(loud, noise(kBlock * 50, 3u), kBlock);
    EXPECT_GT(rms(played.data(), played.size()), 1e-3);
}

// The boost knob reaches its taper beyond its travel; a level the taper overflows, or a NaN, is
// ignored and the boost keeps its setting.
TEST(GK800RBKV, TheBoostKnobReachesItsTaperBeyondItsTravel) {
    const std::vector<float> in = noise(kBlock * 20, 4u);
    const auto play = [&](std::initializer_list<float> boosts) {
        GK800RBKV amp(kBlock, kRate, 1.0f);
        amp.setGain(0.5f, true);
        for (const float boost : boosts) {
            amp.setBoost(boost, true);
        }
        return run(amp, in, kBlock);
    };
    EXPECT_NE(play({2.0f}), play({1.0f}));
    EXPECT_NE(play({-1.0f}), play({0.0f}));
    EXPECT_EQ(play({0.6f, 1e30f}), play({0.6f}));
    EXPECT_EQ(play({0.6f, std::numeric_limits<float>::quiet_NaN()}), play({0.6f}));
}

TEST(GK800RBKV, SwitchesActAtOnceWhenImmediateAndOtherwiseFade) {
    const std::vector<float> low = sine(40.0, kBlock * 400, 0.05f);
    const auto level = [&](bool loCut, bool immediate, int fromBlock) {
        GK800RBKV amp(kBlock, kRate, 1.0f);
        amp.setGain(0.5f, true);
        amp.setBoost(0.5f, true);
        amp.setLoCut(loCut, immediate);
        const std::vector<float> out = run(amp, low, kBlock);
        return rms(out.data() + fromBlock * kBlock, kBlock * 20);
    };
    EXPECT_LT(level(true, true, 300), 0.7 * level(false, true, 300)) << "the lo cut takes 40 Hz down";
    EXPECT_NEAR(level(true, false, 300), level(true, true, 300), 0.02 * level(true, true, 300))
        << "a fade arrives where the jump went";

    // Hi boost: any value but 0 is on; at gain 0 it brings in the brighter table A.
    const std::vector<float> high = sine(3000.0, kBlock * 200, 0.2f);
    const auto bright = [&](float hiBoost) {
        GK800RBKV amp(kBlock, kRate, 1.0f);
        amp.setGain(0.0f, true);
        amp.setBoost(0.5f, true);
        amp.setHiBoost(hiBoost, true);
        const std::vector<float> out = run(amp, high, kBlock);
        return rms(out.data() + 150 * kBlock, 50 * kBlock);
    };
    EXPECT_GT(bright(1.0f), 2.0 * bright(0.0f));
    EXPECT_EQ(bright(0.3f), bright(1.0f));
    EXPECT_EQ(bright(0.001f), bright(1.0f));
    EXPECT_EQ(bright(-0.5f), bright(1.0f)) << "a value below 0 is on too";
}

// The KV head's tone operations take the flag and use it not: a bass, middle, middle frequency or
// treble set with it plays, sample for sample, as one set without it (the stack always glides).
TEST(GK800RBKV, TheToneKnobsIgnoreTheImmediateFlag) {
    using Setter = void (GK800RBKV::*)(float, bool);
    const struct {
        const char* name;
        Setter set;
        float value;
    } knobs[] = {{"bass", &GK800RBKV::setBass, 1.0f},
                 {"mid", &GK800RBKV::setMid, 0.0f},
                 {"midfreq", &GK800RBKV::setMidfreq, 300.0f},
                 {"treb", &GK800RBKV::setTreb, 1.0f}};
    const std::vector<float> before = noise(kBlock * 20, 21u), after = noise(kBlock * 40, 22u);
    for (const auto& k : knobs) {
        const auto play = [&](bool immediate) {
            GK800RBKV amp(kBlock, kRate, 1.0f);
            amp.setGain(0.5f, true);
            amp.setBoost(0.5f, true);
            run(amp, before, kBlock);
            (amp.*k.set)(k.value, immediate);
            return run(amp, after, kBlock);
        };
        const std::vector<float> flagged = play(true);
        EXPECT_EQ(flagged, play(false)) << k.name;
        GK800RBKV unchanged(kBlock, kRate, 1.0f);
        unchanged.setGain(0.5f, true);
        unchanged.setBoost(0.5f, true);
        run(unchanged, before, kBlock);
        EXPECT_NE(flagged, run(unchanged, after, kBlock)) << k.name << " acts";
    }
}

TEST(GK800RBKV, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    GK800RBKV blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    for (GK800RBKV* amp : {&blocks, &samples}) {
        amp->setGain(0.7f, true);
        amp->setBoost(0.6f, true);
        amp->setHiBoost(1.0f, true);
        amp->setMidContour(true, true);
    }
    const std::vector<float> a = run(blocks, in, 13), b = run(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(GK800RBKV, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    GK800RBKV amp(kBlock, kRate, 1.0f);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, false);
        amp.setMidfreq(bad, false);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setBoost(bad, true);
        amp.setHiBoost(bad, false);
        amp.setLoCut(bad > 0.0f, false);
        amp.setMidContour(bad > 0.0f, true);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble are the three bands of the parametric stack (82 Hz Q 1, the middle at 700 Hz
// Q 1, 4 kHz Q 0.5; -15 .. +15 dB behind a -15 dB pad): the table is that network's response, met at
// a level where the amp is linear enough.
TEST(GK800RBKV, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<GK800RBKV>(
        {{"bass",
          &GK800RBKV::setBass,
          {{100.0, -27.34, -15.00, -2.66},
           {500.0, -15.62, -15.00, -14.38},
           {2000.0, -15.04, -15.00, -14.96},
           {5000.0, -15.01, -15.00, -14.99}}},
         {"mid",
          &GK800RBKV::setMid,
          {{100.0, -15.47, -15.00, -14.53},
           {500.0, -24.73, -15.00, -5.27},
           {2000.0, -17.62, -15.00, -12.38},
           {5000.0, -15.42, -15.00, -14.58}}},
         {"treble",
          &GK800RBKV::setTreb,
          {{100.0, -15.06, -15.00, -14.94},
           {500.0, -16.23, -15.00, -13.77},
           {2000.0, -24.02, -15.00, -5.98},
           {5000.0, -28.81, -15.00, -1.19}}}},
        [](GK800RBKV& amp) {
            amp.setGain(0.5f, true);
            amp.setBoost(0.5f, true);
            amp.setMidfreq(700.0f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// The four tone knobs set the three circuit stages after the volume (hi mid, second order; lo mid,
// third; bass and treble, second), the knob itself the pot position, every other knob at 0.5: the
// table is those stages' response at the amp's rate, met through the whole head at a level where it is
// linear enough.
TEST(GK800RB, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<GK800RB>> knobs = {{"bass",
                                                            &GK800RB::setBass,
                                                            {{100.0, -15.49, -9.57, -2.52},
                                                             {500.0, -10.78, -10.66, -10.91},
                                                             {2000.0, -6.40, -6.65, -6.88},
                                                             {5000.0, -2.78, -2.83, -2.87}}},
                                                           {"lo mid",
                                                            &GK800RB::setMidLo,
                                                            {{100.0, -14.80, -9.57, -4.71},
                                                             {500.0, -17.39, -10.66, -5.14},
                                                             {2000.0, -8.01, -6.65, -5.33},
                                                             {5000.0, -3.11, -2.83, -2.59}}},
                                                           {"hi mid",
                                                            &GK800RB::setMidHi,
                                                            {{100.0, -10.27, -9.57, -8.73},
                                                             {500.0, -16.64, -10.66, -5.04},
                                                             {2000.0, -14.60, -6.65, -0.58},
                                                             {5000.0, -5.72, -2.83, 0.12}}},
                                                           {"treble",
                                                            &GK800RB::setTreb,
                                                            {{100.0, -9.75, -9.57, -9.36},
                                                             {500.0, -13.11, -10.66, -8.39},
                                                             {2000.0, -16.96, -6.65, 3.62},
                                                             {5000.0, -17.94, -2.83, 12.31}}}};
    for (std::size_t control = 0; control < knobs.size(); ++control) {
        const auto at = [&](std::size_t c, float knob) { return c == control ? knob : 0.5f; };
        const auto networkDb = [&](float knob, double hz) {
            GK800RBHiMidStage hiMid(kBlock, kRate);
            GK800RBLoMidStage loMid(kBlock, kRate);
            GK800RBBassTrebleStage bassTreble(kBlock, kRate);
            bassTreble.setBass(at(0, knob), true);
            loMid.setPosition(at(1, knob), true);
            hiMid.setPosition(at(2, knob), true);
            bassTreble.setTreble(at(3, knob), true);
            const auto run = [&](float* block) {
                hiMid.process(block);
                loMid.process(block);
                bassTreble.process(block);
            };
            return amptest::stageGainDb(run, kBlock, kRate, hz);
        };
        amptest::expectStageResponseTable(knobs[control].name, knobs[control].rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<GK800RB>(
        knobs,
        [](GK800RB& amp) {
            for (auto setter : {&GK800RB::setBass, &GK800RB::setMidLo, &GK800RB::setMidHi, &GK800RB::setTreb,
                                &GK800RB::setMasterVolume, &GK800RB::setVolume, &GK800RB::setBoost}) {
                (amp.*setter)(0.5f, true);
            }
        },
        amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// Both amps play the mean of their inputs: the left input alone gives what half of it on both
// gives, and what the amp's own mono chain gives from that half. GK800RB scales the mean by its
// level (1 / 6.7741 at level 1) before the chain and inverts both outputs; GK800RBKV's in-place
// chain takes the level itself.
TEST(GK800RB, BothAmpsPlayTheInputsMeanThroughTheirMonoChain) {
    const auto settings = [](GK800RB& a) {
        a.setVolume(0.7f, true);
        a.setMasterVolume(0.8f, true);
    };
    stereoamp::expectOneInputPlaysAsHalfOnBoth<GK800RB>(settings, [](GK800RB& a, float* block) {
        for (int i = 0; i < stereoamp::kBlock; ++i) {
            block[i] *= 1.0f / 6.7741f;
        }
        a.processInPlace(block);
        for (int i = 0; i < stereoamp::kBlock; ++i) {
            block[i] = -block[i];
        }
    });
    const auto settingsKV = [](GK800RBKV& a) {
        a.setGain(0.8f, true);
        a.setBoost(0.5f, true);
    };
    stereoamp::expectOneInputPlaysAsHalfOnBoth<GK800RBKV>(
        settingsKV, [](GK800RBKV& a, float* block) { a.processInPlace(block); });
}

// The level the amp is built with scales its input and nothing else.
TEST(GK800RB, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<GK800RB>([](GK800RB& a) { stereoamp::turnUp(a); });
}

// The level the amp is built with scales its input and nothing else.
TEST(GK800RBKV, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<GK800RBKV>([](GK800RBKV& a) {
        stereoamp::turnUp(a);
        a.setBoost(0.5f, true); // silent until the boost is set
    });
}

} // namespace
