#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "SetterForms.h"
#include "AllocationCounter.h"
#include "SetterFuzz.h"

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"

#include "modulation/Chorus/ChorusSine.h"
#include "modulation/Chorus/ChorusTriangle.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&ChorusSine::setRate), float, bool>);
static_assert(takes<decltype(&ChorusSine::setDepth), float, bool>);
static_assert(takes<decltype(&ChorusSine::setLRPhase), float, bool>);
static_assert(takes<decltype(&ChorusSine::setDelay), float, bool>);
static_assert(takes<decltype(&ChorusSine::setWetLvl), float, bool>);
static_assert(takes<decltype(&ChorusTriangle::setRate), float, bool>);
static_assert(takes<decltype(&ChorusTriangle::setDepth), float, bool>);
static_assert(takes<decltype(&ChorusTriangle::setLRPhase), float, bool>);
static_assert(takes<decltype(&ChorusTriangle::setDelay), float, bool>);
static_assert(takes<decltype(&ChorusTriangle::setWetLvl), float, bool>);
// reset is the chorus's one virtual operation; its destructor is not virtual.
static_assert(std::is_polymorphic_v<ChorusBase>);
static_assert(!std::has_virtual_destructor_v<ChorusBase>);
static_assert(std::is_same_v<decltype(&ChorusBase::reset), void (ChorusBase::*)()>);

constexpr float kRate = 44100.0f;
constexpr int kSmallBlock = 64; // a block margin of 4.35 ms

enum class Wave { sine, triangle };

// Either chorus behind its base, deleted as the class it was built as (the base's destructor is
// not virtual).
using AnyChorus = std::unique_ptr<ChorusBase, void (*)(ChorusBase*)>;

AnyChorus makeChorus(Wave wave, int blockSize) {
    if (wave == Wave::sine) {
        return AnyChorus(new ChorusSine(blockSize, kRate), [](ChorusBase* c) { delete static_cast<ChorusSine*>(c); });
    }
    return AnyChorus(new ChorusTriangle(blockSize, kRate),
                     [](ChorusBase* c) { delete static_cast<ChorusTriangle*>(c); });
}

// Every control at once, as the model units' "init" handlers set them.
void setAll(ChorusBase& chorus, float rateHz, float depth, float delay, float phase, float wet) {
    chorus.setRate(rateHz, true);
    chorus.setDepth(depth, true);
    chorus.setDelay(delay, true);
    chorus.setLRPhase(phase, true);
    chorus.setWetLvl(wet, true);
}

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Runs blocks of the given inputs (zero after their end) and returns the whole outputs.
Stereo run(ChorusBase& chorus, const std::vector<float>& inL, const std::vector<float>& inR, int blocks) {
    const int n = chorus.getBlockSize();
    Stereo out{std::vector<float>(static_cast<std::size_t>(n * blocks)),
               std::vector<float>(static_cast<std::size_t>(n * blocks))};
    std::vector<float> l(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n));
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(b * n + i);
            l[static_cast<std::size_t>(i)] = k < inL.size() ? inL[k] : 0.0f;
            r[static_cast<std::size_t>(i)] = k < inR.size() ? inR[k] : 0.0f;
        }
        chorus.process(l.data(), r.data(), out.left.data() + b * n, out.right.data() + b * n);
    }
    return out;
}

std::vector<float> impulse() {
    return std::vector<float>{1.0f};
}

// The index of the largest magnitude at or after from.
std::size_t peakAfter(const std::vector<float>& v, std::size_t from) {
    std::size_t best = from;
    for (std::size_t i = from; i < v.size(); ++i) {
        if (std::fabs(v[i]) > std::fabs(v[best])) {
            best = i;
        }
    }
    return best;
}

