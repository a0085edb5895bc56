#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/Torvane/RotorModel.h"

namespace {

constexpr float kRate = 44100.0f;

// The rotor's setters take a value and a mode (1 jumps, any other value glides); the period
// setter takes the period alone. The cabinets' name reaches the same class.
template <typename... Args> using RotorSetter = void (TorvaneRotor::*)(Args...);
static_assert(std::is_same_v<decltype(&TorvaneRotor::setDepth), RotorSetter<float, int>> &&
              std::is_same_v<decltype(&TorvaneRotor::setFdbkLvl), RotorSetter<float, int>> &&
              std::is_same_v<decltype(&TorvaneRotor::setLRPhase), RotorSetter<float, int>> &&
              std::is_same_v<decltype(&TorvaneRotor::setRate), RotorSetter<float, int>> &&
              std::is_same_v<decltype(&TorvaneRotor::setWetLvl), RotorSetter<float, int>> &&
              std::is_same_v<decltype(&TorvaneRotor::setPeriodMs), RotorSetter<float>> &&
              std::is_same_v<RotorModel, TorvaneRotor>);
// The six oscillators are members, tap A's delay among them: the rotor is no oscillator itself.
static_assert(!std::is_base_of_v<Lfo, TorvaneRotor> && !std::is_polymorphic_v<TorvaneRotor>);
constexpr double kPi = 3.14159265358979323846;

// Turns of a rate gliding from 0.25 Hz to target through the 0.5 Hz smoother after t seconds.
double turnsAfter(double targetHz, double t) {
    const double tau = 1.0 / (2.0 * kPi * 0.5);
    return targetHz * t - (targetHz - 0.25) * tau * (1.0 - std::exp(-t / tau));
}

// The time at which a gliding rotor completes one turn.
double firstTurnSec(double targetHz) {
    double lo = 0.0, hi = 10.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (turnsAfter(targetHz, mid) < 1.0 ? lo : hi) = mid;
    }
    return lo;
}

// A one-sample rotor (so every tap delay is seen) with a 1.5 ms swing; the sample index of the
// first upward pass of tap A through 3.2 ms after the start, which is one full turn.
struct OneTurn {
    int sample = -1;
    float tapBThere = 0.0f;
};
template <typename Setup> OneTurn firstTurn(Setup setup) {
    RotorModel rotor(kRate, 1);
    rotor.setDepth(1.0f, 1);
    setup(rotor);
    float in = 0.0f, outL = 0.0f, outR = 0.0f;
    float previous = 0.0f;
    for (int n = 0; n < 4 * static_cast<int>(kRate); ++n) {
        rotor.process(&in, &in, &outL, &outR);
        const float a = rotor.getTapDelayA() - 3.2f;
        if (n > 100 && previous < 0.0f && a >= 0.0f) {
            return {n, rotor.getTapDelayB() - 3.2f};
        }
        previous = a;
    }
    return {};
}

// The rotor's own rate: mode 1 turns at once at the new rate, other modes and the period setter
// glide through the 0.5 Hz smoother (a 0.32 s time constant) from 0.25 Hz.
TEST(RotorModel, ProcessTurnsAtTheSetRateJumpingOrGliding) {
    struct Case {
        const char* name;
        double expectedSec;
        void (*setup)(RotorModel&);
        float rate;
    };
    const Case cases[] = {
        {"setRate 6 mode 1", 1.0 / 6.0, [](RotorModel& r) { r.setRate(6.0f, 1); }, 6.0f},
        {"setRate 6 mode 0", firstTurnSec(6.0), [](RotorModel& r) { r.setRate(6.0f, 0); }, 6.0f},
        {"setRate 6 mode 2", firstTurnSec(6.0), [](RotorModel& r) { r.setRate(6.0f, 2); }, 6.0f},
        {"setPeriodMs 250", firstTurnSec(4.0), [](RotorModel& r) { r.setPeriodMs(250.0f); }, 4.0f},
        {"setPeriodMs 0 ignored", 0.0, [](RotorModel& r) { r.setPeriodMs(0.0f); }, 0.25f},
    };
    for (const Case& c : cases) {
        RotorModel probe(kRate, 1);
        c.setup(probe);
        EXPECT_FLOAT_EQ(probe.getRate(), c.rate) << c.name;
        const OneTurn turn = firstTurn(c.setup);
        if (c.rate == 0.25f) {
            EXPECT_EQ(turn.sample, -1) << c.name; // a quarter turn per second: no turn in 4 s
            continue;
        }
        ASSERT_GT(turn.sample, 0) << c.name;
        EXPECT_NEAR(turn.sample, c.expectedSec * kRate, 3.0) << c.name;
    }
}

// The period setter takes every period that has a finite rate, a negative one as a negative rate;
// only one with none (0, too short, NaN) is ignored.
TEST(RotorModel, SetPeriodMsIgnoresOnlyAPeriodWithNoFiniteRate) {
    const struct {
        float periodMs;
        float rate;
    } cases[] = {{-4000.0f, -0.25f}, {2.0f, 500.0f}, {0.0f, 0.25f}, {1e-39f, 0.25f}, {NAN, 0.25f}};
    for (const auto& c : cases) {
        RotorModel rotor(kRate, 1);
        rotor.setPeriodMs(c.periodMs);
        EXPECT_FLOAT_EQ(rotor.getRate(), c.rate) << c.periodMs;
    }
}

