#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DriveTestKit.h"

#include "dist/ModernBassOverdrive/ModernBassOverdrive.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/kernels/ClippedRational.h"
#include "tables/ModernBassOverdriveTables.h"
#include "tables/tests/ToneTableChecks.h"

// The knobs take the init flag.
static_assert(std::is_same_v<decltype(&ModernBassOverdrive::setLevel), void (ModernBassOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ModernBassOverdrive::setDrive), void (ModernBassOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ModernBassOverdrive::setBlend), void (ModernBassOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ModernBassOverdrive::setBass), void (ModernBassOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ModernBassOverdrive::setTreb), void (ModernBassOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ModernBassOverdrive::setPres), void (ModernBassOverdrive::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float level;
    float drive;
    float blend;
    float bass;
    float treble;
    float presence;
};

void apply(ModernBassOverdrive& drive, const Knobs& k, bool immediate) {
    drive.setLevel(k.level, immediate);
    drive.setDrive(k.drive, immediate);
    drive.setBlend(k.blend, immediate);
    drive.setBass(k.bass, immediate);
    drive.setTreb(k.treble, immediate);
    drive.setPres(k.presence, immediate);
}

BlockRun runOf(std::shared_ptr<ModernBassOverdrive> drive, int blockSize) {
    return stereoRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<ModernBassOverdrive>(blockSize, kRate, 1.0f);
        apply(*drive, k, true);
        return runOf(drive, blockSize);
    };
}

TEST(ModernBassOverdrive, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           Knobs{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}) {
        // The clean shares are linear: the bound grows with the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 800, "ModernBassOverdrive", 4.0f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "ModernBassOverdrive");
    }
}

// Level 0.5 is unity, 0 is -12 dB and 1 is +12 dB: a straight factor on the output.
TEST(ModernBassOverdrive, LevelRunsFromMinusToPlusTwelveDecibels) {
    const std::vector<float> in = noise(kBlock * 20, 3, 0.2f);
    const std::vector<float> unity = runBlocks(factoryOf({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})(kBlock), in, kBlock);
    // Between the ends the law is 24 dB a knob's travel; the knob is taken as it comes, so past the
    // ends (-0.25, 1.25) the level goes on along it to -18 dB and +18 dB.
    for (float level : {0.0f, 0.25f, 1.0f, -0.25f, 1.25f}) {
        const std::vector<float> out = runBlocks(factoryOf({level, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})(kBlock), in, kBlock);
        const float factor = std::pow(10.0f, (24.0f * level - 12.0f) / 20.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out[i], unity[i] * factor, 1e-5f) << level << " " << i;
        }
    }
}