TEST(Chorus, DepthZeroDelaysTheMonoSumByTheCentreOnBothSides) {
    struct Case {
        float delayKnob;
        float centreMs;
    };
    const Case cases[] = {{0.0f, 8.5f}, {0.5f, 29.25f}, {1.0f, 50.0f}};
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        for (const Case& c : cases) {
            auto chorus = makeChorus(wave, kSmallBlock);
            setAll(*chorus, 1.0f, 0.0f, c.delayKnob, 0.25f, 1.0f);
            run(*chorus, {}, {}, 20); // the tap delays glide up from 0 ms at construction
            const Stereo out = run(*chorus, impulse(), impulse(), 60);
            const auto expected = static_cast<std::size_t>(std::lround(c.centreMs * 0.001f * kRate));
            EXPECT_EQ(out.left[0], 1.0f) << c.centreMs; // the dry path at unity
            for (const auto* side : {&out.left, &out.right}) {
                const std::size_t peak = peakAfter(*side, 1);
                EXPECT_LE(std::abs(static_cast<long>(peak) - static_cast<long>(expected)), 1L) << c.centreMs;
                // The mono sum of two unit impulses is one unit of energy; the all-pass only spreads it.
                double energy = 0.0;
                for (std::size_t i = 1; i < side->size(); ++i) {
                    energy += static_cast<double>((*side)[i]) * (*side)[i];
                }
                EXPECT_NEAR(energy, 1.0, 1e-3) << c.centreMs;
            }
            EXPECT_NEAR(chorus->getDelayL(), c.centreMs, 1e-3f);
            EXPECT_NEAR(chorus->getDelayR(), c.centreMs, 1e-3f);
        }
        // An impulse on the left alone: each side keeps its own dry input, and both taps read the
        // half-sum, so each delayed pulse carries a quarter of a unit of energy.
        auto chorus = makeChorus(wave, kSmallBlock);
        setAll(*chorus, 1.0f, 0.0f, 0.5f, 0.25f, 1.0f);
        run(*chorus, {}, {}, 20);
        const Stereo out = run(*chorus, impulse(), {}, 60);
        EXPECT_EQ(out.left[0], 1.0f);
        EXPECT_EQ(out.right[0], 0.0f);
        for (const auto* side : {&out.left, &out.right}) {
            double energy = 0.0;
            for (std::size_t i = 1; i < side->size(); ++i) {
                energy += static_cast<double>((*side)[i]) * (*side)[i];
            }
            EXPECT_NEAR(energy, 0.25, 1e-3);
        }
        const auto expected = static_cast<long>(std::lround(29.25f * 0.001f * kRate));
        EXPECT_LE(std::abs(static_cast<long>(peakAfter(out.left, 1)) - expected), 1L);
        EXPECT_LE(std::abs(static_cast<long>(peakAfter(out.right, 1)) - expected), 1L);

        // The line holds 100 ms: a centre past it (knob 3, 133 ms) reads the line's end, 4410
        // samples back, while the current delays keep the centre as given.
        auto far = makeChorus(wave, kSmallBlock);
        setAll(*far, 1.0f, 0.0f, 3.0f, 0.25f, 1.0f);
        run(*far, {}, {}, 20);
        const Stereo beyond = run(*far, impulse(), impulse(), 100);
        EXPECT_EQ(peakAfter(beyond.left, 1), 4410u);
        EXPECT_EQ(peakAfter(beyond.right, 1), 4410u);
        EXPECT_NEAR(far->getDelayL(), 133.0f, 1e-3f);
    }
}

TEST(Chorus, WetZeroPassesTheInputsAndNaNKnobsAreTakenAsZero) {
    std::vector<float> inL(4096), inR(4096);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = std::sin(0.01f * static_cast<float>(i));
        inR[i] = std::cos(0.017f * static_cast<float>(i));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float wet : {0.0f, nan}) {
        auto chorus = makeChorus(Wave::sine, kSmallBlock);
        setAll(*chorus, 1.0f, 0.5f, 0.5f, 0.5f, wet);
        const Stereo out = run(*chorus, inL, inR, 64);
        EXPECT_EQ(out.left, inL) << wet;
        EXPECT_EQ(out.right, inR) << wet;
    }
    // A NaN depth is no sweep; a NaN rate is no motion.
    auto chorus = makeChorus(Wave::triangle, kSmallBlock);
    setAll(*chorus, nan, nan, 0.5f, nan, 1.0f);
    run(*chorus, inL, inR, 64);
    EXPECT_NEAR(chorus->getDelayL(), 29.25f, 1e-3f);
    EXPECT_EQ(chorus->getRate(), 0.0f);
    // Any other rate is stored as given.
    for (float hz : {0.02f, 30.0f, -2.0f}) {
        chorus->setRate(hz, false);
        EXPECT_EQ(chorus->getRate(), hz);
    }
}

// A rate at or below 0 Hz holds the sweep still in both forms: the triangle's counter would have no
// period, and the sine, which could run backwards, takes it as the triangle does, so that the two
// forms differ in their waveform alone. A rate above 0 sweeps (the control).
TEST(Chorus, ARateAtOrBelowZeroHoldsBothFormsSweepStill) {
    const std::vector<float> silence;
    for (const Wave wave : {Wave::sine, Wave::triangle}) {
        const char* name = wave == Wave::sine ? "sine" : "triangle";
        for (const float hz : {0.0f, -2.0f, 2.0f}) {
            auto chorus = makeChorus(wave, kSmallBlock);
            setAll(*chorus, hz, 1.0f, 0.5f, 0.25f, 1.0f);
            run(*chorus, silence, silence, 60); // the taps' 100 Hz smoothers settle from 0 ms
            const float startL = chorus->getDelayL();
            const float startR = chorus->getDelayR();
            // How far a tap has moved; a delay that is no number counts as moved without end.
            const auto moved = [](float now, float start) {
                const float d = std::fabs(now - start);
                return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
            };
            float widest =
                std::isfinite(startL) && std::isfinite(startR) ? 0.0f : std::numeric_limits<float>::infinity();
            for (int b = 0; b < static_cast<int>(kRate) / kSmallBlock; ++b) { // a second
                run(*chorus, silence, silence, 1);
                widest = std::max({widest, moved(chorus->getDelayL(), startL), moved(chorus->getDelayR(), startR)});
            }
            EXPECT_EQ(chorus->getRate(), hz) << name;
            if (hz > 0.0f) {
                EXPECT_GT(widest, 5.0f) << name << " at " << hz << " Hz";
            } else {
                EXPECT_LT(widest, 1e-3f) << name << " at " << hz << " Hz";
            }
        }
    }
}

