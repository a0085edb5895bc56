#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StandardOutputFlush.h"

#include "reverb/AcdSpring65/AcdSpring65.h"
#include "reverb/AcdSpring65New/AcdSpring65New.h"
#include "reverb/Ambient/Ambient.h"
#include "reverb/BVLargePlate/BVLargePlate.h"
#include "reverb/BVSmallPlate/BVSmallPlate.h"
#include "reverb/Arena/Arena.h"
#include "reverb/BVLargeHall/BVLargeHall.h"
#include "reverb/BVShimmer/BVShimmer.h"
#include "reverb/BVSpring63Conv/BVSpring63Conv.h"
#include "reverb/VelmarLargeHall/VelmarLargeModulatedHall.h"
#include "reverb/VelmarSmallHall/VelmarSmallModulatedHall.h"
#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"
#include "reverb/common/BVReverbEngine.h"
#include "reverb/common/BVReverbVoicings.h"
#include "reverb/common/SpringBase/SpringBase.h"
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"
#include "tables/SpringReverbConfigs.h"
#include "tables/VelmarReverbConfigs.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

const std::string kReverb = "Libraries/dsp4-algorithms/reverb/";

SpringBase spring() {
    return SpringBase(tables::kSpringReverbConfig, kBlock, kRate);
}
rvb::VelmarBaseReverb hall() {
    return rvb::VelmarBaseReverb(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate);
}
AcdVelmarBaseReverb legacyHall() {
    return AcdVelmarBaseReverb(tables::kAcdVelmarLargeHallConfig, kBlock, kRate);
}

// A second of a loud two-sided tone through a plate.
template <typename Plate> void playPlate(Plate& plate) {
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int block = 0; block < static_cast<int>(kRate) / kBlock; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(block * kBlock + i);
            inL[static_cast<std::size_t>(i)] = std::sin(0.031f * t);
            inR[static_cast<std::size_t>(i)] = std::sin(0.017f * t);
        }
        plate.process(inL.data(), inR.data(), outL.data(), outR.data());
    }
}

// The reverbs' knob and level errors, each at its file and the line it names.
TEST(ReverbLogRecords, SettersReportAtTheirLines) {
    const std::string springBase = kReverb + "common/SpringBase/SpringBase";
    const std::string legacySpring = kReverb + "acdLegacy/common/AcdSpringBase";
    const std::string base = kReverb + "common/VelmarBaseReverb/VelmarBaseReverb";
    const std::string legacy = kReverb + "acdLegacy/common/AcdVelmarBaseReverb";
    vlx::testing::expectRecords({
        {"spring dwell above 1", [] { spring().setDwell(2.0f); }, "Error", springBase, "doh", 192},
        {"spring diffuse below 0", [] { spring().setDiffuse(-1.0f); }, "Error", springBase, "doh", 209},
        {"1965 spring dwell above 1", [] { AcdSpring65(kBlock, kRate).setDwell(2.0f); }, "Error", legacySpring, "doh", 193},
        {"1965 spring diffuse below 0", [] { AcdSpring65(kBlock, kRate).setDiffuse(-1.0f); }, "Error", legacySpring, "doh", 210},
        {"newer 1965 spring diffuse above 1", [] { AcdSpring65New(kBlock, kRate).setDiffuse(1.5f); }, "Error", kReverb + "acdLegacy/common/AcdSpringBaseNew", "doh", 277},
        // The same checks past the other end of each knob.
        {"spring dwell below 0", [] { spring().setDwell(-0.5f); }, "Error", springBase, "doh", 192},
        {"spring diffuse above 1", [] { spring().setDiffuse(1.5f); }, "Error", springBase, "doh", 209},
        {"1965 spring dwell below 0", [] { AcdSpring65(kBlock, kRate).setDwell(-0.5f); }, "Error", legacySpring, "doh", 193},
        {"1965 spring diffuse above 1", [] { AcdSpring65(kBlock, kRate).setDiffuse(1.5f); }, "Error", legacySpring, "doh", 210},
        {"newer 1965 spring diffuse below 0", [] { AcdSpring65New(kBlock, kRate).setDiffuse(-0.5f); }, "Error", kReverb + "acdLegacy/common/AcdSpringBaseNew", "doh", 277},
        {"hall dwell above 1", [] { hall().setDwell(1.5f); }, "Error", base, "Invalid knob value for Dwell", 220},
        {"hall diffuse below 0", [] { hall().setDiffuse(-0.5f); }, "Error", base, "Invalid knob value for Diffuse", 238},
        {"hall level below its minimum", [] { hall().setLevelDb(-200.0f, true); }, "Error", base, "doh", 128},
        {"hall level above its maximum", [] { hall().setLevelDb(100.0f, false); }, "Error", base, "doh", 132},
        {"legacy hall dwell below 0", [] { legacyHall().setDwell(-1.0f); }, "Error", legacy, "Invalid knob value for Dwell", 207},
        {"legacy hall diffuse above 1", [] { legacyHall().setDiffuse(2.0f); }, "Error", legacy, "Invalid knob value for Diffuse", 225},
        {"legacy hall level below its minimum", [] { legacyHall().setLevelDb(-200.0f, false); }, "Error", legacy, "doh", 121},
        {"legacy hall level above its maximum", [] { legacyHall().setLevelDb(100.0f, true); }, "Error", legacy, "doh", 125},
        // The halls' knob checks past the other end of each knob.
        {"hall dwell below 0", [] { hall().setDwell(-0.5f); }, "Error", base, "Invalid knob value for Dwell", 220},
        {"hall diffuse above 1", [] { hall().setDiffuse(1.5f); }, "Error", base, "Invalid knob value for Diffuse", 238},
        {"legacy hall dwell above 1", [] { legacyHall().setDwell(2.0f); }, "Error", legacy, "Invalid knob value for Dwell", 207},
        {"legacy hall diffuse below 0", [] { legacyHall().setDiffuse(-1.0f); }, "Error", legacy, "Invalid knob value for Diffuse", 225},
    });
}