// Bass, treble and presence knobs past either end act as that end (the presence one with its error
// record); level, drive and blend are taken as they come.
TEST(ModernBassOverdrive, ToneAndPresenceKnobsPastTheirEndsActAsTheEnds) {
    const std::vector<float> in = noise(kBlock * 20, 5, 0.3f);
    const auto run = [&](float bass, float treble, float presence) {
        return runBlocks(factoryOf({0.5f, 0.5f, 0.5f, bass, treble, presence})(kBlock), in, kBlock);
    };
    EXPECT_EQ(run(-0.5f, 1.5f, -0.5f), run(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(run(1.5f, -0.5f, 1.5f), run(1.0f, 0.0f, 1.0f));
    EXPECT_NE(run(1.0f, 0.0f, 1.0f), run(0.0f, 1.0f, 0.0f));
    // A NaN knob is held like one below the travel: each interpolator reads it as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(run(nan, nan, nan), run(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(run(0.3f, 0.8f, nan), run(0.3f, 0.8f, 0.0f));
}

// Drive 0 keeps a 28 dB step in level nearly whole; drive 1 compresses it.
TEST(ModernBassOverdrive, DriveCompressesTheDrivenPath) {
    const auto spread = [](float driveKnob) {
        const Factory f = factoryOf({0.5f, driveKnob, 1.0f, 0.5f, 0.5f, 0.5f});
        const std::vector<float> quiet = runBlocks(f(kBlock), sine(110.0f, 0.02f, kBlock * 200), kBlock);
        const std::vector<float> loud = runBlocks(f(kBlock), sine(110.0f, 0.5f, kBlock * 200), kBlock);
        return toDb(toneAmplitude(loud, 110.0f, loud.size() / 2) / toneAmplitude(quiet, 110.0f, quiet.size() / 2));
    };
    EXPECT_NEAR(spread(0.0f), toDb(25.0f), 4.0f); // the clean half keeps it within a few dB of linear
    EXPECT_LT(spread(1.0f), spread(0.0f) - 6.0f);
}

// The clipper's curve is its own: N(b) = -0.73191339 b^2 + 2.5866849 b, D(b) = -0.8542217 b^2 +
// 2.6922901 b + 0.012284464, behind the hard limit. Small inputs, where the constant term of D
// rules, tell it from the fuzzes' curve (whose term is 0.01228446); inputs beyond 1 sit on the limit.
TEST(ModernBassOverdrive, TheClipperRunsItsOwnCurve) {
    const float stated[6] = {-0.73191339f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 0.012284464f};
    const std::vector<float> in = {1e-7f, -3e-7f, 1e-6f, 2.5e-5f, 1e-3f, -0.01f, 0.1f, 0.5f, 1.0f, -1.0f, 3.0f};
    std::vector<float> expected(in.size());
    clippedrational::runPlain({stated, 1.0f, 1.0f}, in.data(), expected.data(), static_cast<int>(in.size()));
    const ModernBassOverdriveClipper clipper(static_cast<int>(in.size()));
    std::vector<float> out(in.size());
    clipper.process(in.data(), out.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], expected[i]) << "input " << in[i];
    }
    // The curve's reference points, each to half a unit in its last digit.
    const struct {
        std::size_t at;
        float value;
        float halfUnit;
    } points[] = {{4, 0.1727f, 5e-5f}, {5, -0.6593f, 5e-5f}, {6, 0.9208f, 5e-5f}, {7, 0.9699f, 5e-5f}, {8, 1.00239f, 5e-6f}};
    for (const auto& p : points) {
        EXPECT_NEAR(out[p.at], p.value, p.halfUnit) << "input " << in[p.at];
    }
}

// The presence voicing's five rows (low, mid and high band gains, then the two corners in Hz), entry
// by entry as the pedal's voicing gives them.
TEST(ModernBassOverdrive, PresenceRowsHoldTheVoicing) {
    const float rows[5][5] = {{0.05213379f, 0.26213378f, 0.26213378f, 150.0f, 3070.0f},
                              {0.05777899f, 0.309779f, 0.309779f, 180.0f, 3000.0f},
                              {0.05177431f, 0.38777432f, 0.40177432f, 240.0f, 2370.0f},
                              {0.06148416f, 0.53748417f, 0.56548417f, 350.0f, 2500.0f},
                              {0.05876003f, 0.92676f, 1.0f, 650.0f, 1360.0f}};
    for (int r = 0; r < 5; ++r) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(tables::kModernBassOverdrivePresenceRows[r][k], rows[r][k]) << "presence row " << r << ", entry " << k;
        }
    }
}

