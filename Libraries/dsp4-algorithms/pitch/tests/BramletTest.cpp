#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

#include "pitch/Bramlet/Bramlet.h"

// Each level setter takes the value and the immediate flag and returns the tapered level.
static_assert(std::is_same_v<decltype(&Bramlet::setLevel), float (Bramlet::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Bramlet::setOctdown), float (Bramlet::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Bramlet::setOctup), float (Bramlet::*)(float, bool)>);

namespace {

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// Runs a sine of `hz` through the octaver for two seconds; returns the last second.
std::vector<float> runSine(Bramlet& octaver, double hz) {
    std::vector<float> kept;
    for (int b = 0; b < 2 * 44100 / kBlock; ++b) {
        float* block = octaver.getMonoBuffer();
        for (int i = 0; i < kBlock; ++i) {
            block[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * hz * (b * kBlock + i) / kRate));
        }
        octaver.process(block);
        if (b * kBlock >= 44100) {
            kept.insert(kept.end(), block, block + kBlock);
        }
    }
    return kept;
}

TEST(Bramlet, TheDryLevelAloneGivesTheInputAtPlus6Db) {
    Bramlet octaver(kBlock, kRate);
    EXPECT_EQ(octaver.setLevel(1.0f, true), 1.0f);
    EXPECT_EQ(octaver.setOctdown(0.0f, true), 0.0f);
    EXPECT_EQ(octaver.setOctup(0.0f, true), 0.0f);
    for (int b = 0; b < 4; ++b) {
        float* block = octaver.getMonoBuffer();
        std::vector<float> in(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = block[i] = std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
        octaver.process(block);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(block[i], 1.99526227f * in[i]) << b << " " << i; // not powf's value, an ulp above
        }
    }
    // The input gain is the drive over 6.7741: the short constructor's drive of 6.7741 gives 1, a
    // drive of twice that doubles the dry path.
    Bramlet reference(kBlock, kRate, 6.7741f), doubled(kBlock, kRate, 2.0f * 6.7741f), plain(kBlock, kRate);
    for (Bramlet* o : {&reference, &doubled, &plain}) {
        o->setLevel(1.0f, true);
        o->setOctdown(0.0f, true);
        o->setOctup(0.0f, true);
    }
    for (int b = 0; b < 4; ++b) {
        std::vector<float> in(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = reference.getMonoBuffer()[i] = doubled.getMonoBuffer()[i] = plain.getMonoBuffer()[i] =
                std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
        reference.process(reference.getMonoBuffer());
        doubled.process(doubled.getMonoBuffer());
        plain.process(plain.getMonoBuffer());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(plain.getMonoBuffer()[i], reference.getMonoBuffer()[i]) << b << " " << i;
            ASSERT_EQ(doubled.getMonoBuffer()[i], 2.0f * 1.99526227f * in[i]) << b << " " << i;
        }
    }
}

// The sum leaves at 10^0.3 as the nearest float (1.99526227), and a level past 0..1 goes on along
// its taper: the direct path alone at Level 2 is t30(2) x input x 10^0.3; a NaN keeps the last.
TEST(Bramlet, TheOutputGainIsTenToThePointThreeAndLevelsPassTheirRange) {
    for (float position : {1.0f, 2.0f, -0.5f}) {
        Bramlet octaver(kBlock, kRate);
        const float level = octaver.setLevel(position, true);
        EXPECT_EQ(octaver.setLevel(std::numeric_limits<float>::quiet_NaN(), true), level) << position;
        octaver.setOctdown(0.0f, true);
        octaver.setOctup(0.0f, true);
        float* block = octaver.getMonoBuffer();
        for (int i = 0; i < kBlock; ++i) {
            block[i] = 0.25f;
        }
        octaver.process(block);
        if (position == 1.0f) {
            EXPECT_EQ(block[0], 0.25f * 1.99526227f); // exact: powf's value lies one ulp above
        }
        // The level's smoother can rest a float step beside the target it returned: near, not exact.
        EXPECT_NEAR(block[0], level * 0.25f * 1.99526227f, 1e-6f * std::fabs(level)) << position;
    }
    Bramlet octaver(kBlock, kRate);
    EXPECT_GT(octaver.setLevel(2.0f, true), 5.0f);
    EXPECT_LT(octaver.setLevel(-0.5f, true), 0.0f);
}

