#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstddef>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"
#include "filter/CryBaby/CryBabyGCB95.h"
#include "filter/CryBaby/CryBabyQ535.h"
#include "filter/CryBaby/CryBabyV847.h"
#include "tables/fitted/CryBabyCurves.h"

// The position takes the init flag; the Q535's lists take a copy of the text and its Q the value
// alone.
static_assert(std::is_same_v<decltype(&CryBaby::setPosition), void (CryBaby::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&CryBabyQ535::setFreqRange), void (CryBabyQ535::*)(std::string)>);
static_assert(std::is_same_v<decltype(&CryBabyQ535::setInductor), void (CryBabyQ535::*)(std::string)>);
static_assert(std::is_same_v<decltype(&CryBabyQ535::setQ), void (CryBabyQ535::*)(float)>);
// The voicing model is chosen by its number alone.
static_assert(std::is_same_v<decltype(&CryBaby::setModel), void (CryBaby::*)(int)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void runBlocks(CryBaby& wah, int blocks, float value = 0.0f) {
    std::vector<float> in(kBlock, value), out(kBlock);
    for (int b = 0; b < blocks; ++b) {
        wah.process(in.data(), out.data());
    }
}

// The quantities the filters settle at, by model, voicing controls and pedal position.
TEST(CryBaby, SettlesAtItsVoicingPlacedByTheTaperedPosition) {
    struct Case {
        const char* name;
        int model;
        const char* range;
        const char* inductor;
        float q;
        float position;
        float centreHz;
        float peakQ;
        float peakAmplitude;
    };
    const float mid = (495.4844f + 507.02573f) / 2.0f;
    const float nan = kNaN;
    const Case cases[] = {
        {"GCB95 heel", 0, "", "", 0.0f, 0.0f, 520.685f, 0.74f, 9.0f},
        {"GCB95 toe", 0, "", "", 0.0f, 1.0f, 2348.44f, 0.73f, 4.0f},
        {"GCB95 half travel is 0.3 of the sweep", 0, "", "", 0.0f, 0.5f, 1069.0115f, 0.737f, 7.5f},
        {"GCB95 position 2 is the toe", 0, "", "", 0.0f, 2.0f, 2348.44f, 0.73f, 4.0f},
        {"GCB95 NaN position is the heel", 0, "", "", 0.0f, nan, 520.685f, 0.74f, 9.0f},
        {"GCB95 position -1 is the heel", 0, "", "", 0.0f, -1.0f, 520.685f, 0.74f, 9.0f},
        {"V847 toe", 1, "", "", 0.0f, 1.0f, 1595.9894f, 0.82f, 3.9882379f},
        {"Q535 Mid Standard q 1 heel", 2, "Mid", "Standard", 1.0f, 0.0f, 507.02573f, 0.6589f, 12.5f},
        {"Q535 Mid Standard q 1 toe", 2, "Mid", "Standard", 1.0f, 1.0f, 1981.664f, 0.69f, 4.26f},
        {"Q535 Mid Standard q 0.5 heel", 2, "Mid", "Standard", 0.5f, 0.0f, mid, (0.15f + 0.6589f) / 2.0f,
         (8.2f + 12.5f) / 2.0f},
        {"Q535 Low Halo q 0.01 toe", 2, "Low", "Halo", 0.01f, 1.0f, 1089.0052f + (1079.0212f - 1089.0052f) * 0.01f,
         0.7f + (0.71f - 0.7f) * 0.01f, 4.3f + (5.3724f - 4.3f) * 0.01f},
        {"Q535 Low Halo q 0 acts as 0.01", 2, "Low", "Halo", 0.0f, 1.0f, 1089.0052f + (1079.0212f - 1089.0052f) * 0.01f,
         0.7f + (0.71f - 0.7f) * 0.01f, 4.3f + (5.3724f - 4.3f) * 0.01f},
        {"Q535 Low Halo NaN q acts as 0.01", 2, "Low", "Halo", nan, 1.0f,
         1089.0052f + (1079.0212f - 1089.0052f) * 0.01f, 0.7f + (0.71f - 0.7f) * 0.01f,
         4.3f + (5.3724f - 4.3f) * 0.01f},
        {"Q535 Low Halo q 3 acts as 1", 2, "Low", "Halo", 3.0f, 1.0f, 1079.0212f, 0.71f, 5.3724f},
        {"Q535 unknown range acts as Low", 2, "Bass", "Standard", 1.0f, 0.0f, 201.85057f, 1.29626f, 15.5645f},
    };
    for (const Case& c : cases) {
        CryBabyQ535 q535(kBlock, kRate);
        CryBabyGCB95 gcb95(kBlock, kRate);
        CryBabyV847 v847(kBlock, kRate);
        CryBaby& wah = c.model == 0 ? static_cast<CryBaby&>(gcb95) : c.model == 1 ? static_cast<CryBaby&>(v847) : q535;
        if (c.model == 2) {
            q535.setFreqRange(c.range);
            q535.setInductor(c.inductor);
            q535.setQ(c.q);
        }
        wah.setPosition(c.position, false);
        runBlocks(wah, 200); // 290 ms: many 20 ms time constants
        EXPECT_NEAR(wah.getCentreHz(), c.centreHz, 1e-4f * c.centreHz) << c.name;
        EXPECT_NEAR(wah.getPeakQ(), c.peakQ, 1e-4f) << c.name;
        EXPECT_NEAR(wah.getPeakAmplitude(), c.peakAmplitude, 1e-4f * c.peakAmplitude) << c.name;
    }
}

// The same figures as the filters run them once a position is taken at once, each to half a unit
// in its last digit, or to one float step where a float is coarser than the digits (the blend by q
// rounds once). At half travel the shared "t30" taper (base 5.44445, worked in single precision)
// gives 0.29999985, not 0.3, so the centre stands at 1069.01123 Hz, three float steps below the
// 1069.0115 Hz of an exact 0.3 (see CryBaby::updateSweep); the row holds the built figure.
TEST(CryBaby, VoicingFiguresHoldTheirDigits) {
    struct Case {
        const char* name;
        int model;
        float q;
        float position;
        double centreHz, centreWithin;
        double peakQ, peakQWithin;
        double amplitude, amplitudeWithin;
    };
    const Case cases[] = {
        {"GCB95 heel", 0, 0.0f, 0.0f, 520.685, 5e-4, 0.74, 5e-3, 9.0, 0.5},
        {"GCB95 toe", 0, 0.0f, 1.0f, 2348.44, 5e-3, 0.73, 5e-3, 4.0, 0.5},
        {"GCB95 half travel", 0, 0.0f, 0.5f, 1069.01123, 5e-6, 0.737, 5e-4, 7.5, 0.05},
        {"V847 heel", 1, 0.0f, 0.0f, 412.12598, 5e-6, 0.72, 5e-3, 11.8, 0.05},
        {"V847 toe", 1, 0.0f, 1.0f, 1595.9894, 5e-5, 0.82, 5e-3, 3.9882379, 5e-8},
        {"Q535 Mid Standard q 1 heel", 2, 1.0f, 0.0f, 507.02573, 5e-6, 0.6589, 5e-5, 12.5, 0.05},
        {"Q535 Mid Standard q 1 toe", 2, 1.0f, 1.0f, 1981.664, 5e-4, 0.69, 5e-3, 4.26, 5e-3},
        // Halfway between the low-Q and high-Q rows: (495.4844 + 507.02573) / 2, (0.15 + 0.6589) / 2
        // and (8.2 + 12.5) / 2.
        {"Q535 Mid Standard q 0.5 heel", 2, 0.5f, 0.0f, 501.255065, 5e-6, 0.40445, 5e-6, 10.35, 5e-3},
    };
    const auto within = [](double expected, double digits) {
        const float f = static_cast<float>(expected);
        return std::max(digits, static_cast<double>(std::nextafter(f, 2.0f * f + 1.0f) - f));
    };
    for (const Case& c : cases) {
        CryBabyQ535 q535(kBlock, kRate);
        CryBabyGCB95 gcb95(kBlock, kRate);
        CryBabyV847 v847(kBlock, kRate);
        CryBaby& wah = c.model == 0 ? static_cast<CryBaby&>(gcb95) : c.model == 1 ? static_cast<CryBaby&>(v847) : q535;
        if (c.model == 2) {
            q535.setFreqRange("Mid");
            q535.setInductor("Standard");
            q535.setQ(c.q);
        }
        wah.setPosition(c.position, true);
        runBlocks(wah, 1);
        EXPECT_NEAR(wah.getCentreHz(), c.centreHz, within(c.centreHz, c.centreWithin)) << c.name;
        EXPECT_NEAR(wah.getPeakQ(), c.peakQ, within(c.peakQ, c.peakQWithin)) << c.name;
        EXPECT_NEAR(wah.getPeakAmplitude(), c.amplitude, within(c.amplitude, c.amplitudeWithin)) << c.name;
    }
}

// The two fixed voicings' tilt and low-cut ends, heel and toe: DC gain, high-frequency gain (dB) and
// the low-cut corner (Hz), each to half a unit in its last digit (or one float step where that is
// coarser).
TEST(CryBaby, FixedVoicingsHoldTheirTiltAndLowCutEnds) {
    struct Case {
        const char* name;
        int model;
        float position;
        double dcDb, cornerHz, highDb;
    };
    const Case cases[] = {
        {"GCB95 heel", 0, 0.0f, -21.5, 22.0, -27.361542},  {"GCB95 toe", 0, 1.0f, -6.0, 175.0, -5.5},
        {"V847 heel", 1, 0.0f, -20.0, 22.0, -29.361542},   {"V847 toe", 1, 1.0f, -3.7759323, 150.0, -9.123503},
    };
    const auto within = [](double figure) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", figure);
        const std::string s(text);
        const std::size_t point = s.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
        const float f = static_cast<float>(figure);
        return std::max(0.5 * std::pow(10.0, -decimals),
                        static_cast<double>(std::fabs(std::nextafter(f, 2.0f * f - 1.0f) - f)));
    };
    for (const Case& c : cases) {
        CryBabyGCB95 gcb95(kBlock, kRate);
        CryBabyV847 v847(kBlock, kRate);
        CryBaby& wah = c.model == 0 ? static_cast<CryBaby&>(gcb95) : static_cast<CryBaby&>(v847);
        wah.setPosition(c.position, true);
        runBlocks(wah, 1);
        EXPECT_NEAR(wah.getGainDcDb(), c.dcDb, within(c.dcDb)) << c.name;
        EXPECT_NEAR(wah.getHighPassHz(), c.cornerHz, within(c.cornerHz)) << c.name;
        EXPECT_NEAR(wah.getGainPiDb(), c.highDb, within(c.highDb)) << c.name;
    }
}