// As built at 44.1 kHz: a 51 ms line of ceil(51 x 44.1) + 3 = 2253 samples with both taps 50 ms
// behind the write position, where they stay until a speed above 0.0001 Hz moves them; the depth
// set at once to 3.75 ms, the feedback to 0.49, the wet share to the "t30" taper's value at 1, and
// these smoothers' cutoff 5 x the block size in Hz. Until the first block the tap-delay
// oscillators swing 3.2 +- 2.5 ms at 0.25 Hz, tap B 90 degrees ahead.
TEST(RotorModel, ItIsBuiltWithItsLineTapsAndControlStarts) {
    constexpr int kBlock = 64;
    RotorModel rotor(kRate, kBlock);
    EXPECT_EQ(rotor.getLine().getBufferSize(), 2253);
    for (const int tap : {0, 1}) {
        const Lfo& delay = rotor.getDelayModulator(tap);
        EXPECT_EQ(delay.getAmplitude(), 2.5f) << tap;
        EXPECT_EQ(delay.getOffset(), 3.2f) << tap;
        EXPECT_EQ(delay.getFreq(), 0.25f) << tap;
        EXPECT_EQ(delay.getPhase(), tap == 0 ? 0.0f : 90.0f) << tap;
        // The tone sines, 4200 +- 3500 Hz at 0.25 Hz, and the tone filters at 4200 Hz.
        const Lfo& tone = rotor.getCutoffModulator(tap);
        EXPECT_EQ(tone.getAmplitude(), 3500.0f) << tap;
        EXPECT_EQ(tone.getOffset(), 4200.0f) << tap;
        EXPECT_EQ(tone.getFreq(), 0.25f) << tap;
        EXPECT_EQ(tone.getPhase(), tap == 0 ? 0.0f : 90.0f) << tap;
        EXPECT_EQ(rotor.getToneWeight(tap), OnePoleLpf(4200.0f, kRate).getInputWeight()) << tap;
    }
    // Two taps, no feedback inside the line; the rate 0.25 Hz and no tap delay read yet.
    EXPECT_EQ(rotor.getLine().getTapCount(), 2);
    EXPECT_EQ(rotor.getLine().getFeedback(), 0.0f);
    EXPECT_EQ(rotor.getRate(), 0.25f);
    EXPECT_EQ(rotor.getTapDelayA(), 0.0f);
    EXPECT_EQ(rotor.getTapDelayB(), 0.0f);
    std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
    const std::vector<float> stopped(kBlock, 0.0f);
    for (int b = 0; b < 3; ++b) {
        for (const int tap : {0, 1}) {
            EXPECT_FLOAT_EQ(rotor.getLine().getTapDelay(tap, kRate), 50.0f) << tap << " block " << b;
        }
        rotor.processRotary(in.data(), in.data(), outL.data(), outR.data(), stopped.data());
    }
    EXPECT_EQ(rotor.getDepthMs(), 3.75f);
    EXPECT_EQ(rotor.getControlSmoother(0).getCurrent(), 3.75f);
    EXPECT_EQ(rotor.getFeedbackCoefficient(), 0.49f);
    EXPECT_EQ(rotor.getControlSmoother(1).getCurrent(), 0.49f);
    EXPECT_EQ(rotor.getControlSmoother(2).getCurrent(), 0.0f);
    EXPECT_EQ(rotor.getControlSmoother(3).getCurrent(), StandardTaper("t30").calc(1.0f));
    for (int which = 0; which < 4; ++which) {
        EXPECT_EQ(rotor.getControlSmoother(which).getInputWeight(), SmoothedValue(5.0f * kBlock, kRate).getInputWeight())
            << which;
        EXPECT_NE(rotor.getControlSmoother(which).getInputWeight(), SmoothedValue(4.5f * kBlock, kRate).getInputWeight())
            << which;
    }
}

// The line's length is ceil(51 ms x fs) + 3 at every rate, also where 51 ms is a whole number of
// samples (48 and 96 kHz) and the ceiling must not add one; the taps start 50 ms behind the write
// position there too: a stopped rotor gives an impulse back exactly 50 ms later.
TEST(RotorModel, TheLineIsFiftyOneMillisecondsAtEveryRate) {
    struct Case {
        float rate;
        int size;
        int delay;
    };
    constexpr int kBlock = 64;
    for (const Case c : {Case{44100.0f, 2253, 2205}, Case{48000.0f, 2451, 2400}, Case{96000.0f, 4899, 4800}}) {
        RotorModel rotor(c.rate, kBlock);
        EXPECT_EQ(rotor.getLine().getBufferSize(), c.size) << c.rate;
        const int blocks = c.delay / kBlock + 2;
        std::vector<float> in(static_cast<std::size_t>(blocks * kBlock), 0.0f);
        in[0] = 1.0f;
        std::vector<float> outL(in.size()), outR(in.size());
        const std::vector<float> stopped(kBlock, 0.0f);
        for (int b = 0; b < blocks; ++b) {
            const std::size_t at = static_cast<std::size_t>(b * kBlock);
            rotor.processRotary(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, stopped.data());
        }
        const auto first = std::find_if(outL.begin() + 1, outL.end(), [](float v) { return v != 0.0f; });
        EXPECT_EQ(first - outL.begin(), c.delay) << c.rate;
    }
}

