#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Lirrow/Lirrow.h"
#include "amp/common/SharedToneStack.h"
#include "dsp4-math/BqBandPass.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

void initialise(Lirrow& amp, float strDyn) {
    amp.setGain(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setStrDyn(strDyn, true);
    amp.setStrDynFreq(5125.0f, true);
}

std::vector<float> play(Lirrow& amp, const std::vector<float>& in, int block) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i, out.data() + i);
    }
    return out;
}

std::vector<float> sine(double hz, int count, float amplitude) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * i / kRate));
    }
    return v;
}

using dspmeasure::rms;

// The block, step by step from its own figures: input scale 1 / 4.2426, the gain, dynamics and
// frequency smoothers starting at 30, 0 and 5125 Hz (0.1 s, stepped once a block), the three
// band-passes at -0.1 dB, 5120 Hz, Q 0.707 retuned to the smoothed frequency, the 10 kHz and 1 Hz
// followers of the band's magnitude (held to 0 .. 1) taking the larger, the envelope's share of the
// band taken from the main signal, the tone stack sample by sample, and x 7.5714283.
class LirrowSteps {
public:
    LirrowSteps(int blockSize, float sampleRate)
        : n_(blockSize), tone_(buildSharedToneStack(blockSize, sampleRate)),
          gain_(30.0f, TimeConstantSec{0.1f}, sampleRate / static_cast<float>(blockSize)),
          strDyn_(0.0f, TimeConstantSec{0.1f}, sampleRate / static_cast<float>(blockSize)),
          freq_(5125.0f, TimeConstantSec{0.1f}, sampleRate / static_cast<float>(blockSize)),
          band_(-0.1f, 5120.0f, 0.707f, sampleRate), detector1_(-0.1f, 5120.0f, 0.707f, sampleRate),
          detector2_(-0.1f, 5120.0f, 0.707f, sampleRate), fast_(10000.0f, sampleRate), slow_(1.0f, sampleRate) {}

    void setGain(float v, bool immediate) { gain_.setTarget(20.0f * v, immediate); }
    void setStrDyn(float v, bool immediate) { strDyn_.setTarget(125.89f * v, immediate); }
    void setStrDynFreq(float hz, bool immediate) { freq_.setTarget(hz, immediate); }
    void setBass(float v) { tone_.setControl1(v); }

    void process(const float* x1, const float* x2, float* y) {
        const float k = 1.0f / 4.2426f;
        const float g = gain_.process();
        const float f = freq_.process();
        band_.setFreq(f);
        detector1_.setFreq(f);
        detector2_.setFreq(f);
        std::vector<float> main(static_cast<std::size_t>(n_)), band(main.size()), detector(main.size());
        for (int i = 0; i < n_; ++i) {
            main[i] = g * x2[i] * k;
            detector[i] = x1[i] * k;
        }
        band_.process(main.data(), main.data() + n_, band.data());
        const float s = strDyn_.process();
        detector1_.process(detector.data(), detector.data() + n_, detector.data());
        detector2_.process(detector.data(), detector.data() + n_, detector.data());
        for (int i = 0; i < n_; ++i) {
            const float r = std::max(std::min(std::fabs(s * detector[i]), 1.0f), 0.0f);
            const float fast = fast_.process(r);
            const float slow = slow_.process(r);
            const float env = fast > slow ? fast : slow;
            fast_.setState(env);
            slow_.setState(env);
            detector[i] = env;
        }
        for (int i = 0; i < n_; ++i) {
            band[i] = detector[i] * band[i];
            main[i] = main[i] - band[i];
        }
        for (int i = 0; i < n_; ++i) {
            main[i] = tone_.processSmoothed(main[i]);
        }
        for (int i = 0; i < n_; ++i) {
            y[i] = main[i] * 7.5714283f;
        }
    }

private:
    int n_;
    ThreeDli tone_;
    SmoothedValue gain_;
    SmoothedValue strDyn_;
    SmoothedValue freq_;
    BqBandPass band_;
    BqBandPass detector1_;
    BqBandPass detector2_;
    OnePoleLpf fast_;
    OnePoleLpf slow_;
};