// The core's signal path block for block, re-tuned from the smoothed voicing: the peak (taps newest
// first), the tilt, the low cut (the input less its lag), plus 0.01 x a 0.01/0.01 s follower of the
// result's magnitude; then at 2x (order 8) each sample twice, the anti-imaging filter over the whole
// oversampled block, the transfer curve, the anti-aliasing filter, every second sample, and x -0.5.
// At 512 samples a block the oversampled block spans several of the chunks in which the core runs
// the two filters side by side; the result is still these steps' bits.
TEST(CryBaby, TheCoreRunsItsFiltersEnvelopeBiasAndCurve) {
    for (const int block : {kBlock, 512}) {
        CryBabyV847 wah(block, kRate);
        wah.setPosition(0.3f, true);
        BqPeak peak(0.0f, 520.685f, 0.74f, kRate);
        FirstOrderShelf tilt(block, kRate, -21.5f, 0.0f, 520.685f);
        OnePoleLag lowCut(22.0f, kRate, 0.0f);
        AttackReleaseFilter envelope(0.01f, 0.01f, kRate);
        UpDownSampler oversampler(block, 2, 8);
        CubicSpline<40, float> curve(tables::kCryBabyTransferCurve.rows, tables::kCryBabyTransferCurve.scale,
                                     tables::kCryBabyTransferCurve.lo, tables::kCryBabyTransferCurve.hi);
        std::vector<float> work(2 * static_cast<std::size_t>(block));
        const int blocks = 40 * kBlock / block;
        for (int b = 0; b < blocks; ++b) {
            if (b == blocks / 2) {
                wah.setPosition(0.9f, false);
            }
            std::vector<float> in(static_cast<std::size_t>(block)), out(in.size()), expected(in.size());
            for (int i = 0; i < block; ++i) {
                in[i] = (b < blocks / 4 ? 0.4f : 0.05f) *
                        std::sin(2.0f * kPi * 700.0f * static_cast<float>(b * block + i) / kRate);
            }
            wah.process(in.data(), out.data());
            peak.setAllParameters(wah.getPeakAmplitude(), wah.getCentreHz(), wah.getPeakQ());
            tilt.setAllParameters(wah.getGainDcDb(), wah.getGainPiDb(), wah.getCentreHz());
            lowCut.setFreq(wah.getHighPassHz());
            for (int i = 0; i < block; ++i) {
                const float tilted = tilt.process(peak.processSampleNewestFirst(in[i]));
                const float h = tilted - lowCut.process(tilted);
                expected[i] = h + 0.01f * envelope.process(std::fabs(h));
            }
            oversampler.getUpsampler().upsample(expected.data(), work.data(), block, 2);
            oversampler.getUpFilter()->process(work.data(), work.data() + work.size(), work.data());
            for (float& x : work) {
                x = curve.calc(x);
            }
            oversampler.getDownFilter()->process(work.data(), work.data() + work.size(), work.data());
            oversampler.getDownsampler().downsample(work.data(), expected.data(), block, 2);
            for (int i = 0; i < block; ++i) {
                ASSERT_EQ(out[i], expected[i] * -0.5f) << block << " a block: block " << b << ", sample " << i;
            }
        }
    }
}

