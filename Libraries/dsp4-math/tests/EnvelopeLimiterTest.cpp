/*
 * Feeds short known signals to envelope followers, a gate, a slew limiter and a look-ahead peak
 * limiter, and compares the outputs with values worked out by hand or from a closed formula. These
 * objects carry state from one call to the next, so the order of calls within a test is part of
 * what it expects, and a reset or a fresh object marks where a calculation starts again. Block and
 * stepping forms are checked against a second object that takes the same input one sample at a
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/PeakLimiterFeedForward.h"
#include "dsp4-math/SlewLimiter.h"
#include "BitPattern.h"

namespace {

constexpr float kRate = 44100.0f;

// A follower's coefficient 1 - exp(-1 / (t fs)) for the time t it is given, in double and rounded
// once.
float coefficientFor(float seconds) {
    // expm1 keeps the digits that 1 - exp(x) loses when x is near zero. For 0.001 s the exponent
    // is -1/44.1 and the result about 0.0224.
    return static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(seconds) * kRate)));
}

TEST(AttackReleaseFilter, RisesWithAttackFallsWithReleaseAndHoldsAtItsState) {
    AttackReleaseFilter f(0.001f, 0.1f, kRate);
    const float attack = f.getAttackCoefficient();
    const float release = f.getReleaseCoefficient();
    EXPECT_EQ(attack, coefficientFor(0.001f));
    EXPECT_EQ(release, coefficientFor(0.1f));

    // From state 0 an input of 1 moves the follower by attack * (1 - 0), so the first output is
    // the coefficient itself.
    EXPECT_FLOAT_EQ(f.process(1.0f), attack);
    const float peak = f.getState();
    EXPECT_FLOAT_EQ(f.process(0.0f), peak - peak * release);

    // Fed its own state it stays there (release branch with a zero difference).
    f.setState(0.25f);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(f.process(0.25f), 0.25f);
    }

    // The block form is the same rule, state carried across calls, in place allowed.
    AttackReleaseFilter a(0.002f, 0.05f, kRate);
    AttackReleaseFilter b(0.002f, 0.05f, kRate);
    std::vector<float> x(256);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    for (auto& v : x) {
        v = level(rng);
    }
    std::vector<float> y = x;
    // The split at 100 makes the second call go on from the state the first one left. A block that
    // began again from 0 would part from b at sample 100. Since y is overwritten, b reads the
    // untouched x.
    a.processBlock(y.data(), y.data() + 100, y.data());
    a.processBlock(y.data() + 100, y.data() + y.size(), y.data() + 100);
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_EQ(y[n], b.process(x[n])) << n;
    }

    f.reset();
    EXPECT_EQ(f.getState(), 0.0f);
    // A zero time gives the coefficient 1 (follow at once), and so does a nonsensical one
    // instead of a coefficient that would make the follower diverge.
    f.setAttack(0.0f, kRate);
    EXPECT_EQ(f.getAttackCoefficient(), 1.0f);
    f.setRelease(-1.0f, kRate);
    EXPECT_EQ(f.getReleaseCoefficient(), 1.0f);
    f.setState(0.9f);
    // With coefficient 1 the fall from 0.9 is the whole difference, 0.9 + 1 * (0.1 - 0.9), which
    // may round, so the check allows a few last-place units.
    EXPECT_FLOAT_EQ(f.process(0.1f), 0.1f);
}

TEST(AttackReleaseGain, FollowsTheScaledRectifiedInputAndReportsItsTimes) {
    AttackReleaseGain g(1.0f, 1.0f, kRate);
    // Each tolerance in these time checks is one percent of the time set.
    EXPECT_NEAR(g.getAttackTime(), 1.0f, 0.01f);
    EXPECT_NEAR(g.getReleaseTime(), 1.0f, 0.01f);
    g.setAttack(0.01f, kRate);
    g.setRelease(0.5f, kRate);
    EXPECT_NEAR(g.getAttackTime(), 0.01f, 1e-4f);
    EXPECT_NEAR(g.getReleaseTime(), 0.5f, 0.005f);

    AttackReleaseGain scaled(0.001f, 1.0f, 4.0f, kRate);
    const float attack = coefficientFor(0.001f);
    // The target is 4 * |-0.5| = 2, and one attack step from 0 covers the attack fraction of it.
    EXPECT_FLOAT_EQ(scaled.process(-0.5f), 2.0f * attack);
    scaled.setGain(0.5f);
    // Without the reset the next step would start from 2 * attack instead of 0, and the expected
    // 0.5 * 0.5 * attack would not hold.
    scaled.reset();
    EXPECT_FLOAT_EQ(scaled.process(-0.5f), 0.25f * attack);
}

TEST(AttackReleaseGain, CeilingVariantNeverHoldsMoreThanTheCeilingAfterItsFirstStep) {
    AttackReleaseGainWithCeiling c(0.0001f, 0.01f, kRate);
    EXPECT_EQ(c.getState(), 1.0f);
    EXPECT_LE(c.process(0.0f), AttackReleaseGainWithCeiling::kCeiling);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-2.0f, 2.0f);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_LE(c.process(x(rng)), AttackReleaseGainWithCeiling::kCeiling);
    }
    // The upper bound alone would also pass for a follower stuck at 0. Ending exactly on the
    // ceiling shows that the input drove it there.
    EXPECT_EQ(c.getState(), AttackReleaseGainWithCeiling::kCeiling);
}

TEST(HysteresisGate, OpensAtTheOpenLevelAndClosesOnlyAtTheCloseLevel) {
    // The close level comes first: -60 dB is 0.001 and -40 dB is 0.01. Both levels are inclusive,
    // so 0.01 opens and 0.001 closes, while 0.005 between them keeps whatever state came before.
    HysteresisGate gate(-60.0f, -40.0f);
    const struct {
        float x;
        int state;
    } steps[] = {{0.005f, 0}, {0.0099f, 0}, {0.01f, 1}, {0.005f, 1}, {0.0011f, 1},
                 {0.001f, 0}, {0.005f, 0}, {0.5f, 1},   {0.0f, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(gate.process(s.x), s.state) << "input " << s.x;
    }
    gate.setOpenDb(-20.0f);
    EXPECT_FLOAT_EQ(gate.getOpenLevel(), 0.1f);
    // The last step left the gate closed, so 0.05 stays under the new open level of 0.1. Once that
    // level is 0.04, the same input opens it.
    EXPECT_EQ(gate.process(0.05f), 0);
    gate.setOpenLevel(0.04f);
    EXPECT_EQ(gate.process(0.05f), 1);
    // This puts the close level, 0.1, above the open level, 0.04, so 0.09 meets both conditions
    // and shows which is tested first.
    gate.setCloseDb(-20.0f);
    EXPECT_EQ(gate.process(0.09f), 1); // at or above the open level wins
    EXPECT_EQ(gate.process(0.03f), 0);
}

TEST(SlewLimiter, LimitsTheStepPerSampleBothWays) {
    SlewLimiter s(0.5f, kRate, 0.0f);
    // The rate is per microsecond: 0.5 * 1e6 / 44100 = 11.337868 per sample. The fall from about
    // 22.68 to 20 is smaller than that and lands on the input.
    EXPECT_FLOAT_EQ(s.getMaxStep(), 11.337868f);
    EXPECT_FLOAT_EQ(s.process(100.0f), 11.337868f);
    EXPECT_FLOAT_EQ(s.process(100.0f), 2 * 11.337868f);
    EXPECT_FLOAT_EQ(s.process(20.0f), 20.0f);
    EXPECT_FLOAT_EQ(s.process(-100.0f), 20.0f - 11.337868f);

    s.setSlewRate(0.1f);
    EXPECT_FLOAT_EQ(s.getMaxStep(), 0.1f * 1e6f / kRate);

    // This constructor takes the step itself and the starting state, so the ramp climbs from 1 by
    // 0.25 until it reaches 2.
    SlewLimiter byStep(0.25f, 1.0f);
    const float in[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 0.0f};
    float out[6];
    byStep.processBlock(in, out, 6);
    const float expected[] = {1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 1.75f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    }
    byStep.setSlewRate(1.0f); // no rate known: the step stays
    EXPECT_EQ(byStep.getMaxStep(), 0.25f);
}

TEST(SlewLimiter, StepGivesProcessBitsBothWaysAndAtTheEdges) {
    // Steps under, at and over the limit both ways, signed zeros, infinities and a NaN (which
    // process takes down its falling limit).
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = {0.1f,  0.35f, 0.35f, -0.0f, 0.0f, 0.6f,        0.2f, -0.3f, inf, 0.0f,
                                   -inf, 0.05f, std::nanf(""), 0.3f, 1e-30f, -1e-30f, 0.25f, 0.0f};
    SlewLimiter limiter(0.25f, 0.0f);
    SlewLimiter stepped(0.25f, 0.0f);
    SlewLimiter::Step step(stepped);
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Both sides advance in lockstep, so an early difference would carry into later samples.
        // For example, 0.6 from state 0 gives 0.25, and the NaN, also met at 0, gives -0.25.
        const float expected = limiter.process(in[i]);
        EXPECT_EQ(bitsOf(step(in[i])), bitsOf(expected)) << "input " << i;
    }
    // The stepper runs on its own state, and store hands it back. The next process call then shows
    // whether stepped continues where limiter does.
    step.store(stepped);
    EXPECT_EQ(bitsOf(stepped.process(0.5f)), bitsOf(limiter.process(0.5f)));
}

// Index of the first non-zero output sample for an impulse of the given height.
int impulseDelay(PeakLimiterFeedForward& limiter, int blockSize, float height, float* outputAtDelay) {
    // blockSize must be the size the limiter was built with, since processBlock takes no count.
    // The limiter must also hold no earlier signal, or that would be found first.
    std::vector<float> in(static_cast<std::size_t>(blockSize), 0.0f);
    std::vector<float> out(static_cast<std::size_t>(blockSize));
    in[0] = height;
    for (int block = 0; block < 16; ++block) {
        limiter.processBlock(in.data(), out.data());
        // Only the first block carries the impulse. The later ones are silent and push it out of
        // the ring.
        in[0] = 0.0f;
        for (int i = 0; i < blockSize; ++i) {
            if (out[static_cast<std::size_t>(i)] != 0.0f) {
                *outputAtDelay = out[static_cast<std::size_t>(i)];
                return block * blockSize + i;
            }
        }
    }
    // Nothing came out within 16 blocks, which is 1024 samples at a block size of 64.
    // outputAtDelay is left as it was.
    return -1;
}

TEST(PeakLimiterFeedForward, DelaysByThePowerOfTwoRingAtOrAboveTheLookahead) {
    // The delay is the look-ahead in samples, rounded to nearest and not below 0: 4.41 gives 4 and
    // 319.725 gives 320. The ring is the next power of two, at least 1.
    const struct {
        float lookaheadSec;
        int delay;
        int ring;
    } cases[] = {{0.0001f, 4, 4}, {0.001f, 44, 64}, {0.0f, 0, 1}, {1.0f / kRate, 1, 1},
                 {3.0f / kRate, 3, 4},  {0.00725f, 320, 512}, {-0.01f, 0, 1}};
    for (const auto& c : cases) {
        PeakLimiterFeedForward limiter(64, kRate, 0.001f, 0.1f, 0.0f, c.lookaheadSec);
        EXPECT_EQ(limiter.getDelay(), c.delay) << c.lookaheadSec;
        EXPECT_EQ(limiter.getRingLength(), c.ring) << c.lookaheadSec;
        float seen = 0.0f;
        // The signal is late by the ring length, not by getDelay: a delay of 44 comes out after 64
        // samples. At 0.5 the impulse is below the 0 dB threshold, so its height must be
        // unchanged.
        EXPECT_EQ(impulseDelay(limiter, 64, 0.5f, &seen), c.ring) << c.lookaheadSec;
        EXPECT_EQ(seen, 0.5f) << c.lookaheadSec;
    }
}

TEST(PeakLimiterFeedForward, PassesSignalsBelowThresholdAndPullsAStepTowardsIt) {
    constexpr int kBlock = 32;
    PeakLimiterFeedForward limiter(kBlock, kRate, 0.002f, 0.05f, 0.0f, 0.0001f);
    const int ring = limiter.getRingLength();

    // Below 1 at a 0 dB threshold: the input delayed by the ring, unchanged; in place.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> level(-0.99f, 0.99f);
    std::vector<float> history;
    std::vector<float> block(kBlock);
    for (int b = 0; b < 20; ++b) {
        for (auto& v : block) {
            v = level(rng);
            // The call below works in place, so the input is kept here for the comparison.
            history.push_back(v);
        }
        limiter.processBlock(block.data(), block.data());
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            const float expected = n >= ring ? history[static_cast<std::size_t>(n - ring)] : 0.0f;
            ASSERT_EQ(block[static_cast<std::size_t>(i)], expected) << n;
        }
    }

    // A step of 2: the gain follows the envelope max(|x|, 1) at the attack rate, so the
    // output approaches 1 as 2·1/g[n] with g[n] = 2 - (1 - a)^(n+1).
    limiter.reset();
    const double a = 1.0 - std::exp(-1.0 / (0.002 * kRate));
    std::vector<float> step(kBlock, 2.0f);
    std::vector<float> out(kBlock);
    float last = 0.0f;
    for (int b = 0; b < 40; ++b) {
        limiter.processBlock(step.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            // After the reset the ring holds zeros, and they come out before the step does. The
            // envelope already rises meanwhile, so the first audible sample, at n = 4, is about 2
            // / 1.055 = 1.896.
            if (n < ring) {
                ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f);
                continue;
            }
            const double envelope = 2.0 - std::pow(1.0 - a, n + 1);
            ASSERT_NEAR(out[static_cast<std::size_t>(i)], 2.0 / envelope, 1e-4) << n;
            last = out[static_cast<std::size_t>(i)];
        }
    }
    EXPECT_NEAR(last, 1.0f, 1e-5f);

    // A lower threshold takes effect on the next block.
    limiter.setThresholdDb(-6.0f);
    for (int b = 0; b < 40; ++b) {
        limiter.processBlock(step.data(), out.data());
    }
    // The constant input of 2 must now come out at about 0.501, the linear value of -6 dB.
    EXPECT_NEAR(out.back(), std::pow(10.0f, -6.0f / 20.0f), 1e-4f);
}

TEST(PeakLimiterFeedForward, VanishingThresholdGivesSilenceNotNaN) {
    // 10^(-1000/20) is 1e-50, which is 0 as a float. With silent input, threshold over envelope
    // could then become 0 / 0.
    PeakLimiterFeedForward limiter(16, kRate, 0.001f, 0.01f, -1000.0f, 0.0f);
    std::vector<float> silence(16, 0.0f);
    // Starting from 1 makes an output that was not written fail the check, and a NaN fails it too.
    std::vector<float> out(16, 1.0f);
    for (int b = 0; b < 4; ++b) {
        limiter.processBlock(silence.data(), out.data());
        for (float v : out) {
            ASSERT_EQ(v, 0.0f);
        }
    }
}

} // namespace