// Each level follows "t30" between its ends: the value each setter returns (and the smoother's
// target) is t30 of the knob at points through the range; a "t35" law reads apart.
TEST(Bramlet, EachLevelFollowsTheT30Taper) {
    const StandardTaper t30("t30");
    const StandardTaper t35("t35");
    using Setter = float (Bramlet::*)(float, bool);
    const struct {
        const char* name;
        Setter set;
    } levels[] = {{"Level", &Bramlet::setLevel}, {"Octdown", &Bramlet::setOctdown}, {"Octup", &Bramlet::setOctup}};
    for (const auto& level : levels) {
        for (float knob : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
            Bramlet octaver(kBlock, kRate);
            const float gain = (octaver.*level.set)(knob, false);
            EXPECT_EQ(gain, t30.calc(knob)) << level.name << " " << knob;
            EXPECT_GT(std::fabs(gain - t35.calc(knob)), 1e-3f) << level.name << " " << knob;
        }
    }
}

// A sine of f: the flip-flop's octave down lies at f/2 and the rectifier's octave up at 2f,
// each well above the input frequency in its own path. (The octave-down path also carries the
// dry signal's band under 110 Hz, so the notes here sit well above it.)
TEST(Bramlet, TheOctavesLieAtHalfAndTwiceTheInputFrequency) {
    for (double hz : {196.0, 261.6, 329.6}) {
        Bramlet down(kBlock, kRate);
        down.setLevel(0.0f, true);
        down.setOctdown(1.0f, true);
        down.setOctup(0.0f, true);
        const std::vector<float> sub = runSine(down, hz);
        EXPECT_GT(powerAt(sub, hz / 2.0), 10.0 * powerAt(sub, hz)) << hz;
        EXPECT_GT(powerAt(sub, hz / 2.0), 10.0 * powerAt(sub, hz / 2.0 * std::exp2(1.0 / 12.0))) << hz;

        Bramlet up(kBlock, kRate);
        up.setLevel(0.0f, true);
        up.setOctdown(0.0f, true);
        up.setOctup(1.0f, true);
        const std::vector<float> upper = runSine(up, hz);
        EXPECT_GT(powerAt(upper, 2.0 * hz), 10.0 * powerAt(upper, hz)) << hz;
    }
}

// reset (no unit calls it) snaps the levels and clears the resampler's filters, the biquads, the
// state-variable filters and the followers (the square's one-pole keeps its state, so the octave
// below is left out here): a used octaver reset under new levels plays its dry and upper-octave
// paths as a fresh one given them at once.
TEST(Bramlet, ResetPlaysTheDryAndUpperPathsAsAFreshOctaver) {
    Bramlet used(kBlock, kRate), fresh(kBlock, kRate);
    used.setLevel(0.3f, true);
    used.setOctdown(1.0f, true);
    used.setOctup(0.6f, true);
    runSine(used, 147.0);
    used.setLevel(0.8f, false);
    used.setOctdown(0.0f, false);
    used.setOctup(0.9f, false);
    used.reset();
    fresh.setLevel(0.8f, true);
    fresh.setOctdown(0.0f, true);
    fresh.setOctup(0.9f, true);
    for (int b = 0; b < 200; ++b) {
        float* a = used.getMonoBuffer();
        float* c = fresh.getMonoBuffer();
        for (int i = 0; i < kBlock; ++i) {
            a[i] = c[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 196.0 * (b * kBlock + i) / kRate));
        }
        used.process(a);
        fresh.process(c);
        ASSERT_EQ(std::vector<float>(a, a + kBlock), std::vector<float>(c, c + kBlock)) << b;
    }
}