// The tone cutoffs follow their own sines at the block rate (fs / block size), one step at each
// block's start, 4200 +- 3500 Hz (700 to 7700 Hz) at the rotor's rate, tone B at the tap-B phase:
// block by block the tone filters take the weights of one-poles set to what such sines give.
TEST(RotorModel, TheToneCutoffsStepOnceABlockAlongTheirBlockRateSines) {
    constexpr int kBlock = 64;
    for (const float phase : {0.0f, 1.0f}) {
        RotorModel rotor(kRate, kBlock);
        rotor.setRate(2.0f, 1);
        rotor.setLRPhase(phase, 1);
        // Built at 0.25 Hz; the rate reaches the sines with the block's samples, after its cutoffs.
        LfoSine toneA(0.25f, 0.0f, kRate / kBlock, 3500.0f, 4200.0f);
        LfoSine toneB(0.25f, 90.0f, kRate / kBlock, 3500.0f, 4200.0f);
        std::vector<float> in(kBlock, 0.1f), outL(kBlock), outR(kBlock);
        float lowest = 1e9f, highest = 0.0f;
        for (int b = 0; b < 400; ++b) {
            rotor.process(in.data(), in.data(), outL.data(), outR.data());
            toneB.setPhase(90.0f * phase);
            const float hzA = toneA.process();
            const float hzB = toneB.process();
            toneA.setFreq(2.0f);
            toneB.setFreq(2.0f);
            lowest = std::min(lowest, hzA);
            highest = std::max(highest, hzA);
            OnePoleLpf expectedA(4200.0f, kRate), expectedB(4200.0f, kRate);
            expectedA.setFreqFast(hzA);
            expectedB.setFreqFast(hzB);
            ASSERT_EQ(rotor.getToneWeight(0), expectedA.getInputWeight()) << phase << " block " << b;
            ASSERT_EQ(rotor.getToneWeight(1), expectedB.getInputWeight()) << phase << " block " << b;
        }
        EXPECT_NEAR(lowest, 700.0f, 3.0f); // the block-rate samples of the sine's ends
        EXPECT_NEAR(highest, 7700.0f, 3.0f);
    }
}

// A speed of exactly 0.0001 Hz counts as stopped: the oscillators keep their 0.25 Hz and the taps
// their 50 ms; 0.00011 Hz sets every oscillator's frequency and moves the taps.
TEST(RotorModel, ASpeedOfOneTenThousandthHertzIsStillStopped) {
    constexpr int kBlock = 64;
    const struct {
        float hz;
        bool turns;
    } rows[] = {{0.0001f, false}, {0.00011f, true}};
    for (const auto& r : rows) {
        RotorModel rotor(kRate, kBlock);
        std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
        const std::vector<float> speed(kBlock, r.hz);
        rotor.processRotary(in.data(), in.data(), outL.data(), outR.data(), speed.data());
        for (const int tap : {0, 1}) {
            EXPECT_EQ(rotor.getCutoffModulator(tap).getFreq(), r.turns ? r.hz : 0.25f) << r.hz << " " << tap;
            EXPECT_EQ(std::fabs(rotor.getLine().getTapDelay(tap, kRate) - 50.0f) < 0.01f, !r.turns) << r.hz << " " << tap;
        }
    }
}

