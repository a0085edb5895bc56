#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/Ducking/BoilerPlateDucking.h"
#include "delay/Ducking/Ducking.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

// The setters' forms: the level, the time and the feedback take the unit's init flag; the release
// and the sensitivity take the value alone and act at once from init and set alike.
static_assert(std::is_same_v<decltype(&BoilerPlateDucking::setLevel), void (BoilerPlateDucking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BoilerPlateDucking::setDelayTime), void (BoilerPlateDucking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BoilerPlateDucking::setFeedback), void (BoilerPlateDucking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BoilerPlateDucking::setRelease), void (BoilerPlateDucking::*)(float)>);
static_assert(std::is_same_v<decltype(&BoilerPlateDucking::setSensitivity), void (BoilerPlateDucking::*)(float)>);
// The core's: a tap's time (tap first), the levels, feedback and input gain take the flag (the dB
// setters return the linear gain they set); the feedback corner, release, sensitivity, detector gain
// and tap gains the values alone.
static_assert(std::is_same_v<decltype(&Ducking::setDelayTime), void (Ducking::*)(int, float, bool)>);
static_assert(std::is_same_v<decltype(&Ducking::setWetLevel), float (Ducking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ducking::setDryLevel), float (Ducking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ducking::setFeedback), void (Ducking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ducking::setInputGain), void (Ducking::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ducking::setFeedbackCutoff), void (Ducking::*)(float)>);
static_assert(std::is_same_v<decltype(&Ducking::setRelease), void (Ducking::*)(float)>);
static_assert(std::is_same_v<decltype(&Ducking::setSensitivity), void (Ducking::*)(float)>);
static_assert(std::is_same_v<decltype(&Ducking::setDetectorGain), void (Ducking::*)(float)>);
static_assert(std::is_same_v<decltype(&Ducking::setTapGain), void (Ducking::*)(int, int, float)>);

using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

Ducking echoesOnly(float delaySec, float feedback, float detectorGainDb = 0.0f) {
    Ducking core({0.5f}, {1.0f, 1.0f}, 2.0f, detectorGainDb, kRate, kBlock);
    core.setDelayTime(0, delaySec, true);
    core.setWetLevel(0.0f, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setFeedback(feedback, true);
    core.setFeedbackCutoff(20000.0f);
    return core;
}

// Runs `in` into the line and `key` into the side-chain; returns the left output.
std::vector<float> run(Ducking& core, const std::vector<float>& in, const std::vector<float>& key) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, key.data() + i, outL.data() + i,
                     outR.data() + i);
    }
    return outL;
}

// With a silent side-chain the first echo of d ms peaks at round(d·44.1), and the halved
// feedback of both tap gains makes the loop gain the control value.
TEST(Ducking, AnImpulseEchoesAtTheDelayAndDecaysByTheFeedback) {
    for (const float ms : {30.0f, 100.0f, 500.0f}) {
        for (const float g : {0.0f, 0.5f, 1.0f}) {
            Ducking core = echoesOnly(ms / 1000.0f, g);
            const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
            std::vector<float> in(3 * d + 2 * kBlock, 0.0f), key(in.size(), 0.0f);
            in[0] = 1.0f;
            const std::vector<float> out = run(core, in, key);
            const auto peak = static_cast<std::size_t>(
                std::max_element(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(d + d / 2)) - out.begin());
            EXPECT_EQ(peak, d) << ms;
            const float echo1 = sum(out, d - d / 2, d + d / 2);
            EXPECT_NEAR(echo1, 1.0f, 2e-3f) << ms;
            EXPECT_NEAR(sum(out, 2 * d - d / 2, 2 * d + d / 2), g * echo1, 2e-3f) << ms << " g " << g;
        }
    }
}

// What the guarded values become: a gain channel above 1 sets the right gain, a tap index past
// the last sets the last (here the only) tap's gain or delay, and a setter time past the 2 s line
// is held to it.
TEST(Ducking, OutOfRangeChannelsTapsAndTimesTakeTheirReplacements) {
    const auto sides = [](Ducking& core) {
        std::vector<float> in(kBlock * 100, 0.0f), key(in.size(), 0.0f), outL(in.size()), outR(in.size());
        in[0] = 1.0f;
        for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
            core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, key.data() + i, outL.data() + i,
                         outR.data() + i);
        }
        return std::pair{sum(outL, 0, outL.size()), sum(outR, 0, outR.size())};
    };
    Ducking rightMuted = echoesOnly(0.05f, 0.0f);
    rightMuted.setTapGain(5, 0, 0.0f);
    const auto [l1, r1] = sides(rightMuted);
    EXPECT_NEAR(l1, 1.0f, 1e-3f);
    EXPECT_EQ(r1, 0.0f);

    Ducking leftMuted = echoesOnly(0.05f, 0.0f);
    leftMuted.setTapGain(0, 3, 0.0f);
    const auto [l2, r2] = sides(leftMuted);
    EXPECT_EQ(l2, 0.0f);
    EXPECT_NEAR(r2, 1.0f, 1e-3f);

    Ducking core = echoesOnly(0.05f, 0.0f);
    core.setDelayTime(4, 0.1f, true);
    EXPECT_FLOAT_EQ(core.getDelayTime(0), 0.1f);
    core.setDelayTime(0, 9.0f, true);
    EXPECT_FLOAT_EQ(core.getDelayTime(0), 2.0f);
    // A longest delay between samples: the setter holds a time to it as it is, 1.00001 s (44100.44
    // samples, not rounded either way), and the line takes its whole samples, (int) 44100.44 + 3, so
    // a built tap of 44100 samples is already too long for it and is shortened to 44099.
    Ducking between({1.0f}, {1.0f, 1.0f}, 1.00001f, 0.0f, kRate, kBlock);
    EXPECT_EQ(between.getDelayTime(0), 44099.0f / kRate);
    between.setDelayTime(0, 9.0f, true);
    EXPECT_EQ(between.getDelayTime(0), 1.00001f * kRate / kRate);
    // A time under one sample is taken as it comes, set or built; one of no length (or a NaN) reads
    // one sample, and the half-sample tap echoes finitely at full feedback.
    for (const auto& [seconds, samples] : {std::pair{0.5f / kRate, 0.5f}, std::pair{1e-9f, 1e-9f * kRate},
                                           std::pair{0.0f, 1.0f}, std::pair{-1.0f, 1.0f},
                                           std::pair{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        Ducking set = echoesOnly(seconds, 1.0f);
        EXPECT_FLOAT_EQ(set.getDelayTime(0), samples / kRate) << seconds;
        const Ducking built({seconds}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
        EXPECT_FLOAT_EQ(built.getDelayTime(0), samples / kRate) << seconds;
        std::vector<float> in(kBlock * 50, 0.0f), key(in.size(), 0.0f);
        in[0] = 1.0f;
        const std::vector<float> out = run(set, in, key);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); })) << seconds;
    }
}