// Bit for bit against the steps: from construction on its own start values, then with the knobs
// initialised, and while the gain, the dynamics and their frequency glide to a set; the detector input is not the
// main one, so a swapped pair shows.
TEST(Lirrow, TheBlockIsItsStepsBitForBit) {
    const int blocks = 60;
    const std::vector<float> detector = noise(kBlock * blocks, 11u), main = noise(kBlock * blocks, 12u);
    struct Case {
        const char* name;
        bool initialise;
    };
    for (const Case c : {Case{"start values", false}, Case{"initialised, then set", true}}) {
        SCOPED_TRACE(c.name);
        Lirrow amp(kBlock, kRate, 1.0f);
        LirrowSteps steps(kBlock, kRate);
        if (c.initialise) {
            amp.setGain(0.7f, true);
            steps.setGain(0.7f, true);
            amp.setStrDyn(0.9f, true);
            steps.setStrDyn(0.9f, true);
        }
        std::vector<float> a(kBlock), b(kBlock);
        for (int block = 0; block < blocks; ++block) {
            if (block == blocks / 3) {
                amp.setGain(0.2f, false);
                steps.setGain(0.2f, false);
                amp.setStrDyn(0.4f, false);
                steps.setStrDyn(0.4f, false);
                amp.setStrDynFreq(5800.0f, false);
                steps.setStrDynFreq(5800.0f, false);
                amp.setBass(0.9f, false);
                steps.setBass(0.9f);
            }
            const std::size_t at = static_cast<std::size_t>(block) * kBlock;
            amp.process(detector.data() + at, main.data() + at, a.data());
            steps.process(detector.data() + at, main.data() + at, b.data());
            ASSERT_EQ(a, b) << "block " << block;
        }
        EXPECT_GT(amp.envelope(), 0.0f) << "the dynamics took part";
    }
}

TEST(Lirrow, HardPlayingDucksTheDynamicsBand) {
    const std::vector<float> pick = sine(5125.0, kBlock * 200, 0.5f);
    Lirrow open(kBlock, kRate, 1.0f), ducked(kBlock, kRate, 1.0f);
    initialise(open, 0.0f);
    initialise(ducked, 1.0f);
    const std::vector<float> a = play(open, pick, kBlock), b = play(ducked, pick, kBlock);
    EXPECT_EQ(open.envelope(), 0.0f) << "no string dynamics, no ducking";
    EXPECT_NEAR(ducked.envelope(), 1.0f, 1e-3f) << "a loud band drives the envelope to its limit";
    EXPECT_LT(rms(b, b.size() / 2), 0.1 * rms(a, a.size() / 2)) << "and removes the band";
    // Far below the band the dynamics change little.
    const std::vector<float> low = sine(200.0, kBlock * 200, 0.5f);
    Lirrow lowOpen(kBlock, kRate, 1.0f), lowDucked(kBlock, kRate, 1.0f);
    initialise(lowOpen, 0.0f);
    initialise(lowDucked, 1.0f);
    const std::vector<float> c = play(lowOpen, low, kBlock), d = play(lowDucked, low, kBlock);
    EXPECT_NEAR(rms(d, d.size() / 2), rms(c, c.size() / 2), 0.05 * rms(c, c.size() / 2));
}

TEST(Lirrow, GainZeroSilencesAndSettingsHoldTheirLimits) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        Lirrow amp(kBlock, kRate, 1.0f);
        initialise(amp, 0.8f);
        adjust(amp);
        return play(amp, in, kBlock);
    };
    const std::vector<float> silent = run([](Lirrow& a) { a.setGain(0.0f, true); });
    EXPECT_EQ(silent, std::vector<float>(silent.size(), 0.0f));
    EXPECT_EQ(run([](Lirrow& a) { a.setStrDynFreq(3000.0f, true); }),
              run([](Lirrow& a) { a.setStrDynFreq(4000.0f, true); }));
    EXPECT_EQ(run([](Lirrow& a) { a.setStrDynFreq(9000.0f, true); }),
              run([](Lirrow& a) { a.setStrDynFreq(7000.0f, true); }));
    EXPECT_EQ(run([](Lirrow& a) { a.setGain(2.0f, true); }), run([](Lirrow& a) { a.setGain(1.0f, true); }));
    // Every knob holds its travel: a string dynamics of 2 (which its unit stores and passes on as
    // given) plays as 1, a gain of -1 as 0.
    amptest::expectKnobsHeldAtBothEnds<Lirrow>({{"gain", &Lirrow::setGain, 0.0f, 1.0f},
                                                {"bass", &Lirrow::setBass, 0.0f, 1.0f},
                                                {"mid", &Lirrow::setMid, 0.0f, 1.0f},
                                                {"treb", &Lirrow::setTreb, 0.0f, 1.0f},
                                                {"strdyn", &Lirrow::setStrDyn, 0.0f, 1.0f}},
                                               run, 1.0f);
    // Immediate jumps; otherwise the gain glides (0.1 s at the block rate) and arrives.
    const std::vector<float> jumped = run([](Lirrow& a) { a.setGain(1.0f, true); });
    const std::vector<float> glided = run([](Lirrow& a) { a.setGain(1.0f, false); });
    EXPECT_LT(rms(std::vector<float>(glided.begin(), glided.begin() + kBlock), 0),
              rms(std::vector<float>(jumped.begin(), jumped.begin() + kBlock), 0));
}

