#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"

#include "common/StepFilter.h"

#include "filter/CryBaby/CryBabyGCB95.h"
#include "filter/CryBaby/CryBabyQ535.h"
#include "filter/CryBaby/CryBabyV847.h"
#include "filter/EcFilter/EcFilter.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQBand.h"
#include "filter/HighLowPass/HighLowPass.h"
#include "filter/HighPass/HighPass.h"
#include "filter/KestrilPEQ/KestrilPEQ.h"
#include "filter/KorgA2AutoWah/KorgA2AutoWah.h"
#include "filter/KestrilPEQ/KestrilPEQDouble.h"
#include "filter/LoFi/LoFi.h"
#include "filter/LowPass/LowPass.h"
#include "filter/MicroTronIV/MicroTronIV.h"
#include "filter/NotchFilter/NotchFilter.h"
#include "filter/PalomarFiveBandEq1/PalomarFiveBandEq1.h"
#include "filter/PalomarPEQ/PalomarPEQ.h"
#include "filter/PalomarSevenBandEq/PalomarSevenBandEq.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;
const char* const kEcFilter = "Libraries/dsp4-algorithms/filter/EcFilter/EcFilter";
constexpr void (StepFilter::*kStepFcSetters[StepFilter::kMaxSteps])(float) = {
    &StepFilter::setStep1Fc, &StepFilter::setStep2Fc, &StepFilter::setStep3Fc, &StepFilter::setStep4Fc,
    &StepFilter::setStep5Fc, &StepFilter::setStep6Fc, &StepFilter::setStep7Fc, &StepFilter::setStep8Fc};

KestrilPEQ kestril() {
    return KestrilPEQ(kBlock, kRate, {0.0f, 100.0f, 0.7f}, {0.0f, 1000.0f, 0.7f}, {0.0f, 5000.0f, 0.7f});
}

KestrilPEQDouble kestrilDouble() {
    return KestrilPEQDouble(kBlock, kRate, {0.0f, 100.0f, 0.7f}, {0.0f, 1000.0f, 0.7f}, {0.0f, 5000.0f, 0.7f});
}

// One block of the notch with its Q at 0: both bells take 1 instead.
void runNotchWithoutQ() {
    NotchFilter notch(kBlock, kRate);
    notch.setQ(0.0f, true);
    std::vector<float> left(kBlock, 0.1f), right(kBlock, 0.1f);
    notch.process(left.data(), right.data(), left.data(), right.data());
}

// One block of the five-band equaliser with band 3 a bell at Q 0: the block's re-tune hands the Q as
// it is to the band's shelves and bell on both sides, each of which takes 1 instead.
void runFiveBandWithoutQ() {
    FiveBandParamEQ eq(kBlock, kRate);
    eq.setFilter3Type(2);
    eq.setFilter3Q(0.0f, true);
    std::vector<float> left(kBlock, 0.1f), right(kBlock, 0.1f);
    eq.process(left.data(), right.data(), left.data(), right.data());
}

// One stereo block of a cut filter whose resonance is at 0: each section it reaches takes 1 instead.
template <typename Filter> void runWithoutResonance() {
    Filter filter(kBlock, kRate);
    filter.setOrder(0, true); // at order 1 the Q passes a taper that starts at 0.1
    filter.setQ(0.0f, true);
    std::vector<float> left(kBlock, 0.1f), right(kBlock, 0.1f);
    filter.process(left.data(), right.data(), left.data(), right.data());
}

// The cut filters' setters write no record of their own: cutoffs inside and past the mono chain's
// 20..20000 Hz, resonances across the control's range, every order and ones past 0..4, with and
// without the init flag; nor do their blocks, the mono chain and the unit path, at a resonance above
// 0; nor the low/high pair's setters and blocks. The only records are the resonance taper's own, of
// each reading it makes at order 1 (and of its segments as the filters are built).
template <typename Filter> void runEverySetting(Filter& filter) {
    std::vector<float> left(kBlock, 0.1f), right(kBlock, -0.1f);
    for (const int order : {0, 1, 2, 3, 4, 7, -1}) {
        for (const bool immediate : {true, false}) {
            filter.setOrder(order, immediate);
            for (const float hz : {10.0f, 1000.0f, 20000.0f, 30000.0f}) {
                filter.setCutoff(hz, immediate);
                filter.applyCutoff(hz, 0.707f);
            }
            for (const float q : {0.1f, 5.0f, 10.0f}) {
                filter.setQ(q, immediate);
            }
            filter.process(left.data(), right.data(), left.data(), right.data());
            (void)filter.processSample(0.3f);
        }
    }
}