// A steady 0.01 key at 0 dB sensitivity ducks the repeats to 0.005995 (−44.4 dB); at −60 dB
// the same key leaves them almost whole; a silent key then lets them rise back within about a
// second at the 100 ms release.
TEST(Ducking, ASteadyKeyDucksTheRepeatsByItsSensitivityAndSilenceReleasesThem) {
    struct Case {
        float sensitivityDb, low, high;
    };
    // At -60 dB the key reaches the follower as x = 0.01 x 0.001 x 128, about 0.0013 (to half a unit
    // of that digit), which the follower settles at x a / (a + r (1 - a)) with its 10 ms attack and
    // 100 ms release coefficients: the repeats stay 1 - (e - 0.001) x 0.995 high.
    const double a = 1.0 - std::exp(-1.0 / (0.01 * kRate));
    const double r = 1.0 - std::exp(-1.0 / (0.1 * kRate));
    const auto keptAt = [&](double x) { return static_cast<float>(1.0 - (x * a / (a + r * (1.0 - a)) - 0.001) * 0.995); };
    for (const Case& c : {Case{0.0f, 0.005995f - 5e-7f, 0.005995f + 5e-7f},
                          Case{-60.0f, keptAt(0.00135), keptAt(0.00125)}}) {
        Ducking core = echoesOnly(0.01f, 0.0f);
        core.setSensitivity(c.sensitivityDb);
        const std::vector<float> dc(kBlock * 700, 1.0f);
        const std::vector<float> key(dc.size(), 0.01f);
        const std::vector<float> ducked = run(core, dc, key);
        EXPECT_GE(ducked.back(), c.low) << c.sensitivityDb;
        EXPECT_LE(ducked.back(), c.high) << c.sensitivityDb;
        const std::vector<float> released = run(core, dc, std::vector<float>(dc.size(), 0.0f));
        EXPECT_NEAR(released.back(), 1.0f, 1e-3f) << c.sensitivityDb;
    }
    Ducking core = echoesOnly(0.01f, 0.0f);
    core.setSensitivity(12.0f); // at most 0 dB
    EXPECT_FLOAT_EQ(core.getSensitivity(), 0.0f);
    core.setRelease(0.25f);
    EXPECT_NEAR(core.getRelease(), 0.25f, 1e-4f);
    core.setFeedback(0.6f, true);
    EXPECT_FLOAT_EQ(core.getFeedback(), 0.6f);
}

// The side-chain envelope, one sample at a time: the key is low-passed at 1 kHz, scaled by the rest
// sensitivity 10^(-0.1/20) = 0.98855 and 128, and followed with a 10 ms attack of at most 0.2 a step
// after the release step. A steady key settles the low-pass; with release 0 (coefficient 1) the
// envelope then holds just the attack step of the key's level, with 0.1 s it keeps rising.
TEST(Ducking, TheEnvelopeTakesTheKeysAttackStepCappedAtAFifth) {
    const double sensitivity = std::pow(10.0, -0.1 / 20.0);
    const double attack = -std::expm1(-1.0 / (0.01 * kRate));
    const double lowPass = 1.0 - std::exp(-2.0 * 3.14159265358979 * 1000.0 / kRate);
    const auto runKey = [](Ducking& core, float key, int samples) {
        std::vector<float> in(static_cast<std::size_t>(samples), 0.0f), keys(in.size(), key), outL(in.size()),
            outR(in.size());
        core.process(in.data(), in.data() + samples, in.data(), keys.data(), outL.data(), outR.data());
    };
    {
        Ducking core = echoesOnly(0.1f, 0.0f);
        runKey(core, 1e-3f, 1);
        EXPECT_NEAR(core.getEnvelope(), lowPass * 1e-3 * sensitivity * 128.0 * attack, 1e-6 * core.getEnvelope());
    }
    {
        Ducking core = echoesOnly(0.1f, 0.0f);
        runKey(core, 10.0f, 1);
        EXPECT_EQ(core.getEnvelope(), 0.2f); // 0.38 of attack step, held at 0.2
        runKey(core, 10.0f, 1);
        EXPECT_NEAR(core.getEnvelope(), 0.2 * std::exp(-1.0 / (0.1 * kRate)) + 0.2, 1e-6);
    }
    {
        Ducking core = echoesOnly(0.1f, 0.0f);
        core.setRelease(0.0f);
        runKey(core, 0.01f, 400);
        EXPECT_NEAR(core.getEnvelope(), 0.01 * sensitivity * 128.0 * attack, 1e-6 * core.getEnvelope());
    }
}