// The tap delay swings around the centre at the rate: its period, measured between rising
// crossings of the centre, is 1/rate. The right sine leads by the phase control (a triangle's
// counter keeps its lead in samples across a rate change, so only the sine is checked for it).
TEST(Chorus, TheDelaySweepsAtTheRateAroundTheCentreWithTheRightTapLeadingByThePhase) {
    struct Case {
        Wave wave;
        float rateHz;
        float phaseKnob;
        float depth = 1.0f;
    };
    const Case cases[] = {{Wave::sine, 0.5f, 0.25f},
                          {Wave::sine, 4.0f, 0.5f},
                          {Wave::triangle, 2.0f, 0.25f},
                          {Wave::triangle, 10.0f, 0.0f},
                          // A rate past the control's 10 Hz is used as given.
                          {Wave::sine, 15.0f, 0.0f},
                          {Wave::sine, 0.5f, 0.0f, 0.3f},
                          {Wave::triangle, 0.5f, 0.0f, 0.3f}};
    for (const Case& c : cases) {
        auto chorus = makeChorus(c.wave, kSmallBlock);
        setAll(*chorus, c.rateHz, c.depth, 0.5f, c.phaseKnob, 1.0f);
        std::vector<float> zero(static_cast<std::size_t>(kSmallBlock), 0.0f), out(zero);
        std::vector<double> risingL, risingR;
        float lastL = chorus->getDelayL(), lastR = chorus->getDelayR();
        float lowest = 1e9f, highest = -1e9f;
        const int blocks = static_cast<int>(7.0f * kRate / kSmallBlock);
        for (int b = 0; b < blocks; ++b) {
            // One block at a time: the accessors read the delays of the block's last sample.
            chorus->process(zero.data(), zero.data(), out.data(), out.data());
            const double t = (b + 1) * kSmallBlock / static_cast<double>(kRate);
            const float l = chorus->getDelayL(), r = chorus->getDelayR();
            if (b > 20) {
                if (lastL < 29.25f && l >= 29.25f) {
                    risingL.push_back(t);
                }
                if (lastR < 29.25f && r >= 29.25f) {
                    risingR.push_back(t);
                }
                lowest = std::min(lowest, l);
                highest = std::max(highest, l);
            }
            lastL = l;
            lastR = r;
        }
        ASSERT_GE(risingL.size(), 2u) << c.rateHz;
        const double period = (risingL.back() - risingL.front()) / static_cast<double>(risingL.size() - 1);
        EXPECT_NEAR(period, 1.0 / c.rateHz, 0.02 / c.rateHz + 2.0 * kSmallBlock / kRate) << c.rateHz;
        // The sweep is +-10 ms x depth (a little less at the fastest rates, through the 100 Hz
        // smoother of the taps).
        if (c.rateHz <= 2.0f) {
            EXPECT_NEAR(highest, 29.25f + 10.0f * c.depth, 0.1f) << c.rateHz << " depth " << c.depth;
            EXPECT_NEAR(lowest, 29.25f - 10.0f * c.depth, 0.1f) << c.rateHz << " depth " << c.depth;
        }
        EXPECT_GT(highest, 29.25f + 9.0f * c.depth) << c.rateHz;
        EXPECT_LT(highest, 29.25f + 10.01f * c.depth) << c.rateHz;
        EXPECT_LT(lowest, 29.25f - 9.0f * c.depth) << c.rateHz;
        // Lead of the right tap, as a fraction of the period.
        double lead = std::fmod(risingL.back() - risingR.back() + 10.0 * period, period) / period;
        if (lead > 0.999 - 2.0 * kSmallBlock / kRate * c.rateHz) {
            lead -= 1.0;
        }
        if (c.wave == Wave::sine) {
            EXPECT_NEAR(lead, c.phaseKnob, 0.02 + 2.0 * kSmallBlock / kRate * c.rateHz) << c.rateHz;
        }
    }
}

// Before any control reaches it the chorus runs at its built-in values: 0.25 Hz, a swing of 5 ms
// about a centre of 29.25 ms, the two taps together (the second oscillator's phase follows the
// phase control's start, 0).
TEST(Chorus, BeforeAnyControlItSweepsFiveMillisecondsAboutItsCentreAtAQuarterHertz) {
    for (const Wave wave : {Wave::sine, Wave::triangle}) {
        auto chorus = makeChorus(wave, kSmallBlock);
        // Built at 0.25 Hz, 20 ms about 26 ms, the right one 90 degrees on; the first block sets
        // amplitude, offset and phase from the controls' glides.
        for (int side = 0; side < 2; ++side) {
            const Lfo& lfo = chorus->getOscillator(side);
            EXPECT_EQ(wave == Wave::sine ? dynamic_cast<const LfoSine*>(&lfo) != nullptr
                                         : dynamic_cast<const LfoTriangle*>(&lfo) != nullptr,
                      true)
                << side;
            EXPECT_EQ(lfo.getFreq(), 0.25f) << side;
            EXPECT_EQ(lfo.getPhase(), side == 0 ? 0.0f : 90.0f) << side;
            EXPECT_EQ(lfo.getAmplitude(), 20.0f) << side;
            EXPECT_EQ(lfo.getOffset(), 26.0f) << side;
        }
        std::vector<float> zero(static_cast<std::size_t>(kSmallBlock), 0.0f), out(zero);
        std::vector<double> rising;
        float last = 0.0f, lowest = 1e9f, highest = -1e9f;
        const int blocks = static_cast<int>(9.0f * kRate / kSmallBlock);
        for (int b = 0; b < blocks; ++b) {
            chorus->process(zero.data(), zero.data(), out.data(), out.data());
            const float l = chorus->getDelayL();
            ASSERT_EQ(chorus->getDelayR(), l) << b;
            if (b > 20) { // past the taps' glide from 0 ms
                if (last < 29.25f && l >= 29.25f) {
                    rising.push_back((b + 1) * kSmallBlock / static_cast<double>(kRate));
                }
                lowest = std::min(lowest, l);
                highest = std::max(highest, l);
            }
            last = l;
        }
        EXPECT_EQ(chorus->getGlidedRate(), 0.25f);
        ASSERT_GE(rising.size(), 2u);
        // The period to 0.5 % (0.25 Hz to its printed digits); the centre and the swing read from
        // the extremes at block ends, which a triangle's sharp turn can miss by up to 0.01 ms.
        EXPECT_NEAR((rising.back() - rising.front()) / static_cast<double>(rising.size() - 1), 4.0, 0.02);
        EXPECT_NEAR(0.5f * (highest + lowest), 29.25f, 5e-3f) << static_cast<int>(wave);
        EXPECT_NEAR(0.5f * (highest - lowest), 5.0f, 1e-2f) << static_cast<int>(wave);
    }
}