// A fresh amp plays on its own start values until a setter reaches it: silence in gives exact
// silence out, and while its string-dynamics smoother has stayed at 0 even hard playing in the
// dynamics band leaves the ducking envelope at 0, so nothing is taken from the band.
TEST(Lirrow, AFreshAmpIsSilentOnSilenceAndDucksNothingUntilItsDynamicsRise) {
    Lirrow quiet(kBlock, kRate, 1.0f);
    const std::vector<float> silence(kBlock * 20, 0.0f);
    EXPECT_EQ(play(quiet, silence, kBlock), silence);
    Lirrow fresh(kBlock, kRate, 1.0f);
    const std::vector<float> pick = sine(5125.0, kBlock, 1.0f);
    std::vector<float> out(kBlock);
    for (int block = 0; block < 50; ++block) {
        fresh.process(pick.data(), pick.data(), out.data());
        ASSERT_EQ(fresh.envelope(), 0.0f) << "block " << block;
    }
    EXPECT_GT(rms(out, 0), 0.1) << "the band itself is played";
}

TEST(Lirrow, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    Lirrow blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks, 0.7f);
    initialise(samples, 0.7f);
    const std::vector<float> a = play(blocks, in, 13), b = play(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(a[i], b[i]) << i;
    }
}

TEST(Lirrow, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Lirrow amp(kBlock, kRate, 1.0f);
    initialise(amp, 0.5f);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setStrDyn(bad, true);
        amp.setStrDynFreq(bad, false);
        amptest::expectBlocksBounded(

            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in, out.data());

                return out;
            },

            loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble are the three controls of the shared three-band tone table (a splitter's
// band gains and crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's
// own points, met with the string dynamics off and a sine quiet enough for the amp to be linear.
TEST(Lirrow, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    struct Knob {
        const char* name;
        void (Lirrow::*set)(float, bool);
        std::vector<amptest::ResponseRow> rows;
    };
    const Knob knobs[] = {{"bass",
                           &Lirrow::setBass,
                           {{100.0, -6.85, 0.00, 11.38},
                            {500.0, -0.50, 0.00, 5.53},
                            {2000.0, 0.19, 0.00, -0.33},
                            {5000.0, 0.06, 0.00, -0.20}}},
                          {"mid",
                           &Lirrow::setMid,
                           {{100.0, -0.68, 0.00, 4.85},
                            {500.0, -7.37, 0.00, 10.97},
                            {2000.0, -5.51, 0.00, 10.15},
                            {5000.0, -2.15, 0.00, 6.80}}},
                          {"treble",
                           &Lirrow::setTreb,
                           {{100.0, -0.01, 0.00, 0.08},
                            {500.0, -0.15, 0.00, 1.55},
                            {2000.0, -1.80, 0.00, 7.29},
                            {5000.0, -5.18, 0.00, 9.97}}}};
    for (const Knob& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Lirrow amp(kBlock, kRate, 1.0f);
            initialise(amp, 0.0f);
            (amp.*knob.set)(position, true);
            std::vector<float> out(static_cast<std::size_t>(kBlock));
            const auto run = [&](float* x) {
                amp.process(x, x, out.data());
                std::copy(out.begin(), out.end(), x);
            };
            return dspmeasure::toDb(dspmeasure::fundamentalGain(run, kBlock, kRate, hz, 0.01, 2.0));
        });
    }
}

// The amp as its units drive it: the inputs' mean into its input buffer, as both the detector and
// the main input, the output copied to both sides.
struct LirrowUnit {
    LirrowUnit(int blockSize, float sampleRate, float level) : amp(blockSize, sampleRate, level), size(blockSize) {}

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        float* mono = amp.getInputBuffer();
        for (int i = 0; i < size; ++i) {
            mono[i] = (inL[i] + inR[i]) * 0.5f;
        }
        amp.process(mono, mono, outL);
        std::copy(outL, outL + size, outR);
    }

    Lirrow amp;
    int size;
};

// The level the amp is built with scales its input (k = level / 4.2426) and nothing else, on the
// detector as on the main signal, with the string dynamics taking part.
TEST(Lirrow, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<LirrowUnit>([](LirrowUnit& unit) {
        initialise(unit.amp, 1.0f);
        unit.amp.setGain(1.0f, true);
    });
}

} // namespace