// Before its Q knob is first set the Q535 blends at q = 0, the low-Q end itself; a range or
// inductor name outside its list selects the first entry.
TEST(CryBaby, Q535StartsAtTheLowQEndAndTakesUnknownNamesAsTheFirst) {
    CryBabyQ535 wah(kBlock, kRate);
    EXPECT_EQ(wah.getVoicing().freqHzHeel, 239.3481f);
    EXPECT_EQ(wah.getVoicing().peakQHeel, 0.27f);
    wah.setFreqRange("Mid");
    wah.setInductor("Halo");
    EXPECT_EQ(wah.getRangeIndex(), 2);
    EXPECT_EQ(wah.getInductorIndex(), 1);
    wah.setFreqRange("mid");
    wah.setInductor("");
    EXPECT_EQ(wah.getRangeIndex(), 0);
    EXPECT_EQ(wah.getInductorIndex(), 0);
    EXPECT_EQ(wah.getRangeNames(), (std::vector<std::string>{"Low", "Low Mid", "Mid", "High Mid", "High"}));
    EXPECT_EQ(wah.getInductorNames(), (std::vector<std::string>{"Standard", "Halo", "Jorvo Stack", "Red", "Yellow"}));
}

// Unknown names read as the first entry without being added to the name maps, so a stream of
// them leaves each map at its five names.
TEST(CryBaby, Q535UnknownNamesLeaveTheNameMapsAtTheirFiveNames) {
    struct Probe : CryBabyQ535 {
        Probe() : CryBabyQ535(kBlock, kRate) {}
        std::size_t ranges() const { return rangeMap.size(); }
        std::size_t inductors() const { return inductorMap.size(); }
    } wah;
    for (const char* name : {"mid", "", "Loww", "High ", "Red"}) {
        wah.setFreqRange(name);
        wah.setInductor(name == std::string("Red") ? "Purple" : name);
        EXPECT_EQ(wah.getRangeIndex(), 0) << name;
        EXPECT_EQ(wah.getInductorIndex(), 0) << name;
    }
    EXPECT_EQ(wah.ranges(), 5u);
    EXPECT_EQ(wah.inductors(), 5u);
}