TEST(FilterLogRecords, TheCutFiltersLogNothing) {
    HighPass highPass(kBlock, kRate);
    LowPass lowPass(kBlock, kRate);
    HighLowPass pair(kBlock, kRate);
    vlx::testing::LogCapture capture;
    runEverySetting(highPass);
    runEverySetting(lowPass);
    std::vector<float> left(kBlock, 0.1f), right(kBlock, -0.1f);
    for (const int order : {0, 2, 4, 9, -1}) {
        for (const bool immediate : {true, false}) {
            pair.setHpfFc(order == 9 ? 5.0f : 300.0f, immediate);
            pair.setLpfFc(order == 9 ? 30000.0f : 3000.0f, immediate);
        }
        pair.setHpfOrder(order);
        pair.setLpfOrder(order);
        pair.setHpfBypass(order == 2);
        pair.setLpfBypass(order == 4);
        pair.process(left.data(), right.data(), left.data(), right.data());
    }
    ASSERT_FALSE(capture.records().empty()) << "the taper's readings are captured";
    for (const auto& record : capture.records()) {
        EXPECT_EQ(record.source, "TaperPiecewiseLinear") << vlx::testing::describe(record);
    }
}

TEST(FilterLogRecords, SettersAndSectionsLogTheirRecords) {
    vlx::testing::expectRecords({
        {"Kestril middle below 20 Hz", [] { kestril().setMidFreq(10.0f); }, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 10.000000"},
        {"Kestril middle above 20 kHz", [] { kestril().setMidFreq(25000.0f); }, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 25000.000000"},
        {"Kestril double middle below 20 Hz", [] { kestrilDouble().setMidFreq(10.0f); }, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQDouble", "unexpected valueHz == 10.000000"},
        {"Kestril double middle above 20 kHz", [] { kestrilDouble().setMidFreq(25000.0f); }, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQDouble", "unexpected valueHz == 25000.000000"},
        // The left and the right channel each trace their Q; both sides' sections each report theirs.
        {"Palomar middle Q at construction", [] { PalomarPEQ(kBlock, kRate); }, "Debug", "RUVO_PalomarPEQ", "Mid Q internal, 1.037775", 0, 2},
        {"Palomar middle Q", [] { PalomarPEQ(kBlock, kRate).setMidQ(0.5f); }, "Debug", "RUVO_PalomarPEQ", "Mid Q internal, 3.100000", 0, 2},
        {"high-pass without resonance", runWithoutResonance<HighPass>, "Error", "Libraries/dsp4-math/SVHpf", "SVHpf Invalid Q Argument: 0.000000\n", 0, 2},
        {"low-pass without resonance", runWithoutResonance<LowPass>, "Error", "Libraries/dsp4-math/SVLpf", "SVLpf Invalid Q Argument: 0.000000\n", 0, 2},
        {"notch without Q", runNotchWithoutQ, "Error", "Libraries/dsp4-math/SVBell", "SVBell Invalid Q Argument: 0.000000\n", 0, 2},
        {"five-band bell without Q: its bells", runFiveBandWithoutQ, "Error", "Libraries/dsp4-math/SVBell", "SVBell Invalid Q Argument: 0.000000\n", 0, 2},
        {"five-band bell without Q: its low shelves", runFiveBandWithoutQ, "Error", "Libraries/dsp4-math/SVLowShelf", "SVLowShelf Invalid Q Argument: 0.000000\n", 0, 2},
        {"five-band bell without Q: its high shelves", runFiveBandWithoutQ, "Error", "Libraries/dsp4-math/SVHighShelf", "SVHighShelf Invalid Q Argument: 0.000000\n", 0, 2},
        {"five-band band Q below 0", [] { FiveBandParamEQBand(kBlock, kRate).setQ(-1.0f); }, "Error", "Libraries/dsp4-math/SVBell", "SVBell Invalid Q Argument: -1.000000\n"},
        {"envelope filter level above 1", [] { EcFilter(kBlock, kRate).setLevel(1.5f, false); }, "Warn", kEcFilter, "level out of bounds, 1.500000"},
        {"envelope filter level below 0", [] { EcFilter(kBlock, kRate).setLevel(-0.25f, true); }, "Warn", kEcFilter, "level out of bounds, -0.250000"},
        {"envelope filter damping below 0", [] { EcFilter(kBlock, kRate).setDampingCoef(-0.5f, true); }, "Warn", kEcFilter, "damping out of bounds, -0.500000"},
        {"envelope filter damping above 1", [] { EcFilter(kBlock, kRate).setDampingCoef(2.0f, false); }, "Warn", kEcFilter, "damping out of bounds, 2.000000"},
        {"envelope filter threshold below 0", [] { EcFilter(kBlock, kRate).setThreshold(-1.0f, false); }, "Warn", kEcFilter, "threshold out of bounds, -1.000000"},
        {"envelope filter threshold above 1", [] { EcFilter(kBlock, kRate).setThreshold(2.0f, true); }, "Warn", kEcFilter, "threshold out of bounds, 2.000000"},
        {"envelope filter mode 5", [] { EcFilter(kBlock, kRate).setMode(5); }, "Warn", kEcFilter, "invalid mode, 5"},
        {"envelope filter mode -1", [] { EcFilter(kBlock, kRate).setMode(-1); }, "Warn", kEcFilter, "invalid mode, -1"},
        {"envelope filter type 3", [] { EcFilter(kBlock, kRate).setType(3); }, "Warn", kEcFilter, "invalid filter type , 3"},
        {"envelope filter type -1", [] { EcFilter(kBlock, kRate).setType(-1); }, "Warn", kEcFilter, "invalid filter type , -1"},
    });
}

// A block that re-tunes two bands with a Q at or below 0 reports the left sides of bands 1 and 2
// first, then their right sides: each side's low shelf, bell and high shelf in turn.
TEST(FilterLogRecords, TheFiveBandRetuneReportsTheLeftBandsThenTheRightOnes) {
    FiveBandParamEQ eq(kBlock, kRate);
    eq.setFilter1Type(2);
    eq.setFilter2Type(2);
    eq.setFilter1Q(0.0f, true);
    eq.setFilter2Q(-1.0f, true);
    std::vector<float> left(kBlock, 0.1f), right(kBlock, 0.1f);
    vlx::testing::LogCapture capture;
    eq.process(left.data(), right.data(), left.data(), right.data());
    std::vector<std::string> texts;
    for (const vlx::testing::LogRecord& record : capture.records()) {
        if (record.level == "Error") { // the cut filters' resonance taper traces its readings too
            texts.push_back(record.text);
        }
    }
    const std::vector<std::string> side1 = {"SVLowShelf Invalid Q Argument: 0.000000\n",
                                            "SVBell Invalid Q Argument: 0.000000\n",
                                            "SVHighShelf Invalid Q Argument: 0.000000\n"};
    const std::vector<std::string> side2 = {"SVLowShelf Invalid Q Argument: -1.000000\n",
                                            "SVBell Invalid Q Argument: -1.000000\n",
                                            "SVHighShelf Invalid Q Argument: -1.000000\n"};
    std::vector<std::string> expected;
    for (int channel = 0; channel < 2; ++channel) {
        expected.insert(expected.end(), side1.begin(), side1.end());
        expected.insert(expected.end(), side2.begin(), side2.end());
    }
    EXPECT_EQ(texts, expected);
}

// The envelope filter's knobs at 0 and 1, its modes 0 .. 3 and its types 0 .. 2 are taken without a
// record.
TEST(FilterLogRecords, EnvelopeFilterSettingsAtTheirRangeEndsLogNothing) {
    EcFilter filter(kBlock, kRate);
    vlx::testing::LogCapture capture;
    for (float knob : {0.0f, 1.0f}) {
        filter.setLevel(knob, true);
        filter.setDampingCoef(knob, false);
        filter.setThreshold(knob, true);
    }
    for (int mode = 0; mode <= 3; ++mode) {
        filter.setMode(mode);
    }
    for (int type = 0; type <= 2; ++type) {
        filter.setType(type);
    }
    EXPECT_TRUE(capture.records().empty());
}

// The up/down envelope filter writes no record of its own: building it, the records are those of
// its envelope compressor and its peak taper, in order: the compressor built at attack and release
// 0.001 s, threshold -40 dB, ratio -4 and no knee; the taper's two segments (0, 0.31, 1); the
// compressor set to attack 0.0001 s, release 0.25 s, ratio -4, threshold -44 dB and no knee (its
// dry/wet and make-up setters trace nothing); the taper read at half travel for the Q. Past that only
// the peak knob's taper reading traces; the other setters and the samples write nothing.
TEST(FilterLogRecords, TheUpDownEnvelopeFilterLogsOnlyItsCompressorsAndTapersRecords) {
    const auto described = [](const std::vector<vlx::testing::LogRecord>& records) {
        std::vector<std::string> lines;
        for (const vlx::testing::LogRecord& record : records) {
            lines.push_back(record.level + " " + record.source + " " + record.text);
        }
        return lines;
    };
    vlx::testing::LogCapture capture;
    MicroTronIV filter(kBlock, kRate);
    const std::vector<std::string> built = {
        "Debug CompressorSoftKnee attackTime=0.001, attackCoef=0.048663",
        "Debug CompressorSoftKnee releaseTime=0.001, releaseCoef=0.048663",
        "Debug CompressorSoftKnee threshDB=-40.000",
        "Debug CompressorSoftKnee ratioDB=-4.000",
        "Debug CompressorSoftKnee kneeWidthDB=0.000",
        "Debug TaperPiecewiseLinear added segment: min=0.000000, max=0.310000",
        "Debug TaperPiecewiseLinear added segment: min=0.310000, max=1.000000",
        "Debug CompressorSoftKnee attackTime=0.000, attackCoef=0.392781",
        "Debug CompressorSoftKnee releaseTime=0.250, releaseCoef=0.000200",
        "Debug CompressorSoftKnee ratioDB=-4.000",
        "Debug CompressorSoftKnee threshDB=-44.000",
        "Debug CompressorSoftKnee kneeWidthDB=0.000",
        "Debug TaperPiecewiseLinear knob=0.5, index=1, offset=0.00, min=0.310, max=1.000, value=0.310",
    };
    EXPECT_EQ(described(capture.records()), built);
    capture.clear();
    filter.setPeak(0.25f);
    EXPECT_EQ(described(capture.records()),
              std::vector<std::string>{
                  "Debug TaperPiecewiseLinear knob=0.2, index=0, offset=0.50, min=0.000, max=0.310, value=0.155"});
    capture.clear();
    for (const float knob : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        filter.setGain(knob, false);
        filter.setGain(knob, true);
        filter.setLevel(knob, false);
        filter.setLevel(knob, true);
    }
    for (const int mode : {-1, 0, 1, 2, 3}) {
        filter.setLpHpBp(mode);
    }
    for (const bool on : {true, false, true}) {
        filter.setLoHi(on);
        filter.setUpDown(on);
        for (int i = 0; i < 2000; ++i) {
            (void)filter.process(i % 50 < 25 ? 0.5f : -0.5f);
        }
    }
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// The wah core writes no record of its own: the three models built, every position (inside and past
// either end, at once and gliding), every model number, the Q535's ranges, inductors (listed and not)
// and Q knobs, and blocks quiet and loud, each block re-tuning the peak, the tilt and the low cut. The
// only records are its members': the tilt shelf's (built, and its coefficients at each design) and the
// envelope follower's as it is built. Built, they tell the tilt's start at the GCB95 heel (-21.5 dB at
// DC, 0 dB high, about 520.685 Hz) and the follower's 0.01 s attack and release at the rate.
TEST(FilterLogRecords, TheWahCoreLogsNothing) {
    vlx::testing::LogCapture capture;
    CryBabyGCB95 gcb95(kBlock, kRate);
    std::vector<std::string> built;
    for (const vlx::testing::LogRecord& record : capture.records()) {
        built.push_back(record.level + " " + record.source + " " + record.text);
    }
    EXPECT_EQ(built, (std::vector<std::string>{"Debug FirstOrderShelf setAllParameters(-21.5, 0.0, 520.7)",
                                               "Debug FirstOrderShelf b0,b1=0.896120 -0.877034, a0 a1=1.000000 -0.773154",
                                               "Debug AttackReleaseFilter atk=0.010000, rel=0.010000, fs=44100.000000"}));
    CryBabyV847 v847(kBlock, kRate);
    CryBabyQ535 q535(kBlock, kRate);
    std::vector<float> in(kBlock), out(kBlock);
    for (CryBaby* wah : {static_cast<CryBaby*>(&gcb95), static_cast<CryBaby*>(&v847), static_cast<CryBaby*>(&q535)}) {
        for (const float position : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
            wah->setPosition(position, true);
            wah->setPosition(1.0f - position, false);
            for (int b = 0; b < 4; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    in[i] = (b % 2 == 0 ? 0.9f : 0.001f) * (i % 16 < 8 ? 1.0f : -1.0f);
                }
                wah->process(in.data(), out.data());
            }
        }
    }
    for (const int model : {0, 1, 2, 7, -1}) {
        v847.setModel(model);
    }
    for (const char* name : {"Low", "High Mid", "High", "Bass"}) {
        q535.setFreqRange(name);
    }
    for (const char* name : {"Halo", "Yellow", "Purple"}) {
        q535.setInductor(name);
    }
    for (const float q : {-1.0f, 0.01f, 0.5f, 1.0f, 3.0f}) {
        q535.setQ(q);
        q535.process(in.data(), out.data());
    }
    ASSERT_FALSE(capture.records().empty());
    for (const auto& record : capture.records()) {
        EXPECT_TRUE(record.source == "FirstOrderShelf" || record.source == "AttackReleaseFilter")
            << vlx::testing::describe(record);
    }
}

// Each block re-tunes the tilt shelf through setAllParameters: one call record, then one coefficient
// trace, a pair per block in that order. Resting at the GCB95 heel the call carries -21.5 dB at DC,
// -27.361542 dB high and 520.685 Hz; gliding to the toe, each block's pair carries that block's step.
TEST(FilterLogRecords, TheWahCoreRetunesItsTiltOnceABlock) {
    CryBabyGCB95 wah(kBlock, kRate);
    wah.setPosition(0.0f, true);
    std::vector<float> in(kBlock, 0.25f), out(kBlock);
    const auto blockRecords = [&] {
        vlx::testing::LogCapture capture;
        wah.process(in.data(), out.data());
        std::vector<std::string> texts;
        for (const vlx::testing::LogRecord& record : capture.records()) {
            texts.push_back(record.level + " " + record.source + " " + record.text);
        }
        return texts;
    };
    const std::vector<std::string> resting{"Debug FirstOrderShelf setAllParameters(-21.5, -27.4, 520.7)",
                                           "Debug FirstOrderShelf b0,b1=0.043913 -0.039571, a0 a1=1.000000 -0.948403"};
    EXPECT_EQ(blockRecords(), resting);
    EXPECT_EQ(blockRecords(), resting);

    wah.setPosition(1.0f, false);
    std::string previousCall = resting[0];
    for (int b = 0; b < 3; ++b) {
        const std::vector<std::string> records = blockRecords();
        ASSERT_EQ(records.size(), 2u) << "block " << b;
        EXPECT_EQ(records[0].rfind("Debug FirstOrderShelf setAllParameters(", 0), 0u) << records[0];
        EXPECT_EQ(records[1].rfind("Debug FirstOrderShelf b0,b1=", 0), 0u) << records[1];
        EXPECT_NE(records[0], previousCall) << "block " << b;
        previousCall = records[0];
    }
}

// Within 20 Hz .. 20 kHz the middle frequency is taken without a record, by the float equaliser and
// by its double twin alike (a record names the one that wrote it).
TEST(FilterLogRecords, KestrilMiddleInRangeLogsNothing) {
    KestrilPEQ eq = kestril();
    KestrilPEQDouble eqDouble = kestrilDouble();
    vlx::testing::LogCapture capture;
    for (const float hz : {20.0f, 20000.0f}) {
        eq.setMidFreq(hz);
        eqDouble.setMidFreq(hz);
    }
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// A middle frequency out of range is reported from the setter of the equaliser that was handed it:
// the record's line is one of the file it names, so the float and double forms' records come from
// lines of their own (a record written in the shared control code would carry that code's one line
// under either name), each the same below 20 Hz and above 20 kHz.
TEST(FilterLogRecords, AKestrilMiddleRecordComesFromItsOwnEqualisersSetter) {
    using Site = std::pair<std::string, int>;
    KestrilPEQ eq = kestril();
    KestrilPEQDouble eqDouble = kestrilDouble();
    const Site single = vlx::testing::siteOfOnlyRecord([&] { eq.setMidFreq(10.0f); });
    const Site twin = vlx::testing::siteOfOnlyRecord([&] { eqDouble.setMidFreq(10.0f); });
    EXPECT_EQ(single.first, "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ");
    EXPECT_EQ(twin.first, "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQDouble");
    ASSERT_GT(single.second, 0);
    ASSERT_GT(twin.second, 0);
    EXPECT_NE(single.second, twin.second);
    EXPECT_EQ(vlx::testing::siteOfOnlyRecord([&] { eq.setMidFreq(25000.0f); }), single);
    EXPECT_EQ(vlx::testing::siteOfOnlyRecord([&] { eqDouble.setMidFreq(25000.0f); }), twin);
}

// The step filter holds every setting without a word: it is built, each knob is set past both ends
// of its travel (and as no number), the type, step count, resonance and step cutoffs outside their
// ranges, a restart, glitches and random jumps at full chance, and samples run through many steps.
TEST(FilterLogRecords, TheStepFilterLogsNothing) {
    vlx::testing::LogCapture capture;
    StepFilter filter(kBlock, kRate);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float outL = 0.0f;
    float outR = 0.0f;
    for (const float x : {-3.0f, 0.0f, 0.5f, 1.0f, 4.0f, nan}) {
        for (const int type : {0, 1, 2, 5, -1}) {
            filter.setFilterType(type);
            filter.setDepth(x);
            filter.setMix(x);
            filter.setStereo(x);
            filter.setRandomizeOrder(x < 0.0f ? x : 1.0f);
            filter.setSpeedGlitch(x < 0.0f ? x : 1.0f);
            filter.setStepSmoothness(x);
            filter.setResonance(x * 40.0f);
            filter.setNumSteps(type * 9);
            filter.setStepTime(x * 0.001f, type == 0);
            for (const auto setStepFc : kStepFcSetters) {
                (filter.*setStepFc)(x * 30000.0f);
            }
            filter.setRestartSequence(type == 2);
            for (int i = 0; i < 200; ++i) {
                filter.processSample(0.3f * static_cast<float>(i % 7) - 0.9f, 0.2f, outL, outR);
            }
        }
    }
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

// The modelling-line equalisers hold their decibels to +-12 dB and the middle frequency to
// 200..2000 Hz without a word: every control set inside, at and past its range (and as no number),
// blocks and a reset. The only records are the parametric's middle Q traces, one a side as each Q is
// set (its built 1.0377753 and the Q law's 3.68 at 0.6 and 6 at 1).
TEST(FilterLogRecords, TheModellingLineEqualisersHoldTheirRangesWithoutARecord) {
    vlx::testing::LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(kBlock, 0.25f), right(kBlock, -0.25f);
    PalomarFiveBandEq1 five(kBlock, kRate);
    PalomarSevenBandEq seven(kBlock, kRate);
    PalomarPEQ parametric(kBlock, kRate);
    for (const float db : {-40.0f, -12.0f, 0.0f, 12.0f, 20.0f, nan}) {
        for (auto setter : {&PalomarFiveBandEq1::setLow, &PalomarFiveBandEq1::setLowMid, &PalomarFiveBandEq1::setMid,
                            &PalomarFiveBandEq1::setHighMid, &PalomarFiveBandEq1::setHigh, &PalomarFiveBandEq1::setGain}) {
            (five.*setter)(db);
        }
        for (const bool immediate : {true, false}) {
            for (auto setter : {&PalomarSevenBandEq::setBand1, &PalomarSevenBandEq::setBand2,
                                &PalomarSevenBandEq::setBand3, &PalomarSevenBandEq::setBand4,
                                &PalomarSevenBandEq::setBand5, &PalomarSevenBandEq::setBand6,
                                &PalomarSevenBandEq::setBand7}) {
                (seven.*setter)(db, immediate);
            }
        }
        seven.setGain(db);
        parametric.setBass(db);
        parametric.setMid(db);
        parametric.setTreb(db);
        parametric.setGain(db);
        for (const float hz : {50.0f, 200.0f, 700.0f, 2000.0f, 5000.0f, nan}) {
            parametric.setMidFreq(hz);
        }
        five.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
        seven.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
        parametric.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
    }
    parametric.setMidQ(0.6f);
    parametric.setMidQ(1.0f);
    five.reset();
    seven.reset();
    parametric.reset();
    std::vector<std::string> traces;
    for (const auto& record : capture.records()) {
        traces.push_back(record.level + " " + record.source + " " + record.text);
    }
    EXPECT_EQ(traces, (std::vector<std::string>{"Debug RUVO_PalomarPEQ Mid Q internal, 1.037775",
                                                "Debug RUVO_PalomarPEQ Mid Q internal, 1.037775",
                                                "Debug RUVO_PalomarPEQ Mid Q internal, 3.680000",
                                                "Debug RUVO_PalomarPEQ Mid Q internal, 3.680000",
                                                "Debug RUVO_PalomarPEQ Mid Q internal, 6.000000",
                                                "Debug RUVO_PalomarPEQ Mid Q internal, 6.000000"}));
}

// The auto-wah writes no record of its own, nor does a silent input (minus infinity dB in its
// detector's compressor): built, every knob set inside, at and past both ends and as no number, then
// silence and loud blocks. The only records are its members', the knob tapers' readings as they are
// set (the tapers' segments and the follower's settings as they are built); the samples write none.
TEST(FilterLogRecords, TheAutoWahLogsNothingOfItsOwn) {
    vlx::testing::LogCapture capture;
    KorgA2AutoWah wah(kBlock, kRate);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float knob : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, nan}) {
        wah.setSensitivity(knob);
        wah.setFc(knob);
        wah.setResonance(knob);
        wah.setAttack(knob);
        wah.setRelease(knob);
    }
    for (const auto& record : capture.records()) {
        EXPECT_TRUE(record.level == "Debug" &&
                    (record.source == "TaperPiecewiseLinear" || record.source == "AttackReleaseFilter"))
            << vlx::testing::describe(record);
    }
    capture.clear();
    for (int i = 0; i < 4000; ++i) {
        (void)wah.process(i < 2000 ? 0.0f : (i % 40 < 20 ? 0.9f : -0.9f));
    }
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// The lo-fi processor reports nothing: every knob inside, at and past both ends of its travel and as
// no number, with loud blocks after each. A wobble depth far past its travel asks for a wow of many
// seconds and one below it for a negative delay; the processor holds each side's delay inside its
// line (0 to 0.49 x the rate), so the lines' own clamp, which writes an error record, never acts. The
// only records are the knob tapers' traces of their readings.
TEST(FilterLogRecords, TheLoFiReportsNothing) {
    LoFi lofi(kBlock, kRate);
    vlx::testing::LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(kBlock), right(kBlock);
    for (const float knob : {0.5f, -10.0f, 0.0f, 1.0f, 10.0f, nan, -1.0f, 2.0f}) {
        lofi.setMix(knob, true);
        lofi.setWobbleDepth(knob, true);
        lofi.setWobbleRate(knob);
        lofi.setDropoutDepth(knob, true);
        lofi.setDropoutRate(knob);
        lofi.setProfile(knob, true);
        lofi.setNoiseLevel(knob, true);
        lofi.setDrive(knob, true);
        lofi.setDriveType(knob > 0.5f);
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                left[static_cast<std::size_t>(i)] = i % 16 < 8 ? 0.9f : -0.9f;
                right[static_cast<std::size_t>(i)] = -left[static_cast<std::size_t>(i)];
            }
            lofi.process(left.data(), right.data(), left.data(), right.data());
        }
    }
    for (const auto& record : capture.records()) {
        EXPECT_TRUE(record.level == "Debug" && record.source == "TaperPiecewiseLinear")
            << vlx::testing::describe(record);
    }
}

} // namespace