// The block-rate setters' laws: a depth of v swings 1.5 v ms, a feedback of v is the coefficient
// -0.7 v, a tap-B phase of v is 90 v degrees and a wet position its "t30" taper; mode 1 jumps the
// smoother there, any other mode sets its target alone. Each law at more than one point, among
// them the settings the cabinets give their rotors: the horn's depth 0.175 (0.2625 ms) and
// feedback 0.68 (-0.476), the drum's depth 0.25 (0.375 ms), the one-rotor model's depth 0.125
// (0.1875 ms) and phase 0.52 (46.8 degrees), and the full quarter turn and full wet share.
TEST(RotorModel, TheBlockRateSettersFollowTheirLaws) {
    using Setter = void (RotorModel::*)(float, int);
    const struct {
        const char* name;
        Setter set;
        int smoother;
        float value;
        float target;
    } cases[] = {
        {"depth", &RotorModel::setDepth, 0, 0.5f, 0.75f},
        {"depth", &RotorModel::setDepth, 0, 0.175f, 0.2625f},
        {"depth", &RotorModel::setDepth, 0, 0.25f, 0.375f},
        {"depth", &RotorModel::setDepth, 0, 0.125f, 0.1875f},
        {"feedback", &RotorModel::setFdbkLvl, 1, 0.5f, -0.35f},
        {"feedback", &RotorModel::setFdbkLvl, 1, 0.68f, -0.476f},
        {"feedback", &RotorModel::setFdbkLvl, 1, 0.0f, 0.0f},
        {"phase", &RotorModel::setLRPhase, 2, 0.5f, 45.0f},
        {"phase", &RotorModel::setLRPhase, 2, 0.52f, 46.8f},
        {"phase", &RotorModel::setLRPhase, 2, 1.0f, 90.0f},
        {"wet", &RotorModel::setWetLvl, 3, 0.5f, StandardTaper("t30").calc(0.5f)},
        {"wet", &RotorModel::setWetLvl, 3, 1.0f, StandardTaper("t30").calc(1.0f)},
        {"wet", &RotorModel::setWetLvl, 3, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        for (const int mode : {1, 0, 2}) {
            RotorModel rotor(kRate, 64);
            const float before = rotor.getControlSmoother(c.smoother).getCurrent();
            (rotor.*c.set)(c.value, mode);
            EXPECT_FLOAT_EQ(rotor.getControlSmoother(c.smoother).getTarget(), c.target) << c.name << " mode " << mode;
            const SmoothedValue& smoother = rotor.getControlSmoother(c.smoother);
            EXPECT_EQ(smoother.getCurrent(), mode == 1 ? smoother.getTarget() : before) << c.name << " mode " << mode;
        }
    }
}

// The tap-B phase smoother starts at 0: from the first block the taps run together. A phase of 1
// puts tap B a quarter turn from tap A: at A's upward pass B is at a swing's end.
TEST(RotorModel, TapBRunsWithTapAUntilThePhaseIsSet) {
    RotorModel rotor(kRate, 64);
    rotor.setDepth(1.0f, 1);
    std::vector<float> in(64, 0.0f), outL(64), outR(64);
    for (int b = 0; b < 20; ++b) {
        rotor.process(in.data(), in.data(), outL.data(), outR.data());
        ASSERT_EQ(rotor.getTapDelayA(), rotor.getTapDelayB()) << b;
    }
    const OneTurn turn = firstTurn([](RotorModel& r) {
        r.setRate(6.0f, 1);
        r.setLRPhase(1.0f, 1);
    });
    EXPECT_NEAR(std::fabs(turn.tapBThere), 1.5f, 0.01f);
}

// Depth 0 holds both taps at 3.2 ms (141.12 samples): an impulse on the left comes out of the tone
// filters about 141 samples later, x 0.6 (half the sum, x 1.2), on both sides alike.
TEST(RotorModel, ProcessDelaysTheMonoSumByThreePointTwoMilliseconds) {
    constexpr int kBlock = 441;
    RotorModel rotor(kRate, kBlock);
    rotor.setDepth(0.0f, 1);
    rotor.setFdbkLvl(0.0f, 1);
    std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    inL[0] = 1.0f;
    rotor.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_EQ(outL, outR);
    int peak = 0;
    double sum = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        if (std::fabs(outL[i]) > std::fabs(outL[peak])) {
            peak = i;
        }
        sum += outL[i];
    }
    for (int i = 0; i < 140; ++i) {
        ASSERT_EQ(outL[i], 0.0f) << i; // nothing has left the line yet
    }
    EXPECT_NEAR(peak, 141.5, 1.5);
    EXPECT_NEAR(sum, 0.6, 5e-5); // the tone filters pass DC: half the sum times the input gain 1.2
}

// The rotor bounds no tap itself: a swing that carries a tap past the 51 ms line is handed to the
// line as it comes, and the line holds it at its end (2250 samples) with its own Error record of the
// delay asked for; a tap inside the line writes none. The rotor still reports the tap delay its
// oscillator gave.
TEST(RotorModel, ATapPastTheLineIsHeldAndLoggedByTheLine) {
    RotorModel rotor(kRate, 1);
    rotor.setDepth(33.0f, 1); // a 49.5 ms swing: 3.2 + 49.47 ms at the sine's peak
    rotor.setRate(2.0f, 1);
    const float lineEndMs = 2250.0f / (kRate * 0.001f);
    float in = 0.1f, outL = 0.0f, outR = 0.0f;
    int heldSamples = 0;
    vlx::testing::LogCapture capture;
    for (int n = 0; n < static_cast<int>(kRate / 2.0f); ++n) {
        capture.clear();
        rotor.process(&in, &in, &outL, &outR);
        std::vector<std::string> expected;
        for (const int tap : {0, 1}) {
            const float ms = tap == 0 ? rotor.getTapDelayA() : rotor.getTapDelayB();
            const float samples = ms * 0.001f * kRate;
            if (samples > 2250.0f) {
                char text[160];
                std::snprintf(text, sizeof text, "dlyTime=%f, dlyLine.size()=2250, numExtraInterpSamples=3",
                              static_cast<double>(samples));
                expected.emplace_back(text);
                ASSERT_EQ(rotor.getLine().getTapDelay(tap, kRate), lineEndMs) << n << " tap " << tap;
                ++heldSamples;
            } else if (samples >= 0.0f) {
                // Inside the line the tap stands where it was asked, to the sample.
                ASSERT_NEAR(rotor.getLine().getTapDelay(tap, kRate), ms, 1.0f / (kRate * 0.001f)) << n;
            }
        }
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        ASSERT_EQ(records.size(), expected.size()) << n;
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records[r].level, "Error") << n;
            EXPECT_EQ(records[r].source, "Libraries/dsp4-math/ConstFractDelay") << n;
            EXPECT_EQ(records[r].text, expected[r]) << n;
        }
        ASSERT_TRUE(std::isfinite(outL) && std::isfinite(outR)) << n;
    }
    // Both taps pass the line's end on each turn, a quarter turn apart.
    EXPECT_GT(heldSamples, 2000);
}