// An inductor index with no table (a derived voicing may set one; the maps give only 0..4) sets the
// fixed corners and keeps every other value of the voicing before it.
TEST(CryBaby, Q535InductorWithNoTableKeepsTheOtherValues) {
    struct Probe : CryBabyQ535 {
        Probe() : CryBabyQ535(kBlock, kRate) {}
        void useInductor(int index) {
            inductorIndex = index;
            updateVoicing();
        }
        // Marks a kept value and a corner the index must set.
        void mark() {
            voicing.freqHzHeel = 1.0f;
            voicing.hpFreqHzToe = 3.0f;
        }
    };
    for (int index : {-1, 5, 9}) {
        Probe wah;
        wah.setFreqRange("Mid");
        wah.setQ(1.0f);
        const tables::CryBabyVoicing expected = wah.getVoicing();
        wah.mark();
        wah.useInductor(index);
        const tables::CryBabyVoicing& got = wah.getVoicing();
        EXPECT_EQ(got.hpFreqHzHeel, 22.0f) << index;
        EXPECT_EQ(got.hpFreqHzToe, 175.0f) << index;
        EXPECT_EQ(got.freqHzHeel, 1.0f) << index;
        EXPECT_EQ(got.freqHzToe, expected.freqHzToe) << index;
        EXPECT_EQ(got.peakQHeel, expected.peakQHeel) << index;
        EXPECT_EQ(got.peakAToe, expected.peakAToe) << index;
        EXPECT_EQ(got.gainPiDbHeel, expected.gainPiDbHeel) << index;
    }
}