// The amplitude keeps the shortest delay three blocks above zero; a centre below that margin
// inverts the sweep with the width of the shortfall (the current delay then passes below 0 ms as it
// comes, while the line reads its input there), and the longest stays inside the 100 ms line.
TEST(Chorus, TheSweepKeepsTheBlockMarginOrTurnsRoundBelowIt) {
    struct Case {
        int blockSize;
        float delayKnob;
        float lowestMs;
        float highestMs;
    };
    const float margin512 = 3000.0f * 512.0f / kRate; // 34.83 ms
    const Case cases[] = {
        {64, 0.0f, 4.35f, 12.65f},                                                 // 8.5 - (8.5 - 4.35) .. 8.5 + 4.15
        {64, 1.0f, 40.0f, 60.0f},                                                  // the full +-10 ms
        {512, 0.5f, 29.25f - (margin512 - 29.25f), 29.25f + (margin512 - 29.25f)}, // inverted, width 5.58 ms
        // 2C - margin < 0: the current delay passes below 0 ms as it comes, the line reads its input there.
        {512, 0.0f, 2.0f * 8.5f - margin512, 8.5f + (margin512 - 8.5f)},
    };
    for (const Case& c : cases) {
        auto chorus = makeChorus(Wave::sine, c.blockSize);
        setAll(*chorus, 3.0f, 1.0f, c.delayKnob, 0.5f, 1.0f);
        std::vector<float> zero(static_cast<std::size_t>(c.blockSize), 0.0f), out(zero);
        float lowest = 1e9f, highest = -1e9f;
        for (int b = 0; b < static_cast<int>(kRate / c.blockSize); ++b) {
            chorus->process(zero.data(), zero.data(), out.data(), out.data());
            if (b > 4) {
                for (float d : {chorus->getDelayL(), chorus->getDelayR()}) {
                    lowest = std::min(lowest, d);
                    highest = std::max(highest, d);
                }
            }
        }
        EXPECT_GT(lowest, c.lowestMs - 0.5f) << c.blockSize << " " << c.delayKnob;
        EXPECT_LT(lowest, c.lowestMs + 1.0f) << c.blockSize << " " << c.delayKnob;
        EXPECT_GT(highest, c.highestMs - 1.0f) << c.blockSize << " " << c.delayKnob;
        EXPECT_LT(highest, c.highestMs + 0.5f) << c.blockSize << " " << c.delayKnob;
        EXPECT_LT(highest, ChorusBase::kMaxDelayMs);
    }
}

// The margin is three blocks, 3000 N / fs ms: at 256 samples (17.415 ms) a centre of 20.95 ms and
// a depth of 10 ms sweep down to the margin and no lower; at 512 samples (34.83 ms) the default
// centre of 29.25 ms turns the sweep round with the width of the shortfall, 5.58 ms. Read at a
// quarter hertz, where the taps' 100 Hz smoothers and the block-end readings lose nothing of it.
TEST(Chorus, TheBlockMarginIsThreeBlocks) {
    struct Case {
        int blockSize;
        float delayKnob;
        float centreMs;
        float swingMs;
    };
    const Case cases[] = {
        {256, 0.3f, 20.95f, 20.95f - 17.415f},
        {512, 0.5f, 29.25f, 34.83f - 29.25f},
    };
    for (const Case& c : cases) {
        auto chorus = makeChorus(Wave::sine, c.blockSize);
        setAll(*chorus, 0.25f, 1.0f, c.delayKnob, 0.0f, 1.0f);
        std::vector<float> zero(static_cast<std::size_t>(c.blockSize), 0.0f), out(zero);
        float lowest = 1e9f, highest = -1e9f;
        for (int b = 0; b < static_cast<int>(10.0f * kRate / c.blockSize); ++b) {
            chorus->process(zero.data(), zero.data(), out.data(), out.data());
            if (b > static_cast<int>(kRate / c.blockSize)) {
                lowest = std::min(lowest, chorus->getDelayL());
                highest = std::max(highest, chorus->getDelayL());
            }
        }
        EXPECT_NEAR(0.5f * (highest + lowest), c.centreMs, 5e-3f) << c.blockSize;
        EXPECT_NEAR(0.5f * (highest - lowest), c.swingMs, 5e-3f) << c.blockSize;
    }
}