// Each hall and spring report is its call's only record: one "Error" for one knob or level out of
// its range (the reverb built in the call logs nothing of its own).
TEST(ReverbLogRecords, EachHallAndSpringReportIsItsCallsOnlyRecord) {
    const struct {
        const char* name;
        std::function<void()> trigger;
    } reports[] = {
        {"hall dwell", [] { hall().setDwell(1.5f); }},
        {"hall diffuse", [] { hall().setDiffuse(-0.5f); }},
        {"hall level below", [] { hall().setLevelDb(-200.0f, true); }},
        {"hall level above", [] { hall().setLevelDb(100.0f, false); }},
        {"legacy hall dwell", [] { legacyHall().setDwell(2.0f); }},
        {"legacy hall diffuse", [] { legacyHall().setDiffuse(-1.0f); }},
        {"legacy hall level below", [] { legacyHall().setLevelDb(-200.0f, false); }},
        {"legacy hall level above", [] { legacyHall().setLevelDb(100.0f, true); }},
        {"spring dwell", [] { spring().setDwell(2.0f); }},
        {"spring diffuse", [] { spring().setDiffuse(-1.0f); }},
        {"1965 spring dwell", [] { AcdSpring65(kBlock, kRate).setDwell(-0.5f); }},
        {"1965 spring diffuse", [] { AcdSpring65(kBlock, kRate).setDiffuse(1.5f); }},
    };
    for (const auto& report : reports) {
        vlx::testing::LogCapture capture;
        report.trigger();
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        ASSERT_FALSE(records.empty()) << report.name;
        EXPECT_EQ(records.size(), 1u) << report.name << ": " << vlx::testing::describe(records.back());
        EXPECT_EQ(records.front().level, "Error") << report.name;
    }
}