// A wet position of 0 tapers to a wet gain of 0: each output is its own input exactly, whatever
// the line holds. A rotor built with no samples a block leaves the buffers as they are.
TEST(RotorModel, NoWetPassesTheInputsAndAnEmptyBlockTouchesNothing) {
    constexpr int kBlock = 64;
    RotorModel rotor(kRate, kBlock);
    rotor.setWetLvl(0.0f, 1);
    rotor.setFdbkLvl(1.0f, 1);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = std::sin(0.1f * static_cast<float>(b * kBlock + i));
            inR[static_cast<std::size_t>(i)] = 0.5f - 0.01f * static_cast<float>(i);
        }
        rotor.process(inL.data(), inR.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, inL) << b;
        ASSERT_EQ(outR, inR) << b;
    }

    // The empty block still starts as every block does: the block-rate smoothers step, the tap
    // delays take the depth as their swing (3.75 ms from the built 2.5), and the tone sines (at the
    // sample rate, a block size below 1 being taken as 1 there) step once and retune the filters.
    RotorModel empty(kRate, 0);
    empty.setLRPhase(1.0f, 1);
    LfoSine toneA(0.25f, 0.0f, kRate, 3500.0f, 4200.0f), toneB(0.25f, 90.0f, kRate, 3500.0f, 4200.0f);
    std::vector<float> untouched(4, 7.0f);
    std::vector<float> left = untouched, right = untouched;
    for (int b = 0; b < 3; ++b) {
        empty.process(untouched.data(), untouched.data(), left.data(), right.data());
        EXPECT_EQ(left, untouched);
        EXPECT_EQ(right, untouched);
        toneB.setPhase(90.0f);
        OnePoleLpf expectedA(4200.0f, kRate), expectedB(4200.0f, kRate);
        expectedA.setFreqFast(toneA.process());
        expectedB.setFreqFast(toneB.process());
        EXPECT_EQ(empty.getToneWeight(0), expectedA.getInputWeight()) << b;
        EXPECT_EQ(empty.getToneWeight(1), expectedB.getInputWeight()) << b;
        EXPECT_EQ(empty.getDelayModulator(0).getAmplitude(), 3.75f) << b;
        EXPECT_EQ(empty.getDelayModulator(1).getAmplitude(), 3.75f) << b;
    }
    EXPECT_NE(empty.getToneWeight(1), OnePoleLpf(4200.0f, kRate).getInputWeight());
}

// The speed-driven process mixes each side's own dry input with its own tap, (1 - m) x in + m x tap,
// and may write over its inputs. Turning, in place, on unequal sides: a wet position of 0 gives each
// input back exactly; a position of 0.5 gives, bit for bit, the mix of each input with the tap that a
// fully wet twin, run apart on the same inputs and speeds, puts out (the taps do not depend on the
// mix).
TEST(RotorModel, TheRotaryProcessMixesEachSideWithItsOwnTapInPlace) {
    constexpr int kN = 64;
    const StandardTaper t30("t30");
    ASSERT_EQ(t30.calc(1.0f), 1.0f); // so the twin's outputs are the taps themselves
    for (const float position : {0.0f, 0.5f}) {
        SCOPED_TRACE(position);
        RotorModel rotor(kRate, kN), twin(kRate, kN);
        for (RotorModel* r : {&rotor, &twin}) {
            r->setDepth(0.25f, 1);
            r->setFdbkLvl(0.68f, 1);
            r->setLRPhase(1.0f, 1);
        }
        rotor.setWetLvl(position, 1);
        twin.setWetLvl(1.0f, 1);
        const float m = t30.calc(position);
        ASSERT_TRUE(position == 0.0f ? m == 0.0f : m > 0.1f && m < 0.9f) << m;
        std::vector<float> l(kN), r(kN), tapL(kN), tapR(kN), speeds(kN);
        for (int block = 0; block < 40; ++block) {
            for (int i = 0; i < kN; ++i) {
                const float t = static_cast<float>(block * kN + i);
                l[static_cast<std::size_t>(i)] = std::sin(0.031f * t);
                r[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.017f * t) - 0.2f;
                speeds[static_cast<std::size_t>(i)] = 0.8f + 0.001f * t;
            }
            const std::vector<float> inL = l, inR = r;
            twin.processRotary(inL.data(), inR.data(), tapL.data(), tapR.data(), speeds.data());
            rotor.processRotary(l.data(), r.data(), l.data(), r.data(), speeds.data());
            for (std::size_t i = 0; i < static_cast<std::size_t>(kN); ++i) {
                const float wantL = position == 0.0f ? inL[i] : inL[i] * (1.0f - m) + tapL[i] * m;
                const float wantR = position == 0.0f ? inR[i] : inR[i] * (1.0f - m) + tapR[i] * m;
                ASSERT_EQ(l[i], wantL) << block << " " << i;
                ASSERT_EQ(r[i], wantR) << block << " " << i;
            }
        }
    }
}