// reset also sets the comparator memory to 0 and the flip-flop to +1: after reset the octave below
// toggles as a fresh octaver's does, so once the square's one-pole (which keeps its state) and the
// sub band's filters have let that state go, a used octaver plays the sub-octave path as a fresh
// one (to well under 1e-4 of a path near 1), whatever the comparator and the flip-flop held (runs of several lengths leave either phase).
TEST(Bramlet, ResetRestartsTheComparatorAndTheFlipFlop) {
    // The tone starts on its falling half, so the first step of the comparator after reset is to -1.
    const auto tone = [](int n) { return static_cast<float>(-0.5 * std::sin(2.0 * kPi * 196.0 * n / kRate)); };
    for (int extra = 0; extra < 6; ++extra) {
        Bramlet used(kBlock, kRate), fresh(kBlock, kRate);
        used.setLevel(0.0f, true);
        used.setOctdown(1.0f, true);
        used.setOctup(0.0f, true);
        runSine(used, 147.0);
        for (int b = 0; b < 11 * extra; ++b) {
            float* block = used.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                block[i] = static_cast<float>(0.4 * std::sin(2.0 * kPi * 83.0 * (b * kBlock + i) / kRate));
            }
            used.process(block);
        }
        used.reset();
        fresh.setLevel(0.0f, true);
        fresh.setOctdown(1.0f, true);
        fresh.setOctup(0.0f, true);
        double worst = 0.0;
        for (int b = 0; b < 400; ++b) {
            float* a = used.getMonoBuffer();
            float* c = fresh.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                a[i] = c[i] = tone(b * kBlock + i);
            }
            used.process(a);
            fresh.process(c);
            if (b >= 200) {
                for (int i = 0; i < kBlock; ++i) {
                    worst = std::max(worst, static_cast<double>(std::fabs(a[i] - c[i])));
                }
            }
        }
        // What is left of the one-pole's old state rounds on in the sub band's filters at a few
        // 1e-6; a flip-flop or comparator left as it was flips or shifts the whole square.
        EXPECT_LT(worst, 1e-4) << extra;
    }
}

// reset clears the three followers too: after a loud passage leaves them high, a used octaver
// reset under a quiet tone plays the sub octave as a fresh one once the square's one-pole (which
// keeps its state) has let go, from a sixth of a second on. A follower left high holds the
// comparator off the quiet tone's peaks (the flip-flop then misses a step for good) or lifts the
// square's level past that time.
TEST(Bramlet, ResetClearsTheFollowersAfterALoudPassage) {
    for (const double hz : {110.0, 196.0, 330.0}) {
        Bramlet used(kBlock, kRate), fresh(kBlock, kRate);
        for (Bramlet* octaver : {&used, &fresh}) {
            octaver->setLevel(0.0f, true);
            octaver->setOctdown(1.0f, true);
            octaver->setOctup(0.0f, true);
        }
        for (int b = 0; b < 300; ++b) {
            float* block = used.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                const double t = (b * kBlock + i) / kRate;
                block[i] = static_cast<float>(1.8 * std::sin(2.0 * kPi * 97.0 * t) + 0.9 * std::sin(2.0 * kPi * 613.0 * t));
            }
            used.process(block);
        }
        used.reset();
        double worst = 0.0;
        for (int b = 0; b < 400; ++b) {
            float* a = used.getMonoBuffer();
            float* c = fresh.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                a[i] = c[i] = static_cast<float>(0.1 * std::sin(2.0 * kPi * hz * (b * kBlock + i) / kRate));
            }
            used.process(a);
            fresh.process(c);
            if (b >= 115) {
                for (int i = 0; i < kBlock; ++i) {
                    worst = std::max(worst, static_cast<double>(std::fabs(a[i] - c[i])));
                }
            }
        }
        EXPECT_LT(worst, 1e-5) << hz << " Hz";
    }
}

TEST(Bramlet, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    Bramlet octaver(kBlock, kRate);
    int n = 0;
    for (float v : values) {
        // Levels past 0..1 pass on along the taper, so the bound scales with the largest one.
        const float largest = std::max({1.0f, std::fabs(octaver.setLevel(v, false)),
                                        std::fabs(octaver.setOctdown(v, true)),
                                        std::fabs(octaver.setOctup(1.0f - v, false))});
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b) {
            float* block = octaver.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i, ++n) {
                block[i] = (n / 3000) % 2 == 1 ? std::sin(0.05f * static_cast<float>(n)) : 0.0f;
            }
            octaver.process(block);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(block[i])) << v;
                ASSERT_LT(std::fabs(block[i]), 20.0f * largest) << v;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