// The drive knob's gain into the clipper path at the knob's ends and middle, each to half a unit in
// its last digit (and the ends in dB to theirs).
TEST(ModernBassOverdrive, DriveGainsAtTheKnobsEndsAndMiddle) {
    const ModernBassOverdriveClipper clipper(kBlock);
    const struct {
        float knob;
        float gain;
    } cases[] = {{0.0f, 0.631f}, {0.5f, 6.877f}, {1.0f, 63.096f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(clipper.driveGain(c.knob), c.gain, 5e-4f) << "drive " << c.knob;
    }
    EXPECT_NEAR(toDb(clipper.driveGain(0.0f)), -4.0f, 0.05f);
    EXPECT_NEAR(toDb(clipper.driveGain(1.0f)), 36.0f, 0.05f);
    // Between and past the ends the law runs on unclamped, t = (81^knob - 1) / 80: at 0.25 and 1.25
    // 81^knob is 3 and 243, at -0.25 a third.
    const auto law = [](double t) { return (0.99 * t + 0.01) * std::pow(10.0, 1.8); };
    for (const auto& [knob, t] : {std::pair{0.25f, 2.0 / 80.0}, std::pair{1.25f, 242.0 / 80.0},
                                  std::pair{-0.25f, (1.0 / 3.0 - 1.0) / 80.0}}) {
        EXPECT_NEAR(clipper.driveGain(knob), law(t), 1e-5 * law(t)) << "drive " << knob;
    }
}

// A drive knob whose gain is no finite number is refused and the last setting kept: one that is not a
// number or infinite, and a finite one past about 20, where 81^knob, and so the gain, overflows to
// infinity (a later gliding setting would leave the smoother no number for good, and the driven path
// silent). The pedal plays sample for sample as its twin that never saw the value; a large knob
// whose gain is still finite is taken.
TEST(ModernBassOverdrive, ADriveKnobWhoseGainIsNoFiniteNumberIsRefused) {
    const std::vector<float> in = noise(kBlock * 40, 13, 0.3f);
    const auto play = [&](const std::vector<float>& hostile) {
        auto drive = std::make_shared<ModernBassOverdrive>(kBlock, kRate, 1.0f);
        apply(*drive, {0.5f, 0.4f, 0.7f, 0.5f, 0.5f, 0.5f}, true);
        for (const float knob : hostile) {
            drive->setDrive(knob, true);
            drive->setDrive(knob, false);
        }
        drive->setDrive(0.8f, false); // a later change, gliding from where the drive stands
        return runBlocks(runOf(drive, kBlock), in, kBlock);
    };
    const std::vector<float> twin = play({});
    const float kInf = std::numeric_limits<float>::infinity();
    for (const float knob : {21.0f, 1e9f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(play({knob}), twin) << "drive " << knob;
    }
    const ModernBassOverdriveClipper clipper(kBlock);
    EXPECT_TRUE(std::isfinite(clipper.driveGain(20.0f)));
    EXPECT_NE(play({20.0f}), twin) << "a finite gain is taken";
}

// Blend 0 still lets 1 % of the driven path through: the output is 0.99 of the dry path (the scaled
// input, 0.944 of it, through the last 34 Hz DC blocker) plus 0.01 of the blend-1 output, the driven
// path alone. The share is fitted sample by sample over the run.
TEST(ModernBassOverdrive, BlendZeroKeepsOnePercentOfTheDrivenPath) {
    const std::vector<float> in = noise(kBlock * 40, 11, 0.3f);
    const std::vector<float> driven = runBlocks(factoryOf({0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f})(kBlock), in, kBlock);
    std::vector<float> dryPath(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        dryPath[i] = 0.944f * in[i];
    }
    OnePoleLag dcBlocker(34.0f, kRate, 0.0f);
    dcBlocker.processHighPass(dryPath.data(), dryPath.data() + dryPath.size(), dryPath.data());
    // The blend knob is taken as it comes: past its ends the share 0.01 + 0.99 knob runs on.
    for (const auto& [knob, share] : {std::pair{0.0f, 0.01}, std::pair{-0.1f, -0.089}, std::pair{1.2f, 1.198}}) {
        const std::vector<float> blended =
            runBlocks(factoryOf({0.5f, 0.5f, knob, 0.5f, 0.5f, 0.5f})(kBlock), in, kBlock);
        double crossed = 0.0, power = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double towardsDriven = static_cast<double>(driven[i]) - dryPath[i];
            crossed += (static_cast<double>(blended[i]) - dryPath[i]) * towardsDriven;
            power += towardsDriven * towardsDriven;
        }
        EXPECT_NEAR(crossed / power, share, 1e-5) << "the driven share at blend " << knob;
    }
}

TEST(ModernBassOverdrive, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<ModernBassOverdrive>(kBlock, kRate, 1.0f);
    apply(*gliding, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.7f, 0.6f, 0.9f, 0.4f, 0.7f}, false);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.7f, 0.6f, 0.9f, 0.4f, 0.7f})(kBlock),
                       noise(kBlock * 1000, 8, 0.2f), 1e-3f, 4);

    auto drive = std::make_shared<ModernBassOverdrive>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            // Level, drive and blend are used as given: the fuzz keeps them to finite settings in 0..1.
            const float level = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : a;
            const float blend = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : b;
            apply(*drive, {level, a, blend, b, a, b}, step % 2 == 0);
        },
        1.0f, 16.0f);
}