// The follower's coefficients and the taps' glide are their formulas to the last digit of the float at
// every rate: the attack 1 - exp(-1 / (0.01 fs)), the release 1 - exp(-1 / (t fs)) (0.1 s as built,
// then as set) and the glide 1 - exp(-4 pi / fs). One sample of a faint key takes the attack's share
// of it; with the detector gain at -infinity dB (no key reaches the follower) each sample of a
// release time takes the release's share off the envelope; a tap sent from one sample to 1.9 s takes the glide's share of
// the way on its first sample. Formed in float they stood up to 3804 float steps off (the release at
// 96000 Hz), and the release read back 5e-5 of itself off.
TEST(Ducking, TheAttackReleaseAndGlideCoefficientsAreTheirFormulasAtEveryRate) {
    const auto oneMinusExp = [](double x) { return static_cast<float>(-std::expm1(-x)); };
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        Ducking core({0.0f}, {1.0f, 1.0f}, 2.0f, 0.0f, rate, 1);
        const auto step = [&core](float key) {
            const float silence = 0.0f;
            float outL = 0.0f, outR = 0.0f;
            core.process(&silence, &silence + 1, &silence, &key, &outL, &outR);
        };
        core.setDelayTime(0, 1.9f, false);
        OnePoleLpf detector(1000.0f, rate);
        const float key = 1e-3f;
        const float x = std::fabs(detector.process(key * std::pow(10.0f, -0.1f / 20.0f)) * 1.0f * 128.0f);
        step(key);
        EXPECT_EQ(core.getEnvelope(), std::min(0.2f, x * oneMinusExp(1.0 / (0.01 * rate)))) << "the attack";
        const float glided = 1.0f + (1.9f * rate - 1.0f) * oneMinusExp(4.0 * 3.141592653589793 / rate);
        EXPECT_EQ(core.getDelayTime(0), glided / rate) << "the glide";
        core.setDetectorGain(-std::numeric_limits<float>::infinity());
        // Over a release time of samples, where a coefficient off in its last digits shows.
        const auto release = [&](double seconds, float coefficient, float& e) {
            const int samples = static_cast<int>(seconds * rate);
            const std::vector<float> silence(static_cast<std::size_t>(samples), 0.0f);
            std::vector<float> outL(silence.size()), outR(silence.size());
            core.process(silence.data(), silence.data() + samples, silence.data(), silence.data(), outL.data(),
                         outR.data());
            for (int i = 0; i < samples; ++i) {
                e -= e * coefficient;
            }
        };
        float e = core.getEnvelope();
        release(0.1, oneMinusExp(1.0 / (0.1 * rate)), e);
        EXPECT_EQ(core.getEnvelope(), e) << "the release as built";
        core.setRelease(0.02f);
        release(0.02, oneMinusExp(1.0 / (static_cast<double>(0.02f) * rate)), e);
        EXPECT_EQ(core.getEnvelope(), e) << "the release as set";
        EXPECT_FLOAT_EQ(core.getRelease(), 0.02f);
    }
}

