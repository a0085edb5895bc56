#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "BitPattern.h"
#include "StereoAmpChecks.h"

#include "amp/SLO100/SLO100.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

// The amp's two-argument form, for the shared checks (their level argument is not used).
struct SLO100Amp : SLO100 {
    SLO100Amp(int blockSize, float sampleRate, float /*level*/) : SLO100(blockSize, sampleRate) {}
};

void initialise(SLO100& amp) {
    for (auto setter : {&SLO100::setGain, &SLO100::setBass, &SLO100::setMid, &SLO100::setTreb, &SLO100::setVolume,
                        &SLO100::setPresence, &SLO100::setDepth}) {
        (amp.*setter)(0.5f, true);
    }
}

TEST(SLO100Stages, NetworksPassNoDc) {
    SLO100Tonestack tone(kBlock, kRate);
    // The digital numerator's coefficients sum to its response at DC.
    const auto dcOf = [](const CircuitSection<3>::Analog& h) {
        CircuitSection<3> section(kRate);
        section.setAnalog<TermProduct::IntegerFirst, LeadingA0::DividedThrough>(h.n, h.d);
        const CircuitSection<3>::Polynomial& b = section.numerator();
        return b[0] + b[1] + b[2] + b[3];
    };
    for (double l : {0.0001, 0.5, 0.9999}) {
        for (double m : {0.0001, 0.5, 0.9999}) {
            EXPECT_NEAR(dcOf(SLO100Tonestack::network(l, m, 0.5)), 0.0, 1e-9) << l << " " << m;
        }
        EXPECT_NEAR(dcOf(SLO100GainNetwork::network(static_cast<float>(l), 2.5e-9f)), 0.0, 1e-9) << l;
    }
    tone.setVolume(0.9f, true);
    const std::vector<float> dc(kBlock, 0.5f);
    std::vector<float> out(kBlock);
    for (int b = 0; b < 300; ++b) {
        tone.process(dc.data(), out.data());
    }
    EXPECT_LT(peakOf(out), 1e-3f);
}

TEST(SLO100, OneSideIsHalvedAndTheVoicingSwitches) {
    SLO100Amp oneSide(kBlock, kRate, 1.0f), bothHalf(kBlock, kRate, 1.0f);
    initialise(oneSide);
    initialise(bothHalf);
    std::vector<float> outL(kBlock), outR(kBlock), halfL(kBlock), halfR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        std::vector<float> half(in);
        for (float& x : half) {
            x *= 0.5f;
        }
        oneSide.process(in.data(), zeros.data(), outL.data(), outR.data());
        bothHalf.process(half.data(), half.data(), halfL.data(), halfR.data());
        ASSERT_EQ(outL, halfL) << b;
        ASSERT_EQ(outL, outR) << b;
    }
    EXPECT_GT(peakOf(outL), 1e-3f);
    SLO100Amp plain(kBlock, kRate, 1.0f), voiced(kBlock, kRate, 1.0f);
    initialise(plain);
    initialise(voiced);
    voiced.setVoicingEnabled(true);
    EXPECT_GT(maxDifference(stereoamp::runNoise(plain, 10), stereoamp::runNoise(voiced, 10)), 1e-4);
}

TEST(SLO100, TheControlsMoveTheSound) {
    stereoamp::expectEachSetterMovesTheSound<SLO100Amp, SLO100>(initialise,
                                                                {{"gain", &SLO100::setGain, 1.0f},
                                                                 {"bass", &SLO100::setBass, 1.0f},
                                                                 {"mid", &SLO100::setMid, 0.0f},
                                                                 {"treble", &SLO100::setTreb, 1.0f},
                                                                 {"volume", &SLO100::setVolume, 1.0f},
                                                                 {"presence", &SLO100::setPresence, 1.0f},
                                                                 {"depth", &SLO100::setDepth, 1.0f}},
                                                                1e-4);
}

// A new amp has applied 0 to all seven controls itself, at once: it plays as one given 0 for each.
TEST(SLO100, ANewAmpPlaysWithEveryControlAtZero) {
    const std::vector<float> fresh = stereoamp::afterSettings<SLO100Amp>([](SLO100Amp&) {});
    const std::vector<float> zeroed = stereoamp::afterSettings<SLO100Amp>([](SLO100Amp& a) {
        for (auto setter : {&SLO100::setGain, &SLO100::setBass, &SLO100::setMid, &SLO100::setTreb, &SLO100::setVolume,
                            &SLO100::setPresence, &SLO100::setDepth}) {
            (a.*setter)(0.0f, true);
        }
    });
    EXPECT_EQ(fresh, zeroed);
    EXPECT_NE(fresh, stereoamp::afterSettings<SLO100Amp>([](SLO100Amp& a) { initialise(a); }));
}