TEST(Chorus, ImmediateSettingsJumpAndOthersGlide) {
    std::vector<float> in(static_cast<std::size_t>(kSmallBlock), 0.25f);
    for (bool immediate : {true, false}) {
        auto chorus = makeChorus(Wave::sine, kSmallBlock);
        setAll(*chorus, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f);
        run(*chorus, in, in, 40);
        chorus->setDelay(1.0f, immediate);
        run(*chorus, in, in, 3);
        if (immediate) {
            // Only the 100 Hz tap smoother is left: 93 % of the way after three blocks.
            EXPECT_GT(chorus->getDelayL(), 48.0f);
        } else {
            // A 5 Hz glide at the block rate moves 4.4 % of the way in one block.
            EXPECT_LT(chorus->getDelayL(), 33.0f);
            EXPECT_GT(chorus->getDelayL(), 29.25f);
        }
    }
}

// The rate glides with a 20 Hz cutoff at the block rate, one step a block: from 1 Hz to 5 Hz it has
// closed 1 - e^(-2 pi 20 k N / fs) of the way after k blocks of N samples; an immediate rate jumps.
TEST(Chorus, TheRateGlidesAtTwentyHertz) {
    auto chorus = makeChorus(Wave::triangle, kSmallBlock);
    setAll(*chorus, 1.0f, 0.5f, 0.5f, 0.25f, 1.0f);
    const std::vector<float> silence;
    run(*chorus, silence, silence, 2);
    ASSERT_EQ(chorus->getGlidedRate(), 1.0f);
    chorus->setRate(5.0f, false);
    EXPECT_EQ(chorus->getRate(), 5.0f);
    const double step = 1.0 - std::exp(-2.0 * 3.141592653589793 * 20.0 * kSmallBlock / kRate);
    double expected = 1.0;
    // Bit for bit, a 20 Hz smoother at the block rate from 1 Hz towards 5 Hz.
    SmoothedValue model(1.0f, 20.0f, kRate / static_cast<float>(kSmallBlock));
    model.setTarget(5.0f);
    for (int block = 1; block <= 20; ++block) {
        run(*chorus, silence, silence, 1);
        EXPECT_EQ(chorus->getGlidedRate(), model.process()) << "block " << block;
        // The glide's closed form in double, against the float smoother that steps it: 4.1e-7 Hz
        // apart at most.
        expected += (5.0 - expected) * step;
        EXPECT_NEAR(chorus->getGlidedRate(), expected, 2e-6) << "block " << block;
    }
    chorus->setRate(0.5f, true);
    run(*chorus, silence, silence, 1);
    EXPECT_EQ(chorus->getGlidedRate(), 0.5f);
}

// The depth, phase and wet glides are one-poles of 5 Hz at the block rate, as the centre's is:
// from their rests (5 ms, 0 degrees, wet 1) a fresh chorus given depth 0.2, phase 0.5 and wet 0.5
// without the flag has them go 1 - exp(-2 pi 5 N / fs) of the rest of the way at each block, one
// step a block, towards 2 ms, 180 degrees and the "t30" wet of 0.5, 0.30.
TEST(Chorus, TheDepthPhaseAndWetGlideAtFiveHertz) {
    for (int block : {kSmallBlock, 512}) {
        auto chorus = makeChorus(Wave::sine, block);
        const float controlRate = kRate / static_cast<float>(block);
        const auto weight = [controlRate](float hz) { return SmoothedValue(hz, controlRate).getInputWeight(); };
        for (const SmoothedValue* smoother :
             {&chorus->getDepthSmoother(), &chorus->getPhaseSmoother(), &chorus->getWetSmoother()}) {
            EXPECT_EQ(smoother->getInputWeight(), weight(5.0f)) << block;
            EXPECT_NE(smoother->getInputWeight(), weight(4.5f)) << block;
            EXPECT_NE(smoother->getInputWeight(), weight(5.5f)) << block;
        }
        chorus->setDepth(0.2f, false);
        chorus->setLRPhase(0.5f, false);
        chorus->setWetLvl(0.5f, false);
        EXPECT_NEAR(chorus->getWetSmoother().getTarget(), 0.30, 5e-3) << block;
        EXPECT_NEAR(chorus->getWetSmoother().getTarget(), (std::pow(5.44445, 0.5) - 1.0) / 4.44445, 1e-6) << block;
        const struct {
            const char* what;
            const SmoothedValue& smoother;
            double start;
            double target;
        } glides[] = {{"depth", chorus->getDepthSmoother(), 5.0, 2.0},
                      {"phase", chorus->getPhaseSmoother(), 0.0, 180.0},
                      {"wet", chorus->getWetSmoother(), 1.0, chorus->getWetSmoother().getTarget()}};
        const double keep = std::exp(-2.0 * 3.141592653589793 * 5.0 * block / kRate);
        double left = 1.0; // the share of the way still to go
        const std::vector<float> silence;
        for (int b = 1; b <= 12; ++b) {
            run(*chorus, silence, silence, 1);
            left *= keep;
            for (const auto& g : glides) {
                // The glide's closed form in double, against the float smoother that steps it: within
                // 2.5e-7 of 1 + the target.
                const double expected = g.target + (g.start - g.target) * left;
                EXPECT_NEAR(g.smoother.getCurrent(), expected, 1e-6 * (1.0 + std::fabs(g.target)))
                    << g.what << " block " << b;
            }
        }
    }
}