// The measured records of the bass-treble table (bass and treble steps of 0.25), the same at every
// position of the unused middle control.
struct ToneRecord {
    int bass, treble;
    tonetable::Record values;
};
const ToneRecord kToneRecords[] = {
    {0, 0, {0.02438544f, 0.1163864f, 0.07238592f, 128.0f, 928.0f}},
    {2, 2, {0.1809315f, 0.2209319f, 0.2489322f, 320.0f, 1600.0f}},
    {4, 4, {0.5210255f, 0.2463535f, 0.8250285f, 136.0f, 1428.0f}},
    {4, 0, {0.5873728f, 0.1508975f, 0.07136771f, 220.0f, 1428.0f}},
    {0, 4, {0.04800048f, 0.1508975f, 0.8996306f, 1440.0f, 1952.0f}},
    {1, 1, {0.0100001f, 0.1951898f, 0.1315793f, 100.0f, 108.0f}},
    {4, 3, {0.5737603f, 0.1508975f, 0.4177588f, 116.0f, 148.0f}},
    {2, 4, {0.1700017f, 0.1508975f, 1.0f, 412.0f, 1308.0f}},
};

TEST(ModernBassOverdriveTone, TheTableHoldsItsRecordsAndExtentsInEveryMiddlePlane) {
    const float* table = tables::ModernBassOverdriveToneTable.data();
    for (const ToneRecord& r : kToneRecords) {
        for (int mid = 0; mid < 5; ++mid) {
            tonetable::expectRecord(table, r.bass, mid, r.treble, r.values, "bass overdrive");
        }
    }
    for (int record = 0; record < 125; ++record) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(table[record * 5 + c], table[(record - (record / 5) % 5 * 5) * 5 + c])
                << "record " << record << " differs from its plane's twin at mid 0";
        }
    }
    tonetable::expectExtents(table,
                             {{0, 0.0100001f, 0.5873728f, 5e-8f},
                              {1, 0.1122440f, 0.2668044f, 5e-8f},
                              {2, 0.0520005f, 1.0f, 5e-8f},
                              {3, 100.0f, 1440.0f, 0.5f},
                              {4, 108.0f, 2168.0f, 0.5f}},
                             "bass overdrive");
    // Along the knobs' ends: the low gain at bass 0 and 1, the high gain at treble 0 and 1.
    struct KnobEnd {
        bool bass;
        int step, column;
        float lowest, highest;
    };
    for (const KnobEnd& e : {KnobEnd{true, 0, 0, 0.024f, 0.058f}, KnobEnd{true, 4, 0, 0.521f, 0.587f},
                             KnobEnd{false, 0, 2, 0.052f, 0.072f}, KnobEnd{false, 4, 2, 0.825f, 1.0f}}) {
        float lowest = 2.0f;
        float highest = 0.0f;
        for (int other = 0; other < 5; ++other) {
            const float v = table[tonetable::offsetOf(e.bass ? e.step : other, 2, e.bass ? other : e.step) +
                                  static_cast<std::size_t>(e.column)];
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_NEAR(lowest, e.lowest, 5e-4f) << (e.bass ? "bass " : "treble ") << e.step << "/4";
        EXPECT_NEAR(highest, e.highest, 5e-4f) << (e.bass ? "bass " : "treble ") << e.step << "/4";
    }
}