// The two inputs apart: the line takes their mean, so an impulse at either input alone comes back
// at half its size on both sides; the dry path keeps each side's own input, sample for sample.
TEST(Ducking, TheLineTakesTheInputsMeanAndEachSideKeepsItsOwnDry) {
    const int d = 100;
    for (const bool fromRight : {false, true}) {
        Ducking core = echoesOnly(static_cast<float>(d) / kRate, 0.0f);
        std::vector<float> left(4 * kBlock, 0.0f), right(left.size(), 0.0f), key(left.size(), 0.0f);
        (fromRight ? right : left)[0] = 1.0f;
        std::vector<float> outL(left.size()), outR(left.size());
        for (std::size_t i = 0; i < left.size(); i += kBlock) {
            core.process(left.data() + i, left.data() + i + kBlock, right.data() + i, key.data() + i, outL.data() + i,
                         outR.data() + i);
        }
        for (const std::vector<float>* out : {&outL, &outR}) {
            EXPECT_NEAR(sum(*out, d - 10, d + 10), 0.5f, 1e-4f) << (fromRight ? "right" : "left") << " input";
            EXPECT_NEAR(sum(*out, 0, d - 10), 0.0f, 1e-6f) << (fromRight ? "right" : "left") << " input";
        }
    }
    Ducking dryOnly({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
    dryOnly.setDelayTime(0, 0.01f, true);
    dryOnly.setDryLevel(0.0f, true);
    dryOnly.setWetLevel(-std::numeric_limits<float>::infinity(), true);
    dryOnly.setFeedback(0.5f, true);
    const std::vector<float> inL = delaytest::noise(kBlock * 20, 51u), inR = delaytest::noise(kBlock * 20, 52u);
    std::vector<float> outL(inL.size()), outR(inL.size());
    for (std::size_t i = 0; i < inL.size(); i += kBlock) {
        dryOnly.process(inL.data() + i, inL.data() + i + kBlock, inR.data() + i, inL.data() + i, outL.data() + i,
                        outR.data() + i);
    }
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);
}

// A level whose gain is no finite number (a NaN, +infinity, 1e9 dB) is refused by either dB setter,
// with either flag: the setter returns the gain still in force, and the core plays sample for sample
// as its twin that never saw the value (taken, it would leave the gain no number for good).
TEST(Ducking, TheDbSettersRefuseALevelWithNoFiniteGainAndReturnTheGainInForce) {
    const std::vector<float> in = delaytest::noise(kBlock * 100, 61u);
    const std::vector<float> key(in.size(), 0.0f);
    Ducking twin = echoesOnly(0.02f, 0.5f);
    twin.setDryLevel(-6.0f, true);
    Ducking refused = echoesOnly(0.02f, 0.5f);
    const float dryGain = refused.setDryLevel(-6.0f, true);
    for (float dB : {kNan, std::numeric_limits<float>::infinity(), 1e9f}) {
        for (bool immediate : {true, false}) {
            EXPECT_EQ(refused.setWetLevel(dB, immediate), 1.0f) << dB;
            EXPECT_EQ(refused.setDryLevel(dB, immediate), dryGain) << dB;
        }
    }
    const std::vector<float> expected = run(twin, in, key);
    const std::vector<float> out = run(refused, in, key);
    EXPECT_EQ(out, expected);
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.1f);
}

// Only what reaches the outputs is ducked; the repeats go round the line at full level: an echo
// ducked to 0.005995 while a steady key sounds comes round again at the feedback times its full size
// once the key has stopped and the envelope has released (a 1 ms release from then on).
TEST(Ducking, TheRepeatsCirculateUnduckedInTheLine) {
    Ducking core = echoesOnly(0.5f, 0.5f);
    const auto d = static_cast<std::size_t>(std::lround(0.5f * kRate));
    const std::size_t keyed = (d / kBlock + 40) * kBlock;
    std::vector<float> in(keyed, 0.0f), key(keyed, 0.01f);
    in[0] = 1.0f;
    const std::vector<float> first = run(core, in, key);
    core.setRelease(0.001f);
    const std::vector<float> silence(((2 * d + 200) / kBlock + 1) * kBlock - keyed, 0.0f);
    const std::vector<float> second = run(core, silence, silence);
    EXPECT_NEAR(sum(first, d - 100, d + 100), 0.005995f, 5e-5f) << "the first echo, ducked";
    EXPECT_NEAR(sum(second, 2 * d - 100 - keyed, 2 * d + 100 - keyed), 0.5f, 2e-3f) << "the second, from the whole first";
}

// After a delay change without immediate the tap glides on a 2 Hz one-pole: 0.1 s after a move from
// 0.5 s to 0.1 s it stands at 0.1 + 0.4 exp(-4 pi x 0.1) s; with immediate it stands there at once.
TEST(Ducking, ADelayChangeGlidesOnATwoHertzOnePole) {
    Ducking jumped = echoesOnly(0.5f, 0.0f);
    jumped.setDelayTime(0, 0.1f, true);
    EXPECT_NEAR(jumped.getDelayTime(0), 0.1, 1e-6);
    Ducking core = echoesOnly(0.5f, 0.0f);
    core.setDelayTime(0, 0.1f, false);
    EXPECT_NEAR(core.getDelayTime(0), 0.5, 1e-6);
    const int samples = static_cast<int>(0.1f * kRate);
    std::vector<float> silence(static_cast<std::size_t>(samples), 0.0f), outL(silence.size()), outR(silence.size());
    core.process(silence.data(), silence.data() + samples, silence.data(), silence.data(), outL.data(), outR.data());
    const double expected = 0.1 + 0.4 * std::exp(-4.0 * 3.14159265358979 * samples / kRate);
    EXPECT_NEAR(core.getDelayTime(0), expected, 2e-5);
}