// The rotor's own process leaves the two level modulators alone: after two seconds of it, a
// stopped rotary block meets them where they were built (0.25 Hz, phase 0 and 90 degrees), while
// the cutoff sines have stepped once a block all along.
TEST(RotorModel, TheOwnProcessLeavesTheLevelModulatorsWhereTheyWere) {
    constexpr int kN = 64;
    RotorModel rotor(kRate, kN);
    rotor.setDepth(0.0f, 1);
    rotor.setFdbkLvl(0.0f, 1);
    rotor.setLRPhase(1.0f, 1);
    rotor.setWetLvl(1.0f, 1);
    ConstFractDelay line(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, kRate);
    LfoSine cutoffA(0.25f, 0.0f, kRate / kN, 3500.0f, 4200.0f), cutoffB(0.25f, 90.0f, kRate / kN, 3500.0f, 4200.0f);
    LfoSine tremoloA(0.25f, 0.0f, kRate, 0.14f, 0.85397f), tremoloB(0.25f, 90.0f, kRate, 0.14f, 0.85397f);
    OnePoleLpf lowPassA(4200.0f, kRate), lowPassB(4200.0f, kRate);
    const float mix = StandardTaper("t30").calc(1.0f);
    std::vector<float> l(kN, 0.0f), r(kN, 0.0f), a(kN), b(kN);
    const std::vector<float> stopped(kN, 0.0f);
    int block = 0;
    for (; block < 1378; ++block) { // 2 s of silence through the own process
        rotor.process(l.data(), r.data(), a.data(), b.data());
        cutoffB.setPhase(90.0f);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        for (int i = 0; i < kN; ++i) {
            line.setTapDelay(3.2f, 0, kRate);
            line.setTapDelay(3.2f, 1, kRate);
            line.processSample(0.0f);
            lowPassA.process(line.getTapOutput(0));
            lowPassB.process(line.getTapOutput(1));
        }
    }
    for (; block < 1378 + 40; ++block) {
        for (int i = 0; i < kN; ++i) {
            const float t = static_cast<float>(block * kN + i);
            l[static_cast<std::size_t>(i)] = 0.5f + 0.2f * std::sin(0.031f * t);
            r[static_cast<std::size_t>(i)] = 0.3f;
        }
        rotor.processRotary(l.data(), r.data(), a.data(), b.data(), stopped.data());
        cutoffB.setPhase(90.0f);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        for (int i = 0; i < kN; ++i) {
            const auto k = static_cast<std::size_t>(i);
            line.processSample((l[k] + r[k]) * 0.5f * 1.2f);
            const float wetA = tremoloA.process() * lowPassA.process(line.getTapOutput(0));
            const float wetB = tremoloB.process() * lowPassB.process(line.getTapOutput(1));
            ASSERT_EQ(a[k], wetA * mix) << block << " " << i;
            ASSERT_EQ(b[k], wetB * mix) << block << " " << i;
        }
    }
}


// The speed-driven process against its stages run here, with the horn's feedback (0.68, so a
// coefficient of -0.476), no sweep (depth 0), the second modulators a quarter turn on and the mix
// fully wet, on unequal sides: the line takes half the sum of the last two level-modulated outputs
// times the coefficient plus half the input sum times 1.2; each tap, 3.2 ms behind, goes through its
// block-rate cutoff (4200 +- 3500 Hz) and its tremolo (0.85397 +- 0.14), every oscillator turning at
// the sample's speed.
TEST(RotorModel, TheRotaryProcessFeedsHalfItsLastOutputsBackTimesTheCoefficient) {
    constexpr int kN = 64;
    RotorModel rotor(kRate, kN);
    rotor.setDepth(0.0f, 1);
    rotor.setFdbkLvl(0.68f, 1);
    rotor.setLRPhase(1.0f, 1);
    rotor.setWetLvl(1.0f, 1);
    ASSERT_NEAR(rotor.getFeedbackCoefficient(), -0.476f, 1e-7f);
    ConstFractDelay line(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, kRate);
    LfoSine cutoffA(0.25f, 0.0f, kRate / kN, 3500.0f, 4200.0f), cutoffB(0.25f, 90.0f, kRate / kN, 3500.0f, 4200.0f);
    LfoSine tremoloA(0.25f, 0.0f, kRate, 0.14f, 0.85397f), tremoloB(0.25f, 90.0f, kRate, 0.14f, 0.85397f);
    OnePoleLpf lowPassA(4200.0f, kRate), lowPassB(4200.0f, kRate);
    const float mix = StandardTaper("t30").calc(1.0f);
    const float speed = 6.67f;
    std::vector<float> l(kN), r(kN), a(kN), b(kN), speeds(kN, speed);
    float last0 = 0.0f, last1 = 0.0f;
    double fedBack = 0.0;
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < kN; ++i) {
            const float t = static_cast<float>(block * kN + i);
            l[static_cast<std::size_t>(i)] = block < 20 ? std::sin(0.031f * t) : 0.0f;
            r[static_cast<std::size_t>(i)] = block < 20 ? 0.5f * std::sin(0.017f * t) : 0.0f;
        }
        rotor.processRotary(l.data(), r.data(), a.data(), b.data(), speeds.data());
        cutoffB.setPhase(90.0f);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        for (int i = 0; i < kN; ++i) {
            for (LfoSine* lfo : {&cutoffA, &cutoffB, &tremoloA, &tremoloB}) {
                lfo->setFreq(speed);
            }
            line.setTapDelay(3.2f, 0, kRate);
            line.setTapDelay(3.2f, 1, kRate);
            const float in = (l[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(i)]) * 0.5f * 1.2f;
            line.processSample((last0 + last1) * 0.5f * -0.476f + in);
            last0 = tremoloA.process() * lowPassA.process(line.getTapOutput(0));
            last1 = tremoloB.process() * lowPassB.process(line.getTapOutput(1));
            ASSERT_EQ(a[static_cast<std::size_t>(i)], last0 * mix) << block << " " << i;
            ASSERT_EQ(b[static_cast<std::size_t>(i)], last1 * mix) << block << " " << i;
            if (block >= 24) {
                fedBack += static_cast<double>(last0) * last0; // heard only through the feedback
            }
        }
    }
    EXPECT_GT(fedBack, 1e-3);
}