TEST(ModernBassOverdriveTone, TheBuiltStackShapesASineAsEachRecordStates) {
    ThreeDli tone(tables::ModernBassOverdriveToneTable.data(), kBlock, kRate);
    buildModernBassOverdriveTonestack(tone, kBlock, kRate);
    // Built at the middle: not flat (-14.85 dB low, -12.08 dB high).
    EXPECT_NEAR(tonetable::measuredGainDb(tone, 20.0, kRate), 20.0 * std::log10(0.1809315), 0.1);
    EXPECT_NEAR(tonetable::splitterGainDb(kToneRecords[1].values, 20.0, kRate), -14.85, 0.1);
    for (const ToneRecord& r : kToneRecords) {
        for (const float mid : {0.0f, 0.5f, 0.8f}) {
            tone.setControl1(0.25f * static_cast<float>(r.bass));
            tone.setControl2(mid);
            tone.setControl3(0.25f * static_cast<float>(r.treble));
            tone.snapGains();
            for (const double hz : {50.0, 400.0, 1000.0, 5000.0}) {
                EXPECT_NEAR(tonetable::measuredGainDb(tone, hz, kRate), tonetable::splitterGainDb(r.values, hz, kRate),
                            0.02)
                    << "bass " << r.bass << "/4, treble " << r.treble << "/4, mid " << mid << ", " << hz << " Hz";
            }
        }
    }
}