// As built the feedback passes a 2000 Hz one-pole: the second echo is the first, summed from both
// tap gains (2y) and low-passed there, times the halved feedback.
TEST(Ducking, TheFeedbackPassesATwoKilohertzLowPass) {
    Ducking core({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
    core.setDelayTime(0, 100.0f / kRate, true);
    core.setWetLevel(0.0f, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setFeedback(0.5f, true);
    std::vector<float> in(6 * kBlock, 0.0f);
    in[0] = 1.0f;
    const std::vector<float> out = run(core, in, std::vector<float>(in.size(), 0.0f));
    OnePoleLpf loop(2000.0f, kRate);
    for (std::size_t n = 60; n < 200; ++n) {
        const float back = loop.process(2.0f * out[n]) * 0.25f;
        EXPECT_EQ(out[n + 100], back) << "sample " << n + 100;
    }
}

// The repeats are not ducked at all while the key's envelope is below 0.001, and from there on along
// 1 + (e - 0.001)(0.005 - 1): a steady line of ones under two faint steady keys either side of it.
TEST(Ducking, NothingIsDuckedBelowTheFloorOfOneThousandth) {
    for (const float key : {4e-6f, 2e-5f}) {
        Ducking core = echoesOnly(0.01f, 0.0f);
        const std::vector<float> out = run(core, std::vector<float>(200 * kBlock, 1.0f),
                                           std::vector<float>(200 * kBlock, key));
        const float e = core.getEnvelope();
        const float expected = e < 0.001f ? 1.0f : 1.0f + (e - 0.001f) * (0.005f - 1.0f);
        EXPECT_EQ(out.back(), expected) << "key " << key << ", envelope " << e;
        EXPECT_EQ(e < 0.001f, key < 1e-5f) << "the key lies on its side of the floor";
    }
}

// Levels, feedback and input gain glide once a block with a 0.02 s time constant (within its
// printed precision), or stand at once with the init flag; the wrapper starts its one tap at 0.5 s.
TEST(Ducking, TheControlsGlideWithATwentyMillisecondTimeConstant) {
    struct Case {
        const char* what;
        double from, to;
        void (*set)(Ducking&, bool);
        double (*read)(const Ducking&);
    };
    const Case cases[] = {
        {"wet", 0.0, 1.0, [](Ducking& c, bool now) { c.setWetLevel(0.0f, now); },
         [](const Ducking& c) { return std::pow(10.0, c.getWetLevel() / 20.0); }},
        {"dry", 0.0, 1.0, [](Ducking& c, bool now) { c.setDryLevel(0.0f, now); },
         [](const Ducking& c) { return std::pow(10.0, c.getDryLevel() / 20.0); }},
        {"feedback", 0.0, 1.0, [](Ducking& c, bool now) { c.setFeedback(1.0f, now); },
         [](const Ducking& c) { return static_cast<double>(c.getFeedback()); }},
        {"input gain", 1.0, 0.0, [](Ducking& c, bool now) { c.setInputGain(0.0f, now); },
         [](const Ducking& c) { return static_cast<double>(c.getInputGain()); }},
    };
    for (const Case& c : cases) {
        Ducking jumped({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
        c.set(jumped, true);
        EXPECT_DOUBLE_EQ(c.read(jumped), c.to) << c.what << ": the init flag jumps it";
        Ducking core({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
        c.set(core, false);
        EXPECT_DOUBLE_EQ(c.read(core), c.from) << c.what << ": without the flag it waits for the block";
        const std::vector<float> silence(kBlock, 0.0f);
        for (int k = 1; k <= 8; ++k) {
            run(core, silence, silence);
            const auto at = [&](double tau) { return c.to + (c.from - c.to) * std::exp(-k * kBlock / (tau * kRate)); };
            const double a = at(0.0195), b = at(0.0205), value = c.read(core);
            EXPECT_GE(value, std::min(a, b) - 1e-6) << c.what << ", block " << k;
            EXPECT_LE(value, std::max(a, b) + 1e-6) << c.what << ", block " << k;
        }
    }
    EXPECT_FLOAT_EQ(BoilerPlateDucking(kBlock, kRate, 2.0f).getCore().getDelayTime(0), 0.5f);
}

// The detector gain is a level in dB (0 dB as the wrapper builds it) on the key: 20 dB more of it on
// a key 20 dB lower ducks the repeats as the plain key does, whether set or given to the constructor.
// Reset clears the envelope and the line, so a used core reset plays as a fresh one.
TEST(Ducking, TheDetectorGainScalesTheKeyAndResetPlaysAsAFreshCore) {
    Ducking plain = echoesOnly(0.01f, 0.3f);
    EXPECT_FLOAT_EQ(plain.getDetectorGain(), 0.0f);
    Ducking raised = echoesOnly(0.01f, 0.3f);
    raised.setDetectorGain(20.0f);
    EXPECT_NEAR(raised.getDetectorGain(), 20.0f, 5e-5f);
    const std::vector<float> dc(kBlock * 300, 1.0f);
    std::vector<float> key(dc.size(), 0.0f);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = i < key.size() / 2 ? 0.01f * std::sin(0.01f * static_cast<float>(i)) : 0.0f;
    }
    std::vector<float> quiet(key);
    for (float& x : quiet) {
        x *= 0.1f;
    }
    Ducking builtRaised = echoesOnly(0.01f, 0.3f, 20.0f);
    EXPECT_NEAR(builtRaised.getDetectorGain(), 20.0f, 5e-5f);
    const std::vector<float> a = run(plain, dc, key);
    const std::vector<float> b = run(raised, dc, quiet);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // 20 dB more gain on a key 20 dB lower cancels only to rounding: the two gains are powers of ten.
        ASSERT_NEAR(b[i], a[i], 1e-4f * (1.0f + std::fabs(a[i]))) << i;
    }
    EXPECT_EQ(run(builtRaised, dc, quiet), b) << "built with 20 dB plays as set to it";
    EXPECT_LT(*std::min_element(a.begin() + 2000, a.end()), 0.2f) << "the key ducks";

    Ducking fresh = echoesOnly(0.01f, 0.3f);
    plain.reset();
    EXPECT_EQ(plain.getEnvelope(), 0.0f);
    EXPECT_EQ(run(plain, dc, key), run(fresh, dc, key));
}

// Reset clears both low-passes, the envelope, the allpass memory and the line, and lands every glide
// on its target: a core caught mid-glide, on a delay between samples and with its key still
// sounding, plays after reset as a fresh core given the same settings at once.
TEST(Ducking, ResetLandsTheGlidesAndClearsEveryState) {
    const auto settle = [](Ducking& core, bool immediate) {
        core.setDelayTime(0, 0.0123456f, true);
        core.setWetLevel(-3.0f, immediate);
        core.setDryLevel(-6.0f, immediate);
        core.setFeedback(0.7f, immediate);
        core.setInputGain(0.8f, immediate);
    };
    Ducking used({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
    settle(used, false);
    const std::vector<float> before = delaytest::noise(kBlock * 12, 71u);
    const std::vector<float> after = delaytest::noise(kBlock * 20, 73u);
    std::vector<float> key = delaytest::noise(after.size(), 72u); // sounding before and after the reset
    for (float& k : key) {
        k *= 0.05f;
    }
    run(used, before, key);
    used.reset();
    Ducking fresh({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
    settle(fresh, true);
    EXPECT_EQ(run(used, after, key), run(fresh, after, key));
}

// The feedback is a knob held to 0..1 before the core (an infinity to its end, a NaN as 0).
TEST(BoilerPlateDucking, FeedbackIsAKnobHeldToItsTravel) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float knob, feedback;
    } cases[] = {{0.5f, 0.5f}, {-0.5f, 0.0f}, {1.0f, 1.0f}, {5.0f, 1.0f}, {-5.0f, 0.0f},
                 {inf, 1.0f}, {-inf, 0.0f}, {kNan, 0.0f}};
    for (const auto& c : cases) {
        BoilerPlateDucking delay(kBlock, kRate, 2.0f);
        delay.setFeedback(c.knob, true);
        EXPECT_FLOAT_EQ(delay.getCore().getFeedback(), c.feedback) << c.knob;
    }
}

// As built the dry signal is whole at once, the wet one silent, the tap at 0.5 s and the detector
// gain at 0 dB; the unit's level, time, release and sensitivity reach the core as they come, and the
// core is keyed by the mean of the two inputs: the delay plays sample for sample as its core keyed
// so, and apart from one keyed by the left input alone.
TEST(BoilerPlateDucking, TheControlsReachTheCoreAndTheKeyIsTheInputsMean) {
    BoilerPlateDucking delay(kBlock, kRate, 2.0f);
    EXPECT_EQ(std::pow(10.0f, delay.getCore().getDryLevel() / 20.0f), 1.0f);
    EXPECT_EQ(std::pow(10.0f, delay.getCore().getWetLevel() / 20.0f), 0.0f);
    EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(0), 0.5f);
    EXPECT_EQ(delay.getCore().getDetectorGain(), 0.0f) << "the key's detector gain is built at 0 dB";
    // The last argument is the line's storage in seconds: a longer time is held to it.
    for (const float storage : {2.0f, 1.25f}) {
        BoilerPlateDucking held(kBlock, kRate, storage);
        held.setDelayTime(9.0f, true);
        EXPECT_FLOAT_EQ(held.getCore().getDelayTime(0), storage);
        held.setDelayTime(storage - 0.25f, true);
        EXPECT_FLOAT_EQ(held.getCore().getDelayTime(0), storage - 0.25f);
    }
    delay.setLevel(-6.0f, true);
    delay.setDelayTime(0.03f, true);
    delay.setRelease(0.25f);
    delay.setSensitivity(-20.0f);
    delay.setFeedback(0.5f, true);
    EXPECT_NEAR(delay.getCore().getWetLevel(), -6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(0), 0.03f);
    EXPECT_NEAR(delay.getCore().getRelease(), 0.25f, 1e-4f);
    EXPECT_NEAR(delay.getCore().getSensitivity(), -20.0f, 1e-4f);
    delay.setDelayTime(0.2f, false); // glides from there
    EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(0), 0.03f);

    const auto core = [] {
        Ducking d({0.5f}, {1.0f, 1.0f}, 2.0f, 0.0f, kRate, kBlock);
        d.setDryLevel(0.0f, true);
        d.setWetLevel(-6.0f, true);
        d.setDelayTime(0, 0.03f, true);
        d.setRelease(0.25f);
        d.setSensitivity(-20.0f);
        d.setFeedback(0.5f, true);
        return d;
    };
    Ducking mean = core(), leftOnly = core();
    BoilerPlateDucking heard(kBlock, kRate, 2.0f);
    heard.setLevel(-6.0f, true);
    heard.setDelayTime(0.03f, true);
    heard.setRelease(0.25f);
    heard.setSensitivity(-20.0f);
    heard.setFeedback(0.5f, true);
    std::vector<float> inL = delaytest::noise(kBlock * 100, 41u), inR = delaytest::noise(kBlock * 100, 42u);
    for (float& x : inR) {
        x *= 3.0f; // a louder right side keys the repeats harder than the left alone
    }
    std::vector<float> key(inL.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = (inL[i] + inR[i]) * 0.5f;
    }
    std::vector<float> outL(kBlock), outR(kBlock), meanL(kBlock), meanR(kBlock), leftL(kBlock), leftR(kBlock);
    bool apart = false;
    for (std::size_t i = 0; i < inL.size(); i += kBlock) {
        heard.process(inL.data() + i, inR.data() + i, outL.data(), outR.data());
        mean.process(inL.data() + i, inL.data() + i + kBlock, inR.data() + i, key.data() + i, meanL.data(),
                     meanR.data());
        leftOnly.process(inL.data() + i, inL.data() + i + kBlock, inR.data() + i, inL.data() + i, leftL.data(),
                         leftR.data());
        ASSERT_EQ(outL, meanL) << "block " << i / kBlock;
        ASSERT_EQ(outR, meanR) << "block " << i / kBlock;
        apart = apart || outL != leftL;
    }
    EXPECT_TRUE(apart);
}

TEST(BoilerPlateDucking, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float level, time, feedback, release, sensitivity;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{-6.0f, 0.5f, 0.5f, 0.1f, -20.0f}, {0.0f, 0.03f, 1.0f, 1.0f, -60.0f},
                             {0.0f, 2.0f, 1.0f, 0.001f, 0.0f},  {0.0f, 0.001f, 5.0f, 0.0f, 30.0f},
                             {kNan, kNan, kNan, kNan, kNan},    {0.0f, inf, -1.0f, -1.0f, -inf},
                             {0.0f, -1.0f, 0.9f, 1.0f, -60.0f}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 31u);
    for (const Setting& s : table) {
        BoilerPlateDucking delay(kBlock, kRate, 2.0f);
        delay.setLevel(s.level, true);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setRelease(s.release);
        delay.setSensitivity(s.sensitivity);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        EXPECT_LT(loudest, 16.0f) << s.time << " " << s.feedback;
    }
}

// The core's block against its steps written out, bit for bit, with two taps of their own gains and
// the two inputs and the key apart: once a block the wet, dry, feedback and input-gain glides; per
// sample the mono input (L + R) x 0.5, each tap's 2 Hz glide and all-pass read, the key low-passed
// at 1 kHz after the sensitivity and scaled by the detector gain and 128, the release step before
// the attack step of at most 0.2, the duck gain from the floor down, the ducked taps over each dry
// input, and the feedback low-pass of sumL + sumR times the feedback over the input times its gain
// written into the line. Tap 0 glides from 10 ms to 50 ms; the key ducks the taps below a fifth and
// lets them go whole again.
TEST(Ducking, TheBlockIsItsStepsWithTheInputsAndTheKeyApart) {
    Ducking core({0.01f, 0.0234f}, {0.9f, 0.6f, 0.3f}, 0.1f, 6.0f, kRate, kBlock);
    core.setTapGain(1, 1, -0.4f);
    const float blockRate = kRate / kBlock;
    const TimeConstantSec glide{0.02f};
    SmoothedValue wet(0.0f, glide, blockRate), dry(0.0f, glide, blockRate), fb(0.0f, glide, blockRate),
        gin(1.0f, glide, blockRate);
    wet.setTarget(core.setWetLevel(-3.0f, false), false);
    dry.setTarget(core.setDryLevel(-1.0f, true), true);
    core.setFeedback(0.8f, false);
    fb.setTarget(0.2f, false);
    core.setInputGain(0.7f, false);
    gin.setTarget(0.7f, false);
    core.setFeedbackCutoff(3000.0f);
    core.setRelease(0.02f);
    core.setSensitivity(-6.0f);
    OnePoleLpf loop(2000.0f, kRate), detector(1000.0f, kRate);
    loop.setFreqFast(3000.0f);
    const float sensitivity = std::pow(10.0f, -6.0f / 20.0f), detectorGain = std::pow(10.0f, 6.0f / 20.0f);
    // The coefficients to the last digit: 1 - exp(-x) in double, rounded once.
    const auto oneMinusExp = [](double x) { return static_cast<float>(-std::expm1(-x)); };
    const float attack = oneMinusExp(1.0 / (0.01 * kRate)),
                release = oneMinusExp(1.0 / (static_cast<double>(0.02f) * kRate));
    const float glideStep = oneMinusExp(4.0 * 3.141592653589793 / kRate);
    const float gainL[2] = {0.9f, 0.6f}, gainR[2] = {0.6f, -0.4f};
    float target[2] = {0.01f * kRate, 0.0234f * kRate}, d[2] = {target[0], target[1]}, state[2] = {0.0f, 0.0f};
    const int length = static_cast<int>(0.1f * kRate) + 3;
    std::vector<float> line(static_cast<std::size_t>(length), 0.0f);
    int w = length - 1;
    float envelope = 0.0f;
    constexpr int kBlocks = 400;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> inL = delaytest::noise(total, 71u), inR = delaytest::noise(total, 72u),
                             noiseKey = delaytest::noise(total, 73u);
    std::vector<float> key(total, 0.0f);
    for (std::size_t n = 0; n < total; ++n) {
        const std::size_t b = n / kBlock;
        key[n] = (b >= 20 && b < 60) || (b >= 200 && b < 230) ? 0.3f * noiseKey[n] : 0.0f;
    }
    bool ducked = false, released = false;
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 100) {
            core.setDelayTime(0, 0.05f, false);
            target[0] = 0.05f * kRate;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        core.process(inL.data() + at, inL.data() + at + kBlock, inR.data() + at, key.data() + at, outL.data(),
                     outR.data());
        const float v = wet.process(), g = dry.process(), f = fb.process(), in = gin.process();
        for (int i = 0; i < kBlock; ++i) {
            const float xL = inL[at + static_cast<std::size_t>(i)], xR = inR[at + static_cast<std::size_t>(i)];
            const float m = (xL + xR) * 0.5f;
            float sumL = 0.0f, sumR = 0.0f;
            for (int t = 0; t < 2; ++t) {
                d[t] += (target[t] - d[t]) * glideStep;
                const float c = std::ceil(d[t]);
                const int read = d[t] > static_cast<float>(w) ? w + static_cast<int>(static_cast<float>(length) - c)
                                                              : w - static_cast<int>(c);
                const int next = read + 1 == length ? 0 : read + 1;
                const float frac = c - d[t];
                const float y = frac * line[static_cast<std::size_t>(next)] + line[static_cast<std::size_t>(read)] -
                                frac * state[t];
                state[t] = y;
                sumL += y * gainL[t];
                sumR += y * gainR[t];
            }
            const float x =
                std::fabs(detector.process(key[at + static_cast<std::size_t>(i)] * sensitivity) * detectorGain * 128.0f);
            envelope -= envelope * release;
            if (x > envelope) {
                envelope += std::min(0.2f, (x - envelope) * attack);
            }
            const float e = std::min(1.0f, envelope);
            const float duck = e < 0.001f ? 1.0f : 1.0f + (e - 0.001f) * (0.005f - 1.0f);
            ducked = ducked || duck < 0.2f;
            released = released || (ducked && duck == 1.0f);
            const float k = duck * v;
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], k * sumL + g * xL) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[static_cast<std::size_t>(i)], k * sumR + g * xR) << "block " << b << " sample " << i;
            line[static_cast<std::size_t>(w)] = loop.process(sumL + sumR) * f + m * in;
            w = w + 1 == length ? 0 : w + 1;
        }
        ASSERT_EQ(core.getEnvelope(), envelope) << "block " << b;
    }
    EXPECT_TRUE(ducked && released);
    EXPECT_NE(d[0], std::floor(d[0])); // still gliding between samples
    EXPECT_EQ(core.getDelayTime(0), d[0] / kRate);
}

} // namespace