TEST(SLO100, FamilyProperties) {
    stereoamp::expectSilenceSettles<SLO100Amp>(initialise);
    // The equalisers step their settings once per block; set at once they do not move, and a
    // 13-sample block gives what 13 single samples give.
    stereoamp::expectOddBlockEqualsSampleBySample<SLO100Amp>(initialise, 1e-4f);
    stereoamp::expectImmediateJumpsAndGlideArrives<SLO100Amp>("volume", initialise,
                                                              [](SLO100Amp& a, bool init) { a.setVolume(0.9f, init); });
    stereoamp::expectImmediateJumpsAndGlideArrives<SLO100Amp>("gain", initialise,
                                                              [](SLO100Amp& a, bool init) { a.setGain(0.9f, init); });
    stereoamp::expectHostileSettersBounded<SLO100Amp>(
        [](SLO100Amp& a, float v) {
            for (auto setter : {&SLO100::setGain, &SLO100::setBass, &SLO100::setMid, &SLO100::setTreb,
                                &SLO100::setVolume, &SLO100::setPresence, &SLO100::setDepth}) {
                (a.*setter)(v, v > 0.5f);
            }
        },
        40.0f);
}

// The oversampled stages' block forms (curves four samples a vector, stages overlapped in parts, the
// voicing filters in series lanes, resting smoothers taken once) hold the bits of the sample-by-sample
// chain they replace: the output bits of a run with gliding knobs, odd spans and a NaN input sample,
// hashed, are those the sample-by-sample chain gave. A NaN sample reads the curves at 0, so the
// amp stays finite after it.
TEST(SLO100, BlockFormsHoldTheBitsOfTheSampleChain) {
    SLO100Amp amp(kBlock, kRate, 1.0f);
    initialise(amp);
    std::uint64_t hash = 1469598103934665603ull;
    std::vector<float> outL(kBlock), outR(kBlock);
    bool finiteAfterNaN = true;
    for (int b = 0; b < 24; ++b) {
        if (b == 4) {
            amp.setGain(0.95f, false);
            amp.setTreb(0.1f, false);
            amp.setPresence(0.8f, false);
        }
        if (b == 12) {
            amp.setGain(0.3f, false);
            amp.setDepth(0.9f, false);
        }
        std::vector<float> in = stereoamp::noiseBlock(b);
        if (b == 16) {
            in[7] = std::numeric_limits<float>::quiet_NaN();
        }
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        for (float y : outL) {
            hash = (hash ^ bitsOf(y)) * 1099511628211ull;
            if (b >= 18 && !std::isfinite(y)) {
                finiteAfterNaN = false;
            }
        }
    }
    EXPECT_TRUE(finiteAfterNaN);
    EXPECT_EQ(hash, 5147089722768159436ull);
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs, preamp, tone stack, power amp, the sag per sample, the
// voicing (switched on halfway, so its frozen states wake there), the output equaliser and the output
// gain; the knobs glide from block 6 on.
TEST(SLO100, TheBlockIsItsStepsBitForBit) {
    SLO100 amp(kBlock, kRate);
    SLO100Preamp preamp(kBlock, kRate);
    SLO100Tonestack tonestack(kBlock, kRate);
    SLO100PowerAmp power(kBlock, kRate);
    SLO100VoicingEQ voicing(kBlock, kRate);
    SLO100DepthPresenceEQ outputEq(kBlock, kRate);
    SLO100PowerSupply supply(kRate);
    const auto setAll = [&](float gain, float bass, float mid, float treb, float volume, float presence, float depth,
                            bool init) {
        amp.setGain(gain, init);
        amp.setBass(bass, init);
        amp.setMid(mid, init);
        amp.setTreb(treb, init);
        amp.setVolume(volume, init);
        amp.setPresence(presence, init);
        amp.setDepth(depth, init);
        preamp.setGain(gain, init);
        tonestack.setBass(bass, init);
        tonestack.setMid(mid, init);
        tonestack.setTreb(treb, init);
        tonestack.setVolume(volume, init);
        power.setPresence(presence, init);
        power.setDepth(depth, init);
        outputEq.setPresence(presence, init);
        outputEq.setDepth(depth, init);
    };
    setAll(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true);
    setAll(0.6f, 0.4f, 0.7f, 0.5f, 0.8f, 0.3f, 0.6f, true);
    const int blocks = 48;
    for (int b = 0; b < blocks; ++b) {
        if (b == 6) {
            setAll(0.9f, 0.8f, 0.2f, 0.1f, 0.5f, 0.9f, 0.2f, false);
        }
        const bool voiced = b >= blocks / 2;
        amp.setVoicingEnabled(voiced);
        const std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 1000);
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = (inL[i] + inR[i]) * 0.5f;
        }
        preamp.process(w.data(), w.data() + kBlock, w.data());
        tonestack.process(w.data(), w.data());
        power.process(w.data(), w.data() + kBlock, w.data());
        for (float& v : w) {
            v = supply.process(v);
        }
        if (voiced) {
            voicing.process(w.data());
        }
        outputEq.process(w.data());
        for (float& v : w) {
            v *= 4.4351467e-3f;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

// The tone stack's bass and middle knobs through their tapers into its third-order pot network, the
// other knobs at 0.5 and the volume up: what each knob at 0 and 1 adds over its middle is the network's
// response in dB (the treble's dip and the volume cancel).
TEST(SLO100Tonestack, BassAndMiddleShapeTheResponseAsTheNetworkDoes) {
    const std::vector<amptest::ToneKnob<SLO100Tonestack>> knobs = {
        {"bass",
         &SLO100Tonestack::setBass,
         {{100.0, -13.54, -7.13, -4.79},
          {500.0, -10.85, -11.64, -12.66},
          {2000.0, -6.48, -6.77, -6.81},
          {5000.0, -5.17, -5.20, -5.21}}},
        {"mid",
         &SLO100Tonestack::setMid,
         {{100.0, -7.48, -7.13, -6.68},
          {500.0, -15.41, -11.64, -8.97},
          {2000.0, -8.75, -6.77, -5.38},
          {5000.0, -6.66, -5.20, -4.17}}},
    };
    for (const auto& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            SLO100Tonestack tone(kBlock, kRate);
            for (auto set : {&SLO100Tonestack::setBass, &SLO100Tonestack::setMid, &SLO100Tonestack::setTreb}) {
                (tone.*set)(0.5f, true);
            }
            (tone.*knob.set)(position, true);
            tone.setVolume(1.0f, true);
            std::vector<float> out(kBlock);
            const auto run = [&](float* b) {
                tone.process(b, out.data());
                std::copy(out.begin(), out.end(), b);
            };
            return dspmeasure::sineGainDb(run, kBlock, kRate, hz, 1.0, 1.0);
        });
    }
}