// The whole chain with its own figures, block for block: the mono mix x 1/6.7741 x 0.944 (the dry
// copy); a 27 Hz blocker, a -8.5 dB 300 Hz Q 2 shelf and a -37.2 dB 716 Hz Q 1.524 notch; at 3x a
// 2192 Hz one-pole, the presence, the drive gain, the clipper and the half-and-half mix with the clean
// copy; back down x 0.944; a -11 dB 200 Hz Q 2.25 shelf, 2224 Hz Q 1 and 2800 Hz Q 0.707 low-passes,
// a -10.8 dB 424 Hz Q 0.513 cut and a 34 Hz blocker; the tone stack and the blend against the dry
// copy; a second 34 Hz blocker and 6.7741 x the level.
TEST(ModernBassOverdrive, TheChainRunsItsFixedVoicingAsWritten) {
    const float rate = kRate;
    // The input level scales the mix in (level / 6.7741); the output scale stays 6.7741.
    for (const float inputLevel : {1.0f, 2.0f}) {
        ModernBassOverdrive drive(kBlock, rate, inputLevel);
        const struct { float level, drive, blend, bass, treb, pres; } k{0.6f, 0.7f, 0.8f, 0.3f, 0.9f, 0.4f};
        drive.setLevel(k.level, true);
        drive.setDrive(k.drive, true);
        drive.setBlend(k.blend, true);

        ModernBassOverdriveClipper clipper(3 * kBlock);
        // Level and drive glide with 3.2 ms at the block rate, the blend with 3.2 ms at the sample rate.
        SmoothedValue level(TimeConstantSec{0.0032f}, rate / kBlock), gain(TimeConstantSec{0.0032f}, rate / kBlock);
        SmoothedValue blend(TimeConstantSec{0.0032f}, rate);
        level.setTarget(std::pow(10.0f, (24.0f * k.level - 12.0f) / 20.0f), true);
        gain.setTarget(clipper.driveGain(k.drive), true);
        blend.setTarget(0.01f + 0.99f * k.blend, true);
        // The tone stack and the presence stand at 0.5 until they are set (at block 3).
        ThreeDli tone(tables::ModernBassOverdriveToneTable.data(), kBlock, rate);
        tone.setControl1(0.5f);
        tone.setControl3(0.5f);
        tone.snapGains();
        float presenceRows[OneDli::kRows][OneDli::kColumns];
        for (int r = 0; r < OneDli::kRows; ++r) {
            std::copy(tables::kModernBassOverdrivePresenceRows[r],
                      tables::kModernBassOverdrivePresenceRows[r] + OneDli::kColumns, presenceRows[r]);
        }
        OneDli presence(presenceRows, 3 * kBlock, 3.0f * rate);
        presence.calc(0.5f, 3.0f * rate);
        presence.snapGains();
        UpDownSampler sampler(kBlock, 3, 6);
        OnePoleLag blocker1(27.0f, rate, 0.0f), blocker2(34.0f, rate, 0.0f), blocker3(34.0f, rate, 0.0f);
        BqLowShelf lowShelf(-8.5f, 300.0f, 2.0f, rate);
        BqPeak notch(-37.2f, 716.0f, 1.524f, rate);
        OnePoleLpf oversampledLowPass(2192.0f, 3.0f * rate);
        BqHighShelf highShelf(-11.0f, 200.0f, 2.25f, rate);
        BqLpf lowPass1(0.0f, 2224.0f, 1.0f, rate), lowPass2(0.0f, 2800.0f, 0.707f, rate);
        BqPeak midCut(-10.8f, 424.0f, 0.513f, rate);
        std::vector<float> os(3 * kBlock), clean(3 * kBlock);
        for (int b = 0; b < 30; ++b) {
            if (b == 3) {
                drive.setBass(k.bass, true);
                drive.setTreb(k.treb, true);
                drive.setPres(k.pres, true);
                tone.setControl1(k.bass);
                tone.setControl3(k.treb);
                tone.snapGains();
                presence.calc(k.pres, 3.0f * rate);
                presence.snapGains();
            }
            if (b == 12) {
                // Gliding changes from here: the smoothers above follow them.
                drive.setLevel(0.2f, false);
                drive.setDrive(0.3f, false);
                drive.setBlend(0.4f, false);
                // The tone stack's gains glide toward their new rows at the sample rate and the
                // presence's at three times it, where it runs.
                drive.setBass(0.6f, false);
                drive.setTreb(0.2f, false);
                drive.setPres(0.9f, false);
                tone.setControl1(0.6f);
                tone.setControl3(0.2f);
                presence.calc(0.9f, 3.0f * rate);
                level.setTarget(std::pow(10.0f, (24.0f * 0.2f - 12.0f) / 20.0f), false);
                gain.setTarget(clipper.driveGain(0.3f), false);
                blend.setTarget(0.01f + 0.99f * 0.4f, false);
            }
            std::vector<float> inL = noise(kBlock, 90 + b, 0.5f), inR = noise(kBlock, 130 + b, 0.5f);
            std::vector<float> outL(kBlock), outR(kBlock);
            drive.process(inL.data(), inR.data(), outL.data(), outR.data());

            const float l = level.process();
            const float g = gain.process();
            std::vector<float> x(kBlock), dry(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                x[i] = (inL[i] + inR[i]) * 0.5f * (inputLevel / 6.7741f) * 0.944f;
                dry[i] = x[i];
            }
            for (int i = 0; i < kBlock; ++i) {
                x[i] = x[i] - blocker1.process(x[i]);
            }
            lowShelf.process(x.data(), x.data() + kBlock, x.data());
            notch.process(x.data(), x.data() + kBlock, x.data());
            sampler.getUpsampler().upsample(x.data(), os.data(), kBlock, 3);
            sampler.filterAround(os.data(), 3 * kBlock, [&](float* chunk, int count) {
                float* copy = clean.data() + (chunk - os.data());
                std::copy(chunk, chunk + count, copy);
                for (int i = 0; i < count; ++i) {
                    chunk[i] = presence.process(oversampledLowPass.process(chunk[i])) * g;
                }
                clipper.process(chunk, chunk, count);
                for (int i = 0; i < count; ++i) {
                    chunk[i] = (copy[i] + chunk[i]) * 0.5f;
                }
            });
            sampler.getDownsampler().downsample(os.data(), x.data(), kBlock, 3);
            for (int i = 0; i < kBlock; ++i) {
                x[i] *= 0.944f;
            }
            for (BiQuad* section : std::initializer_list<BiQuad*>{&highShelf, &lowPass1, &lowPass2, &midCut}) {
                section->process(x.data(), x.data() + kBlock, x.data());
            }
            for (int i = 0; i < kBlock; ++i) {
                x[i] = x[i] - blocker2.process(x[i]);
                const float bl = blend.process();
                x[i] = (1.0f - bl) * dry[i] + bl * tone.processSmoothed(x[i]);
            }
            for (int i = 0; i < kBlock; ++i) {
                x[i] = 6.7741f * l * (x[i] - blocker3.process(x[i]));
            }
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(outL[i], x[i]) << "input level " << inputLevel << ", block " << b << " sample " << i;
                ASSERT_EQ(outR[i], outL[i]);
            }
        }
    }
}