// The levels' rate is sampleRate/blockSize with a block size below 1 taken as 1: a core built for
// 0 or -8 glides its wet level, feedback and input gain as one built for 1, over the same blocks of
// one sample (0 held them at their first values, the wet level silent; -8 made them grow).
TEST(Ducking, ABlockSizeBelowOneGlidesItsLevelsAsBlockSizeOne) {
    const auto play = [](int blockSize) {
        Ducking core({0.01f}, {1.0f, 1.0f}, 0.1f, 0.0f, kRate, blockSize);
        core.setDelayTime(0, 0.01f, true);
        core.setWetLevel(0.0f, false);
        core.setFeedback(0.8f, false);
        core.setInputGain(0.5f, false);
        std::vector<float> in(4000, 0.0f), key(in.size(), 0.0f), outL(in.size()), outR(in.size());
        in[0] = 1.0f;
        for (std::size_t i = 0; i < in.size(); ++i) {
            core.process(&in[i], &in[i] + 1, &in[i], &key[i], &outL[i], &outR[i]);
        }
        return outL;
    };
    const std::vector<float> one = play(1);
    ASSERT_GT(*std::max_element(one.begin(), one.end()), 0.1f) << "the echoes sound";
    for (const int blockSize : {0, -8}) {
        EXPECT_EQ(play(blockSize), one) << "block size " << blockSize;
    }
}