// The rotor's own process against its stages run here: no sweep (depth 0), tap B and its cutoff a
// quarter turn on, the feedback 0.68 (coefficient -0.476) and half the wet taper, on unequal
// sides. The line takes half the sum of the last two tone outputs times the coefficient plus half
// the input sum times 1.2; each tap, 3.2 ms behind, goes through its block-rate cutoff with no
// level modulator, and each output is (1 - wet) x its input + wet x its tap.
TEST(RotorModel, TheOwnProcessFeedsBackItsToneOutputsAndMixesThemWithTheDry) {
    constexpr int kN = 64;
    RotorModel rotor(kRate, kN);
    rotor.setDepth(0.0f, 1);
    rotor.setFdbkLvl(0.68f, 1);
    rotor.setLRPhase(1.0f, 1);
    rotor.setWetLvl(0.5f, 1);
    ConstFractDelay line(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, kRate);
    LfoSine cutoffA(0.25f, 0.0f, kRate / kN, 3500.0f, 4200.0f), cutoffB(0.25f, 90.0f, kRate / kN, 3500.0f, 4200.0f);
    OnePoleLpf lowPassA(4200.0f, kRate), lowPassB(4200.0f, kRate);
    const float wet = StandardTaper("t30").calc(0.5f);
    ASSERT_GT(wet, 0.05f);
    ASSERT_LT(wet, 0.95f);
    // A twin set alike writes its outputs over its inputs crossed (the left output on the right
    // input and the right on the left): each sample's two inputs are read before either output.
    RotorModel crossed(kRate, kN);
    crossed.setDepth(0.0f, 1);
    crossed.setFdbkLvl(0.68f, 1);
    crossed.setLRPhase(1.0f, 1);
    crossed.setWetLvl(0.5f, 1);
    std::vector<float> l(kN), r(kN), a(kN), b(kN);
    float last0 = 0.0f, last1 = 0.0f;
    double fedBack = 0.0;
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < kN; ++i) {
            const float t = static_cast<float>(block * kN + i);
            l[static_cast<std::size_t>(i)] = block < 20 ? std::sin(0.031f * t) : 0.0f;
            r[static_cast<std::size_t>(i)] = block < 20 ? 0.5f * std::sin(0.017f * t) : 0.0f;
        }
        rotor.process(l.data(), r.data(), a.data(), b.data());
        std::vector<float> crossL = l, crossR = r;
        crossed.process(crossL.data(), crossR.data(), crossR.data(), crossL.data());
        ASSERT_EQ(crossR, a) << block;
        ASSERT_EQ(crossL, b) << block;
        cutoffB.setPhase(90.0f);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        for (int i = 0; i < kN; ++i) {
            const auto k = static_cast<std::size_t>(i);
            line.setTapDelay(3.2f, 0, kRate);
            line.setTapDelay(3.2f, 1, kRate);
            line.processSample(0.5f * (last0 + last1) * -0.476f + 0.5f * (l[k] + r[k]) * 1.2f);
            last0 = lowPassA.process(line.getTapOutput(0));
            last1 = lowPassB.process(line.getTapOutput(1));
            ASSERT_EQ(a[k], (1.0f - wet) * l[k] + wet * last0) << block << " " << i;
            ASSERT_EQ(b[k], (1.0f - wet) * r[k] + wet * last1) << block << " " << i;
            if (block >= 24) {
                fedBack += static_cast<double>(last0) * last0; // heard only through the feedback
            }
        }
    }
    EXPECT_GT(fedBack, 1e-3);
}

