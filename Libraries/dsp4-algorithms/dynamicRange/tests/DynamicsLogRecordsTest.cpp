/*
 * Checks which log records the dynamics processors write when a setting is made or a block is run,
 * and that nothing is written where silence is expected. Warnings and errors are expected under a
 * source path built from kDynamics, debug traces under the plain class name. One table goes to
 * expectRecords; the other tests open a LogCapture, act, then read its records. What matters most
 * is whether an object is built before or after the capture opens: the silence tests build first,
 * so that constructor traces stay out, while the table rows build a temporary inside their
 * trigger. The audio that the processors return is not examined.
 */
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"

#include "dynamicRange/CS3/CS3.h"
#include "dynamicRange/ChromeGate/ChromeGate.h"
#include "dynamicRange/Compressor/Compressor.h"
#include "dynamicRange/CompressorSimple/CompressorSimple.h"
#include "dynamicRange/CompressorSimpleSoftKnee/CompressorSimpleSoftKnee.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"
#include "dynamicRange/NoiseGate/NoiseGate.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"
#include "dynamicRange/SlowAttack/SlowAttack.h"
#include "dynamicRange/Sustain/Sustain.h"
#include "dynamicRange/UA1176/UA1176.h"
#include "dynamicRange/VolumePedal/VolumePedal.h"
#include "dynamicRange/VolumeSwell/VolumeSwell.h"