TEST(CryBaby, ImmediatePositionsJumpAndOthersGlide) {
    CryBabyGCB95 wah(kBlock, kRate);
    wah.setPosition(0.0f, true);
    runBlocks(wah, 1);
    EXPECT_FLOAT_EQ(wah.getCentreHz(), 520.685f);
    wah.setPosition(1.0f, false);
    runBlocks(wah, 1);
    const float afterOne = wah.getCentreHz();
    // One step of a 0.02 s smoother at the block rate.
    SmoothedValue centre(520.685f, TimeConstantSec{0.02f}, kRate / kBlock);
    centre.setTarget(2348.44f, false);
    EXPECT_EQ(afterOne, centre.process());
    SmoothedValue slower(520.685f, TimeConstantSec{0.021f}, kRate / kBlock);
    slower.setTarget(2348.44f, false);
    EXPECT_GT(std::fabs(afterOne - slower.process()), 1.0f) << "0.021 s is told apart";
    EXPECT_GT(afterOne, 520.685f);
    EXPECT_LT(afterOne, 520.685f + 0.2f * (2348.44f - 520.685f)); // one step of 1.45 ms in 20 ms
    // The other five quantities take the same step from heel to toe, the low-cut corner from 22 Hz
    // toward 175 Hz among them (every model's heel corner is the 22 Hz it is built at, so only a
    // sweep moves it).
    const struct {
        const char* name;
        float value, heel, toe;
    } others[] = {{"peak Q", wah.getPeakQ(), 0.74f, 0.73f},
                  {"peak amplitude", wah.getPeakAmplitude(), 9.0f, 4.0f},
                  {"DC gain", wah.getGainDcDb(), -21.5f, -6.0f},
                  {"low-cut corner", wah.getHighPassHz(), 22.0f, 175.0f},
                  {"high-frequency gain", wah.getGainPiDb(), -27.361542f, -5.5f}};
    for (const auto& o : others) {
        SmoothedValue reference(o.heel, TimeConstantSec{0.02f}, kRate / kBlock);
        reference.setTarget(o.toe, false);
        EXPECT_EQ(o.value, reference.process()) << o.name;
        SmoothedValue slow(o.heel, TimeConstantSec{0.021f}, kRate / kBlock);
        slow.setTarget(o.toe, false);
        EXPECT_GT(std::fabs(o.value - slow.process()), 1e-5f * std::fabs(o.toe - o.heel) + 1e-6f) << o.name;
    }
    runBlocks(wah, 5);
    EXPECT_GT(wah.getCentreHz(), afterOne);
    EXPECT_LT(wah.getCentreHz(), 2348.44f);
    wah.setPosition(0.5f, true);
    runBlocks(wah, 1);
    EXPECT_FLOAT_EQ(wah.getCentreHz(), 1069.0115f);
}