// Each spring's "doh" report is followed by a flush of standard output, on both bases and past
// either end of Dwell and Diffuse (NaN among them); a knob at either end of its range writes
// nothing and flushes nothing.
TEST(ReverbLogRecords, TheSpringReportsFlushStandardOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<const char*, std::function<void()>> reports[] = {
        {"spring dwell above 1", [] { spring().setDwell(2.0f); }},
        {"spring dwell NaN", [nan] { spring().setDwell(nan); }},
        {"spring diffuse below 0", [] { spring().setDiffuse(-1.0f); }},
        {"1965 spring dwell below 0", [] { AcdSpring65(kBlock, kRate).setDwell(-0.5f); }},
        {"1965 spring diffuse above 1", [] { AcdSpring65(kBlock, kRate).setDiffuse(1.5f); }},
        {"1965 spring diffuse NaN", [nan] { AcdSpring65(kBlock, kRate).setDiffuse(nan); }},
    };
    for (const auto& [name, call] : reports) {
        EXPECT_TRUE(vlx::testing::flushesStandardOutput(call)) << name;
    }
    const std::pair<const char*, std::function<void()>> silent[] = {
        {"spring Dwell 0, Diffuse 1", [] { auto s = spring(); s.setDwell(0.0f); s.setDiffuse(1.0f); }},
        {"1965 spring Dwell 1, Diffuse 0", [] { AcdSpring65 s(kBlock, kRate); s.setDwell(1.0f); s.setDiffuse(0.0f); }},
    };
    for (const auto& [name, call] : silent) {
        EXPECT_FALSE(vlx::testing::flushesStandardOutput(call)) << name;
    }
}

// Each hall's Dwell, Diffuse and dry-level report is followed by a flush of standard output, on
// both lines and past either end; in-range values and the legacy line's own 0 dB level at
// construction write nothing and flush nothing.
TEST(ReverbLogRecords, TheHallReportsFlushStandardOutput) {
    const std::pair<const char*, std::function<void()>> reports[] = {
        {"hall dwell above 1", [] { hall().setDwell(1.5f); }},
        {"hall diffuse below 0", [] { hall().setDiffuse(-0.5f); }},
        {"hall level below its minimum", [] { hall().setLevelDb(-200.0f, true); }},
        {"hall level above its maximum", [] { hall().setLevelDb(100.0f, false); }},
        {"legacy hall dwell below 0", [] { legacyHall().setDwell(-1.0f); }},
        {"legacy hall diffuse above 1", [] { legacyHall().setDiffuse(2.0f); }},
        {"legacy hall level below its minimum", [] { legacyHall().setLevelDb(-200.0f, false); }},
        {"legacy hall level above its maximum", [] { legacyHall().setLevelDb(100.0f, true); }},
    };
    for (const auto& [name, call] : reports) {
        EXPECT_TRUE(vlx::testing::flushesStandardOutput(call)) << name;
    }
    const std::pair<const char*, std::function<void()>> silent[] = {
        {"legacy hall built at 0 dB", [] { legacyHall(); }},
        {"hall Dwell 1, Diffuse 0, level -60 dB", [] { auto h = hall(); h.setDwell(1.0f); h.setDiffuse(0.0f); h.setLevelDb(-60.0f, true); }},
        {"legacy hall Dwell 0, Diffuse 1, level 0 dB", [] { auto h = legacyHall(); h.setDwell(0.0f); h.setDiffuse(1.0f); h.setLevelDb(0.0f, false); }},
    };
    for (const auto& [name, call] : silent) {
        EXPECT_FALSE(vlx::testing::flushesStandardOutput(call)) << name;
    }
}