namespace {

// Frames per block for most objects here, and also the length of the buffers passed to their
// process calls. Several of those calls take no length, so a buffer shorter than the block size
// its object was built with would be overrun.
constexpr int kBlock = 64;
// The sample rate is part of the expected text: the attackCoef and releaseCoef digits in the
// soft-knee rows were written for 0.5 s at this rate, so a change here means working those digits
// out again.
constexpr float kRate = 44100.0f;

// Ends in a slash so that a test can append "Class/Class" directly; the resulting source has no
// file extension. It is a std::string built before main, and it is read only inside test bodies,
// which run later.
const std::string kDynamics = "Libraries/dsp4-algorithms/dynamicRange/";

// Returns a newly built compressor on each call, so a trigger that calls it also produces the
// constructor's five traces. The table uses this twice over: the "built" rows look for those
// traces, and the setter rows mostly pass a value other than the built one, such as -12.5 dB
// against the built 0 dB, so that the setter's trace can't be mistaken for the constructor's.
CompressorSoftKnee softKnee() {
    return CompressorSoftKnee(kBlock, kRate, 0.5f, 0.5f, 0.0f, 2.0f, 6.0f);
}
// Same settings as softKnee(), except that this class takes its ratio as a label, "2:1", and
// traces that label instead of a number. Changing the label or the 6 dB knee here changes what the
// "built" rows and the two-record knee row must expect.
CompressorSimpleSoftKnee simpleSoftKnee() {
    return CompressorSimpleSoftKnee(kBlock, kRate, 0.5f, 0.5f, 0.0f, "2:1", 6.0f);
}

// The dynamics' records: a setting out of its range is an error (a gate threshold and the
// embedded compressor's ratio and preset a warning) under the class's source; the settings each
// class traces under its tag.
TEST(DynamicsLogRecords, SettersLogTheirRecords) {
    // Warnings and errors are matched by this path, traces by the bare class name, so one refused
    // setting can need two rows: ratio -0.5 is looked up once as an error under this source and
    // once as the trace "ratioDB=1.000" under the tag.
    const std::string knee = kDynamics + "CompressorSoftKnee/CompressorSoftKnee";
    // The swell rows expect the same text, "VolumeSwell", whichever setting is refused, so the
    // row's name is what tells a reader which range was broken.
    const std::string swell = kDynamics + "VolumeSwell/VolumeSwell";
    // A row gives a name, a trigger, then the level, source and text to find. Each trigger builds
    // its own object, so no row depends on the state another one left, and rows may be added or
    // reordered freely. Printed numbers are compared as text: -1.0f must appear as "-1.000000" in
    // an error but as "0.500" style, three decimals, in most soft-knee traces, so a change of
    // format in a class breaks its rows even if the value is right.
    vlx::testing::expectRecords({
        // Built with attack and release 0.5 s, threshold 0 dB, ratio 2 and a 6 dB knee, the
        // compressor traces each setting it is built with; the wrapper traces its own settings after
        // building its compressor at ratio 1.
        {"soft knee built, attack", [] { softKnee(); }, "Debug", "CompressorSoftKnee", "attackTime=0.500, attackCoef=0.000100"},
        {"soft knee built, release", [] { softKnee(); }, "Debug", "CompressorSoftKnee", "releaseTime=0.500, releaseCoef=0.000100"},
        {"soft knee built, threshold", [] { softKnee(); }, "Debug", "CompressorSoftKnee", "threshDB=0.000"},
        {"soft knee built, ratio", [] { softKnee(); }, "Debug", "CompressorSoftKnee", "ratioDB=2.000"},
        {"soft knee built, knee", [] { softKnee(); }, "Debug", "CompressorSoftKnee", "kneeWidthDB=6.000"},
        {"simple soft knee built, inner ratio 1", [] { simpleSoftKnee(); }, "Debug", "CompressorSoftKnee", "ratioDB=1.000"},
        {"simple soft knee built, attack", [] { simpleSoftKnee(); }, "Debug", "CompressorSimpleSoftKnee", "attackTime=0.500"},
        {"simple soft knee built, release", [] { simpleSoftKnee(); }, "Debug", "CompressorSimpleSoftKnee", "releaseTime=0.500"},
        {"simple soft knee built, threshold", [] { simpleSoftKnee(); }, "Debug", "CompressorSimpleSoftKnee", "threshDB=0.000"},
        {"simple soft knee built, ratio", [] { simpleSoftKnee(); }, "Debug", "CompressorSimpleSoftKnee", "ratioDB=2:1"},
        {"simple soft knee built, knee", [] { simpleSoftKnee(); }, "Debug", "CompressorSimpleSoftKnee", "kneeWidthDB=6.000"},
        {"soft knee attack below 0", [] { softKnee().setAttackTime(-1.0f); }, "Error", knee, "Invalid attackTime setting, -1.000000"},
        {"soft knee attack traced", [] { softKnee().setAttackTime(0.0f); }, "Debug", "CompressorSoftKnee", "attackTime=0.000, attackCoef=1.000000"},
        {"soft knee release below 0", [] { softKnee().setReleaseTime(-2.0f); }, "Error", knee, "Invalid releaseTime setting, -2.000000"},
        {"soft knee release traced", [] { softKnee().setReleaseTime(0.0f); }, "Debug", "CompressorSoftKnee", "releaseTime=0.000, releaseCoef=1.000000"},
        {"soft knee threshold traced", [] { softKnee().setThreshDB(-12.5f); }, "Debug", "CompressorSoftKnee", "threshDB=-12.500"},
        {"soft knee ratio below 1", [] { softKnee().setRatioDB(0.5f); }, "Error", knee, "Invalid ratioDB setting, 0.500000"},
        // The ratio's magnitude is checked: a negative one nearer 0 than -1 is refused as well, and 1 is used.
        {"soft knee ratio above -1", [] { softKnee().setRatioDB(-0.5f); }, "Error", knee, "Invalid ratioDB setting, -0.500000"},
        {"soft knee ratio above -1 traced", [] { softKnee().setRatioDB(-0.5f); }, "Debug", "CompressorSoftKnee", "ratioDB=1.000"},
        {"soft knee ratio traced", [] { softKnee().setRatioDB(-4.0f); }, "Debug", "CompressorSoftKnee", "ratioDB=-4.000"},
        {"soft knee knee below 0", [] { softKnee().setKneeWidthDB(-1.0f); }, "Error", knee, "Invalid kneeWidthDB setting, -1.000000"},
        {"soft knee knee of -infinity", [] { softKnee().setKneeWidthDB(-std::numeric_limits<float>::infinity()); }, "Error", knee, "Invalid kneeWidthDB setting, -inf"},
        {"soft knee knee traced", [] { softKnee().setKneeWidthDB(3.0f); }, "Debug", "CompressorSoftKnee", "kneeWidthDB=3.000"},
        {"soft knee dry/wet below 0", [] { softKnee().setDryWet(-0.5f, false); }, "Error", knee, "Invalid dry/wet setting, -0.500000"},
        {"soft knee dry/wet above 1", [] { softKnee().setDryWet(1.5f, true); }, "Error", knee, "Invalid dry/wet setting, 1.500000"},
        {"simple soft knee attack", [] { simpleSoftKnee().setAttackTime(0.25f); }, "Debug", "CompressorSimpleSoftKnee", "attackTime=0.250"},
        {"simple soft knee release", [] { simpleSoftKnee().setReleaseTime(0.125f); }, "Debug", "CompressorSimpleSoftKnee", "releaseTime=0.125"},
        {"simple soft knee threshold", [] { simpleSoftKnee().setThresholdDB(-20.0f); }, "Debug", "CompressorSimpleSoftKnee", "threshDB=-20.000"},
        // Built with the knee this sets: the constructor's record, then the setter's.
        {"simple soft knee knee", [] { simpleSoftKnee().setKneeWidthDB(6.0f); }, "Debug", "CompressorSimpleSoftKnee", "kneeWidthDB=6.000", 0, 2},
        {"simple soft knee ratio", [] { simpleSoftKnee().setRatioDB("inf"); }, "Debug", "CompressorSimpleSoftKnee", "ratioDB=inf"},
        {"simple soft knee ratio unknown", [] { simpleSoftKnee().setRatioDB("3:1"); }, "Error", kDynamics + "CompressorSimpleSoftKnee/CompressorSimpleSoftKnee", "Invalid ratioDB setting, 3:1"},
        {"simple soft knee ratio unknown traced", [] { simpleSoftKnee().setRatioDB("3:1"); }, "Debug", "CompressorSimpleSoftKnee", "ratioDB=3:1"},
        {"gate threshold above 0 dB", [] { NoiseGateCore(kBlock, kRate).setThresholdDB(3.0f); }, "Warn", kDynamics + "NoiseGate/NoiseGate", "invalid value- thresh must be under 0dB: 3.000000"},
        {"gate threshold below -200 dB", [] { NoiseGateCore(kBlock, kRate).setThresholdDB(-250.0f); }, "Warn", kDynamics + "NoiseGate/NoiseGate", "invalid value- thresh must be over -200.000000dB: -250.000000"},
        {"simple compressor preset", [] { CompressorSimple(kBlock, kRate, 1.0f).setCompPreset(7); }, "Error", kDynamics + "CompressorSimple/CompressorSimple", "invalid compressor preset"},
        {"simple compressor preset 4", [] { CompressorSimple(kBlock, kRate, 1.0f).setCompPreset(4); }, "Error", kDynamics + "CompressorSimple/CompressorSimple", "invalid compressor preset"},
        {"simple compressor preset below 0", [] { CompressorSimple(kBlock, kRate, 1.0f).setCompPreset(-1); }, "Error", kDynamics + "CompressorSimple/CompressorSimple", "invalid compressor preset"},
        {"compressor ratio above 1000", [] { Compressor(kBlock, kRate).setRatio(2000.0f); }, "Warn", kDynamics + "Compressor/Compressor", "max ratio exceeded"},
        {"compressor ratio coefficient", [] { Compressor(kBlock, kRate).setRatio(5.0f); }, "Debug", "Compressor", "ratio internal set to 0.250000"},
        {"compressor ratio multiplier", [] { Compressor(kBlock, kRate).setRatio(5.0f); }, "Debug", "Compressor", "multi internal set to 0.800000"},
        {"compressor ratio raised to 2", [] { Compressor(kBlock, kRate).setRatio(1.0f); }, "Debug", "Compressor", "multi internal set to 0.500000"},
        {"compressor preset unknown", [] { Compressor(kBlock, kRate).setPreset("nope"); }, "Warn", kDynamics + "Compressor/Compressor", "invalid presetId=nope"},
        {"UA1176 input", [] { UA1176(kBlock, kRate).setInput(0.5f); }, "Debug", "UA1176", "input = 0.500000"},
        {"UA1176 output", [] { UA1176(kBlock, kRate).setOutput(0.25f); }, "Debug", "UA1176", "output = 0.250000"},
        {"UA1176 release", [] { UA1176(kBlock, kRate).setRelease(0.75f); }, "Debug", "UA1176", "release = 0.750000"},
        {"UA1176 blend", [] { UA1176(kBlock, kRate).setBlend(1.0f); }, "Debug", "UA1176", "blend = 1.000000"},
        {"UA1176 ratio", [] { UA1176(kBlock, kRate).setRatio("4+8+12"); }, "Debug", "UA1176", "ratio = 4+8+12"},
        {"UA1176 ratio outside the list", [] { UA1176(kBlock, kRate).setRatio("3"); }, "Debug", "UA1176", "ratio = 3"},
        {"UA1176 reduction on", [] { UA1176(kBlock, kRate).setGainReductionActive(true); }, "Debug", "UA1176", "gainReductionActive = true"},
        {"UA1176 reduction off", [] { UA1176(kBlock, kRate).setGainReductionActive(false); }, "Debug", "UA1176", "gainReductionActive = false"},
        {"UA1176 meter output", [] { UA1176(kBlock, kRate).setMeterMode(true); }, "Debug", "UA1176", "meterMode = output level"},
        {"UA1176 meter reduction", [] { UA1176(kBlock, kRate).setMeterMode(false); }, "Debug", "UA1176", "meterMode = gain reduction"},
        {"VolumeSwell sensitivity below 0", [] { VolumeSwell(kBlock, kRate).setSensitivity(-1.0f); }, "Error", swell, "VolumeSwell"},
        {"VolumeSwell swell time above 4", [] { VolumeSwell(kBlock, kRate).setSwellTime(5.0f); }, "Error", swell, "VolumeSwell"},
        {"VolumeSwell taper above 2", [] { VolumeSwell(kBlock, kRate).setSwellTaper(3); }, "Error", swell, "VolumeSwell"},
        {"VolumeSwell sensitivity above 1", [] { VolumeSwell(kBlock, kRate).setSensitivity(1.5f); }, "Error", swell, "VolumeSwell"},
        {"VolumeSwell swell time below 0.1", [] { VolumeSwell(kBlock, kRate).setSwellTime(0.05f); }, "Error", swell, "VolumeSwell"},
        {"VolumeSwell taper below 0", [] { VolumeSwell(kBlock, kRate).setSwellTaper(-1); }, "Error", swell, "VolumeSwell"},
    });
}

// The gate's threshold range ends, 0 dB and -200 dB, are taken without a warning.
TEST(DynamicsLogRecords, GateThresholdsAtTheRangeEndsLogNothing) {
    // Both ends belong to the range. The table above holds the other side of each: 3 dB and -250
    // dB do warn.
    for (const float thresholdDb : {0.0f, -200.0f}) {
        // Built ahead of the capture so that only setThresholdDB can put a record in it. Gate and
        // capture are both new on each turn, so the second threshold starts from the same state as
        // the first.
        NoiseGateCore gate(kBlock, kRate);
        vlx::testing::LogCapture capture;
        gate.setThresholdDB(thresholdDb);
        EXPECT_TRUE(capture.records().empty()) << thresholdDb;
    }
}

// The limiter's attack setter is the one that writes no record, at any value, and its block and
// meter write none either (the other setters' records are in the table above).
TEST(DynamicsLogRecords, TheLimitersAttackAndBlockLogNothing) {
    // A block of 4 matches the four 4-sample vectors on the next line; process is given no length,
    // so the two sizes must change together.
    UA1176 limiter(4, kRate);
    std::vector<float> left(4, 0.5f), right(4, -0.5f), outL(4), outR(4);
    // Opened after the limiter is built and kept open through the setter calls, the block and the
    // meter read, so the single check at the end covers them together.
    vlx::testing::LogCapture capture;
    // 0 and 1 are joined by -3, far below them, because a range check added to this setter would
    // show up only with a value outside the range.
    for (const float attack : {0.0f, 0.5f, 1.0f, -3.0f}) {
        limiter.setAttack(attack);
    }
    // Runs after the attack calls, so the block is processed with the last value, -3, already
    // handed to the limiter.
    limiter.process(left.data(), right.data(), outL.data(), outR.data());
    (void)limiter.getDisplayMeterValue();
    // Calling front() on an empty list would be undefined, but GoogleTest evaluates the streamed
    // message only when the expectation fails, and it fails only if there is at least one record.
    // The same form is used in the checks below; moving the describe call out into a variable
    // would break it.
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// The slow attack holds its knob to 0..1 without a record, at either end and past it, and its
// samples write none either.
TEST(DynamicsLogRecords, SlowAttackHoldsItsKnobSilently) {
    // The constructor runs before the capture opens, so a record found later can come only from
    // the knob or from the samples.
    SlowAttack attack(kBlock, kRate);
    vlx::testing::LogCapture capture;
    // -1 and 7 lie outside 0..1 and the rest inside, so both the clamped and the unclamped path
    // are taken within one capture.
    for (const float knob : {-1.0f, 0.0f, 0.5f, 1.0f, 7.0f}) {
        attack.setAttack(knob);
        // Samples follow every knob value, not just the last, so a record that depended on one
        // setting would still be caught. The sign flips on each sample, which keeps the input
        // moving at a steady 0.4 magnitude.
        for (int i = 0; i < kBlock; ++i) {
            (void)attack.process(i % 2 == 0 ? 0.4f : -0.4f);
        }
    }
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// The chrome gate takes any threshold, floor and hysteresis without a record (in range, far past
// it, a NaN), and its samples and reset write none either.
TEST(DynamicsLogRecords, ChromeGateSettersAndBlocksLogNothing) {
    ChromeGate gate(kBlock, kRate);
    vlx::testing::LogCapture capture;
    // Comparisons with a NaN are false, so it can slip past a range check that the finite values
    // would trip; that is why it is tried beside 1000 and -300.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> block(kBlock);
    // The same number goes to threshold, floor and hysteresis alike, so odd combinations arise as
    // well, such as a floor equal to the threshold or a negative hysteresis. NaN comes last, which
    // means that the reset after the loop runs on a gate whose latest settings were NaN.
    for (const float db : {-50.0f, 0.0f, 30.0f, -300.0f, 1000.0f, nan}) {
        gate.setThreshold(db);
        gate.setFloor(db);
        gate.setHysteresisDB(db);
        // Filled again on each turn because the call below is handed this buffer for all three of
        // its pointers; without the refill, a later turn could start from what an earlier one left
        // in it.
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] = i % 2 == 0 ? 0.4f : -0.4f;
        }
        gate.process(block.data(), block.data(), block.data(), kBlock);
        (void)gate.processSample(0.2f, 0.2f);
    }
    // Inside the capture on purpose: the reset has to be silent too, and it is called after blocks
    // have run, so there is state to clear.
    gate.reset();
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// UA1176's attack is taken without a record.
TEST(DynamicsLogRecords, UA1176AttackLogsNothing) {
    // Here the setter is checked alone on a full-size block, with no processing afterwards, so a
    // failure points directly at setAttack.
    UA1176 limiter(kBlock, kRate);
    vlx::testing::LogCapture capture;
    limiter.setAttack(0.5f);
    EXPECT_TRUE(capture.records().empty());
}

// The soft-knee wrapper hands its blend and make-up gain to its compressor without a record of
// its own, with and without taking them at once.
TEST(DynamicsLogRecords, SimpleSoftKneeBlendAndMakeupLogNothing) {
    // The setters take the compressor by reference instead of building one, unlike the table's
    // triggers. A temporary built inside the lambda would write its constructor traces into the
    // capture, and the list would not be empty.
    const std::vector<std::pair<const char*, std::function<void(CompressorSimpleSoftKnee&)>>> cases = {
        {"dry/wet", [](CompressorSimpleSoftKnee& c) { c.setDryWet(0.25f, false); }},
        {"dry/wet immediate", [](CompressorSimpleSoftKnee& c) { c.setDryWet(0.75f, true); }},
        {"make-up", [](CompressorSimpleSoftKnee& c) { c.setMakeupGainDB(6.0f, false); }},
        {"make-up immediate", [](CompressorSimpleSoftKnee& c) { c.setMakeupGainDB(-3.0f, true); }},
    };
    for (const auto& [name, set] : cases) {
        // Building this object writes traces, as the "built" rows show, so it must stay above the
        // capture. A new one for each case also keeps a blend set in one case from carrying over
        // into the next.
        CompressorSimpleSoftKnee compressor = simpleSoftKnee();
        vlx::testing::LogCapture capture;
        set(compressor);
        EXPECT_TRUE(capture.records().empty()) << name;
    }
}

// The embedded compressor raises a ratio below 2 to 2 without a warning, and takes 1000 itself (from
// setRatio, or the ratio knob at 1) without one: only a ratio above 1000 warns. Its two traces, and
// nothing else.
TEST(DynamicsLogRecords, CompressorRatioUpToAThousandWritesNoWarning) {
    // The expected digits fit 1 / (r - 1) for the first trace and 1 - 1 / r for the second, where
    // r is the ratio in use. With r = 1000 that is 1 / 999 = 0.001001 and 0.999. Ratios 1 and -3
    // are both raised to r = 2, giving 1 / 1 = 1 and 1 - 0.5 = 0.5, so those two rows expect the
    // same text.
    const struct {
        float ratio;
        bool knob;
        const char* coefficient;
        const char* multiplier;
    } cases[] = {{1.0f, false, "ratio internal set to 1.000000", "multi internal set to 0.500000"},
                 {-3.0f, false, "ratio internal set to 1.000000", "multi internal set to 0.500000"},
                 {1000.0f, false, "ratio internal set to 0.001001", "multi internal set to 0.999000"},
                 {1.0f, true, "ratio internal set to 0.001001", "multi internal set to 0.999000"}};
    for (const auto& c : cases) {
        // One compressor and one capture per case: the record count below is exact, so a trace
        // left from an earlier case or from the constructor would upset it.
        Compressor compressor(kBlock, kRate);
        vlx::testing::LogCapture capture;
        // In the knob row the 1 is a knob position, not a ratio. It has to give the same traces as
        // setRatio(1000), whereas setRatio(1) gives those of ratio 2.
        if (c.knob) {
            compressor.setRatioKnob(c.ratio);
        } else {
            compressor.setRatio(c.ratio);
        }
        // The records are fetched once, so the count and both lookups refer to the same list.
        const auto records = capture.records();
        // This count is what rules out a warning: the two traces are looked up by text below, so
        // with a total of two there is no room for a third record. ASSERT ends the test here,
        // since the lookups would say little about a list of the wrong size.
        ASSERT_EQ(records.size(), 2u) << c.ratio << (c.knob ? " (knob)" : "");
        EXPECT_TRUE(vlx::testing::holdsRecord(records, "Debug", "Compressor", c.coefficient)) << c.ratio;
        EXPECT_TRUE(vlx::testing::holdsRecord(records, "Debug", "Compressor", c.multiplier)) << c.ratio;
    }
}

// A setting out of its range writes its record once, not once per check it fails, and nothing else
// beside the traces its setter always writes (the embedded compressor's two ratio traces).
TEST(DynamicsLogRecords, EachOutOfRangeSettingWritesItsRecordOnce) {
    // The Palomar row expects this source as well: its threshold warning comes under the NoiseGate
    // path, not under one of its own.
    const std::string gate = kDynamics + "NoiseGate/NoiseGate";
    const std::string compressor = kDynamics + "Compressor/Compressor";
    const std::string swell = kDynamics + "VolumeSwell/VolumeSwell";
    // The last field is the total number of records, not the number of matches. Most rows expect
    // 1; a ratio above 1000 expects 3, the warning plus the two ratio traces. Knob 2 is also past
    // the limit, since knob 1 already gives 1000.
    const struct {
        const char* name;
        std::function<void()> trigger;
        const char* level;
        std::string source;
        const char* text;
        std::size_t records;
    } cases[] = {
        {"gate threshold +3 dB", [] { NoiseGateCore(kBlock, kRate).setThresholdDB(3.0f); }, "Warn", gate, "invalid value- thresh must be under 0dB: 3.000000", 1},
        {"gate threshold -250 dB", [] { NoiseGateCore(kRate).setThresholdDB(-250.0f); }, "Warn", gate, "invalid value- thresh must be over -200.000000dB: -250.000000", 1},
        {"Palomar threshold +3 dB", [] { NoiseGatePalomar(kBlock, kRate).setThresholdDB(3.0f); }, "Warn", gate, "invalid value- thresh must be under 0dB: 3.000000", 1},
        {"compressor ratio 5000", [] { Compressor(kBlock, kRate).setRatio(5000.0f); }, "Warn", compressor, "max ratio exceeded", 3},
        {"compressor ratio knob 2", [] { Compressor(kBlock, kRate).setRatioKnob(2.0f); }, "Warn", compressor, "max ratio exceeded", 3},
        {"compressor preset unknown", [] { Compressor(kBlock, kRate).setPreset("nope"); }, "Warn", compressor, "invalid presetId=nope", 1},
        {"swell sensitivity -1", [] { VolumeSwell(kBlock, kRate).setSensitivity(-1.0f); }, "Error", swell, "VolumeSwell", 1},
        {"swell sensitivity 1.5", [] { VolumeSwell(kBlock, kRate).setSensitivity(1.5f); }, "Error", swell, "VolumeSwell", 1},
        {"swell time 0.05", [] { VolumeSwell(kBlock, kRate).setSwellTime(0.05f); }, "Error", swell, "VolumeSwell", 1},
        {"swell time 10", [] { VolumeSwell(kBlock, kRate).setSwellTime(10.0f); }, "Error", swell, "VolumeSwell", 1},
        {"swell taper -1", [] { VolumeSwell(kBlock, kRate).setSwellTaper(-1); }, "Error", swell, "VolumeSwell", 1},
        {"swell taper 3", [] { VolumeSwell(kBlock, kRate).setSwellTaper(3); }, "Error", swell, "VolumeSwell", 1},
    };
    for (const auto& c : cases) {
        // Opened before the trigger, which builds its object and then sets it, so constructor
        // records are counted too. The totals hold because these constructors add none; a trace
        // added to one of them would raise the totals of its rows.
        vlx::testing::LogCapture capture;
        c.trigger();
        const auto records = capture.records();
        // EXPECT lets the match count below run even when the total is wrong, so a failing row
        // shows both numbers.
        EXPECT_EQ(records.size(), c.records) << c.name;
        std::size_t matching = 0;
        for (const vlx::testing::LogRecord& r : records) {
            // The && terms bind tighter than the conditional, so a record adds 1 only when level,
            // source and text all agree, and 0 otherwise.
            matching += r.level == c.level && r.source == c.source && r.text == c.text ? 1u : 0u;
        }
        // Needed beside the total: one record with the wrong text would satisfy a total of 1, and
        // a warning written twice in place of a trace would satisfy a total of 3. Together they
        // require the right record exactly once.
        EXPECT_EQ(matching, 1u) << c.name;
    }
}

// What is taken without a record: the gate's depth knob, clamped silently at either end and past
// it, and its presets (the "off" row's -200 dB is the range's end); the swell's settings at their
// limits; the CS3's knobs outside 0..1 or not numbers, which it leaves as they were, with its
// blocks after them; and the volume pedal's positions past its travel (taken, or refused where a
// taper's gain would overflow) and taper names outside its list (read as "t10"). Each object is
// built before the capture starts (the CS3's compressor traces the settings it is built with).
TEST(DynamicsLogRecords, SilentSettingsWriteNoRecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case works in two stages: the outer function builds the object and returns an inner one
    // that exercises it. The loop below can thus open its capture between the two, which a single
    // function could not allow.
    const std::vector<std::pair<const char*, std::function<std::function<void()>()>>> cases = {
        {"gate depth",
         [] {
             // Shared ownership, because the returned lambda is stored in a std::function, which
             // needs a callable that can be copied; a lambda holding a unique_ptr could not be
             // stored there.
             auto gate = std::make_shared<NoiseGateCore>(kBlock, kRate);
             // Captured by value, so the lambda keeps the gate alive after the builder has
             // returned. A capture by reference would be left pointing at a local that is gone.
             return [gate] {
                 for (const float knob : {-1.0f, 0.0f, 0.5f, 1.0f, 2.5f}) {
                     gate->setDepth(knob);
                 }
             };
         }},
        {"Palomar depth and presets",
         [] {
             auto gate = std::make_shared<NoiseGatePalomar>(kBlock, kRate);
             return [gate] {
                 // One position past each end of the travel; the positions within it are covered
                 // by setDepth in the case above.
                 for (const float knob : {-1.0f, 3.0f}) {
                     gate->setDepthKnob(knob);
                 }
                 for (const int preset : {1, 2, 3, 4, 0, 5}) {
                     gate->setPreset(preset);
                 }
             };
         }},
        {"swell at its limits",
         [] {
             auto swell = std::make_shared<VolumeSwell>(kBlock, kRate);
             return [swell] {
                 // The six calls touch both ends of each range: 0..1, 0.1..4 and 0..2. Just
                 // outside them, 0.05 for the time or 3 for the taper, the table expects an error,
                 // so the limits themselves must stay accepted.
                 swell->setSensitivity(0.0f);
                 swell->setSensitivity(1.0f);
                 swell->setSwellTime(0.1f);
                 swell->setSwellTime(4.0f);
                 swell->setSwellTaper(0);
                 swell->setSwellTaper(2);
             };
         }},
        {"CS3 knobs outside 0..1",
         [nan] {
             auto cs3 = std::make_shared<CS3>(kBlock, kRate);
             return [cs3, nan] {
                 // Declared outside the loop and passed as both input and output, so the second
                 // and third blocks take in what the previous one wrote.
                 std::vector<float> left(kBlock, 0.3f), right(kBlock, -0.2f);
                 for (const float knob : {-0.1f, 1.2f, nan}) {
                     cs3->setAttack(knob);
                     cs3->setSustain(knob);
                     cs3->setTone(knob);
                     // Level is set with both values of its flag, because a refusal could be
                     // handled separately on each path.
                     cs3->setLevel(knob, true);
                     cs3->setLevel(knob, false);
                     cs3->process(left.data(), right.data(), left.data(), right.data());
                 }
             };
         }},
        {"volume pedal positions and taper names",
         [nan] {
             auto pedal = std::make_shared<VolumePedal>(kBlock, kRate);
             return [pedal, nan] {
                 std::vector<float> left(kBlock, 0.3f), right(kBlock, -0.2f);
                 // Each name is followed by the whole list of positions, so every taper choice
                 // meets the travel's middle, both sides past it, 1e9 and NaN.
                 for (const char* name : {"t35", "T35", "", "t50"}) {
                     pedal->setTaperType(name);
                     for (const float position : {-1.0f, 0.5f, 5.0f, 1e9f, nan}) {
                         // The position is given with the flag on and then off before the block
                         // runs, so the block is processed after both calls have been taken or
                         // refused.
                         pedal->setPedal(position, true);
                         pedal->setPedal(position, false);
                         pedal->process(left.data(), right.data(), left.data(), right.data());
                     }
                 }
             };
         }},
        {"Sustain knobs outside their ranges",
         [] {
             auto sustain = std::make_shared<Sustain>(kBlock, kRate, 1.0f);
             return [sustain] {
                 std::vector<float> block(kBlock, 0.3f);
                 // 0.999 sits just under the end and 1.0 on it, so a step taken only at the very
                 // end of the range is reached from both sides, with -0.5 and 1.5 beyond the
                 // range.
                 for (const float knob : {-0.5f, 0.0f, 0.999f, 1.0f, 1.5f}) {
                     for (const bool immediate : {true, false}) {
                         sustain->setSensitivity(knob, immediate);
                         sustain->setOutput(knob, immediate);
                         sustain->process(block.data(), block.data());
                     }
                 }
                 // A further block follows the reset, so that the first samples after cleared
                 // state are checked for silence as well.
                 sustain->reset();
                 sustain->process(block.data(), block.data());
             };
         }},
    };
    for (const auto& [name, build] : cases) {
        // Construction happens here, ahead of the capture; for CS3 this order is essential because
        // its compressor writes traces while being built. The returned function owns the object
        // and keeps it alive through the check.
        const std::function<void()> run = build();
        vlx::testing::LogCapture capture;
        // The only call made while the capture is open, so a record found below belongs to the
        // settings and blocks of this case, and the name in the message tells which.
        run();
        EXPECT_TRUE(capture.records().empty()) << name << ": " << vlx::testing::describe(capture.records().front());
    }
}

} // namespace