// The octaver's block written out from its corners: the input low-pass at 700 Hz, the halves'
// followers (attack 159 Hz, release 14.5 Hz) after the split gain 1.208, the flip-flop's 100 Hz
// one-pole, the level follower (200 Hz, 3.4 Hz), the sub band between 55 Hz (two high-passes)
// and 328 Hz (two low-passes), the dry low band under 110 Hz (two low-passes), and the upper
// octave at three times the rate: rectified, 60 Hz high-pass, 900 Hz low-pass, 4·|x|, 333 Hz
// high-pass, 900 Hz low-pass. Each follower time is 1/(2π·corner); every low-pass has Q 0.707.
class OctaverModel {
public:
    explicit OctaverModel(float fs)
        : in700(0.0f, 700.0f, 0.707f, fs), positive(t(159.0f), t(14.5f), fs), negative(t(159.0f), t(14.5f), fs),
          follower(t(200.0f), t(3.4f), fs), square(100.0f, fs), sub328a(0.0f, 328.0f, 0.707f, fs),
          sub328b(0.0f, 328.0f, 0.707f, fs), sub55a(55.0f, 0.707f, fs), sub55b(55.0f, 0.707f, fs),
          dry110a(0.0f, 110.0f, 0.707f, fs), dry110b(0.0f, 110.0f, 0.707f, fs), up900a(0.0f, 900.0f, 0.707f, 3.0f * fs),
          up900b(0.0f, 900.0f, 0.707f, 3.0f * fs), up60(60.0f, 0.707f, 3.0f * fs), up333(333.0f, 0.707f, 3.0f * fs),
          sampler(kBlock, 3, 6) {}

    void process(float* x, float dry, float down, float up) {
        float d[kBlock], s[kBlock], r[kBlock], low[kBlock], u[kBlock], o[3 * kBlock];
        for (int i = 0; i < kBlock; ++i) {
            d[i] = x[i];
            s[i] = in700.processSample(x[i]);
        }
        for (int i = 0; i < kBlock; ++i) {
            const float a = 1.208f * s[i];
            const float p = positive.process(a >= 0.0f ? std::min(a, 1.0f) : 0.0f);
            // The negative half's follower attacks downward: the rising follower on the negated half.
            const float q = -negative.process(a < 0.0f ? -std::max(a, -1.0f) : 0.0f);
            float next = comparator;
            if (p < d[i]) {
                next = 1.0f;
            } else if (d[i] < q) {
                next = -1.0f;
            }
            if (comparator == 1.0f && next == -1.0f) {
                flipFlop = -flipFlop;
            }
            comparator = next;
            s[i] = square.process(flipFlop);
        }
        for (int i = 0; i < kBlock; ++i) {
            r[i] = (d[i] + follower.process(std::fabs(d[i]))) * 0.5f * s[i];
        }
        sub328a.process(r, r + kBlock, r);
        sub328b.process(r, r + kBlock, r);
        sub55a.processHighPass(r, r + kBlock, r);
        sub55b.processHighPass(r, r + kBlock, r);
        dry110a.process(d, d + kBlock, low);
        dry110b.process(low, low + kBlock, low);
        for (int i = 0; i < kBlock; ++i) {
            r[i] += low[i];
        }
        sampler.getUpsampler().upsample(d, o, kBlock, 3);
        sampler.filterAround(o, 3 * kBlock, [this](float* chunk, int count) {
            for (int k = 0; k < count; ++k) {
                chunk[k] = std::fabs(chunk[k]);
            }
            up60.processHighPass(chunk, chunk + count, chunk);
            up900a.process(chunk, chunk + count, chunk);
            for (int k = 0; k < count; ++k) {
                chunk[k] = 4.0f * std::fabs(chunk[k]);
            }
            up333.processHighPass(chunk, chunk + count, chunk);
            up900b.process(chunk, chunk + count, chunk);
        });
        sampler.getDownsampler().downsample(o, u, kBlock, 3);
        for (int i = 0; i < kBlock; ++i) {
            x[i] = (dry * d[i] + down * r[i] + up * u[i]) * 1.99526227f;
        }
    }

private:
    // Each follower time 1/(2π·corner) as the float nearest it: 200 Hz is 0.000795774744 s, where
    // the same quotient worked in float lands one step below.
    static float t(float hz) {
        struct Corner {
            float hz;
            float seconds;
        };
        static constexpr Corner kCorners[] = {
            {159.0f, 0.00100097444f}, {14.5f, 0.0109762028f}, {200.0f, 0.000795774744f}, {3.4f, 0.0468102768f}};
        for (const Corner& c : kCorners) {
            if (c.hz == hz) {
                return c.seconds;
            }
        }
        ADD_FAILURE() << "no follower corner at " << hz << " Hz";
        return 0.0f;
    }