// reset puts the level, drive and blend smoothers at their targets and clears every filter: the
// 27 Hz and both 34 Hz blockers, the five biquads, the oversampled low-pass, both oversampling
// filters and the presence's and tone stack's band splitters. Run loud, then sent gliding level,
// drive and blend changes, the drive plays after a reset as one just built, given those settings
// at once, and reset, bit for bit.
TEST(ModernBassOverdrive, ResetClearsEveryFilterAndPutsTheSmoothersAtTheirTargets) {
    const Knobs settled{0.6f, 0.7f, 0.8f, 0.3f, 0.9f, 0.4f};
    ModernBassOverdrive used(kBlock, kRate, 1.0f);
    apply(used, {0.3f, 0.2f, 0.5f, 0.3f, 0.9f, 0.4f}, true);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 30; ++b) {
        std::vector<float> inL = noise(kBlock, 300 + b, 0.9f), inR = noise(kBlock, 340 + b, 0.9f);
        used.process(inL.data(), inR.data(), outL.data(), outR.data());
    }
    used.setLevel(settled.level, false);
    used.setDrive(settled.drive, false);
    used.setBlend(settled.blend, false);
    used.reset();
    ModernBassOverdrive fresh(kBlock, kRate, 1.0f);
    apply(fresh, settled, true);
    fresh.reset();
    // A twin never reset: a reset that moved anything beyond the filters and the three smoothers (the
    // tone stack's or the presence's band gains, say) would show here, where the reset twin above
    // would move with it.
    ModernBassOverdrive built(kBlock, kRate, 1.0f);
    apply(built, settled, true);
    std::vector<float> freshL(kBlock), freshR(kBlock), builtL(kBlock), builtR(kBlock);
    for (int b = 0; b < 30; ++b) {
        std::vector<float> inL = noise(kBlock, 400 + b, 0.3f), inR = noise(kBlock, 440 + b, 0.3f);
        used.process(inL.data(), inR.data(), outL.data(), outR.data());
        fresh.process(inL.data(), inR.data(), freshL.data(), freshR.data());
        built.process(inL.data(), inR.data(), builtL.data(), builtR.data());
        ASSERT_EQ(outL, freshL) << "block " << b;
        ASSERT_EQ(outR, freshR) << "block " << b;
        ASSERT_EQ(outL, builtL) << "against a twin never reset, block " << b;
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(ModernBassOverdrive, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<ModernBassOverdrive>(
        "ModernBassOverdrive",
        [](int blockSize) {
            auto d = std::make_shared<ModernBassOverdrive>(blockSize, kRate, 1.0f);
            d->setLevel(0.4f, true);
            d->setDrive(0.4f, true);
            d->setBlend(0.4f, true);
            d->setBass(0.4f, true);
            d->setTreb(0.4f, true);
            d->setPres(0.4f, true);
            return d;
        },
        stereoRun<ModernBassOverdrive>, kBlock,
        {{"Level", [](ModernBassOverdrive& d, bool f) { d.setLevel(0.9f, f); }},
         {"Drive", [](ModernBassOverdrive& d, bool f) { d.setDrive(0.9f, f); }},
         {"Blend", [](ModernBassOverdrive& d, bool f) { d.setBlend(0.9f, f); }},
         {"Bass", [](ModernBassOverdrive& d, bool f) { d.setBass(0.9f, f); }},
         {"Treb", [](ModernBassOverdrive& d, bool f) { d.setTreb(0.9f, f); }},
         {"Pres", [](ModernBassOverdrive& d, bool f) { d.setPres(0.9f, f); }}});
}

} // namespace
