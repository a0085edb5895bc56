/*
 * Tests the complete amp against references built in several ways: a second amp set differently, a
 * chain of the separate stages, tables of expected response, and a plain form of the triode core.
 * Since the volume starts at 0, tests of the whole amp first bring every control to a known
 * position. Filters and smoothers keep state between blocks, so amps that are compared must have
 * the same history apart from the one thing under test. Noise from a fixed seed provides that, and
 * it lets several comparisons demand exact equality.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "BitPattern.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/DiezelVh4Ch3/DiezelVh4Ch3.h"
#include "common/WidenedSpline.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;
constexpr double kPi = 3.141592653589793;

// The amp as a unit sets it: every control at 0.5, immediately.
void initialise(DiezelVh4Ch3& amp) {
    // The setters share one signature, so their member pointers can be looped over. The immediate
    // flag matters: with a glide, the first blocks of each test would still carry the built
    // positions, including the muted volume.
    for (auto setter :
         {&DiezelVh4Ch3::setGain, &DiezelVh4Ch3::setBass, &DiezelVh4Ch3::setMiddle, &DiezelVh4Ch3::setTreble,
          &DiezelVh4Ch3::setVolume, &DiezelVh4Ch3::setPresence, &DiezelVh4Ch3::setDeep}) {
        (amp.*setter)(0.5f, true);
    }
}

// Mono output over blocks of noise at the level given.
std::vector<float> runNoise(DiezelVh4Ch3& amp, int blocks, float level, unsigned seed = 50u) {
    return amptest::playNoise([&](const float* in, float* out) { amp.processMono(in, out); }, kBlock, blocks, level,
                              seed);
}

TEST(DiezelVh4Ch3, SilentUntilTheVolumeIsSetThenSilenceSettlesToSilence) {
    DiezelVh4Ch3 amp(kBlock, kRate);
    // This run comes before any control is set. Its peak is the residue of the muted amp, and the
    // check after initialise uses it as its yardstick.
    const float muted = peakOf(runNoise(amp, 20, 1.0f));
    EXPECT_LT(muted, 2e-3f) << "the volume starts at 0; only the later tubes' rest levels settle";

    initialise(amp);
    EXPECT_GT(peakOf(runNoise(amp, 20, 1.0f)), 100.0f * muted);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    // 800 blocks are about 4.6 s of silence. The output buffer is overwritten each time, so only
    // the last block is judged.
    for (int b = 0; b < 800; ++b) {
        amp.processMono(silence.data(), out.data());
    }
    EXPECT_LT(peakOf(out), 1e-5f) << "the high-passes remove the tubes' rest levels";
}

TEST(DiezelVh4Ch3, BothOutputsCarryTheMonoPathOfTheAveragedInputs) {
    // Four separate amps are needed because each carries its own filter state; feeding two kinds
    // of input through one amp would mix their histories.
    DiezelVh4Ch3 stereo(kBlock, kRate), mono(kBlock, kRate), leftOnly(kBlock, kRate), halved(kBlock, kRate);
    for (DiezelVh4Ch3* amp : {&stereo, &mono, &leftOnly, &halved}) {
        initialise(*amp);
    }
    std::vector<float> outL(kBlock), outR(kBlock), outM(kBlock), outH(kBlock), silent(kBlock, 0.0f);
    for (int b = 0; b < 8; ++b) {
        // Equal inputs average to themselves without rounding, as 0.5x + 0.5x is exactly x. That
        // is why the stereo and mono results can be compared for equality rather than closeness.
        std::vector<float> x = noise(kBlock, 7u + static_cast<unsigned>(b)), y = x, m = x, left = x;
        stereo.process(x.data(), y.data(), outL.data(), outR.data());
        mono.processMono(m.data(), outM.data());
        EXPECT_EQ(outL, outR) << "block " << b;
        EXPECT_EQ(outL, outM) << "block " << b;

        // Reuses outL and outR, so it has to come after the comparisons above. From here outL
        // holds the left-only result.
        leftOnly.process(left.data(), silent.data(), outL.data(), outR.data());
        // Halving happens only after the mono amp has played m at full level. A silent right input
        // gives 0.5x + 0, so the halved mono signal is exactly what the left-only amp's chain
        // receives.
        for (float& v : m) {
            v *= 0.5f;
        }
        halved.processMono(m.data(), outH.data());
        EXPECT_EQ(outL, outH) << "a left-only input enters at half its level, block " << b;
    }
}

// The block is its steps: the inputs' mean; the first triode, the gain stage, the third triode, the
// tone network and the driver; the power amp; the output equaliser; -8.95 dB to both outputs. Rebuilt
// from stages built and set as the amp builds and sets them, bit for bit, the inputs apart and every
// knob gliding.
TEST(DiezelVh4Ch3, TheBlockIsItsStepsBitForBit) {
    DiezelVh4Ch3 amp(kBlock, kRate);
    DiezelVh4Ch3Stage1 stage1(kBlock, kRate);
    DiezelVh4Ch3Stage2 stage2(kBlock, kRate);
    DiezelVh4Ch3Stage3 stage3(kBlock, kRate);
    DiezelVh4Ch3Tonestack tone(kBlock, kRate);
    DiezelVh4Ch3Driver driver(kBlock, kRate);
    DiezelVh4Ch3PowerAmp power(kBlock, kRate);
    DiezelVh4Ch3OutputEq eq(kBlock, kRate);
    // Sets the amp and the loose stages together so that they cannot drift apart. Gain belongs to
    // the second stage, the three tone controls and the volume to the tone network, presence and
    // deep to the power amp; the other stages take no setting here.
    const auto setKnobs = [&](float gain, float bass, float mid, float treble, float volume, float presence,
                              float deep, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMiddle(mid, immediate);
        amp.setTreble(treble, immediate);
        amp.setVolume(volume, immediate);
        amp.setPresence(presence, immediate);
        amp.setDeep(deep, immediate);
        stage2.setGain(gain, immediate);
        tone.setBass(bass, immediate);
        tone.setMiddle(mid, immediate);
        tone.setTreble(treble, immediate);
        tone.setVolume(volume, immediate);
        power.setPresence(presence, immediate);
        power.setDeep(deep, immediate);
    };
    setKnobs(0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), m(kBlock), a(kBlock), b(kBlock);
    for (int block = 0; block < 30; ++block) {
        // Three blocks run with settled controls before every knob starts to glide. The remaining
        // 27 blocks then compare the smoothing as well, which must advance by the same amount per
        // block in both chains.
        if (block == 3) {
            setKnobs(0.9f, 0.2f, 0.8f, 0.3f, 0.9f, 0.8f, 0.1f, false);
        }
        inL = noise(kBlock, 500u + static_cast<unsigned>(block));
        inR = noise(kBlock, 1500u + static_cast<unsigned>(block));
        // The right input has its own noise and a lower level, so an amp that read just one side,
        // or added the two without halving, would not match.
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            m[i] = 0.5f * inL[i] + 0.5f * inR[i];
        }
        // The order is part of what is checked: the triode stages are nonlinear, so swapping a
        // stage with a filter or a level would change the result.
        stage1.process(m.data(), a.data());
        stage2.process(a.data(), a.data());
        stage3.process(a.data(), a.data());
        tone.process(a.data(), a.data());
        driver.process(a.data(), b.data());
        power.process(b.data(), b.data());
        eq.process(b.data(), b.data());
        for (float& v : b) {
            v *= 0.3569023609f;
        }
        // ASSERT stops at the first block that differs. The states carry over, so later blocks
        // would only repeat the same mismatch.
        ASSERT_EQ(outL, b) << "block " << block;
        ASSERT_EQ(outR, b) << "block " << block;
    }
}

TEST(DiezelVh4Ch3, TheControlsMoveTheSoundAndTheGainIsHeldToItsRange) {
    // A case works in one of two ways, chosen by sameAs: a number asks for output identical to
    // that setting, NaN asks for output that differs from the amp with all controls at 0.5.
    struct Case {
        const char* name;
        void (DiezelVh4Ch3::*setter)(float, bool);
        float value;
        float sameAs; // a value that must sound the same, or NaN when the value must change the sound
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"gain 1.4 acts as 1", &DiezelVh4Ch3::setGain, 1.4f, 1.0f},
        {"gain -0.2 acts as 0", &DiezelVh4Ch3::setGain, -0.2f, 0.0f},
        {"presence 3 acts as 1", &DiezelVh4Ch3::setPresence, 3.0f, 1.0f},
        {"bass NaN acts as 0", &DiezelVh4Ch3::setBass, nan, 0.0f},
        {"gain", &DiezelVh4Ch3::setGain, 1.0f, nan},
        {"bass", &DiezelVh4Ch3::setBass, 1.0f, nan},
        {"middle", &DiezelVh4Ch3::setMiddle, 0.0f, nan},
        {"treble", &DiezelVh4Ch3::setTreble, 1.0f, nan},
        {"volume", &DiezelVh4Ch3::setVolume, 1.0f, nan},
        {"presence", &DiezelVh4Ch3::setPresence, 0.0f, nan},
        {"deep", &DiezelVh4Ch3::setDeep, 1.0f, nan},
    };
    DiezelVh4Ch3 reference(kBlock, kRate);
    initialise(reference);
    // Every run in this test uses the same default seed, level and length, so the sequences can be
    // compared sample by sample.
    const std::vector<float> base = runNoise(reference, 12, 0.5f);
    for (const Case& c : cases) {
        DiezelVh4Ch3 a(kBlock, kRate);
        initialise(a);
        (a.*c.setter)(c.value, true);
        const std::vector<float> got = runNoise(a, 12, 0.5f);
        // NaN compares unequal to everything, itself included, so the marker can only be
        // recognised with isnan.
        if (std::isnan(c.sameAs)) {
            double diff = 0.0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                diff = std::max(diff, double(std::fabs(got[i] - base[i])));
            }
            EXPECT_GT(diff, 1e-3) << c.name;
        } else {
            // The comparison amp is new as well, since one that had already played would differ
            // through its filter states.
            DiezelVh4Ch3 b(kBlock, kRate);
            initialise(b);
            (b.*c.setter)(c.sameAs, true);
            EXPECT_EQ(got, runNoise(b, 12, 0.5f)) << c.name;
        }
    }
    // The bass goes on along its taper past 1 (2.43 into the network at 1.2, against 1 at 1).
    DiezelVh4Ch3 over(kBlock, kRate), end(kBlock, kRate);
    initialise(over);
    initialise(end);
    // Unlike the gain and presence cases above, bass is not held at 1, so a clamp added to its
    // setter would make these two runs equal and fail here.
    over.setBass(1.2f, true);
    end.setBass(1.0f, true);
    EXPECT_NE(runNoise(over, 12, 0.5f), runNoise(end, 12, 0.5f)) << "bass 1.2 is not 1";
}

TEST(DiezelVh4Ch3, ImmediateJumpsAndOtherwiseTheVolumeGlides) {
    DiezelVh4Ch3 jumped(kBlock, kRate), glided(kBlock, kRate);
    initialise(jumped);
    initialise(glided);
    jumped.setVolume(1.0f, true);
    glided.setVolume(1.0f, false);
    const std::vector<float> a = runNoise(jumped, 80, 0.3f), b = runNoise(glided, 80, 0.3f);
    const std::vector<float> firstA(a.begin(), a.begin() + kBlock), firstB(b.begin(), b.begin() + kBlock);
    // One block lasts 256 / 44100 s, about 5.8 ms, well short of the 20 ms glide, so the gliding
    // amp must still be quieter than the one that jumped.
    EXPECT_LT(peakOf(firstB), 0.9f * peakOf(firstA)) << "the 20 ms glide has barely begun";
    double lastDiff = 0.0;
    for (std::size_t i = a.size() - kBlock; i < a.size(); ++i) {
        // Only the last block is compared, and the limit is a share of the output's own peak, so
        // it does not depend on the amp's absolute level.
        lastDiff = std::max(lastDiff, double(std::fabs(a[i] - b[i])));
    }
    EXPECT_LT(lastDiff, 0.02 * peakOf(a, a.size() - kBlock)) << "the glide has arrived after 0.46 s";
}

TEST(DiezelVh4Ch3, ResetClearsTheFilterStates) {
    DiezelVh4Ch3 amp(kBlock, kRate), kept(kBlock, kRate);
    initialise(amp);
    initialise(kept);
    // The outputs are dropped; the runs only load both amps with the same loud history, so that
    // the reset is the sole difference between them.
    runNoise(amp, 10, 2.0f);
    runNoise(kept, 10, 2.0f);
    amp.reset();
    std::vector<float> silence(kBlock, 0.0f), out(kBlock), keptOut(kBlock);
    amp.processMono(silence.data(), out.data());
    kept.processMono(silence.data(), keptOut.data());
    // What is left after a reset comes from the states it keeps (the tone stack's high-pass).
    EXPECT_LT(peakOf(out), 0.5f * peakOf(keptOut)) << "no loud tail after reset";
}

TEST(DiezelVh4Ch3, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    DiezelVh4Ch3 amp(kBlock, kRate);
    initialise(amp);
    // Allocated before the checked calls, because the processing callback may not allocate.
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            // The comparison bad > 0.5f picks the path: large values and +infinity jump, while
            // NaN, for which it is false, glides along with small and negative values. NaN thus
            // reaches the smoothers as a target.
            for (auto setter :
                 {&DiezelVh4Ch3::setGain, &DiezelVh4Ch3::setBass, &DiezelVh4Ch3::setMiddle, &DiezelVh4Ch3::setTreble,
                  &DiezelVh4Ch3::setVolume, &DiezelVh4Ch3::setPresence, &DiezelVh4Ch3::setDeep}) {
                (amp.*setter)(bad, bad > 0.5f);
            }
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// The third stage's level after its core is the float nearest 10^-0.5625 (0.2738419634), not the
// float of its eight-digit decimal (one step lower).
TEST(DiezelVh4Ch3Stage3, OutputLevelIsTheFloatNearestItsPowerOfTen) {
    // 10^-0.5625 is -11.25 dB. Exact equality is needed here: floats of this size are about
    // 2.98e-8 apart, so the neighbour one step lower would still pass the 3e-8 tolerance of the
    // next check.
    EXPECT_EQ(DiezelVh4Ch3Stage3::kOutputLevel, static_cast<float>(std::pow(10.0, -0.5625)));
    EXPECT_NEAR(DiezelVh4Ch3Stage3::kOutputLevel, 0.27384196f, 3e-8f);
}

TEST(DiezelVh4Ch3Tonestack, VolumeZeroMutesAndBassShapesTheLows) {
    // The network's gain on a sine after a second, dB.
    auto gainDb = [](float bass, float volume, double freqHz) {
        // A new stack for each measurement keeps one sine's tail out of the next. Middle and
        // treble stay as built, so differences between results come from bass, volume and
        // frequency alone.
        DiezelVh4Ch3Tonestack stack(kBlock, kRate);
        stack.setBass(bass, true);
        stack.setVolume(volume, true);
        std::vector<float> x(kBlock), y(kBlock);
        double in2 = 0.0, out2 = 0.0;
        for (int b = 0; b < 172; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                x[i] = static_cast<float>(0.25 * std::sin(2.0 * kPi * freqHz * (b * kBlock + i) / kRate));
            }
            stack.process(x.data(), y.data());
            // The first half of the run, about 0.5 s, is left out so that the filters' start does
            // not count.
            if (b >= 86) {
                for (int i = 0; i < kBlock; ++i) {
                    in2 += double(x[i]) * x[i];
                    out2 += double(y[i]) * y[i];
                }
            }
        }
        // A muted stack may return exact zeros, and the logarithm of 0 is minus infinity. The
        // floor keeps the result finite: the input sum is roughly 0.03125 * 22016 = 688, so
        // silence reads about -3028 dB, far below the -200 dB limit.
        return 10.0 * std::log10(std::max(out2, 1e-300) / in2);
    };
    EXPECT_LT(gainDb(0.5f, 0.0f, 500.0), -200.0) << "volume 0 mutes";
    // Both sides are measured at the same volume, so the volume's own gain cancels and the 6 dB,
    // about a doubling of amplitude, is due to bass alone.
    EXPECT_GT(gainDb(1.0f, 1.0f, 80.0), gainDb(0.0f, 1.0f, 80.0) + 6.0) << "bass lifts the lows";
    EXPECT_LT(std::fabs(gainDb(1.0f, 1.0f, 3000.0) - gainDb(0.0f, 1.0f, 3000.0)), 3.0) << "and little of the top";
}

// Bass, middle and treble are the three pots of the tone stack (its volume at 0.5): the table is that
// stack's response, met through the whole amp at a level where it is linear enough.
TEST(DiezelVh4Ch3, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Each row holds a frequency and three gains in dB. The middle gain is the same for all three
    // knobs, for example -20.12 at 100 Hz, because there every control is at 0.5. The outer two
    // show one knob's reach: bass spans 19.5 dB at 100 Hz but only 0.08 dB at 5000 Hz. Treble at
    // 500 Hz is lowest in the middle, so the gains need not rise steadily with the knob.
    const std::vector<amptest::ToneKnob<DiezelVh4Ch3>> knobs = {{"bass",
                                                                 &DiezelVh4Ch3::setBass,
                                                                 {{100.0, -36.52, -20.12, -17.05},
                                                                  {500.0, -28.72, -30.16, -31.80},
                                                                  {2000.0, -19.35, -19.78, -19.81},
                                                                  {5000.0, -14.61, -14.68, -14.69}}},
                                                                {"middle",
                                                                 &DiezelVh4Ch3::setMiddle,
                                                                 {{100.0, -20.53, -20.12, -19.73},
                                                                  {500.0, -33.88, -30.16, -27.68},
                                                                  {2000.0, -20.71, -19.78, -18.98},
                                                                  {5000.0, -15.44, -14.68, -14.04}}},
                                                                {"treble",
                                                                 &DiezelVh4Ch3::setTreble,
                                                                 {{100.0, -18.82, -20.12, -21.27},
                                                                  {500.0, -26.98, -30.16, -27.86},
                                                                  {2000.0, -32.41, -19.78, -14.74},
                                                                  {5000.0, -30.91, -14.68, -9.15}}}};
    for (const amptest::ToneKnob<DiezelVh4Ch3>& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            // Each point of the table gets its own amp, with one knob moved immediately from the
            // common setting, so neither a glide nor an earlier tone disturbs the measurement.
            DiezelVh4Ch3 amp(kBlock, kRate);
            initialise(amp);
            (amp.*knob.set)(position, true);
            std::vector<float> out(static_cast<std::size_t>(kBlock));
            // The measurement works on one buffer in place, whereas processMono writes to a second
            // one, so the output is copied back.
            const auto run = [&](float* x) {
                amp.processMono(x, out.data());
                std::copy(out.begin(), out.end(), x);
            };
            return dspmeasure::toDb(dspmeasure::fundamentalGain(run, kBlock, kRate, hz, 1e-4, 2.0));
        });
    }
}

} // namespace

// The triode core's chunked cascades and vector curve against the plain form: both cascades over
// the whole block and the curve's own call on every sample, bit for bit, over loud blocks that reach
// the curve's ends and then a block with a NaN in it (which the curve's call reads as 0).
TEST(DiezelVh4Ch3TriodeCore, EqualsTheWholeBlockCascadesAndTheCurvesCallBitForBit) {
    constexpr int kCoreBlock = 200;
    constexpr int kFactor = Vh4Ch3TriodeCore<94>::kFactor;
    Vh4Ch3TriodeCore<94> core(kCoreBlock, widened_spline::splineOf<94, tables::kVh4Ch3Stage1Curve>());
    WideSpline<94> curve(tables::kVh4Ch3Stage1Curve);
    // Both filters live outside the block loop, as their states must run on from block to block
    // just as the core's do.
    UpDownSampler::UpSampleFilter36 up;
    UpDownSampler::UpSampleFilter36 down;
    std::vector<float> over(static_cast<std::size_t>(kFactor * kCoreBlock));
    std::vector<float> block(static_cast<std::size_t>(kCoreBlock));
    std::vector<float> expected(block.size());
    for (int b = 0; b < 5; ++b) {
        for (int i = 0; i < kCoreBlock; ++i) {
            // The second sine restarts with every block, so the level grows from 0 to at most 40 *
            // sin(0.0007 * 199), about 5.6, and drops back at the next block.
            block[static_cast<std::size_t>(i)] =
                static_cast<float>(40.0 * std::sin(0.031 * (b * kCoreBlock + i)) * std::sin(0.0007 * i));
        }
        // The NaN arrives in the fourth of five blocks, so the last block also compares what the
        // filters' states hold afterwards.
        if (b == 3) {
            block[77] = std::numeric_limits<float>::quiet_NaN();
        }
        // The rate is raised by holding: each input sample is repeated kFactor times, not followed
        // by zeros, so no make-up gain is needed after the filter.
        for (std::size_t i = 0; i < over.size(); ++i) {
            over[i] = block[i / kFactor];
        }
        up.process(over.data(), over.data() + over.size(), over.data());
        for (float& x : over) {
            x = curve(x);
        }
        down.process(over.data(), over.data() + over.size(), over.data());
        for (std::size_t i = 0; i < block.size(); ++i) {
            // Keeps the first of each group of kFactor samples. Taking another one of the group
            // would shift the result in time and break the equality.
            expected[i] = over[kFactor * i];
        }
        // The core overwrites its block, so the expected values have to be worked out from it
        // beforehand.
        core.process(block.data());
        for (std::size_t i = 0; i < block.size(); ++i) {
            // Bit patterns are compared because NaN is not equal to itself under ==, while 0 and
            // -0 are; this way matching NaNs pass and a changed sign of zero is caught.
            ASSERT_EQ(bitsOf(block[i]), bitsOf(expected[i])) << "block " << b << " sample " << i;
        }
    }
}