// With no depth each tap sits on the centre delay: a centre moved from 29.25 ms to 50 ms glides
// through its 5 Hz smoother, one step a block at the block rate, and each tap follows that through
// its own 100 Hz smoother, one step a sample; the tap read back is those two one-poles in series.
TEST(Chorus, TheCentreGlidesAtFiveHertzAndTheTapsFollowAtAHundred) {
    auto chorus = makeChorus(Wave::sine, kSmallBlock);
    setAll(*chorus, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f);
    const std::vector<float> silence;
    run(*chorus, silence, silence, 40);
    ASSERT_NEAR(chorus->getDelayL(), 29.25, 1e-4);
    ASSERT_EQ(chorus->getDelayR(), chorus->getDelayL());
    // The two one-poles built alike, bit for bit: the centre's from 29.25 ms, the tap's from where
    // the taps stand; with no depth each tap's target is the centre itself.
    SmoothedValue centre(29.25f, 5.0f, kRate / static_cast<float>(kSmallBlock));
    centre.setTarget(50.0f);
    SmoothedValue tap(100.0f, kRate);
    tap.setCurrent(chorus->getDelayL());
    chorus->setDelay(1.0f, false);
    for (int block = 1; block <= 12; ++block) {
        run(*chorus, silence, silence, 1);
        tap.setTarget(centre.process());
        for (int i = 0; i < kSmallBlock; ++i) {
            tap.process();
        }
        EXPECT_EQ(chorus->getDelayL(), tap.getCurrent()) << "block " << block;
        EXPECT_EQ(chorus->getDelayR(), tap.getCurrent()) << "block " << block;
    }
}

TEST(Chorus, SineAndTriangleDifferOnlyInTheSweepShapeAndResetRestartsBoth) {
    std::vector<float> in(8192);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.05f * static_cast<float>(i));
    }
    ChorusSine sine(kSmallBlock, kRate);
    ChorusTriangle triangle(kSmallBlock, kRate);
    setAll(sine, 2.0f, 1.0f, 0.5f, 0.25f, 0.5f);
    setAll(triangle, 2.0f, 1.0f, 0.5f, 0.25f, 0.5f);
    const Stereo a = run(sine, in, in, 128);
    const Stereo b = run(triangle, in, in, 128);
    EXPECT_NE(a.left, b.left);

    // Reset silences the line and restarts the oscillators: the same input gives the same output.
    sine.reset();
    const Stereo again = run(sine, in, in, 128);
    EXPECT_EQ(again.left, a.left);
    EXPECT_EQ(again.right, a.right);
}

// As built, both as targets and as current values: depth 5 ms, phase 0, wet 1 (the "t30" taper
// at 1), the rate 0.25 Hz; the current tap delays read 0 until the first block. Reset ends every
// pending glide at its target and leaves the targets as they are.
TEST(Chorus, TheControlsStandAtTheirRestsAsBuiltAndResetEndsTheGlides) {
    for (const Wave wave : {Wave::sine, Wave::triangle}) {
        SCOPED_TRACE(wave == Wave::sine ? "sine" : "triangle");
        auto chorus = makeChorus(wave, kSmallBlock);
        EXPECT_EQ(chorus->getRate(), 0.25f);
        EXPECT_EQ(chorus->getGlidedRate(), 0.25f);
        EXPECT_EQ(chorus->getDelayL(), 0.0f);
        EXPECT_EQ(chorus->getDelayR(), 0.0f);
        const struct {
            const char* what;
            const SmoothedValue& smoother;
            float rest;
        } rests[] = {{"depth", chorus->getDepthSmoother(), 5.0f},
                     {"phase", chorus->getPhaseSmoother(), 0.0f},
                     {"wet", chorus->getWetSmoother(), 1.0f}};
        for (const auto& r : rests) {
            EXPECT_EQ(r.smoother.getCurrent(), r.rest) << r.what;
            EXPECT_EQ(r.smoother.getTarget(), r.rest) << r.what;
        }

        chorus->setDepth(0.2f, false);
        chorus->setLRPhase(0.5f, false);
        chorus->setWetLvl(0.0f, false);
        chorus->setRate(2.0f, false);
        const std::vector<float> silence;
        run(*chorus, silence, silence, 1);
        ASSERT_GT(chorus->getDepthSmoother().getCurrent(), 2.0f); // one 5 Hz step of the way from 5 ms
        chorus->reset();
        const float targets[] = {2.0f, 180.0f, 0.0f};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rests[i].smoother.getCurrent(), targets[i]) << rests[i].what;
            EXPECT_EQ(rests[i].smoother.getTarget(), targets[i]) << rests[i].what;
        }
        EXPECT_EQ(chorus->getGlidedRate(), 2.0f);
        EXPECT_EQ(chorus->getRate(), 2.0f);
    }
}

