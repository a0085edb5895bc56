/*
 * Steps low-frequency oscillators and two slow random sources sample by sample. The shared Lfo
 * tests build their waveforms through the table in oscillators(), so a new row there is covered
 * without a new test. Many checks run two objects side by side, which works only while both are
 * built alike and advanced by the same number of samples. The waveform tests after them compare
 * against formulas, or against short hand-made tables at a period of 8 samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "BitPattern.h"
#include "dsp4-math/LfoAbsSine.h"
#include "dsp4-math/LfoPWM.h"
#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/LfoSawtooth.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoSineSync.h"
#include "dsp4-math/LfoTransform.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/LfoTriangleContinuous.h"
#include "dsp4-math/LfsrNoise.h"
#include "dsp4-math/RandomGlide.h"
#include "dsp4-math/SteppedLFO.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr double kPi = 3.141592653589793;

// One row of the shared tests: a name, a factory and the bounds the waveform reaches at amplitude
// 1 and offset 0.
struct Oscillator {
    const char* name;
    // Returns a new oscillator at each call, so a test can hold several independent ones of the
    // same kind.
    std::function<std::unique_ptr<Lfo>(float freqHz, float phaseDeg, float sampleRate)> make;
    float min;
    float max;
};

// The table is built once, on the first call, and shared by reference. Some tests skip rows by
// comparing the name, so renaming a row also means changing those comparisons.
const std::vector<Oscillator>& oscillators() {
    static const std::vector<Oscillator> all = {
        {"LfoSine", [](float f, float p, float fs) { return std::make_unique<LfoSine>(f, p, fs, 1.0f, 0.0f); }, -1, 1},
        {"LfoSineAccurate",
         [](float f, float p, float fs) { return std::make_unique<LfoSineAccurate>(f, p, fs, 1.0f, 0.0f); }, -1, 1},
        {"LfoTriangle", [](float f, float p, float fs) { return std::make_unique<LfoTriangle>(f, p, fs, 1.0f, 0.0f); },
         -1, 1},
        {"LfoPWM", [](float f, float p, float fs) { return std::make_unique<LfoPWM>(f, p, fs, 1.0f, 0.0f, 0.3f); }, -1,
         1},
        {"LfoSawtooth",
         [](float f, float p, float fs) { return std::make_unique<LfoSawtooth>(f, p, fs, 1.0f, 0.0f, 0.8f); }, -1, 1},
        {"LfoTriangleContinuous",
         [](float f, float p, float fs) { return std::make_unique<LfoTriangleContinuous>(f, p, fs, 1.0f, 0.0f); }, -1,
         1},
        {"LfoAbsSine", [](float f, float p, float fs) { return std::make_unique<LfoAbsSine>(f, p, fs, 1.0f, 0.0f); },
         -1, 1},
        {"LfoSineSync", [](float f, float p, float fs) { return std::make_unique<LfoSineSync>(f, p, fs, 1.0f, 0.0f); },
         -1, 1},
        {"LfoSquareSync",
         [](float f, float p, float fs) { return std::make_unique<LfoSquareSync>(f, p, fs, 1.0f, 0.0f); }, -1, 1},
        {"SteppedLFO", [](float f, float p, float fs) { return std::make_unique<SteppedLFO>(f, p, fs, 1.0f, 0.0f, 5); },
         -1, 1},
        {"LfoTransform triangle",
         [](float f, float p, float fs) { return std::make_unique<LfoTransform>(f, p, fs, 0.0f, 1.0f, 0.0f); }, -1, 1},
        {"LfoTransform sine",
         [](float f, float p, float fs) { return std::make_unique<LfoTransform>(f, p, fs, 0.5f, 1.0f, 0.0f); }, -1, 1},
        {"LfoTransform square",
         [](float f, float p, float fs) { return std::make_unique<LfoTransform>(f, p, fs, 1.0f, 1.0f, 0.0f); }, -1, 1},
    };
    return all;
}

// Advances the oscillator by count samples and leaves it there. Tests also call it for that effect
// alone and drop the result.
std::vector<float> run(Lfo& lfo, int count) {
    std::vector<float> out(static_cast<std::size_t>(count));
    for (float& v : out) {
        v = lfo.process();
    }
    return out;
}

// Upward crossings of the midpoint between the extremes: one per period.
int cycles(const std::vector<float>& signal) {
    // The midpoint is taken from the signal itself, so an offset does not disturb the count. The
    // signal must hold at least one sample.
    float lo = signal[0];
    float hi = signal[0];
    for (float v : signal) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    const float mid = 0.5f * (lo + hi);
    int count = 0;
    for (std::size_t n = 1; n < signal.size(); ++n) {
        // Strictly below, then at or above: a rise that lands exactly on the midpoint counts once,
        // and a constant signal counts as 0.
        count += signal[n - 1] < mid && signal[n] >= mid ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(ParabolicSine, StaysWithinAThousandthOfTheSine) {
    // One full period, from -π to π, in steps of 0.001.
    for (double p = -kPi; p <= kPi; p += 0.001) {
        ASSERT_NEAR(parabolicSine(static_cast<float>(p)), std::sin(p), 1.1e-3) << "phase " << p;
    }
}

TEST(Lfo, EveryWaveformRunsAtItsRateBetweenItsBounds) {
    for (const auto& osc : oscillators()) {
        auto lfo = osc.make(5.0f, 0.0f, kFs);
        // Two seconds at 5 Hz hold ten periods. The count may be off by one, because a crossing
        // can fall on either end of the stretch.
        const std::vector<float> out = run(*lfo, static_cast<int>(2 * kFs) + 1);
        const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
        EXPECT_NEAR(*lo, osc.min, 0.01f) << osc.name;
        EXPECT_NEAR(*hi, osc.max, 0.01f) << osc.name;
        EXPECT_NEAR(cycles(out), 10, 1) << osc.name;
        EXPECT_EQ(lfo->getFreq(), 5.0f) << osc.name;
    }
}

TEST(Lfo, AmplitudeAndOffsetScaleEveryWaveform) {
    for (const auto& osc : oscillators()) {
        auto plain = osc.make(3.0f, 30.0f, kFs);
        auto scaled = osc.make(3.0f, 30.0f, kFs);
        scaled->setAmplitude(0.25f);
        scaled->setOffset(2.0f);
        // SteppedLFO's smoother starts at 0 and needs a few time constants to reach its level.
        run(*plain, 2000);
        run(*scaled, 2000);
        for (int n = 0; n < 20000; ++n) {
            // Amplitude is applied first and the offset added after it: a plain value of 1 becomes
            // 2.25 and -1 becomes 1.75.
            ASSERT_NEAR(scaled->process(), 0.25f * plain->process() + 2.0f, 1e-4f) << osc.name << " sample " << n;
        }
    }
}

TEST(Lfo, FrequenciesAboveHalfTheSampleRateAreLimitedToIt) {
    for (const auto& osc : oscillators()) {
        if (std::string(osc.name) == "LfoTriangleContinuous") {
            continue; // the one waveform without the limit
        }
        auto limited = osc.make(1.0f, 0.0f, 44100.0f);
        auto half = osc.make(1.0f, 0.0f, 44100.0f);
        limited->setFreq(30000.0f);
        half->setFreq(22050.0f);
        // getFreq() returns the limited rate, not the 30000 Hz asked for.
        EXPECT_EQ(limited->getFreq(), 22050.0f) << osc.name;
        for (int n = 0; n < 64; ++n) {
            // Exact equality is possible because both objects end up with the same rate and start
            // from the same state.
            ASSERT_EQ(limited->process(), half->process()) << osc.name << " sample " << n;
        }
    }
}

TEST(Lfo, ResetRestartsAtThePhaseOffset) {
    for (const auto& osc : oscillators()) {
        const std::string name = osc.name;
        // Their smoothers keep their state across a reset (a new LfoTransform's shape glides in
        // from the triangle; at shape 0 there is no glide).
        if (name == "SteppedLFO" || name == "LfoTransform sine" || name == "LfoTransform square") {
            continue;
        }
        auto used = osc.make(7.0f, 60.0f, kFs);
        auto fresh = osc.make(7.0f, 60.0f, kFs);
        // At 7 Hz a period is about 6857 samples, so 12345 samples stop about 1.8 periods in. The
        // reset has to go back to 60°, not to 0°.
        run(*used, 12345);
        used->reset();
        for (int n = 0; n < 5000; ++n) {
            ASSERT_NEAR(used->process(), fresh->process(), 1e-4f) << osc.name << " sample " << n;
        }
    }
}

TEST(Lfo, PhaseChangesShiftTheRunningWaveform) {
    for (const auto& osc : oscillators()) {
        const std::string name = osc.name;
        if (name == "SteppedLFO" || name == "LfoTriangleContinuous") {
            continue; // smoother state; absolute phase (tested with its table)
        }
        // Moving from 0° to 90° after n samples continues as an oscillator started at 90° would.
        auto moved = osc.make(4.0f, 0.0f, kFs);
        auto reference = osc.make(4.0f, 90.0f, kFs);
        run(*moved, 3000);
        run(*reference, 3000);
        // setPhase moves the running phase by the change of the offset. After 3000 samples at 4
        // Hz, a quarter period, this oscillator stands at 90° and the reference at 180°; adding
        // 90° brings them together. Setting the phase to 90° outright would leave them a quarter
        // period apart.
        moved->setPhase(90.0f);
        EXPECT_EQ(moved->getPhase(), 90.0f) << osc.name;
        for (int n = 0; n < 5000; ++n) {
            ASSERT_NEAR(moved->process(), reference->process(), 2e-3f) << osc.name << " sample " << n;
        }
    }
}

TEST(Lfo, OneBlockEqualsTwoHalfBlocksAndTheSampleForm) {
    for (const auto& osc : oscillators()) {
        auto whole = osc.make(11.0f, 45.0f, kFs);
        auto halves = osc.make(11.0f, 45.0f, kFs);
        auto single = osc.make(11.0f, 45.0f, kFs);
        std::vector<float> a(512);
        std::vector<float> b(512);
        whole->processBlock(a.data(), 512);
        halves->processBlock(b.data(), 256);
        halves->processBlock(b.data() + 256, 256);
        // Compared exactly, so the block form may not round differently from the sample form or
        // depend on where a block is split.
        EXPECT_EQ(a, b) << osc.name;
        EXPECT_EQ(a, run(*single, 512)) << osc.name;
    }
}

TEST(LfoSine, StartsAtItsPhaseAndPeaksAQuarterPeriodLater) {
    LfoSine sine(1.0f, 0.0f, 44100.0f, 1.0f, 0.0f);
    // process() advances the phase before it returns a value, so the first output is already one
    // step past the start.
    EXPECT_EQ(sine.process(), parabolicSine(6.2831855f / 44100.0f));
    float y = 0.0f;
    // Counting starts at 1 because one sample was taken above. 11025 samples in total are a
    // quarter of the 44100 in a period, so y ends on the peak.
    for (int n = 1; n < 11025; ++n) {
        y = sine.process();
    }
    EXPECT_NEAR(y, 1.0f, 1e-3f);

    LfoSine cosine(1.0f, 90.0f, 44100.0f, 1.0f, 0.0f);
    EXPECT_NEAR(cosine.process(), 1.0f, 1e-3f);
    LfoSine inverted(1.0f, 180.0f, 44100.0f, 1.0f, 0.0f);
    LfoSine upright(1.0f, 0.0f, 44100.0f, 1.0f, 0.0f);
    for (int n = 0; n < 1000; ++n) {
        ASSERT_NEAR(inverted.process(), -upright.process(), 1e-4f);
    }

    // A rate change continues from the same point of the waveform.
    LfoSine changing(2.0f, 0.0f, kFs, 1.0f, 0.0f);
    float previous = run(changing, 3333).back();
    changing.setFreq(20.0f);
    const float next = changing.process();
    // The allowed jump is the steepest step of a 20 Hz sine, about 0.0026, plus a margin for the
    // approximation. After 3333 samples at 2 Hz the phase is close to 50° and the value close to
    // 0.77, so a restart from phase 0 would be far outside it.
    EXPECT_LT(std::fabs(next - previous), 20.0 * 2 * kPi / kFs + 1e-4);
}

TEST(LfoCounterWaveforms, StepThroughTheirTablesSampleBySample) {
    struct Case {
        const char* name;
        std::unique_ptr<Lfo> lfo;
        std::vector<float> expected;
    };
    std::vector<Case> cases;
    // Period 8 at 8 Hz sampling.
    cases.push_back({"triangle from 0 rising",
                     std::make_unique<LfoTriangle>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f),
                     {0, 0.5f, 1, 0.5f, 0, -0.5f, -1, -0.5f, 0, 0.5f, 1}});
    // A width of 0.25 is 2 of 8 samples, yet three are high: positions 0, 1 and 2, because the
    // position equal to the width still counts as high.
    cases.push_back({"pulse width 0.25",
                     std::make_unique<LfoPWM>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f, 0.25f),
                     {1, 1, 1, -1, -1, -1, -1, -1, 1, 1, 1}});
    cases.push_back({"rising sawtooth",
                     std::make_unique<LfoSawtooth>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f, 1.0f),
                     {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f, -1}});
    cases.push_back({"falling sawtooth",
                     std::make_unique<LfoSawtooth>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f, 0.0f),
                     {1, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, 1}});
    // The last argument is the share of the period spent rising. At 0.25 the wave climbs from -1
    // to 1 in two samples and falls back in six, by a third each. At 1 it only rises and at 0 it
    // only falls.
    cases.push_back({"skewed sawtooth",
                     std::make_unique<LfoSawtooth>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f, 0.25f),
                     {-1, 0, 1, 2.0f / 3.0f, 1.0f / 3.0f, 0, -1.0f / 3.0f, -2.0f / 3.0f, -1}});
    cases.push_back({"continuous triangle",
                     std::make_unique<LfoTriangleContinuous>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f),
                     {0, 0.5f, 1, 0.5f, 0, -0.5f, -1, -0.5f, 0}});
    // Zero counts as positive, so both zero crossings of the triangle are high: five samples high
    // and three low.
    cases.push_back({"square from the triangle",
                     std::make_unique<LfoSquareSync>(1.0f, 0.0f, 8.0f, 1.0f, 0.0f),
                     {1, 1, 1, 1, 1, -1, -1, -1, 1}});
    for (auto& c : cases) {
        for (std::size_t n = 0; n < c.expected.size(); ++n) {
            EXPECT_FLOAT_EQ(c.lfo->process(), c.expected[n]) << c.name << " sample " << n;
        }
    }

    // Pulse width and skew take effect at once.
    LfoPWM pulse(1.0f, 0.0f, 8.0f, 1.0f, 0.0f, 0.5f);
    pulse.setPulseWidth(0.0f);
    // A width of 0 still leaves one high sample, by the same rule as in the table above.
    EXPECT_EQ(run(pulse, 8), (std::vector<float>{1, -1, -1, -1, -1, -1, -1, -1}));

    // The continuous triangle's phase is set absolutely.
    LfoTriangleContinuous absolute(1.0f, 0.0f, 8.0f, 1.0f, 0.0f);
    // Three samples move the oscillator off its start, so the values below show that setPhase
    // ignores where it was.
    run(absolute, 3);
    // Whole turns drop out: 810° is 90°, the top of the triangle. In the same way -90° below is
    // 270°, the bottom.
    absolute.setPhase(90.0f + 720.0f);
    EXPECT_FLOAT_EQ(absolute.process(), 1.0f);
    absolute.setPhase(-90.0f);
    EXPECT_FLOAT_EQ(absolute.process(), -1.0f);
}

TEST(LfoAbsSine, RectifiedSineAtTheOscillatorRate) {
    LfoAbsSine lfo(10.0f, 0.0f, kFs, 1.0f, 0.0f);
    for (int n = 1; n <= 9600; ++n) {
        // The sine runs at half the rate, so its absolute value gives one hump per period of 10
        // Hz; doubling and subtracting 1 stretches it to [-1, 1]. n starts at 1 because the first
        // output is one step past phase 0.
        const double expected = 2.0 * std::fabs(std::sin(kPi * 10.0 * n / kFs)) - 1.0;
        ASSERT_NEAR(lfo.process(), expected, 2.5e-3) << "sample " << n;
    }
}

TEST(LfoSineSync, SineThatSharesTheTrianglesTurningPoints) {
    LfoSineSync sine(10.0f, 0.0f, kFs, 1.0f, 0.0f);
    LfoTriangle triangle(10.0f, 0.0f, kFs, 1.0f, 0.0f);
    for (int n = 0; n < 9600; ++n) {
        const float t = triangle.process();
        const float s = sine.process();
        // The sine is a function of the triangle's value: 0 stays 0 and ±1 become ±1, so both
        // waves turn at the same samples.
        ASSERT_NEAR(s, std::sin(t * kPi / 2.0), 1.1e-3) << "sample " << n;
        if (std::fabs(t) == 1.0f) {
            ASSERT_NEAR(s, t, 1e-3f);
        }
    }
}

TEST(SteppedLFO, QuantisesTheTriangleToItsSteps) {
    struct Case {
        int steps;
        float freqHz;
        float sampleRate;
        std::set<float> levels;
    };
    // With 4 steps the levels lie 0.5 apart and -1 is seen only when the triangle hits it exactly.
    // At 1 Hz and a sample rate of 8 Hz it does so at its seventh sample, which is why the third
    // row has one level more than the second.
    const Case cases[] = {
        {5, 1.0f, 8.0f, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}},
        {4, 7.0f, kFs, {-0.5f, 0.0f, 0.5f, 1.0f}},
        {4, 1.0f, 8.0f, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}}, // the triangle reaches exactly -1
        {3, 7.0f, kFs, {-1.0f, 0.0f, 1.0f}},
        {1, 7.0f, kFs, {0.0f}}, // a single level
    };
    for (const auto& c : cases) {
        SteppedLFO lfo(c.freqHz, 0.0f, c.sampleRate, 1.0f, 0.0f, c.steps);
        lfo.setSmoothingTime(1e-7f); // no smoothing: the levels themselves
        // A set of exact floats: repeated levels collapse into one entry, and a single value
        // caught between two levels would add an entry and fail the comparison.
        std::set<float> seen;
        for (int n = 0; n < 20000; ++n) {
            seen.insert(lfo.process());
        }
        EXPECT_EQ(seen, c.levels) << c.steps << " steps at " << c.freqHz << " Hz";
    }

    // Amplitude and offset act on the levels; the default smoothing softens each step.
    SteppedLFO lfo(5.0f, 0.0f, kFs, 1.0f, 0.0f, 5);
    lfo.setAmplitude(2.0f);
    lfo.setOffset(1.0f);
    float previous = lfo.process();
    float lo = previous;
    float hi = previous;
    for (int n = 0; n < 48000; ++n) {
        const float y = lfo.process();
        // At amplitude 2 the five levels are 1.0 apart, so a bare step would exceed this limit
        // twenty times over.
        ASSERT_LT(std::fabs(y - previous), 0.05f) << "sample " << n;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        previous = y;
    }
    // The outer levels ±1 become -1 * 2 + 1 = -1 and 1 * 2 + 1 = 3.
    EXPECT_NEAR(lo, -1.0f, 0.01f);
    EXPECT_NEAR(hi, 3.0f, 0.01f);
    lfo.setSteps(2);
    run(lfo, 10000);
}

TEST(LfoQuad, BlendsAPhaseModulatedSineWithATriangleOrSecondSine) {
    // Balance 0.5 leaves the main sine unmodulated, at -90°.
    LfoQuad quad(kFs);
    LfoSine reference(5.0f, -90.0f, kFs, 1.0f, 0.0f);
    for (int n = 0; n < 20000; ++n) {
        // The arguments are rate, amplitude, offset, balance, spread, mode and shape. At shape 0
        // only the main sine is heard, so the mode does not matter here.
        ASSERT_NEAR(quad.process(5.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0, 0.0f), reference.process(), 1e-4f) << n;
    }

    struct Case {
        const char* name;
        int mode;
        std::unique_ptr<Lfo> reference;
    };
    // At shape 1 the output is entirely the second wave, a sine in mode 0 and a triangle in mode
    // 1. Each reference carries the same amplitude 0.5 and offset 0.25 as the call below.
    Case cases[2] = {{"second sine", 0, std::make_unique<LfoSine>(5.0f, -90.0f, kFs, 0.5f, 0.25f)},
                     {"triangle", 1, std::make_unique<LfoTriangle>(5.0f, -90.0f, kFs, 0.5f, 0.25f)}};
    for (auto& c : cases) {
        LfoQuad shaped(kFs);
        for (int n = 0; n < 20000; ++n) {
            ASSERT_NEAR(shaped.process(5.0f, 0.5f, 0.25f, 0.5f, 0.5f, c.mode, 1.0f), c.reference->process(), 1e-4f)
                << c.name << " sample " << n;
        }
    }

    // Full balance modulates the main sine's phase by up to ±60°: same rate, other shape.
    LfoQuad modulated(kFs);
    modulated.setBalance(1.0f);
    modulated.setFreq(5.0f);
    const std::vector<float> out = run(modulated, 96001);
    // The modulation repeats with the main sine, so two seconds at 5 Hz still hold ten periods,
    // and the bent phase still passes both peaks.
    EXPECT_NEAR(cycles(out), 10, 1);
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
    EXPECT_NEAR(*lo, -1.0f, 0.01f);
    EXPECT_NEAR(*hi, 1.0f, 0.01f);

    // The block form with per-sample controls equals the sample form.
    LfoQuad block(kFs);
    LfoQuad sample(kFs);
    std::vector<float> rate(256), amplitude(256, 1.0f), offset(256, 0.0f), balance(256), spread(256, 0.3f),
        shape(256, 0.4f), blockOut(256);
    // The rate climbs from 2 to 4.55 Hz and the balance from 0 to 1, so a block that read its
    // controls only once would differ at once. The mode is a single value for the whole block.
    for (std::size_t i = 0; i < 256; ++i) {
        rate[i] = 2.0f + 0.01f * static_cast<float>(i);
        balance[i] = static_cast<float>(i) / 255.0f;
    }
    block.processBlock(blockOut.data(), 256, rate.data(), amplitude.data(), offset.data(), balance.data(),
                       spread.data(), 1, shape.data());
    for (std::size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(blockOut[i], sample.process(rate[i], 1.0f, 0.0f, balance[i], 0.3f, 1, 0.4f)) << i;
    }
}

TEST(LfoQuad, ARunGivesTheBitsOfSetFreqAndProcessPerSample) {
    // Runs with a held and a moving rate, each after controls and a phase the run must apply
    // before its first value (setPhase moves the modulator off its spread until then).
    struct Case {
        const char* name;
        // When false, the run gets a null rate pointer and keeps the 3 Hz set before it.
        bool moving;
        int mode;
    };
    const Case cases[] = {{"held rate", false, 0}, {"moving rate", true, 0}, {"moving rate, triangle", true, 1}};
    for (const Case& c : cases) {
        // The local name hides the helper function run() for the rest of this loop.
        LfoQuad run(kFs);
        LfoQuad sample(kFs);
        for (LfoQuad* q : {&run, &sample}) {
            q->setAmplitude(0.5f);
            q->setOffset(0.5f);
            q->setMode(c.mode);
            q->setShape(0.3f);
        }
        std::vector<float> rates(300), out(300);
        // Three runs in a row, so the state that one run leaves behind is checked by the next.
        // Balance goes 0.2, 0.5, 0.8, spread 0.9, 0.5, 0.1 and phase 0°, 17°, 34°.
        for (int block = 0; block < 3; ++block) {
            for (LfoQuad* q : {&run, &sample}) {
                q->setBalance(0.2f + 0.3f * static_cast<float>(block));
                q->setPhaseSpread(0.9f - 0.4f * static_cast<float>(block));
                q->setPhase(17.0f * static_cast<float>(block));
                q->setFreq(3.0f);
            }
            for (std::size_t i = 0; i < rates.size(); ++i) {
                // The moving rate climbs from 2 to about 112.6 Hz within the run.
                rates[i] = c.moving ? 2.0f + 0.37f * static_cast<float>(i) : 3.0f;
            }
            run.processRun(out.data(), static_cast<int>(out.size()), c.moving ? rates.data() : nullptr);
            for (std::size_t i = 0; i < out.size(); ++i) {
                // The sample form sets its rate for each value even when it does not change, so
                // setting the same rate again must leave the output untouched.
                sample.setFreq(rates[i]);
                ASSERT_EQ(bitsOf(out[i]), bitsOf(sample.process())) << c.name << " block " << block << " sample " << i;
            }
        }
    }
}

// With its controls set through their setters, a value at a new rate is setFreq and process()'s,
// bit for bit, in both modes and across changes of balance, spread, amplitude and offset.
TEST(LfoQuad, AValueAtANewRateIsSetFreqAndProcess) {
    for (const int mode : {0, 1}) {
        LfoQuad atRate(kFs);
        LfoQuad sample(kFs);
        for (int block = 0; block < 4; ++block) {
            for (LfoQuad* q : {&atRate, &sample}) {
                q->setMode(mode);
                q->setShape(0.25f * static_cast<float>(block));
                q->setAmplitude(0.5f + 0.5f * static_cast<float>(block));
                q->setOffset(0.5f * static_cast<float>(block));
                q->setBalance(0.1f + 0.3f * static_cast<float>(block));
                q->setPhaseSpread(0.8f - 0.2f * static_cast<float>(block));
            }
            for (int i = 0; i < 500; ++i) {
                // Within a block the rate rises by 449.1 Hz, and it falls back as the next one
                // starts: block 0 ends at 450.1 Hz and block 1 begins at 41 Hz. Both large drops
                // and small rises are covered.
                const float hz = 1.0f + 0.9f * static_cast<float>(i) + 40.0f * static_cast<float>(block);
                sample.setFreq(hz);
                // atRate is never given a rate through setFreq; processAtRate takes it along with
                // the request for the value.
                ASSERT_EQ(bitsOf(atRate.processAtRate(hz)), bitsOf(sample.process()))
                    << "mode " << mode << " block " << block << " sample " << i;
            }
        }
    }
}

TEST(LfoTransform, MorphsFromTriangleThroughSineToSquare) {
    LfoTransform triangleShape(5.0f, 0.0f, kFs, 0.0f, 1.0f, 0.0f);
    // A shape of 1.5 is out of range and behaves as shape 0, the triangle, instead of being
    // clamped to the square.
    LfoTransform invalidShape(5.0f, 0.0f, kFs, 1.5f, 1.0f, 0.0f);
    LfoTransform sineShape(5.0f, 0.0f, kFs, 0.5f, 1.0f, 0.0f);
    LfoTransform squareShape(5.0f, 0.0f, kFs, 1.0f, 1.0f, 0.0f);
    LfoTriangle triangle(5.0f, 0.0f, kFs, 1.0f, 0.0f);
    int nearlyFull = 0;
    const int count = 48000;
    // A new oscillator's shape glides in from the triangle (shape 0) over a few milliseconds.
    const int glide = static_cast<int>(0.03f * kFs);
    for (int n = 0; n < count; ++n) {
        const float t = triangle.process();
        ASSERT_NEAR(triangleShape.process(), t, 1e-4f) << "sample " << n;
        ASSERT_NEAR(invalidShape.process(), t, 1e-4f) << "sample " << n;
        // Taken on each pass, even while the glide is not yet checked, so that the oscillator
        // stays in step with the triangle.
        const float sine = sineShape.process();
        if (n >= glide) {
            ASSERT_NEAR(sine, std::sin(t * kPi / 2.0), 1.2e-3) << "sample " << n;
        }
        // A plain triangle is beyond 0.99 for only about 1 % of its period, so a share of 80 %
        // shows a nearly square wave.
        nearlyFull += std::fabs(squareShape.process()) > 0.99f ? 1 : 0;
    }
    EXPECT_GT(nearlyFull, count * 8 / 10);
    // At 45° the triangle starts at 0.5 and the sine shape at sin(π/4): a new oscillator starts
    // on the triangle.
    LfoTransform fresh(5.0f, 45.0f, kFs, 0.5f, 1.0f, 0.0f);
    EXPECT_NEAR(fresh.process(), 0.5f, 0.01f);

    // Shape and rate changes glide in over a few milliseconds.
    sineShape.setShape(-2.0f); // invalid: the triangle
    sineShape.setFreq(10.0f);
    std::vector<float> out = run(sineShape, 48000);
    out.erase(out.begin(), out.begin() + 4800);
    // The first 4800 samples are dropped to let both glides finish. The 43200 left are 0.9
    // seconds, nine periods at 10 Hz.
    EXPECT_NEAR(cycles(out), 9, 1);
    float previous = out.front();
    for (float v : out) {
        // A triangle covers 4 units per period, about 0.00083 per sample here. A sine of the same
        // rate reaches about 0.0013 and would fail, so this also proves the change of shape.
        ASSERT_LT(std::fabs(v - previous), 4.0f * 10.0f / kFs + 1e-4f) << "a triangle's slope";
        previous = v;
    }
}

// Each glide takes N = floor(fs / rate) steps, then the old end is given once more as the next
// begins, so the value stands still once every N + 1 samples. With no width the rate is the
// centre: at 44.1 kHz and 3000 Hz (14.7 samples) every 15 samples (16 were N rounded), at 48 kHz
// and 7000 Hz (6.86) every 7.
TEST(RandomGlide, EachGlideTakesTheWholeSamplesOfOnePeriod) {
    const struct {
        float rate, hz;
        int length;
    } rows[] = {{44100.0f, 3000.0f, 14}, {48000.0f, 7000.0f, 6}, {1000.0f, 100.0f, 10}};
    for (const auto& row : rows) {
        RandomGlide glide(row.rate, row.hz, 0.0f, 123456789u, 362436069u, 521288629u);
        std::vector<float> v(400);
        for (float& x : v) {
            x = glide.next();
        }
        std::vector<int> still;
        for (std::size_t n = 1; n < v.size(); ++n) {
            // Exact equality marks the sample where one glide ends and the next begins, the only
            // place where two neighbours are the same.
            if (v[n] == v[n - 1]) {
                still.push_back(static_cast<int>(n));
            }
        }
        // With an empty list the loop below would compare nothing and pass. 400 samples hold about
        // 26 repeats at a spacing of 15, and more in the other rows.
        ASSERT_GE(still.size(), 10u) << row.rate;
        for (std::size_t k = 1; k < still.size(); ++k) {
            EXPECT_EQ(still[k] - still[k - 1], row.length + 1) << row.rate << " glide " << k;
        }
    }
}

TEST(RandomGlide, GlidesBetweenRandomValuesAtBoundedRates) {
    // A centre of 1.55 Hz and a width of 2.9 Hz give rates from 0.1 to 3 Hz. The last three
    // arguments are seeds: the twin with the same ones must give the same values throughout.
    RandomGlide glide(kFs, 1.55f, 2.9f, 123456789u, 362436069u, 521288629u);
    RandomGlide twin(kFs, 1.55f, 2.9f, 123456789u, 362436069u, 521288629u);
    // The steepest glide crosses the whole range [-1, 1] in one period of the fastest rate, 3 Hz.
    const float maxStep = 2.0f * 3.0f / kFs + 1e-6f;
    float previous = glide.next();
    twin.next();
    for (int n = 0; n < 30 * static_cast<int>(kFs); ++n) {
        const float v = glide.next();
        ASSERT_EQ(v, twin.next());
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LE(std::fabs(v - previous), maxStep) << "sample " << n;
        previous = v;
    }

    // A restart begins the next glide from where the value is.
    glide.restart();
    EXPECT_LE(std::fabs(glide.next() - previous), maxStep);

    RandomGlide limited(kFs, 1.0f, 2.0f, 1u, 2u, 3u);
    limited.setWidth(3.0f);
    // The width is limited to twice the centre, which keeps the lowest rate at 0 or above: 3
    // becomes 2 around a centre of 1 Hz.
    EXPECT_EQ(limited.getWidth(), 2.0f);
    EXPECT_EQ(limited.getLowRate(), 0.0f);
    EXPECT_EQ(limited.getHighRate(), 2.0f);
    limited.setCenter(0.5f);
    // Lowering the centre applies the same limit again, so the width of 2 shrinks to 1.
    EXPECT_EQ(limited.getWidth(), 1.0f);

    // The constructor takes the width as given, even one that allows rates at or below 0 Hz.
    RandomGlide unlimited(kFs, 1.0f, 6.0f, 1u, 2u, 3u);
    // The width lies half on each side: 1 - 6 / 2 = -2.
    EXPECT_EQ(unlimited.getLowRate(), -2.0f);
    for (int n = 0; n < 100000; ++n) {
        const float v = unlimited.next();
        // Written as a condition that must hold, so a NaN fails as well.
        ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << "sample " << n;
    }
}

TEST(LfsrNoise, SmoothedBoundedAndRepeatable) {
    LfsrNoise noise(526344, 0x7fffff, 1.0f, 4.0f, 10.0f, kFs);
    LfsrNoise twin(526344, 0x7fffff, 1.0f, 4.0f, 10.0f, kFs);
    float previous = 0.0f;
    double sum = 0.0;
    float peak = 0.0f;
    const int count = 20 * static_cast<int>(kFs);
    for (int n = 0; n < count; ++n) {
        const float v = noise.process();
        ASSERT_EQ(v, twin.process());
        ASSERT_LE(std::fabs(v), 0.5f);
        // Bits of a shift register would jump from sample to sample; so small a step is only
        // possible once the filters have smoothed them.
        ASSERT_LT(std::fabs(v - previous), 1e-3f) << "low-passed at 1, 4 and 10 Hz";
        previous = v;
        sum += v;
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(std::fabs(sum / count), 0.05);
    EXPECT_GT(peak, 0.001f) << "it does move";

    noise.setSeed(-1);
    noise.setPeriod(0x12345678);
    // Seed and period keep only their low 23 bits: -1 becomes 0x7fffff, and 0x12345678 loses its
    // upper digits.
    EXPECT_EQ(noise.getSeed(), 0x7fffff);
    EXPECT_EQ(noise.getPeriod(), 0x345678);

    // A short period restarts the register from the seed, so the pattern repeats: with fast
    // filters (which forget within a few samples) the output repeats too.
    LfsrNoise shortPeriod(526344, 100, 20000.0f, 20000.0f, 20000.0f, kFs);
    shortPeriod.setCutoff1(23000.0f);
    std::vector<float> periods(300);
    for (float& v : periods) {
        v = shortPeriod.process();
    }
    // The first period is left out because the filters start empty. The second is compared with
    // the third.
    for (std::size_t n = 100; n < 200; ++n) {
        ASSERT_NEAR(periods[n + 100], periods[n], 1e-6f) << "sample " << n;
    }
    float level = 0.0f;
    for (std::size_t n = 100; n < 200; ++n) {
        level = std::max(level, std::fabs(periods[n]));
    }
    // Silence would repeat perfectly too, so the pattern must also have a clear level.
    EXPECT_GT(level, 0.3f);
}