// The Q535's range, inductor and Q switches recompute the voicing and glide to it as a gliding
// position does (one 0.02 s step a block): from a settled toe, a block after each change every
// quantity that moves has gone only part of the way (a step of 1.45 ms in 20 ms), and 200 blocks on
// it has arrived.
TEST(CryBaby, Q535SwitchesGlideToTheirVoicing) {
    const auto read = [](const CryBaby& wah) {
        return std::vector<float>{wah.getCentreHz(), wah.getPeakQ(),   wah.getPeakAmplitude(),
                                  wah.getGainDcDb(), wah.getHighPassHz(), wah.getGainPiDb()};
    };
    const auto toe = [](const tables::CryBabyVoicing& v) {
        return std::vector<float>{v.freqHzToe, v.peakQToe, v.peakAToe, v.gainDcDbToe, v.hpFreqHzToe, v.gainPiDbToe};
    };
    CryBabyQ535 wah(kBlock, kRate);
    wah.setFreqRange("Low");
    wah.setInductor("Standard");
    wah.setQ(0.5f);
    wah.setPosition(1.0f, true);
    runBlocks(wah, 200);
    const struct {
        const char* name;
        void (*change)(CryBabyQ535&);
    } changes[] = {{"range High", [](CryBabyQ535& w) { w.setFreqRange("High"); }},
                   {"inductor Halo", [](CryBabyQ535& w) { w.setInductor("Halo"); }},
                   {"Q 1", [](CryBabyQ535& w) { w.setQ(1.0f); }},
                   {"range Low Mid", [](CryBabyQ535& w) { w.setFreqRange("Low Mid"); }}};
    for (const auto& c : changes) {
        const std::vector<float> before = read(wah);
        c.change(wah);
        const std::vector<float> target = toe(wah.getVoicing());
        runBlocks(wah, 1);
        const std::vector<float> afterOne = read(wah);
        int moving = 0;
        for (std::size_t k = 0; k < before.size(); ++k) {
            const float span = target[k] - before[k];
            if (std::fabs(span) < 1e-3f * std::fabs(target[k])) {
                continue;
            }
            ++moving;
            const float progress = (afterOne[k] - before[k]) / span;
            EXPECT_GT(progress, 0.0f) << c.name << " quantity " << k;
            EXPECT_LT(progress, 0.2f) << c.name << " quantity " << k;
        }
        EXPECT_GE(moving, 2) << c.name;
        runBlocks(wah, 200);
        const std::vector<float> settled = read(wah);
        for (std::size_t k = 0; k < settled.size(); ++k) {
            EXPECT_NEAR(settled[k], target[k], 1e-4f * std::fabs(target[k]) + 1e-6f) << c.name << " quantity " << k;
        }
    }
}