// One chorus form's block rebuilt from its own stages: the five glides stepped once a block (rate
// 20 Hz, the others 5 Hz, at the block rate), the amplitude min(centre - the three-block margin,
// depth) and the centre on both oscillators, the rate on both and the phase on the right; per
// sample each oscillator's value through its 100 Hz tap smoother onto its tap, the line fed the
// halved sum of the two inputs, and each side its own input plus the wet gain times its tap.
// Early on, while the controls still glide, reset silences the line, restarts both oscillators and
// ends each of the seven glides at its target (the centre's and the two taps' among them).
template <class Form, class Sweep> void expectBlockIsItsSteps(const char* name) {
    constexpr int kBlock = kSmallBlock;
    Form chorus(kBlock, kRate);
    chorus.setRate(1.7f, false);
    chorus.setDepth(0.6f, false);
    chorus.setDelay(0.3f, false);
    chorus.setLRPhase(0.35f, false);
    chorus.setWetLvl(0.7f, false);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue rate(0.25f, 20.0f, blockRate), depth(5.0f, 5.0f, blockRate), centre(29.25f, 5.0f, blockRate),
        phase(0.0f, 5.0f, blockRate), wet(StandardTaper("t30").calc(1.0f), 5.0f, blockRate);
    rate.setTarget(1.7f);
    depth.setTarget(0.6f * 10.0f);
    centre.setTarget(8.5f + 41.5f * 0.3f);
    phase.setTarget(0.35f * 360.0f);
    wet.setTarget(StandardTaper("t30").calc(0.7f));
    Sweep left(0.25f, 0.0f, kRate, 20.0f, 26.0f), right(0.25f, 90.0f, kRate, 20.0f, 26.0f);
    SmoothedValue tapL(100.0f, kRate), tapR(100.0f, kRate);
    ConstFractDelay line({50.0f, 50.0f}, {1.0f, 1.0f}, 100.0f, 0.0f, kRate);
    const float margin = 3000.0f * static_cast<float>(kBlock) / kRate;
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock);
    for (int b = 0; b < 300; ++b) {
        if (b == 6) {
            chorus.reset();
            line.clear();
            left.reset();
            right.reset();
            for (SmoothedValue* s : {&rate, &depth, &centre, &phase, &wet, &tapL, &tapR}) {
                s->setCurrent(s->getTarget());
            }
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.05f * n);
            inR[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.013f * n + 0.7f) - 0.1f;
        }
        chorus.process(inL.data(), inR.data(), l.data(), r.data());
        const float hz = rate.process();
        const float d = depth.process();
        const float c = centre.process();
        const float p = phase.process();
        const float w = wet.process();
        const float amplitude = std::min(c - margin, d);
        for (Sweep* sweep : {&left, &right}) {
            sweep->setAmplitude(amplitude);
            sweep->setOffset(c);
            sweep->setFreq(hz);
        }
        right.setPhase(p);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            tapL.setTarget(left.process());
            tapR.setTarget(right.process());
            line.setTapDelay(tapL.process(), 0, kRate);
            line.setTapDelay(tapR.process(), 1, kRate);
            float taps[2];
            line.processSample((inL[i] + inR[i]) * 0.5f * 1.0f, taps);
            ASSERT_EQ(l[i], inL[i] + w * taps[0]) << name << ", block " << b << ", sample " << i;
            ASSERT_EQ(r[i], inR[i] + w * taps[1]) << name << ", block " << b << ", sample " << i;
        }
    }
}

TEST(Chorus, TheBlockIsItsStepsWhileEveryControlGlides) {
    expectBlockIsItsSteps<ChorusSine, LfoSine>("sine");
    expectBlockIsItsSteps<ChorusTriangle, LfoTriangle>("triangle");
}

TEST(Chorus, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    std::vector<float> in(512);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.3f * static_cast<float>(i));
    }
    std::vector<float> out(2 * in.size());
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto chorus = makeChorus(wave, 512);
        const auto set = [&](int setter, float v, bool immediate) {
            switch (setter) {
            case 0:
                chorus->setRate(v, immediate);
                break;
            case 1:
                chorus->setDepth(v, immediate);
                break;
            case 2:
                chorus->setDelay(v, immediate);
                break;
            case 3:
                chorus->setLRPhase(v, immediate);
                break;
            default:
                chorus->setWetLvl(v, immediate);
                break;
            }
        };
        const auto run = [&] {
            chorus->process(in.data(), in.data(), out.data(), out.data() + 512);
            // The current delay is the smoother's as it comes (the line is told it held to the line).
            EXPECT_TRUE(std::isfinite(chorus->getDelayL()));
            return std::pair<const float*, int>(out.data(), 1024);
        };
        // A delay jump glides through the tap smoothers at several samples per sample, which the
        // taps' all-pass interpolation follows with a short overshoot; it stays bounded. The wet
        // knob is taken as given: at 2 the "t30" taper gives a wet gain of 6.4 on those taps; the
        // rate too, so the taps can sweep at half the sample rate, where the overshoot is largest
        // (as the flanger's bound allows).
        modulationtest::expectBoundedUnderSetterFuzz(5, set, run, 128.0f, 1);
    }
}