    BqLpf in700;
    AttackReleaseFilter positive, negative, follower;
    float comparator = 0.0f;
    float flipFlop = 1.0f;
    OnePoleLpf square;
    BqLpf sub328a, sub328b;
    ChamberlinSvf sub55a, sub55b;
    BqLpf dry110a, dry110b, up900a, up900b;
    ChamberlinSvf up60, up333;
    UpDownSampler sampler;
};

// Every level at 1 (settled), a tone of two partials sweeping in level, the lower one gliding
// from 40 to 340 Hz: the octaver gives the
// written-out block bit for bit.
// The three levels start at 0 (a fresh octaver is silent) and glide once a block with 3.2 ms at the
// block rate: a dry level let go from 1 to 0 gives each block one step of that one-pole, the same
// on every sample of the block.
TEST(Bramlet, TheLevelsStartAtZeroAndGlideOnceABlockAt3Point2Ms) {
    Bramlet fresh(kBlock, kRate);
    float* silent = fresh.getMonoBuffer();
    std::fill(silent, silent + kBlock, 0.25f);
    fresh.process(silent);
    EXPECT_EQ(std::vector<float>(silent, silent + kBlock), std::vector<float>(kBlock, 0.0f));

    Bramlet octaver(kBlock, kRate);
    octaver.setLevel(1.0f, true);
    octaver.setOctdown(0.0f, true);
    octaver.setOctup(0.0f, true);
    octaver.setLevel(0.0f, false);
    SmoothedValue level(1.0f, TimeConstantSec{0.0032f}, kRate / kBlock);
    level.setTarget(0.0f);
    for (int b = 0; b < 20; ++b) {
        float* block = octaver.getMonoBuffer();
        std::fill(block, block + kBlock, 0.25f);
        octaver.process(block);
        const float expected = level.process() * 0.25f * 1.99526227f;
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(block[i], expected) << b << " " << i;
        }
    }
}

// All three levels set to 0 are silence, whatever the octaver holds: after a low note at every
// level (its sub octave, the dry low band under it and its upper octave all ringing), the three
// knobs at 0 leave not a sample of any path, the dry low band included.
TEST(Bramlet, AllThreeLevelsAtZeroAreSilence) {
    Bramlet octaver(kBlock, kRate);
    octaver.setLevel(1.0f, true);
    octaver.setOctdown(1.0f, true);
    octaver.setOctup(1.0f, true);
    const std::vector<float> ringing = runSine(octaver, 82.4);
    ASSERT_GT(*std::max_element(ringing.begin(), ringing.end()), 0.1f);
    octaver.setLevel(0.0f, true);
    octaver.setOctdown(0.0f, true);
    octaver.setOctup(0.0f, true);
    EXPECT_EQ(runSine(octaver, 82.4), std::vector<float>(ringing.size(), 0.0f));
}

// Both ways up: a rising start first steps the comparator from its rest of 0 to +1, a falling start
// to -1, which is no step from +1 and so leaves the flip-flop at +1.
TEST(Bramlet, TheBlockFollowsItsCornersSampleForSample) {
    for (const double sign : {1.0, -1.0}) {
        Bramlet octaver(kBlock, kRate);
        const float dry = octaver.setLevel(1.0f, true);
        const float down = octaver.setOctdown(1.0f, true);
        const float up = octaver.setOctup(1.0f, true);
        OctaverModel model(kRate);
        float expected[kBlock];
        for (int b = 0; b < 44100 / kBlock; ++b) {
            float* block = octaver.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                const double n = b * kBlock + i;
                const double swell = 0.2 + 0.6 * std::fabs(std::sin(2.0 * kPi * 1.3 * n / kRate));
                const double t = n / kRate;
                block[i] = static_cast<float>(sign * swell *
                                              (0.6 * std::sin(2.0 * kPi * (40.0 * t + 150.0 * t * t)) +
                                               0.3 * std::sin(2.0 * kPi * 441.0 * t)));
                expected[i] = block[i];
            }
            octaver.process(block);
            model.process(expected, dry, down, up);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(block[i], expected[i]) << sign << " " << b << " " << i;
            }
        }
    }
}