// Bass, middle and treble into the tone stack as the amp sets it (every other knob and the volume at
// 0.5; the treble moving the 2050 Hz dip with the network): the table is the stack's response at the
// amp's rate, met through the whole amp at a level where it is linear enough.
TEST(SLO100, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    using StackSetter = void (SLO100Tonestack::*)(float, bool);
    const std::vector<amptest::ToneKnob<SLO100Amp>> knobs = {{"bass",
                                                              &SLO100Amp::setBass,
                                                              {{100.0, -33.31, -26.90, -24.56},
                                                               {500.0, -30.74, -31.53, -32.55},
                                                               {2000.0, -26.84, -27.13, -27.17},
                                                               {5000.0, -25.21, -25.24, -25.25}}},
                                                             {"mid",
                                                              &SLO100Amp::setMid,
                                                              {{100.0, -27.25, -26.90, -26.45},
                                                               {500.0, -35.30, -31.53, -28.86},
                                                               {2000.0, -29.11, -27.13, -25.74},
                                                               {5000.0, -26.70, -25.24, -24.21}}},
                                                             {"treble",
                                                              &SLO100Amp::setTreb,
                                                              {{100.0, -25.06, -26.90, -28.09},
                                                               {500.0, -29.17, -31.53, -31.93},
                                                               {2000.0, -32.81, -27.13, -23.53},
                                                               {5000.0, -33.32, -25.24, -20.77}}}};
    const StackSetter stackSetters[] = {&SLO100Tonestack::setBass, &SLO100Tonestack::setMid, &SLO100Tonestack::setTreb};
    for (std::size_t control = 0; control < knobs.size(); ++control) {
        const auto networkDb = [&](float knob, double hz) {
            SLO100Tonestack tone(kBlock, kRate);
            tone.setVolume(0.5f, true);
            for (std::size_t c = 0; c < knobs.size(); ++c) {
                (tone.*stackSetters[c])(c == control ? knob : 0.5f, true);
            }
            std::vector<float> out(kBlock);
            const auto run = [&](float* b) {
                tone.process(b, out.data());
                std::copy(out.begin(), out.end(), b);
            };
            return amptest::stageGainDb(run, kBlock, kRate, hz);
        };
        amptest::expectStageResponseTable(knobs[control].name, knobs[control].rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<SLO100Amp>(
        knobs, [](SLO100Amp& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

} // namespace