// The knobs are scaled as given past 0..1: the centre, the sweep depth, the right oscillator's
// phase (in turns) and the wet gain through its taper (which gives 0.30 at half travel).
TEST(Chorus, KnobsBeyondTheirRangeAreScaledAsGiven) {
    struct Case {
        const char* what;
        float depth;
        float delay;
        float phase;
        float wet;
        float lowestMs;  // the left tap's delay over a second
        float highestMs;
        float wetGain;   // the delayed impulse's amplitude, from its energy
    };
    const float t30 = (std::pow(5.44445f, 2.0f) - 1.0f) / 4.44445f; // the taper at 2
    const float t30Low = (std::pow(5.44445f, -0.5f) - 1.0f) / 4.44445f;
    const Case cases[] = {
        {"centre 1.5", 0.0f, 1.5f, 0.25f, 1.0f, 70.75f, 70.75f, 1.0f},
        {"centre -0.1", 0.0f, -0.1f, 0.25f, 1.0f, 4.35f, 4.35f, 1.0f},
        {"depth 2", 2.0f, 1.0f, 0.25f, 1.0f, 30.0f, 70.0f, 1.0f},
        {"depth -1", -1.0f, 1.0f, 0.25f, 1.0f, 40.0f, 60.0f, 1.0f},
        {"wet 2", 0.0f, 0.5f, 0.25f, 2.0f, 29.25f, 29.25f, t30},
        {"wet -0.5", 0.0f, 0.5f, 0.25f, -0.5f, 29.25f, 29.25f, t30Low},
        // Inside the range the taper's mid point: 0.30 at half travel.
        {"wet 0.5", 0.0f, 0.5f, 0.25f, 0.5f, 29.25f, 29.25f, 0.30f},
    };
    for (const Case& c : cases) {
        auto chorus = makeChorus(Wave::sine, kSmallBlock);
        setAll(*chorus, 3.0f, c.depth, c.delay, c.phase, c.wet);
        std::vector<float> zero(static_cast<std::size_t>(kSmallBlock), 0.0f), out(zero);
        float lowest = 1e9f, highest = -1e9f;
        for (int b = 0; b < static_cast<int>(kRate / kSmallBlock); ++b) {
            chorus->process(zero.data(), zero.data(), out.data(), out.data());
            if (b > 40) {
                lowest = std::min(lowest, chorus->getDelayL());
                highest = std::max(highest, chorus->getDelayL());
            }
        }
        EXPECT_NEAR(lowest, c.lowestMs, 0.5f) << c.what;
        EXPECT_NEAR(highest, c.highestMs, 0.5f) << c.what;
        if (c.depth == 0.0f) {
            const Stereo response = run(*chorus, impulse(), impulse(), 60);
            double energy = 0.0;
            for (std::size_t i = 1; i < response.left.size(); ++i) {
                energy += static_cast<double>(response.left[i]) * response.left[i];
            }
            EXPECT_NEAR(std::sqrt(energy), std::fabs(c.wetGain), 1e-3 * std::fabs(c.wetGain) + 1e-4) << c.what;
        }
    }

    // A phase of 1.25 turns leads by a quarter turn, as 0.25 does (not as 1, in phase).
    auto quarter = makeChorus(Wave::sine, kSmallBlock);
    auto fiveQuarters = makeChorus(Wave::sine, kSmallBlock);
    setAll(*quarter, 3.0f, 1.0f, 0.5f, 0.25f, 1.0f);
    setAll(*fiveQuarters, 3.0f, 1.0f, 0.5f, 1.25f, 1.0f);
    std::vector<float> zero(static_cast<std::size_t>(kSmallBlock), 0.0f), out(zero);
    for (int b = 0; b < 100; ++b) {
        quarter->process(zero.data(), zero.data(), out.data(), out.data());
        fiveQuarters->process(zero.data(), zero.data(), out.data(), out.data());
        // 450 degrees turn into radians on a coarser float step than 90 do, and the sine's phase
        // carries that: the taps come within 1.2e-5 ms of each other over these blocks, not bit for bit.
        ASSERT_NEAR(fiveQuarters->getDelayR(), quarter->getDelayR(), 5e-5f) << b;
    }
}

// Knobs whose scaled values no float holds, or far beyond the line, leave the chorus finite; set
// back, it sweeps around its centre again.
TEST(Chorus, FarKnobsLeaveTheChorusFiniteAndItComesBack) {
    struct Knobs {
        float depth;
        float delay;
        float phase;
        float wet;
    };
    const float big = std::numeric_limits<float>::max();
    const Knobs cases[] = {
        {big, big, big, big},         {-big, -big, -big, -big}, {1e30f, 1e30f, 1e30f, 1e30f},
        {-1e30f, -1e30f, -1e30f, -1e30f},
        {2e37f, 5e36f, 1e8f, 60.0f},  // a sweep of centre + depth past the largest float
        {8e36f, 2e36f, 1e7f, 1.0f},   // the largest taken, and 10^7 turns
        {-8e36f, -2e36f, -1e7f, 1.0f},
    };
    std::vector<float> in(static_cast<std::size_t>(kSmallBlock), 0.25f), out(2 * in.size());
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto chorus = makeChorus(wave, kSmallBlock);
        for (const Knobs& k : cases) {
            for (bool immediate : {true, false}) {
                chorus->setDepth(k.depth, immediate);
                chorus->setDelay(k.delay, immediate);
                chorus->setLRPhase(k.phase, immediate);
                chorus->setWetLvl(k.wet, immediate);
                for (int b = 0; b < 4; ++b) {
                    chorus->process(in.data(), in.data(), out.data(), out.data() + kSmallBlock);
                    for (float y : out) {
                        ASSERT_TRUE(std::isfinite(y)) << k.depth << " " << k.delay;
                    }
                    ASSERT_TRUE(std::isfinite(chorus->getDelayL()) && std::isfinite(chorus->getDelayR()));
                }
            }
        }
        // The tap smoothers glide back from the far end of the last sweep.
        setAll(*chorus, 3.0f, 1.0f, 0.5f, 0.5f, 0.5f);
        run(*chorus, {}, {}, 200);
        EXPECT_NEAR(chorus->getDelayL(), 29.25f, 10.5f);
        EXPECT_NEAR(chorus->getDelayR(), 29.25f, 10.5f);
    }
}

} // namespace