// The block helpers: the follower rises by its attack, falls by its release and never passes its
// ceiling, carrying its level into the next block; scale writes and scaleAdd accumulates.
TEST(DuckingBlockHelpers, FollowerScaleAndScaleAdd) {
    const std::vector<float> in = {-2.0f, 0.0f, 0.0f, 10.0f};
    std::vector<float> out(in.size());
    float state = 0.0f;
    ducking::followPeaks(in.data(), out.data(), 2, 0.5f, 0.5f, 0.25f, 0.8f, state);
    EXPECT_EQ(out[0], 0.5f);   // |-2|·0.5 = 1, half way up
    EXPECT_EQ(out[1], 0.375f); // a quarter of the way down to 0
    EXPECT_FLOAT_EQ(state, 0.375f);
    ducking::followPeaks(in.data() + 2, out.data() + 2, 2, 0.5f, 0.5f, 0.25f, 0.8f, state);
    EXPECT_EQ(out[2], 0.28125f);
    EXPECT_EQ(out[3], 0.8f); // 5 is half way at 2.64, held to the ceiling

    std::vector<float> dst = {1.0f, 1.0f, 1.0f, 1.0f};
    ducking::scaleAdd(in.data(), dst.data(), 4, 2.0f);
    EXPECT_EQ(dst, (std::vector<float>{-3.0f, 1.0f, 1.0f, 21.0f}));
    ducking::scale(in.data(), dst.data(), 4, -0.5f);
    EXPECT_EQ(dst, (std::vector<float>{1.0f, -0.0f, -0.0f, -5.0f}));
}

// A wrapper built for a negative block size has an empty key buffer and a block of it is nothing:
// the size taken as unsigned would ask for a buffer past any memory and end the program.
TEST(BoilerPlateDucking, ANegativeBlockSizeBuildsEmptyAndProcessesNothing) {
    BoilerPlateDucking delay(-8, kRate, 2.0f);
    float in[1] = {0.5f};
    float outL[1] = {7.0f};
    float outR[1] = {7.0f};
    delay.process(in, in, outL, outR);
    EXPECT_EQ(outL[0], 7.0f);
    EXPECT_EQ(outR[0], 7.0f);
}