// Stopped from the start (every speed 0): the taps stay 50 ms behind the input and no oscillator is
// retuned, yet the two level modulators step every sample at their built 0.25 Hz (tap B a quarter
// turn on) and the cutoffs once a block, so the output is the input 50 ms late, low-passed and
// level-modulated.
TEST(RotorModel, StoppedTheLevelModulatorsStillTurnAtTheirBuiltRate) {
    constexpr int kN = 64;
    RotorModel rotor(kRate, kN);
    rotor.setFdbkLvl(0.0f, 1);
    rotor.setLRPhase(1.0f, 1);
    rotor.setWetLvl(1.0f, 1);
    ConstFractDelay line(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, kRate);
    LfoSine cutoffA(0.25f, 0.0f, kRate / kN, 3500.0f, 4200.0f), cutoffB(0.25f, 90.0f, kRate / kN, 3500.0f, 4200.0f);
    LfoSine tremoloA(0.25f, 0.0f, kRate, 0.14f, 0.85397f), tremoloB(0.25f, 90.0f, kRate, 0.14f, 0.85397f);
    OnePoleLpf lowPassA(4200.0f, kRate), lowPassB(4200.0f, kRate);
    const float mix = StandardTaper("t30").calc(1.0f);
    std::vector<float> l(kN), r(kN), a(kN), b(kN);
    const std::vector<float> stopped(kN, 0.0f);
    float lowestLevel = 1.0f, highestLevel = 0.0f;
    for (int block = 0; block < 160; ++block) { // 0.23 s
        for (int i = 0; i < kN; ++i) {
            const float t = static_cast<float>(block * kN + i);
            l[static_cast<std::size_t>(i)] = 0.5f + 0.2f * std::sin(0.031f * t);
            r[static_cast<std::size_t>(i)] = 0.3f;
        }
        rotor.processRotary(l.data(), r.data(), a.data(), b.data(), stopped.data());
        cutoffB.setPhase(90.0f);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        for (int i = 0; i < kN; ++i) {
            line.processSample((l[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(i)]) * 0.5f * 1.2f);
            const float levelA = tremoloA.process();
            const float wetA = levelA * lowPassA.process(line.getTapOutput(0));
            const float wetB = tremoloB.process() * lowPassB.process(line.getTapOutput(1));
            ASSERT_EQ(a[static_cast<std::size_t>(i)], wetA * mix) << block << " " << i;
            ASSERT_EQ(b[static_cast<std::size_t>(i)], wetB * mix) << block << " " << i;
            lowestLevel = std::min(lowestLevel, levelA);
            highestLevel = std::max(highestLevel, levelA);
        }
    }
    EXPECT_GT(highestLevel - lowestLevel, 0.03f); // the level moved while nothing else turned
    for (const int tap : {0, 1}) {
        EXPECT_EQ(rotor.getCutoffModulator(tap).getFreq(), 0.25f) << tap;
        EXPECT_EQ(rotor.getLine().getTapDelay(tap, kRate), line.getTapDelay(tap, kRate)) << tap;
        // The line keeps the delay in samples: read back in ms it comes within a float step of 50.
        EXPECT_NEAR(rotor.getLine().getTapDelay(tap, kRate), 50.0f, 1e-5f) << tap;
    }
}


// Both processes step the depth, feedback, phase and mix smoothers once a block (5 n Hz
// one-poles at fs, from 3.75 ms, 0.49, 0 degrees and the full wet share): after k blocks each has
// taken k steps toward its target.
TEST(RotorModel, TheRotaryProcessStepsItsControlSmoothersOnceABlock) {
    constexpr int kN = 64;
    for (const bool rotary : {true, false}) { // the rotor's own process steps them alike
        RotorModel rotor(kRate, kN);
        rotor.setDepth(1.0f, 0);
        rotor.setFdbkLvl(1.0f, 0);
        rotor.setLRPhase(1.0f, 0);
        rotor.setWetLvl(0.25f, 0);
        const StandardTaper t30("t30");
        const float starts[4] = {3.75f, 0.49f, 0.0f, t30.calc(1.0f)};
        const float targets[4] = {1.5f, -0.7f, 90.0f, t30.calc(0.25f)};
        std::vector<SmoothedValue> expected;
        for (int which = 0; which < 4; ++which) {
            expected.emplace_back(starts[which], 5.0f * kN, kRate);
            expected.back().setTarget(targets[which]);
        }
        const std::vector<float> in(kN, 0.0f), speeds(kN, 1.0f);
        std::vector<float> outL(kN), outR(kN);
        for (int block = 1; block <= 6; ++block) {
            if (rotary) {
                rotor.processRotary(in.data(), in.data(), outL.data(), outR.data(), speeds.data());
            } else {
                rotor.process(in.data(), in.data(), outL.data(), outR.data());
            }
            for (int which = 0; which < 4; ++which) {
                const float want = expected[static_cast<std::size_t>(which)].process();
                ASSERT_NE(want, targets[which]) << which; // still on the way after six steps
                EXPECT_EQ(rotor.getControlSmoother(which).getCurrent(), want)
                    << which << " block " << block << " rotary " << rotary;
            }
        }
    }
}

} // namespace