// The feedback-delay-network reverbs trace their construction under one tag.
TEST(ReverbLogRecords, NetworkReverbsTraceTheirConstruction) {
    vlx::testing::expectRecords({
        {"Ambient started", [] { Ambient(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "FDN Constructor Started..."},
        {"Ambient ended", [] { Ambient(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "FDN Constructor Ended..."},
        {"Arena started", [] { Arena(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "FDN Constructor Started..."},
        {"Arena ended", [] { Arena(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "FDN Constructor Ended..."},
        // Each of the sixteen lines reports its length twice: the first (1108 samples at 44.1 kHz)
        // and the last (2791).
        {"Ambient first line", [] { Ambient(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "delaySamples[0] =  = 1108"},
        {"Ambient first buffer", [] { Ambient(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "size(fdnDelay[0]) = 1108"},
        {"Arena last line", [] { Arena(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "delaySamples[15] =  = 2791"},
        {"Arena last buffer", [] { Arena(kBlock, kRate); }, "Debug", "RUVO_LargePlate", "size(fdnDelay[15]) = 2791"},
    });
}

// The whole trace, each record once and in order: the start, each line's length twice (the line
// and its buffer), the end; here at 48 kHz, where the lines are 1207 to 3037 samples.
TEST(ReverbLogRecords, ANetworkReverbsTraceIsItsStartEachLineAndItsEndInOrder) {
    const int lengths[] = {1207, 1274, 1422, 1611, 1666, 1718, 1723, 1764,
                           1781, 1847, 1914, 2169, 2245, 2273, 2822, 3037};
    std::vector<std::string> expected{"FDN Constructor Started..."};
    for (int j = 0; j < 16; ++j) {
        expected.push_back("delaySamples[" + std::to_string(j) + "] =  = " + std::to_string(lengths[j]));
        expected.push_back("size(fdnDelay[" + std::to_string(j) + "]) = " + std::to_string(lengths[j]));
    }
    expected.emplace_back("FDN Constructor Ended...");
    const struct {
        const char* name;
        std::function<void()> build;
    } reverbs[] = {{"Ambient", [] { Ambient(kBlock, 48000.0f); }}, {"Arena", [] { Arena(kBlock, 48000.0f); }}};
    for (const auto& reverb : reverbs) {
        vlx::testing::LogCapture capture;
        reverb.build();
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        ASSERT_EQ(records.size(), expected.size()) << reverb.name;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].level, "Debug") << reverb.name << ", record " << i;
            EXPECT_EQ(records[i].source, "RUVO_LargePlate") << reverb.name << ", record " << i;
            EXPECT_EQ(records[i].text, expected[i]) << reverb.name << ", record " << i;
        }
    }
}

// What the hall and spring setters take without a word: Dwell and Diffuse at the ends of 0..1
// (those are in range), the legacy hall's own 0 dB level at construction, and every level, decay
// and tone value past its range (clamped or limited by a frequency clamp, not reported); the
// two-tank spring's Dwell validates nothing at all.
TEST(ReverbLogRecords, InRangeKnobsAndClampedValuesReportNothing) {
    const struct {
        const char* name;
        std::function<void()> trigger;
    } silent[] = {
        {"legacy hall built at 0 dB", [] { legacyHall(); }},
        {"hall Dwell 1, Diffuse 0", [] { auto h = hall(); h.setDwell(1.0f); h.setDiffuse(0.0f); }},
        {"legacy hall Dwell 0, Diffuse 1", [] { auto h = legacyHall(); h.setDwell(0.0f); h.setDiffuse(1.0f); }},
        {"hall Decay and Tone past 0..1",
         [] { auto h = legacyHall(); h.setDecay(-1.0f); h.setDecay(3.0f); h.setTone(-2.0f); h.setTone(5.0f); }},
        {"hall wet levels past the range",
         [] { auto h = legacyHall(); h.setWetLvl(-1.0f, 1); h.setWetLvl(4.0f, 0); auto b = hall(); b.setWetLevelDb(-200.0f, 1); b.setWetLevelDb(20.0f, 0); }},
        {"hall cutoffs in Hz past the range", [] { auto b = hall(); b.setDecayHz(1e6f); b.setToneHz(1.0f); }},
        {"spring Dwell 0, Diffuse 1", [] { auto s = spring(); s.setDwell(0.0f); s.setDiffuse(1.0f); }},
        {"spring levels, decay and tone past their ranges",
         [] { auto s = spring(); s.setLevelDb(-200.0f, 1); s.setDryLevelDb(12.0f, 0); s.setDecayHz(100.0f); s.setToneHz(20000.0f); }},
        {"1965 spring knobs past 0..1",
         [] { AcdSpring65 s(kBlock, kRate); s.setDecay(2.0f); s.setTone(-1.0f); s.setWetLvl(-1.0f, 1); s.setLevelDb(6.0f, 0); }},
        {"1965 spring Dwell 1, Diffuse 0", [] { AcdSpring65 s(kBlock, kRate); s.setDwell(1.0f); s.setDiffuse(0.0f); }},
        {"newer 1965 spring Dwell past 0..1, Diffuse 1",
         [] { AcdSpring65New s(kBlock, kRate); s.setDwell(5.0f); s.setDwell(-2.0f); s.setDiffuse(1.0f); }},
        {"newer 1965 spring knobs past 0..1",
         [] { AcdSpring65New s(kBlock, kRate); s.setDecay(2.0f); s.setTone(-1.0f); s.setWetLvl(3.0f, 1); s.setLevelDb(-200.0f, 0); }},
        // The plates report nothing of their own: built, every control at its ends and past them,
        // an early delay the lines hold, and a second of sound through the whole network.
        {"large plate controls at and past their ends, with sound",
         [] {
             BVLargePlate p(kBlock, kRate);
             for (const float v : {-1.0f, 0.0f, 1.0f, 2.0f}) {
                 p.setWetDryMix(v); p.setDecay(v); p.setDiffusion(v); p.setEarlyLateBalance(v); p.setHighEq(v); p.setLowEq(v);
             }
             for (const float db : {-30.0f, -20.0f, 0.0f, 6.0f}) { p.setHighDampGaindB(db); p.setLowDampGaindB(db); }
             p.setEarlyDelay(0.0f); p.setEarlyDelay(100.0f); p.setWetDryMix(0.5f); p.setDecay(0.5f);
             playPlate(p);
         }},
        {"small plate controls at and past their ends, with sound",
         [] {
             BVSmallPlate p(kBlock, kRate);
             for (const float v : {-1.0f, 0.0f, 1.0f, 2.0f}) {
                 p.setWetDryMix(v); p.setDecay(v); p.setDiffusion(v); p.setEarlyLateBalance(v); p.setHighEq(v); p.setLowEq(v);
                 p.setHighDamping(v); p.setLowDamping(v);
             }
             p.setEarlyDelay(0.0f); p.setEarlyDelay(50.0f); p.setWetDryMix(0.5f); p.setDecay(0.5f);
             playPlate(p);
         }},
        // The BV engine ignores a ranged setter's value outside its range without a word, and passes
        // the unranged ones to stages that hold them; a second of sound follows.
        {"BV engine setters past their ranges, with sound",
         [] {
             BVReverbEngine e(kRate, static_cast<float>(kBlock), bvvoicing::largeHall());
             const float nan = std::numeric_limits<float>::quiet_NaN();
             for (const float v : {-1.0f, 1.2f, nan}) { e.setDecay(v); e.setDamping(v); }
             for (const float ms : {0.0f, -3.0f, 600.0f, nan}) { e.setTankSizeMs(ms); e.setLineSizeMs(ms); }
             for (const float percent : {0.0f, 150.0f, -10.0f}) { e.setTankSizePercent(percent); e.setLineSizePercent(percent); }
             for (const float percent : {-1.0f, 250.0f}) { e.setOuterRateScale(percent); e.setInnerRateScale(percent); }
             e.setPreDelay(600.0f);
             e.setMix(3.0f);
             e.setMix(-1.0f);
             e.setDiffusion(2.0f);
             e.setOuterModDepth(2.0f);
             e.setInnerModDepth(-1.0f);
             e.setHighCutGaindB(6.0f);
             e.setLowCutGaindB(6.0f);
             e.setMix(0.5f);
             std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
             for (int block = 0; block < static_cast<int>(kRate) / kBlock; ++block) {
                 for (int i = 0; i < kBlock; ++i) {
                     const float t = static_cast<float>(block * kBlock + i);
                     inL[static_cast<std::size_t>(i)] = std::sin(0.031f * t);
                     inR[static_cast<std::size_t>(i)] = std::sin(0.017f * t);
                 }
                 e.processStereoBlock(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
             }
         }},
    };
    for (const auto& row : silent) {
        vlx::testing::LogCapture capture;
        row.trigger();
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        EXPECT_TRUE(records.empty()) << row.name << ": " << vlx::testing::describe(records.front());
    }
}

// An early delay at its cap asks each plate's right line for more than it holds: once the glide
// passes the line's length the line clamps the read and says so. The glide takes one step a block,
// so short blocks bring it there soonest.
template <typename Plate>
void runEarlyDelayToItsCap() {
    constexpr int kShort = 16;
    Plate plate(kShort, kRate);
    plate.setEarlyDelay(400.0f);
    std::vector<float> inL(kShort, 0.0f), inR(kShort, 0.0f), outL(kShort), outR(kShort);
    for (int block = 0; block < 40000; ++block)
        plate.process(inL.data(), inR.data(), outL.data(), outR.data());
}

TEST(ReverbLogRecords, PlateEarlyDelayAtItsCapReportsTheLine) {
    const std::string line = "Libraries/dsp4-math/FractionalDelay";
    const std::string text = "Delay out of bounds, increase the size of the delay buffer";
    vlx::testing::expectRecords({
        // Reported for every sample read at the cap.
        {"large plate", [] { runEarlyDelayToItsCap<BVLargePlate>(); }, "Error", line, text, 0, 0},
        {"small plate", [] { runEarlyDelayToItsCap<BVSmallPlate>(); }, "Error", line, text, 0, 0},
    });
}

// The engine takes a predelay without a lower bound, and the hall passes its PreDelay on as it is:
// a negative one reaches the predelay line, which reads at 0 and says so.
TEST(ReverbLogRecords, AHallsNegativePreDelayIsReportedByItsLine) {
    vlx::testing::expectRecords({
        {"large hall PreDelay -5 ms",
         [] {
             BVLargeHall hall(kBlock, kRate);
             hall.setPreDelay(-5.0f);
             float out[2];
             hall.processSample(0.0f, 0.0f, out);
         },
         "Error", "Libraries/dsp4-math/FractionalDelay", "Attempted to use a delay less than 0 samples"},
    });
}

// A last line longer than the line holds (ten times the line size, 810 ms of 500) or below 0: each
// sample reports it at the loop's read, at the write that closes the loop (a process call at that
// length) and at each of the line's output taps, four in tap mode 0 and two in tap mode 1.
TEST(ReverbLogRecords, TheBVEnginesLastLinePastItsEndsIsReportedAtEveryUseOfItsLength) {
    const std::string line = "Libraries/dsp4-math/FractionalDelay";
    const std::string above = "Delay out of bounds, increase the size of the delay buffer";
    const std::string below = "Attempted to use a delay less than 0 samples";
    const auto oneSample = [](float lastRatio, int tapMode, bool mono) {
        return [=] {
            BVReverbEngine e(kRate, static_cast<float>(kBlock), bvvoicing::largeHall());
            e.setTapMode(tapMode);
            e.setLineRatios({1.0f, 0.873f, 0.707f, lastRatio});
            float out[2];
            if (mono) {
                e.processMono(0.5f, out);
            } else {
                e.processStereo(0.5f, -0.25f, out);
            }
        };
    };
    vlx::testing::expectRecords({
        {"stereo, tap mode 0, too long", oneSample(10.0f, 0, false), "Error", line, above, 0, 6},
        {"mono, tap mode 1, too long", oneSample(10.0f, 1, true), "Error", line, above, 0, 4},
        {"stereo, tap mode 0, below 0", oneSample(-1.0f, 0, false), "Error", line, below, 0, 6},
    });
}

// The tube spring's knob networks trace each knob, its tapered value and its panel figure under
// the network's name.
TEST(ReverbLogRecords, TubeSpringNetworksTraceTheirKnobs) {
    vlx::testing::expectRecords({
        {"Dwell volume", [] { BVSpring63ConvStage1Dwell(kBlock, 4.0f * kRate).setVolume(0.5f, true); }, "Debug", "BVSpring63ConvStage1Dwell", "Volume: knob=0.500, value=0.513, panel=5.50"},
        {"tone mixer volume", [] { BVSpring63ConvToneMixer(kBlock, kRate).setVolume(1.0f, false); }, "Debug", "BVSpring63ConvToneMixer", "Volume: knob=1.000, value=1.000, panel=10.00"},
        {"tone mixer treble", [] { BVSpring63ConvToneMixer(kBlock, kRate).setTreble(0.5f, false); }, "Debug", "BVSpring63ConvToneMixer", "Treble: knob=0.500, value=0.503, panel=5.50"},
        {"dry tone mixer treble", [] { BVSpring63ConvDryToneMixer(kBlock, kRate).setTreble(0.5f, true); }, "Debug", "BVSpring63ConvDryToneMixer", "Treble: knob=0.500, value=0.503, panel=5.50"},
        // A new tube spring starts each of its four knobs at 0.5, traced as its setter traces it.
        {"built, Dwell", [] { BVSpring63Conv(kBlock, kRate, nullptr); }, "Debug", "BVSpring63ConvStage1Dwell", "Volume: knob=0.500, value=0.513, panel=5.50"},
        {"built, tone mixer volume", [] { BVSpring63Conv(kBlock, kRate, nullptr); }, "Debug", "BVSpring63ConvToneMixer", "Volume: knob=0.500, value=0.507, panel=5.50"},
        {"built, tone mixer treble", [] { BVSpring63Conv(kBlock, kRate, nullptr); }, "Debug", "BVSpring63ConvToneMixer", "Treble: knob=0.500, value=0.503, panel=5.50"},
        {"built, dry tone mixer treble", [] { BVSpring63Conv(kBlock, kRate, nullptr); }, "Debug", "BVSpring63ConvDryToneMixer", "Treble: knob=0.500, value=0.503, panel=5.50"},
    });
}

// The shimmer reports nothing of its own: each of its seven setters takes a control beyond its range
// or as no number, from "init" and from "set", and a block runs on it, without a record.
TEST(ReverbLogRecords, TheShimmerReportsNothing) {
    const struct {
        const char* name;
        void (BVShimmer::*set)(float, bool);
    } setters[] = {
        {"decay", &BVShimmer::setDecay},         {"high cut", &BVShimmer::setHighCut},
        {"mix", &BVShimmer::setMix},             {"pitch 1", &BVShimmer::setPitch1},
        {"pitch 2", &BVShimmer::setPitch2},      {"pitch blend", &BVShimmer::setPitchBlend},
        {"pitch feedback", &BVShimmer::setPitchFbk},
    };
    std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
    for (const auto& setter : setters) {
        for (const float value : {-13.0f, -1.0f, 0.0f, 0.5f, 2.0f, 30.0f, std::numeric_limits<float>::quiet_NaN()}) {
            for (const bool immediate : {true, false}) {
                BVShimmer shimmer(kBlock, kRate);
                vlx::testing::LogCapture capture;
                (shimmer.*setter.set)(value, immediate);
                shimmer.process(in.data(), in.data(), outL.data(), outR.data());
                const std::vector<vlx::testing::LogRecord> records = capture.records();
                EXPECT_TRUE(records.empty()) << setter.name << " " << value << " " << immediate << ": "
                                             << vlx::testing::describe(records.front());
            }
        }
    }
}

// The modulated halls' own setters validate nothing and say nothing: Depth, RateHz and LowCut past
// their ranges or as no number, and the wet level at and below its -60 dB mute with every flag, each
// with a block run on it, leave no record in either hall.
TEST(ReverbLogRecords, TheModulatedHallsOwnSettersReportNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::function<void(rvb::VelmarModulatedReverb&, float)> setters[] = {
        [](rvb::VelmarModulatedReverb& h, float v) { h.setDepth(v); },
        [](rvb::VelmarModulatedReverb& h, float v) { h.setRateHz(v); },
        [](rvb::VelmarModulatedReverb& h, float v) { h.setLowCut(v); },
        [](rvb::VelmarModulatedReverb& h, float v) { h.setWetLevelDb(v - 60.0f, 0); },
        [](rvb::VelmarModulatedReverb& h, float v) { h.setWetLevelDb(v - 60.0f, 1); },
        [](rvb::VelmarModulatedReverb& h, float v) { h.setWetLevelDb(v - 60.0f, 2); },
    };
    std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
    VelmarLargeModulatedHall large(kBlock, kRate);
    VelmarSmallModulatedHall small(kBlock, kRate);
    for (rvb::VelmarModulatedReverb* hall :
         {static_cast<rvb::VelmarModulatedReverb*>(&large), static_cast<rvb::VelmarModulatedReverb*>(&small)}) {
        for (std::size_t s = 0; s < std::size(setters); ++s) {
            for (const float value : {-40.0f, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f, 20.0f, nan}) {
                vlx::testing::LogCapture capture;
                setters[s](*hall, value);
                hall->process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
                const std::vector<vlx::testing::LogRecord> records = capture.records();
                EXPECT_TRUE(records.empty()) << "setter " << s << ", " << value << ": "
                                             << vlx::testing::describe(records.front());
            }
        }
    }
}

} // namespace