// A model change loads that model's voicing and glides to it (one 0.02 s step a block, no jump);
// a number other than 0, 1 or 2 keeps the voicing it had. Model 2 reads the Q535 tables at the
// core's range and inductor ("Low", "Standard") and q 0. The float glide comes to rest within a
// few parts in 1e6 of its target.
TEST(CryBaby, SetModelLoadsThatModelsVoicingAndGlidesToIt) {
    const auto fields = [](const tables::CryBabyVoicing& v) {
        return std::vector<float>{v.freqHzHeel, v.freqHzToe,  v.gainDcDbHeel, v.gainDcDbToe, v.hpFreqHzHeel, v.hpFreqHzToe,
                                  v.peakAHeel,  v.peakAToe,   v.peakQHeel,    v.peakQToe,    v.gainPiDbHeel, v.gainPiDbToe};
    };
    CryBabyGCB95 wah(kBlock, kRate);
    wah.setPosition(1.0f, true);
    runBlocks(wah, 1);
    EXPECT_FLOAT_EQ(wah.getCentreHz(), 2348.44f);

    wah.setModel(1);
    EXPECT_EQ(fields(wah.getVoicing()), fields(tables::kCryBabyV847Voicing));
    runBlocks(wah, 1);
    SmoothedValue centre(2348.44f, TimeConstantSec{0.02f}, kRate / kBlock);
    centre.setTarget(1595.9894f, false);
    EXPECT_EQ(wah.getCentreHz(), centre.process()) << "glides from the GCB95 toe";
    runBlocks(wah, 200);
    EXPECT_NEAR(wah.getCentreHz(), 1595.9894f, 2e-6f * 1595.9894f);

    for (int other : {3, -1, 7}) {
        wah.setModel(other);
        EXPECT_EQ(fields(wah.getVoicing()), fields(tables::kCryBabyV847Voicing)) << other;
    }
    runBlocks(wah, 50);
    EXPECT_NEAR(wah.getCentreHz(), 1595.9894f, 2e-6f * 1595.9894f) << "the V847 toe stays";

    wah.setModel(2);
    EXPECT_EQ(wah.getVoicing().freqHzHeel, 239.3481f);
    EXPECT_EQ(wah.getVoicing().freqHzToe, 712.9023f);
    EXPECT_EQ(wah.getVoicing().hpFreqHzToe, 175.0f);
    runBlocks(wah, 200);
    EXPECT_NEAR(wah.getCentreHz(), 712.9023f, 2e-6f * 712.9023f);

    wah.setModel(0);
    EXPECT_EQ(fields(wah.getVoicing()), fields(tables::kCryBabyGCB95Voicing));
    runBlocks(wah, 200);
    EXPECT_NEAR(wah.getCentreHz(), 2348.44f, 2e-6f * 2348.44f);
}

// Every model's six smoothed quantities are built at the GCB95 heel (520.685 Hz, Q 0.74, amplitude
// 9, -21.5 dB, 22 Hz, -27.361542 dB) and glide from there, one 0.02 s step a block, to the heel of
// the model's own voicing: the V847 and the Q535 (Low, Standard, q 0) start away from theirs.
TEST(CryBaby, EveryModelStartsAtTheGcb95HeelAndGlidesToItsOwn) {
    const double built[6] = {520.685, 0.74, 9.0, -21.5, 22.0, -27.361542};
    const double v847Heel[6] = {412.12598, 0.72, 11.8, -20.0, 22.0, -29.361542};
    const double q535Heel[6] = {239.3481, 0.27, 6.5, -22.055285, 22.0, -29.5};
    const auto read = [](const CryBaby& wah) {
        return std::vector<float>{wah.getCentreHz(), wah.getPeakQ(),   wah.getPeakAmplitude(),
                                  wah.getGainDcDb(), wah.getHighPassHz(), wah.getGainPiDb()};
    };
    CryBabyGCB95 gcb95(kBlock, kRate);
    CryBabyV847 v847(kBlock, kRate);
    CryBabyQ535 q535(kBlock, kRate);
    for (const auto& [name, wah, heel] : {std::tuple<const char*, CryBaby*, const double*>{"GCB95", &gcb95, built},
                                          std::tuple<const char*, CryBaby*, const double*>{"V847", &v847, v847Heel},
                                          std::tuple<const char*, CryBaby*, const double*>{"Q535", &q535, q535Heel}}) {
        const std::vector<float> asBuilt = read(*wah);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(asBuilt[k], static_cast<float>(built[k])) << name << " quantity " << k;
        }
        runBlocks(*wah, 1);
        const std::vector<float> afterOne = read(*wah);
        for (int k = 0; k < 6; ++k) {
            SmoothedValue reference(static_cast<float>(built[k]), TimeConstantSec{0.02f}, kRate / kBlock);
            reference.setTarget(static_cast<float>(heel[k]), false);
            EXPECT_EQ(afterOne[k], reference.process()) << name << " quantity " << k;
        }
        runBlocks(*wah, 200);
        const std::vector<float> settled = read(*wah);
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(settled[k], heel[k], 1e-4 * std::fabs(heel[k])) << name << " quantity " << k;
        }
    }
}