// Silence after a note: the comparator holds its last value and the flip-flop stops, so the octave
// below only decays through its filters. The octaver plays its written-out block sample for sample
// through the tone and the silence after it (whichever way up the tone ended), and the sub octave
// alone falls tenth of a second by tenth of a second to a thousandth of the note. A flip-flop that
// went on turning in silence would move the square and read apart.
TEST(Bramlet, InSilenceTheFlipFlopStopsAndTheSubOctaveDecays) {
    const int toneBlocks = 44100 / 2 / kBlock;
    const int window = 4410 / kBlock; // about a tenth of a second
    const int silentBlocks = 10 * window;
    for (const int extra : {0, 3}) {
        Bramlet octaver(kBlock, kRate);
        octaver.setLevel(0.0f, true);
        const float down = octaver.setOctdown(1.0f, true);
        octaver.setOctup(0.0f, true);
        OctaverModel model(kRate);
        float expected[kBlock];
        double toneSquares = 0.0;
        std::vector<double> windowSquares;
        for (int b = 0; b < toneBlocks + extra + silentBlocks; ++b) {
            float* block = octaver.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                const double t = (b * kBlock + i) / static_cast<double>(kRate);
                block[i] = b < toneBlocks + extra ? static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t)) : 0.0f;
                expected[i] = block[i];
            }
            octaver.process(block);
            model.process(expected, 0.0f, down, 0.0f);
            double squares = 0.0;
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(block[i], expected[i]) << extra << " " << b << " " << i;
                squares += static_cast<double>(block[i]) * block[i];
            }
            if (b < toneBlocks + extra) {
                toneSquares += b >= toneBlocks / 2 ? squares : 0.0;
            } else {
                const int w = (b - toneBlocks - extra) / window;
                if (w >= static_cast<int>(windowSquares.size())) {
                    windowSquares.push_back(0.0);
                }
                windowSquares[static_cast<std::size_t>(w)] += squares;
            }
        }
        const double toneLevel = std::sqrt(toneSquares / ((toneBlocks - toneBlocks / 2) * kBlock));
        ASSERT_GT(toneLevel, 0.01) << extra;
        for (std::size_t w = 1; w < windowSquares.size(); ++w) {
            EXPECT_LT(windowSquares[w], windowSquares[w - 1]) << extra << " " << w;
        }
        const double lastLevel = std::sqrt(windowSquares.back() / (window * kBlock));
        EXPECT_LT(lastLevel, 1e-3 * toneLevel) << extra;
    }
}

} // namespace

namespace {

// Each of the three levels glides on its own once a block with 3.2 ms at the block rate: with
// the other two held at 1, one level let go from 1 to 0 gives the written-out block with that
// level stepped by the one-pole, block by block.
TEST(Bramlet, EachLevelGlidesOnItsOwnOnceABlockAt3Point2Ms) {
    for (int which = 0; which < 3; ++which) {
        Bramlet octaver(kBlock, kRate);
        octaver.setLevel(1.0f, true);
        octaver.setOctdown(1.0f, true);
        octaver.setOctup(1.0f, true);
        (which == 0 ? octaver.setLevel(0.0f, false)
                    : which == 1 ? octaver.setOctdown(0.0f, false) : octaver.setOctup(0.0f, false));
        SmoothedValue gliding(1.0f, TimeConstantSec{0.0032f}, kRate / kBlock);
        gliding.setTarget(0.0f);
        OctaverModel model(kRate);
        float expected[kBlock];
        for (int b = 0; b < 40; ++b) {
            float* block = octaver.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i) {
                const double t = (b * kBlock + i) / static_cast<double>(kRate);
                block[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t));
                expected[i] = block[i];
            }
            octaver.process(block);
            const float level = gliding.process();
            model.process(expected, which == 0 ? level : 1.0f, which == 1 ? level : 1.0f, which == 2 ? level : 1.0f);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(block[i], expected[i]) << which << " " << b << " " << i;
            }
        }
    }
}

} // namespace