// A quiet sine meets the wah's small-signal response: its loudest tone follows the pedal, and
// sweeping from heel to toe moves it by the voicing's ratio.
TEST(CryBaby, TheLoudestToneFollowsThePedal) {
    const auto loudestHz = [](float position) {
        float bestHz = 0.0f;
        double bestPower = -1.0;
        for (float hz = 200.0f; hz < 5000.0f; hz *= 1.03f) {
            CryBabyGCB95 wah(kBlock, kRate);
            wah.setPosition(position, true);
            std::vector<float> in(kBlock), out(kBlock);
            double power = 0.0;
            int n = 0;
            for (int b = 0; b < 200; ++b) {
                for (float& x : in) {
                    x = 1e-3f * std::sin(2.0f * kPi * hz * static_cast<float>(n++) / kRate);
                }
                wah.process(in.data(), out.data());
                if (b >= 100) {
                    for (float y : out) {
                        power += static_cast<double>(y) * y;
                    }
                }
            }
            if (power > bestPower) {
                bestPower = power;
                bestHz = hz;
            }
        }
        return bestHz;
    };
    struct Case {
        float position;
        float centreHz;
    };
    for (const Case c : {Case{0.0f, 520.685f}, Case{0.5f, 1069.0115f}, Case{1.0f, 2348.44f}}) {
        const float hz = loudestHz(c.position);
        EXPECT_GT(hz, c.centreHz / 1.15f) << c.position;
        EXPECT_LT(hz, c.centreHz * 1.15f) << c.position;
    }
}

TEST(CryBaby, SilenceSettlesAtTheCurvesRestingValue) {
    CryBabyV847 wah(kBlock, kRate);
    wah.setPosition(0.5f, true);
    runBlocks(wah, 400);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    wah.process(in.data(), out.data());
    // The curve's value at 0 times -0.5: about 0.000006, to its place.
    for (float y : out) {
        EXPECT_NEAR(y, out[0], 1e-9f);
        EXPECT_NEAR(y, 0.000006f, 5e-7f);
    }
}

// The core hands the peak filter its amplitude A itself, not a level in dB: the section's gain at its
// centre is A², 40 log10 A dB, about 38.2 dB for the heel's A = 9 and 24.1 dB for the toe's A = 4
// (CryBabyGCB95), each to half a unit in its last digit.
TEST(CryBaby, ThePeakTakesItsAmplitudeAsALinearFactor) {
    for (const auto& [amplitude, centreHz, q, db] :
         {std::tuple{9.0f, 520.685f, 0.74f, 38.2}, std::tuple{4.0f, 2348.44f, 0.73f, 24.1}}) {
        BqPeak peak(0.0f, centreHz, q, kRate);
        peak.setAllParameters(amplitude, centreHz, q);
        float c[BiQuad::kNumCoefficients];
        peak.getCoefficients(c); // a1, a2, b2, b1, b0
        const std::complex<double> z = std::polar(1.0, 2.0 * 3.14159265358979323846 * centreHz / kRate);
        const std::complex<double> h =
            (double{c[4]} + double{c[3]} / z + double{c[2]} / (z * z)) / (1.0 + double{c[0]} / z + double{c[1]} / (z * z));
        EXPECT_NEAR(20.0 * std::log10(std::abs(h)), db, 0.05) << amplitude;
    }
}

TEST(CryBaby, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.01f, 0.5f, 1.0f, 2.0f};
    const std::string names[] = {"Low", "High", "Yellow", "", "Jorvo Stack"};
    for (float v : values) {
        for (const std::string& name : names) {
            CryBabyQ535 wah(kBlock, kRate);
            wah.setFreqRange(name);
            wah.setInductor(name);
            wah.setQ(v);
            wah.setPosition(v, true);
            std::vector<float> in(kBlock), out(kBlock);
            unsigned seed = 5u;
            float peak = 0.0f;
            AllocationCounter allocations;
            for (int b = 0; b < 100; ++b) {
                for (float& x : in) {
                    seed = seed * 1664525u + 1013904223u;
                    x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                }
                wah.process(in.data(), out.data());
                for (float y : out) {
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
            EXPECT_LT(peak, 3.0f) << v << " " << name; // the curve ends near +4.23 and -3.28, halved
        }
    }
}

} // namespace
