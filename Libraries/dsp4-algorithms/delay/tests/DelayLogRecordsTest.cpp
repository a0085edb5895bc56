#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StandardOutputFlush.h"

#include "delay/AutoSwellDelay/AutoSwellDelay.h"
#include "delay/BVDelayFilter/BVDelayFilter.h"
#include "delay/BVDelayFilter/BVDelayFilterStereo.h"
#include "delay/BVPingPong/BVPingPong.h"
#include "delay/BVReverse/BVReverse.h"
#include "delay/DM2/DM2.h"
#include "delay/Doubler/Doubler.h"
#include "delay/DynamicDelay/DynamicDelay.h"
#include "delay/DelayFilter/StereoFilter.h"
#include "delay/Ducking/Ducking.h"
#include "delay/EchoMachine/EchoMachine.h"
#include "delay/EchoplexEP3/EchoplexEP3.h"
#include "delay/EchoplexEP3/EchoplexEP3Stereo.h"
#include "delay/HaloDelay/HaloDelay.h"
#include "delay/HaloDelay/HaloDelayStereo.h"
#include "delay/MemoryMan/MemoryMan.h"
#include "delay/MemoryMan/MemoryManStereo.h"
#include "delay/ModDelay/ModDelay.h"
#include "delay/ModDelay/ModDelayJUX.h"
#include "delay/Mono/BoilerPlateMono.h"
#include "delay/Mono/BoilerPlateMonoJUX.h"
#include "delay/Mono/Mono.h"
#include "delay/MultiTap/BoilerPlateMultiTap.h"
#include "delay/MultiTap/MultiTap.h"
#include "delay/PingPong/PingPong.h"
#include "delay/RackDelay/RackDelay.h"
#include "delay/RackDelay/RackDelayColour.h"
#include "delay/RackDelay/RackDelayStereo.h"
#include "delay/Ravell/Ravell.h"
#include "delay/Reverse/AcdBoilerPlateReverse.h"
#include "delay/Reverse/Reverse.h"
#include "delay/SpaceEcho/SpaceEcho.h"
#include "delay/SpaceEcho/SpaceEchoStereo.h"
#include "delay/StepFilterDelay/StepFilterDelay.h"
#include "delay/Stereo/BoilerPlateStereo.h"
#include "delay/Stereo/Stereo.h"
#include "delay/TapeLite/TapeLite.h"

namespace {

using vlx::testing::ExpectedRecord;
using vlx::testing::flushesStandardOutput;

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

const std::string kDelay = "Libraries/dsp4-algorithms/delay/";

// The cores, each with a one-second line.
Mono mono(float initialSec = 0.1f) {
    return Mono(initialSec, 1.0f, 1.0f, 5000.0f, 0.02f, kBlock, kRate);
}
PingPong pingPong(float tapSec = 0.1f) {
    return PingPong({tapSec}, {1.0f, 1.0f}, 1.0f, kBlock, kRate);
}
Ducking ducking(float tapSec = 0.1f) {
    return Ducking({tapSec}, {1.0f, 1.0f}, 1.0f, 0.0f, kRate, kBlock);
}
MultiTap multiTap(float tapSec = 0.1f) {
    return MultiTap({tapSec}, {1.0f, 1.0f}, 1.0f, kBlock, 0.02f, kRate);
}

// A filter delay of one-sample blocks asked for a seamless change to the given seconds, run past the
// 441-sample fade-out at whose end the time is applied.
template <typename Delay> void filterSeamlessTo(float seconds) {
    Delay delay(1, kRate);
    delay.setDelayTimeSeamless(seconds);
    float in = 0.0f, outL = 0.0f, outR = 0.0f;
    for (int i = 0; i < 500; ++i) {
        delay.process(&in, &in, &outL, &outR);
    }
}

// One sample of an echo machine whose time has jumped to the given seconds.
void dm2At(float seconds) {
    DM2 dm2(kBlock, kRate);
    dm2.setDelayTime(seconds, true);
    dm2.process(0.0f);
}

void echoMachineAt(float seconds) {
    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(seconds, true);
    echo.process(0.0f);
}

// A setter's call on a delay built for the row alone: the setter's class, or Delay where the setter
// is its base's.
template <typename Delay = void, typename Base, typename Arg>
std::function<void()> on(void (Base::*setter)(Arg, bool), Arg value) {
    return [=] {
        std::conditional_t<std::is_void_v<Delay>, Base, Delay> delay(kBlock, kRate);
        (delay.*setter)(value, false);
    };
}

// The two stereo cores check each channel's starting time on its own: both past the line give two
// records, one of them one.
TEST(DelayLogRecords, TheStereoCoresLogEachStartingTimePastTheirLines) {
    for (const bool filtered : {false, true}) {
        for (const auto& [left, right, expected] : {std::tuple{2.0f, 2.0f, 2}, {2.0f, 0.5f, 1}, {0.5f, 2.0f, 1}}) {
            vlx::testing::LogCapture capture;
            if (filtered) {
                StereoFilter(left, right, 1.0f, kBlock, kRate, 90.0f);
            } else {
                Stereo(left, right, 1.0f, 5000.0f, kBlock, kRate);
            }
            int count = 0;
            for (const auto& record : capture.records()) {
                EXPECT_EQ(record.level, "Error");
                EXPECT_EQ(record.source, kDelay + (filtered ? "DelayFilter/StereoFilter" : "Stereo/Stereo"));
                EXPECT_EQ(record.text, "dlyTime<=maxDlyTime");
                ++count;
            }
            EXPECT_EQ(count, expected) << filtered << " " << left << " " << right;
        }
    }
}

// A seamless time past the line is taken as it comes and refused only when the fade-out ends and it
// is applied: then each side past the line logs "newDelayTime<=maxDlyTime" and plays at the line's end.
TEST(DelayLogRecords, ASeamlessTimePastTheLineIsRefusedWhenApplied) {
    using Phase = SeamlessTimeChange::Phase;
    const std::vector<float> zero(1, 0.0f);
    std::vector<float> out(2);
    const auto recordsOf = [&](auto& core, const std::string& source, int expected, const char* name) {
        int count = 0;
        vlx::testing::LogCapture capture;
        for (int step = 0; core.getTransitionPhase() == Phase::fadingOut; ++step) {
            ASSERT_LT(step, 2000) << name;
            core.process(zero.data(), zero.data() + 1, zero.data(), out.data(), out.data() + 1);
        }
        for (const auto& record : capture.records()) {
            EXPECT_EQ(record.level, "Error") << name;
            EXPECT_EQ(record.source, kDelay + source) << name;
            EXPECT_EQ(record.text, "newDelayTime<=maxDlyTime") << name;
            ++count;
        }
        EXPECT_EQ(count, expected) << name;
    };
    Mono monoCore = mono();
    {
        vlx::testing::LogCapture capture;
        monoCore.setDelayTimeSeamless(1.5f);
        EXPECT_TRUE(capture.records().empty());
    }
    recordsOf(monoCore, "Mono/Mono", 1, "Mono");
    EXPECT_FLOAT_EQ(monoCore.getDelayTime(), 1.0f);
    for (const auto& [left, right, expected] : {std::tuple{1.5f, 2.0f, 2}, {0.5f, 1.5f, 1}}) {
        Stereo stereo(0.1f, 0.1f, 1.0f, 5000.0f, kBlock, kRate);
        {
            vlx::testing::LogCapture capture;
            stereo.setDelayTimeSeamless(left, right);
            EXPECT_TRUE(capture.records().empty());
        }
        recordsOf(stereo, "Stereo/Stereo", expected, "Stereo");
        EXPECT_FLOAT_EQ(stereo.getDelayTimeLeft(), std::min(left, 1.0f));
        EXPECT_FLOAT_EQ(stereo.getDelayTimeRight(), 1.0f);
    }
}

// A delay of exactly the line's maximum is taken without a record, by the line cores' constructors
// and the setters alike (one sample more is refused with one, as the table below holds, except by the
// tap cores' setters, which clamp quietly; the tap cores' constructors are the next test's).
TEST(DelayLogRecords, ADelayOfExactlyTheMaximumLogsNothing) {
    vlx::testing::LogCapture capture;
    Mono atMax(1.0f, 1.0f, 1.0f, 5000.0f, 0.02f, kBlock, kRate);
    atMax.setDelayTime(1.0f, false);
    Stereo stereoAtMax(1.0f, 1.0f, 1.0f, 5000.0f, kBlock, kRate);
    stereoAtMax.setDelayTimeLeft(1.0f, true);
    stereoAtMax.setDelayTimeRight(1.0f, false);
    StereoFilter filterAtMax(1.0f, 1.0f, 1.0f, kBlock, kRate, 90.0f);
    filterAtMax.setDelayTimeLeft(1.0f, true);
    TapeLite(kBlock, kRate, 1.0f).setDelayTime(1.0f, false);
    // The reverse core logs only a time above its maximum, built or set.
    Reverse reverseAtMax(1.0f, 1.0f, kBlock, kRate);
    reverseAtMax.setDelayTime(1.0f, true);
    reverseAtMax.setDelayTime(1.0f, false);
    // The ping-pong core takes its line's own 1 s without a record; the tap cores, the ping-pong
    // core among them, clamp a setter time past the line without one.
    pingPong().setDelayTime(0, 1.0f);
    pingPong().setDelayTime(0, 1.6f);
    ducking().setDelayTime(0, 1.6f, false);
    ducking().setDelayTime(0, 1.6f, true);
    multiTap().setDelayTime(0, 1.6f, false);
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

// The tap cores' constructors count a tap in whole samples against the line less its three spare
// samples: a tap as long as the one-second line is refused with "delay time exceeds max" and read at
// the line less 4 (44,099 samples); a tap of those 44,099 samples is taken without a record.
TEST(DelayLogRecords, TheTapCoresRefuseATapAsLongAsTheirLine) {
    const struct {
        const char* name;
        std::string source;
        std::function<float(float)> builtAt; // the tap as built, in samples
    } cores[] = {
        {"PingPong", kDelay + "PingPong/PingPong", [](float s) { return pingPong(s).getCurrentDelaySamples(0); }},
        {"Ducking", kDelay + "Ducking/Ducking", [](float s) { return ducking(s).getDelayTime(0) * kRate; }},
        {"MultiTap", kDelay + "MultiTap/MultiTap", [](float s) { return multiTap(s).getDelayTime(0) * kRate; }},
    };
    for (const auto& core : cores) {
        {
            vlx::testing::LogCapture capture;
            EXPECT_NEAR(core.builtAt(1.0f), 44099.0f, 0.01f) << core.name;
            ASSERT_EQ(capture.records().size(), 1u) << core.name;
            EXPECT_EQ(capture.records()[0].level, "Error") << core.name;
            EXPECT_EQ(capture.records()[0].source, core.source) << core.name;
            EXPECT_EQ(capture.records()[0].text, "delay time exceeds max") << core.name;
        }
        vlx::testing::LogCapture capture;
        EXPECT_NEAR(core.builtAt(44099.0f / kRate), 44099.0f, 0.01f) << core.name;
        for (const auto& record : capture.records()) {
            ADD_FAILURE() << core.name << ": " << vlx::testing::describe(record);
        }
    }
}

// The limits of the delay cores and wrappers: a delay past the line or a knob past its range is
// an "Error" under the class's source (the traced wrappers log under their tag), then clamped.
TEST(DelayLogRecords, LimitsAndSettersLogTheirRecords) {
    const std::string filterSource = kDelay + "BVDelayFilter/BVDelayFilter";
    const std::string stereoFilterSource = kDelay + "BVDelayFilter/BVDelayFilterStereo";
    const std::string swellSource = kDelay + "AutoSwellDelay/AutoSwellDelay";
    vlx::testing::expectRecords({
        {"Mono built past its line", [] { mono(3.0f); }, "Error", kDelay + "Mono/Mono", "dlyTime<=maxDlyTime"},
        {"Mono set past its line", [] { mono().setDelayTime(2.0f, false); }, "Error", kDelay + "Mono/Mono", "newDelayTime<=maxDlyTime"},
        {"Stereo built past its line", [] { Stereo(0.1f, 2.0f, 1.0f, 5000.0f, kBlock, kRate); }, "Error", kDelay + "Stereo/Stereo", "dlyTime<=maxDlyTime"},
        {"Stereo set past its line", [] { Stereo(0.1f, 0.1f, 1.0f, 5000.0f, kBlock, kRate).setDelayTimeLeft(2.0f, true); }, "Error", kDelay + "Stereo/Stereo", "newDelayTime<=maxDlyTime"},
        {"Stereo right set past its line", [] { Stereo(0.1f, 0.1f, 1.0f, 5000.0f, kBlock, kRate).setDelayTimeRight(2.0f, false); }, "Error", kDelay + "Stereo/Stereo", "newDelayTime<=maxDlyTime"},
        {"StereoFilter built past its line", [] { StereoFilter(2.0f, 0.1f, 1.0f, kBlock, kRate, 90.0f); }, "Error", kDelay + "DelayFilter/StereoFilter", "dlyTime<=maxDlyTime"},
        {"StereoFilter set past its line", [] { StereoFilter(0.1f, 0.1f, 1.0f, kBlock, kRate, 90.0f).setDelayTimeRight(2.0f, false); }, "Error", kDelay + "DelayFilter/StereoFilter", "newDelayTime<=maxDlyTime"},
        {"StereoFilter left set past its line", [] { StereoFilter(0.1f, 0.1f, 1.0f, kBlock, kRate, 90.0f).setDelayTimeLeft(2.0f, true); }, "Error", kDelay + "DelayFilter/StereoFilter", "newDelayTime<=maxDlyTime"},
        // The echo machine takes its time unclamped: its 1.6 s line reports a read past either end.
        {"EchoMachine time past its line", [] { echoMachineAt(2.0f); }, "Error", "Libraries/dsp4-math/FractionalDelay", "Delay out of bounds, increase the size of the delay buffer"},
        // So does the DM2 its extra delay: past 2.31 s its 2 fs fractional line reports the read.
        {"DM2 time past its line", [] { dm2At(3.0f); }, "Error", "Libraries/dsp4-math/FractionalDelay", "Delay out of bounds, increase the size of the delay buffer"},
        {"EchoMachine time below 0", [] { echoMachineAt(-0.5f); }, "Error", "Libraries/dsp4-math/FractionalDelay", "Attempted to use a delay less than 0 samples"},
        {"TapeLite time past its line", [] { TapeLite(kBlock, kRate, 1.0f).setDelayTime(2.0f, false); }, "Error", kDelay + "TapeLite/TapeLite", "req delay time larger than max"},
        {"TapeLite spread below 0", [] { TapeLite(kBlock, kRate, 1.0f).setStereoSpread(-1.0f, false); }, "Error", kDelay + "TapeLite/TapeLite", "spread>=0.0f"},
        {"TapeLite spread above 1", [] { TapeLite(kBlock, kRate, 1.0f).setStereoSpread(2.0f, false); }, "Error", kDelay + "TapeLite/TapeLite", "spread<=1.0f"},
        {"TapeLite wow below 0", [] { TapeLite(kBlock, kRate, 1.0f).setWowLevel(-1.0f, false); }, "Error", kDelay + "TapeLite/TapeLite", "lvl>=0.0f"},
        {"TapeLite wow above 1", [] { TapeLite(kBlock, kRate, 1.0f).setWowLevel(2.0f, false); }, "Error", kDelay + "TapeLite/TapeLite", "lvl<=1.0f"},
        {"Reverse built past its line", [] { Reverse(3.0f, 1.0f, kBlock, kRate); }, "Error", kDelay + "Reverse/Reverse", "sampleTime<=maxDlyTime"},
        {"Reverse set past its line", [] { Reverse(0.1f, 1.0f, kBlock, kRate).setDelayTime(2.0f, true); }, "Error", kDelay + "Reverse/Reverse", "newDelayTime greater than max"},
        {"PingPong built past its line", [] { pingPong(3.0f); }, "Error", kDelay + "PingPong/PingPong", "delay time exceeds max"},
        {"PingPong tap beyond the last", [] { pingPong().setDelayTime(1, 0.2f); }, "Error", kDelay + "PingPong/PingPong", "k<numTaps"},
        {"Ducking built past its line", [] { ducking(3.0f); }, "Error", kDelay + "Ducking/Ducking", "delay time exceeds max"},
        {"Ducking tap beyond the last", [] { ducking().setDelayTime(1, 0.2f, false); }, "Error", kDelay + "Ducking/Ducking", "k<numTaps"},
        {"Ducking channel above 1", [] { ducking().setTapGain(2, 0, 0.5f); }, "Error", kDelay + "Ducking/Ducking", "channel<numChan"},
        {"Ducking gain of a tap beyond the last", [] { ducking().setTapGain(0, 1, 0.5f); }, "Error", kDelay + "Ducking/Ducking", "k>=numTaps"},
        {"MultiTap built past its line", [] { multiTap(3.0f); }, "Error", kDelay + "MultiTap/MultiTap", "delay time exceeds max"},
        {"MultiTap tap beyond the last", [] { multiTap().setDelayTime(1, 0.2f, false); }, "Error", kDelay + "MultiTap/MultiTap", "k<numTaps"},
        {"MultiTap channel above 1", [] { multiTap().setTapGain(2, 0, 0.5f); }, "Error", kDelay + "MultiTap/MultiTap", "channel<numChan"},
        {"MultiTap gain of a tap beyond the last", [] { multiTap().setTapGain(1, 1, 0.5f); }, "Error", kDelay + "MultiTap/MultiTap", "k>=numTaps"},
        {"BoilerPlateMultiTap mode below 0", [] { BoilerPlateMultiTap(kBlock, kRate).setMode(-1); }, "Error", kDelay + "MultiTap/BoilerPlateMultiTap", ""},
        {"BoilerPlateMultiTap mode above 3", [] { BoilerPlateMultiTap(kBlock, kRate).setMode(4); }, "Error", kDelay + "MultiTap/BoilerPlateMultiTap", ""},
        {"BoilerPlateMultiTap time above 0.5 s", on(&BoilerPlateMultiTap::setDelayTime, 0.75f), "Warn", kDelay + "MultiTap/BoilerPlateMultiTap", "requested delay time = 0.750000 will be truncated"},
        {"BVDelayFilter time below", on<BVDelayFilter>(&BVDelayFilter::setDelayTime, 0.0f), "Error", filterSource, "Request for delay under minimum of 0.001000"},
        {"BVDelayFilter time above", on<BVDelayFilter>(&BVDelayFilter::setDelayTime, 3.0f), "Error", filterSource, "Request for delay under maximum of 2.000000"},
        {"BVDelayFilter feedback below", on<BVDelayFilter>(&BVDelayFilter::setFeedback, -1.0f), "Error", filterSource, "Knob value received for feedback level is below 0"},
        {"BVDelayFilter feedback above", on<BVDelayFilter>(&BVDelayFilter::setFeedback, 2.0f), "Error", filterSource, "Knob value received for feedback level is above 1"},
        {"BVDelayFilter mix below", on<BVDelayFilter>(&BVDelayFilter::setMixLevel, -1.0f), "Error", filterSource, "Knob value received for mix level is below 0"},
        {"BVDelayFilter mix above", on<BVDelayFilter>(&BVDelayFilter::setMixLevel, 2.0f), "Error", filterSource, "Knob value received for max level is above 1"},
        {"BVDelayFilter speed below", on<BVDelayFilter>(&BVDelayFilter::setSweepSpeed, -1.0f), "Error", filterSource, "Knob value received for sweep speed is below 0.000000"},
        {"BVDelayFilter speed above", on<BVDelayFilter>(&BVDelayFilter::setSweepSpeed, 2.0f), "Error", filterSource, "Knob value received for feedback level is above 1.000000"},
        {"BVDelayFilter depth below", on<BVDelayFilter>(&BVDelayFilter::setSweepDepth, -1.0f), "Error", filterSource, "Knob value received for depth is below 0"},
        {"BVDelayFilter depth above", on<BVDelayFilter>(&BVDelayFilter::setSweepDepth, 2.0f), "Error", filterSource, "Knob value received for depth is above 1"},
        {"BVDelayFilter resonance below", on<BVDelayFilter>(&BVDelayFilter::setResonance, -1.0f), "Error", filterSource, "Knob value received for depth is below 0.000000"},
        {"BVDelayFilter resonance above", on<BVDelayFilter>(&BVDelayFilter::setResonance, 2.0f), "Error", filterSource, "Knob value received for depth is above 1.000000"},
        {"BVDelayFilter filter mix below", on<BVDelayFilter>(&BVDelayFilter::setFilterMix, -1.0f), "Error", filterSource, "Knob value received for filter mix level is below 0"},
        {"BVDelayFilter filter mix above", on<BVDelayFilter>(&BVDelayFilter::setFilterMix, 2.0f), "Error", filterSource, "Knob value received for filter max level is above 1"},
        {"BVDelayFilterStereo time below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setDelayTime, 0.0f), "Error", stereoFilterSource, "Knob value received for delay time is below 0.001000"},
        {"BVDelayFilterStereo time above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setDelayTime, 3.0f), "Error", stereoFilterSource, "Knob value received for delay time is above 2.000000"},
        {"BVDelayFilterStereo feedback below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setFeedback, -1.0f), "Error", stereoFilterSource, "Knob value received for feedback is below 0.000000"},
        {"BVDelayFilterStereo mix below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setMixLevel, -1.0f), "Error", stereoFilterSource, "Knob value received for mic level is below 0.000000"},
        {"BVDelayFilterStereo mix above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setMixLevel, 2.0f), "Error", stereoFilterSource, "Knob value received for mix level is above 1.000000"},
        {"BVDelayFilterStereo speed above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setSweepSpeed, 2.0f), "Error", stereoFilterSource, "Knob value received for sweep speed is above 1.000000"},
        {"BVDelayFilterStereo depth above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setSweepDepth, 2.0f), "Error", stereoFilterSource, "Knob value received for depth is above 1"},
        {"BVDelayFilterStereo resonance below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setResonance, -1.0f), "Error", stereoFilterSource, "Knob value received for resonance is below 0.000000"},
        {"BVDelayFilterStereo filter mix above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setFilterMix, 2.0f), "Error", stereoFilterSource, "Knob value received for filter mix is above 1.000000"},
        {"BVDelayFilterStereo offset below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setOffset, -1.0f), "Error", stereoFilterSource, "Knob value received for offset is below 0.000000"},
        {"BVDelayFilterStereo feedback above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setFeedback, 2.0f), "Error", stereoFilterSource, "Knob value received for feedback is above 1.000000"},
        {"BVDelayFilterStereo speed below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setSweepSpeed, -1.0f), "Error", stereoFilterSource, "Knob value received for sweep speed is below 0.000000"},
        {"BVDelayFilterStereo depth below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setSweepDepth, -1.0f), "Error", stereoFilterSource, "Knob value received for depth is below 0"},
        {"BVDelayFilterStereo resonance above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setResonance, 2.0f), "Error", stereoFilterSource, "Knob value received for resonance is above 1.000000"},
        {"BVDelayFilterStereo filter mix below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setFilterMix, -1.0f), "Error", stereoFilterSource, "Knob value received for filter mix is below 0.000000"},
        {"BVDelayFilterStereo offset above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setOffset, 2.0f), "Error", stereoFilterSource, "Knob value received for offset is above 1.000000"},
        {"BVDelayFilterStereo spread below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setStereoSpread, -1.0f), "Error", stereoFilterSource, "Knob value received for spread is below 0.000000"},
        {"BVDelayFilterStereo spread above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setStereoSpread, 2.0f), "Error", stereoFilterSource, "Knob value received for spread is above 1.000000"},
        // A seamless request keeps its time as it comes; the fade-out's end applies it through the
        // time setter, which holds it to 1 ms .. 2 s and logs the end it takes.
        {"BVDelayFilter seamless time above, once applied", [] { filterSeamlessTo<BVDelayFilter>(3.0f); }, "Error", filterSource, "Request for delay under maximum of 2.000000"},
        {"BVDelayFilter seamless time below, once applied", [] { filterSeamlessTo<BVDelayFilter>(0.0002f); }, "Error", filterSource, "Request for delay under minimum of 0.001000"},
        {"BVDelayFilterStereo seamless time above, once applied", [] { filterSeamlessTo<BVDelayFilterStereo>(3.0f); }, "Error", stereoFilterSource, "Knob value received for delay time is above 2.000000"},
        {"BVDelayFilterStereo seamless time below, once applied", [] { filterSeamlessTo<BVDelayFilterStereo>(0.0002f); }, "Error", stereoFilterSource, "Knob value received for delay time is below 0.001000"},
        {"BVPingPong time below", on(&BVPingPong::setDelayTime, 0.0f), "Debug", "BVPingPong", "Request for delay under minimum of 0.001000"},
        {"BVPingPong time above", on(&BVPingPong::setDelayTime, 3.0f), "Debug", "BVPingPong", "Request for delay under maximum of 2.000000"},
        {"BVPingPong offset below", on(&BVPingPong::setOffset, -1.0f), "Debug", "BVPingPong", "Knob value received for offset is below 0"},
        {"BVPingPong offset above", on(&BVPingPong::setOffset, 2.0f), "Debug", "BVPingPong", "Knob value received for offset is above 1"},
        {"BVPingPong feedback below", on(&BVPingPong::setFeedback, -1.0f), "Debug", "BVPingPong", "Knob value received for feedback level is below 0"},
        {"BVPingPong feedback above", on(&BVPingPong::setFeedback, 2.0f), "Debug", "BVPingPong", "Knob value received for feedback level is above 1"},
        {"BVPingPong mix below", on(&BVPingPong::setMixLevel, -1.0f), "Debug", "BVPingPong", "Knob value received for mix level is below 0"},
        {"BVPingPong mix above", on(&BVPingPong::setMixLevel, 2.0f), "Debug", "BVPingPong", "Knob value received for max level is above 1"},
        {"BVPingPong spread below", on(&BVPingPong::setStereoSpread, -1.0f), "Debug", "BVPingPong", "Knob value received for spread level is below 0"},
        {"BVPingPong spread above", on(&BVPingPong::setStereoSpread, 2.0f), "Debug", "BVPingPong", "Knob value received for spread level is above 1"},
        {"BVPingPong feedback cut below", [] { BVPingPong(kBlock, kRate).setFdbkFc(-1.0f); }, "Debug", "BVPingPong", "knob value received for feedback fc is below 0.000000"},
        {"BVPingPong feedback cut above", [] { BVPingPong(kBlock, kRate).setFdbkFc(2.0f); }, "Debug", "BVPingPong", "knob value received for feedback fc is above 1.000000"},
        {"BVPingPong seamless time above, once applied", [] {
             BVPingPong delay(1, kRate);
             delay.setDelayTimeSeamless(3.0f);
             float in = 0.0f, outL = 0.0f, outR = 0.0f;
             for (int i = 0; i < 500; ++i) { // past the 441-sample fade-out, where the time is applied
                 delay.process(&in, &in, &outL, &outR);
             }
         }, "Debug", "BVPingPong", "Request for delay under maximum of 2.000000"},
        {"BVPingPong seamless time below, once applied", [] {
             BVPingPong delay(1, kRate);
             delay.setDelayTimeSeamless(0.0002f);
             float in = 0.0f, outL = 0.0f, outR = 0.0f;
             for (int i = 0; i < 500; ++i) {
                 delay.process(&in, &in, &outL, &outR);
             }
         }, "Debug", "BVPingPong", "Request for delay under minimum of 0.001000"},
        {"AutoSwellDelay time below", on(&AutoSwellDelay::setDelayTime, 0.01f), "Error", swellSource, "Knob value received for delay time is below MINDELAY"},
        {"AutoSwellDelay time above", on(&AutoSwellDelay::setDelayTime, 2.0f), "Error", swellSource, "Knob value received for delay time is above MAXDELAY"},
        {"AutoSwellDelay feedback below", on(&AutoSwellDelay::setFeedback, -1.0f), "Error", swellSource, "Knob value received for feedback is below 0"},
        {"AutoSwellDelay feedback above", on(&AutoSwellDelay::setFeedback, 2.0f), "Error", swellSource, "Knob value received for feedback is above 1"},
        {"AutoSwellDelay mix below", on(&AutoSwellDelay::setMix, -1.0f), "Error", swellSource, "Knob value received for mix is below 0"},
        {"AutoSwellDelay mix above", on(&AutoSwellDelay::setMix, 2.0f), "Error", swellSource, "Knob value received for mix is above 1"},
        {"AutoSwellDelay sensitivity below", [] { AutoSwellDelay(kBlock, kRate).setSensitivity(-1.0f); }, "Error", swellSource, "Knob value received for sensitivity is below setSensitivityMin"},
        {"AutoSwellDelay sensitivity above", [] { AutoSwellDelay(kBlock, kRate).setSensitivity(2.0f); }, "Error", swellSource, "Knob value received for sensitivity is above setSensitivityMax"},
        {"AutoSwellDelay swell below", [] { AutoSwellDelay(kBlock, kRate).setSwell(0.05f); }, "Error", swellSource, "Knob value received for swell time is below setSwellMin"},
        {"AutoSwellDelay swell above", [] { AutoSwellDelay(kBlock, kRate).setSwell(5.0f); }, "Error", swellSource, "Knob value received for swell time is above setSwellMax"},
        {"AutoSwellDelay taper below", [] { AutoSwellDelay(kBlock, kRate).setSwellTaper(-1); }, "Error", swellSource, "Knob value received for taper choice is below setSwellTaperMin"},
        {"AutoSwellDelay taper above", [] { AutoSwellDelay(kBlock, kRate).setSwellTaper(3); }, "Error", swellSource, "Knob value received for taper choice is above setSwellTaperMax"},
        {"AutoSwellDelay tone below", [] { AutoSwellDelay(kBlock, kRate).setTone(-1.0f); }, "Error", swellSource, "Knob value received for tone is below 0"},
        {"AutoSwellDelay tone above", [] { AutoSwellDelay(kBlock, kRate).setTone(2.0f); }, "Error", swellSource, "Knob value received for tone is above 1"},
        {"AutoSwellDelay wow below", on(&AutoSwellDelay::setWowFlutter, -1.0f), "Error", swellSource, "Knob value received for wow/flutter is below 0"},
        {"AutoSwellDelay wow above", on(&AutoSwellDelay::setWowFlutter, 2.0f), "Error", swellSource, "Knob value received for wow/flutter is above 1"},
    });
}

// The light tape core's, the tap cores' and the multi-tap wrapper's records, its "Warn" among them,
// each flush standard output once logged: the multi-tap core's too (a tap built past its line, a tap
// or a channel past the last), and the ping-pong core's (a tap built past its line, a tap index past
// the last), while either core's setter time past the line is held without either.
TEST(DelayLogRecords, TheTapeLiteAndTapCoresRecordsFlushStandardOutput) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"BoilerPlateMultiTap time above 0.5 s", [] { BoilerPlateMultiTap(kBlock, kRate).setDelayTime(0.75f, false); }},
        {"BoilerPlateMultiTap mode above 3", [] { BoilerPlateMultiTap(kBlock, kRate).setMode(4); }},
        {"BoilerPlateMultiTap mode below 0", [] { BoilerPlateMultiTap(kBlock, kRate).setMode(-1); }},
        {"MultiTap tap beyond the last", [] { multiTap().setDelayTime(1, 0.2f, false); }},
        {"MultiTap built past its line", [] { multiTap(3.0f); }},
        {"MultiTap channel above 1", [] { multiTap().setTapGain(2, 0, 0.5f); }},
        {"MultiTap gain of a tap beyond the last", [] { multiTap().setTapGain(1, 1, 0.5f); }},
        {"Ducking channel above 1", [] { ducking().setTapGain(2, 0, 0.5f); }},
        {"PingPong built past its line", [] { pingPong(3.0f); }},
        {"PingPong tap beyond the last", [] { pingPong().setDelayTime(1, 0.2f); }},
        {"TapeLite time past its line", [] { TapeLite(kBlock, kRate, 1.0f).setDelayTime(2.0f, false); }},
        {"TapeLite wow above 1", [] { TapeLite(kBlock, kRate, 1.0f).setWowLevel(2.0f, false); }},
        {"TapeLite wow below 0", [] { TapeLite(kBlock, kRate, 1.0f).setWowLevel(-1.0f, true); }},
        {"TapeLite spread above 1", [] { TapeLite(kBlock, kRate, 1.0f).setStereoSpread(2.0f, false); }},
        {"TapeLite spread below 0", [] { TapeLite(kBlock, kRate, 1.0f).setStereoSpread(-1.0f, true); }},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_TRUE(flushesStandardOutput(call)) << name;
    }
    EXPECT_FALSE(flushesStandardOutput([] { BoilerPlateMultiTap(kBlock, kRate).setDelayTime(0.5f, false); }))
        << "a time within the range logs and flushes nothing";
    EXPECT_FALSE(flushesStandardOutput([] { multiTap().setDelayTime(0, 1.6f, false); }))
        << "a core's time past its line is held there without a record or a flush";
    EXPECT_FALSE(flushesStandardOutput([] { pingPong().setDelayTime(0, 1.6f); }))
        << "the ping-pong core's time past its line is held there without a record or a flush";
}

// The reverse core's records, a starting time past its line and a setter's time past it (at once or
// gliding), each flush standard output once logged; its longest time writes and flushes nothing.
TEST(DelayLogRecords, TheReverseCoresRecordsFlushStandardOutput) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"built past its line", [] { Reverse(3.0f, 1.0f, kBlock, kRate); }},
        {"set past its line at once", [] { Reverse(0.1f, 1.0f, kBlock, kRate).setDelayTime(2.0f, true); }},
        {"set past its line gliding", [] { Reverse(0.1f, 1.0f, kBlock, kRate).setDelayTime(2.0f, false); }},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_TRUE(flushesStandardOutput(call)) << name;
    }
    EXPECT_FALSE(flushesStandardOutput([] { Reverse(1.0f, 1.0f, kBlock, kRate).setDelayTime(1.0f, true); }))
        << "the longest time logs and flushes nothing";
}

// The filtered stereo core's records, a starting time past its line on either side and a setter's
// time past it on either side (at once or gliding), each flush standard output once logged; a time
// of exactly the line's longest writes nothing and flushes nothing.
TEST(DelayLogRecords, TheFilteredStereoCoresRecordsFlushStandardOutput) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"built, left past its line", [] { StereoFilter(2.0f, 0.1f, 1.0f, kBlock, kRate, 90.0f); }},
        {"built, right past its line", [] { StereoFilter(0.1f, 2.0f, 1.0f, kBlock, kRate, 90.0f); }},
        {"left set past its line", [] { StereoFilter(0.1f, 0.1f, 1.0f, kBlock, kRate, 90.0f).setDelayTimeLeft(2.0f, true); }},
        {"right set past its line", [] { StereoFilter(0.1f, 0.1f, 1.0f, kBlock, kRate, 0.0f).setDelayTimeRight(2.0f, false); }},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_TRUE(flushesStandardOutput(call)) << name;
    }
    EXPECT_FALSE(flushesStandardOutput([] {
        StereoFilter core(1.0f, 1.0f, 1.0f, kBlock, kRate, 90.0f);
        core.setDelayTimeLeft(1.0f, true);
        core.setDelayTimeRight(1.0f, false);
    })) << "the longest time logs and flushes nothing";
}

// The tape echoes trace their settings under their tags, the init records only on the init path.
TEST(DelayLogRecords, TapeEchoesTraceTheirSettings) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
        const char* tag;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"Echoplex bias, set", [] { EchoplexEP3(kBlock, kRate).setBias(0.5f, false); }, "Echoplex",
         {"bias set, 0.500000", "feedback limit set, 0.600000"}},
        {"Echoplex bias, init", [] { EchoplexEP3(kBlock, kRate).setBias(0.5f, true); }, "Echoplex",
         {"bias set, 0.500000", "feedback limit set, 0.600000", "bias init, 0.500000", "feedback limit init, 0.600000"}},
        {"Echoplex sustain, init", [] { EchoplexEP3(kBlock, kRate).setSustain(0.25f, true); }, "Echoplex",
         {"sustain set, 0.250000", "sustain init, 0.250000"}},
        {"EchoplexEP3Stereo bias, init", [] { EchoplexEP3Stereo(kBlock, kRate).setBias(1.0f, true); }, "Echoplex",
         {"bias set, 1.000000", "feedback limit set, 0.300000", "bias init, 1.000000", "feedback limit init, 0.300000"}},
        {"EchoplexEP3Stereo sustain, set", [] { EchoplexEP3Stereo(kBlock, kRate).setSustain(0.75f, false); }, "Echoplex",
         {"sustain set, 0.750000"}},
        {"SpaceEcho mode above 6", [] { SpaceEcho(kBlock, kRate).setMode(9); }, "SpaceEcho", {"mode set, 6"}},
        {"SpaceEcho mode below 1", [] { SpaceEcho(kBlock, kRate).setMode(-2); }, "SpaceEcho", {"mode set, 0"}},
        {"SpaceEcho sustain, set", [] { SpaceEcho(kBlock, kRate).setSustain(0.25f, false); }, "SpaceEcho",
         {"sustain set, 0.250000"}},
        {"SpaceEcho sustain, init", [] { SpaceEcho(kBlock, kRate).setSustain(0.25f, true); }, "SpaceEcho",
         {"sustain set, 0.250000", "sustain init, 0.250000"}},
        {"SpaceEchoStereo mode above 6", [] { SpaceEchoStereo(kBlock, kRate).setMode(9); }, "SpaceEchoStereo",
         {"mode set, 6"}},
        {"SpaceEchoStereo sustain, init", [] { SpaceEchoStereo(kBlock, kRate).setSustain(0.25f, true); },
         "SpaceEchoStereo", {"sustain set, 0.250000", "sustain init, 0.250000"}},
        {"SpaceEchoStereo sustain, set", [] { SpaceEchoStereo(kBlock, kRate).setSustain(0.5f, false); },
         "SpaceEchoStereo", {"sustain set, 0.500000"}},
    };
    for (const Case& c : cases) {
        std::vector<vlx::testing::LogRecord> records;
        {
            vlx::testing::LogCapture capture;
            c.trigger();
            records = capture.records();
        }
        std::vector<std::string> texts;
        for (const auto& r : records) {
            if (r.level == "Debug" && r.source == c.tag) {
                texts.push_back(r.text);
            }
        }
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

// Each swept-filter delay's clamping setter, in both forms, flushes standard output after its record
// and goes on; a value inside its range writes nothing and so flushes nothing.
TEST(DelayLogRecords, TheSweptFilterDelaysFlushStandardOutputAfterEachClamp) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"BVDelayFilter time below", on<BVDelayFilter>(&BVDelayFilter::setDelayTime, 0.0005f)},
        {"BVDelayFilter feedback above", on<BVDelayFilter>(&BVDelayFilter::setFeedback, 2.0f)},
        {"BVDelayFilter mix below", on<BVDelayFilter>(&BVDelayFilter::setMixLevel, -1.0f)},
        {"BVDelayFilter speed above", on<BVDelayFilter>(&BVDelayFilter::setSweepSpeed, 2.0f)},
        {"BVDelayFilter depth below", on<BVDelayFilter>(&BVDelayFilter::setSweepDepth, -1.0f)},
        {"BVDelayFilter resonance above", on<BVDelayFilter>(&BVDelayFilter::setResonance, 2.0f)},
        {"BVDelayFilter filter mix below", on<BVDelayFilter>(&BVDelayFilter::setFilterMix, -1.0f)},
        {"BVDelayFilterStereo time above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setDelayTime, 3.0f)},
        {"BVDelayFilterStereo filter mix above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setFilterMix, 2.0f)},
        {"BVDelayFilterStereo offset below", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setOffset, -1.0f)},
        {"BVDelayFilterStereo spread above", on<BVDelayFilterStereo>(&BVDelayFilterStereo::setStereoSpread, 2.0f)},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_TRUE(flushesStandardOutput(call)) << name;
    }
    EXPECT_FALSE(flushesStandardOutput(on<BVDelayFilter>(&BVDelayFilter::setDelayTime, 1.0f)));
    EXPECT_FALSE(flushesStandardOutput(on<BVDelayFilterStereo>(&BVDelayFilterStereo::setStereoSpread, 0.5f)));
}

// The modulated delays, the reverse delay and the rack delay's converter colour hold every setting
// without a word: each setter past its range at both ends (and a selector outside its choices), a
// seamless change past the longest time run through its fade, clear and fade-in, and blocks run on
// the result, leave no record.
template <typename Delay> void runStereo(Delay& delay, int blocks) {
    std::vector<float> left(kBlock, 0.3f), right(kBlock, -0.2f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < blocks; ++b) {
        delay.process(left.data(), right.data(), outL.data(), outR.data());
    }
}

template <typename Delay> void modDelayPastEveryRange() {
    Delay delay(kBlock, kRate);
    for (const float x : {-5.0f, 5.0f}) {
        for (const bool immediate : {true, false}) {
            delay.setDelayTime(x < 0.0f ? 0.001f : 2.5f, immediate);
            delay.setMix(x, immediate);
            delay.setFeedback(x, immediate);
            delay.setFBLowCut(x, immediate);
            delay.setFBHighCut(x, immediate);
            delay.setModRateHz(x < 0.0f ? 0.01f : 20.0f, immediate);
            delay.setModDepth(x, immediate);
            delay.setPanRateHz(x < 0.0f ? 0.01f : 20.0f, immediate);
            delay.setPanDepth(x, immediate);
        }
    }
    delay.setDlyModType(5);
    delay.setDlyModType(-1);
    delay.setPanModType(2);
    delay.setPanModType(7);
    std::vector<float> left(kBlock, 0.3f), outL(kBlock), outR(kBlock);
    const auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            delay.process(left.data(), left.data() + kBlock, left.data(), outL.data(), outR.data());
        }
    };
    run(4);
    if constexpr (std::is_same_v<Delay, ModDelay>) {
        delay.setDelayTimeSeamless(9.0f);
        run(40); // 441 samples out, 2.25 s of line cleared 512 cells a sample, 441 in
        EXPECT_EQ(delay.getTransitionPhase(), SeamlessTimeChange::Phase::running);
    }
    delay.reset();
    run(2);
}

TEST(DelayLogRecords, TheModulatedReverseAndRackColourStagesHoldTheirSettingsWithoutARecord) {
    const std::pair<const char*, std::function<void()>> quiet[] = {
        {"ModDelay", modDelayPastEveryRange<ModDelay>},
        {"ModDelayJUX", modDelayPastEveryRange<ModDelayJUX>},
        {"BVReverse",
         [] {
             BVReverse delay(kBlock, kRate);
             for (const float x : {-5.0f, 5.0f}) {
                 for (const bool immediate : {true, false}) {
                     delay.setDelayTime(x < 0.0f ? 0.0005f : 3.0f, immediate);
                     delay.setFeedback(x, immediate);
                     delay.setWetDryMix(x, immediate);
                     delay.setFwdLevel(x < 0.0f ? -1.0f : 1.5f, immediate);
                     delay.setInputLevel(x, immediate);
                 }
                 delay.setLowShelfGain(x < 0.0f ? -60.0f : 12.0f);
                 delay.setHighShelfGain(x < 0.0f ? -60.0f : 12.0f);
             }
             runStereo(delay, 4);
             delay.setDelayTimeSeamless(9.0f);
             runStereo(delay, 24); // 441 samples out, the 1.5 s line cleared 1024 cells a sample, 441 in
             EXPECT_EQ(delay.getSeamlessPhase(), SeamlessTimeChange::Phase::running);
             delay.setDelayTimeSeamless(0.001f);
             runStereo(delay, 24);
         }},
        // The ducking delay's own controls and those it forwards to its core, past their ends and as
        // no number, ducking and releasing on the way, then a seamless change run through.
        {"DynamicDelay",
         [] {
             DynamicDelay delay(kBlock, kRate);
             const float nan = std::numeric_limits<float>::quiet_NaN();
             for (const float x : {-5.0f, 5.0f, nan}) {
                 for (const bool immediate : {true, false}) {
                     delay.setDelayTime(x < 0.0f ? 0.0005f : 9.0f, immediate);
                     delay.setFeedback(x, immediate);
                     delay.setFbkHiCut(x, immediate);
                     delay.setFbkLowCut(x, immediate);
                     delay.setModDepth(x, immediate);
                     delay.setModSpeedHz(x < 0.0f ? 0.001f : 50.0f, immediate);
                     delay.setMix(x, immediate);
                 }
                 delay.setModMode(x < 0.0f ? -1 : 7);
                 delay.setThreshold(x);
                 delay.setAttenuationDB(x < 0.0f ? -200.0f : 20.0f);
                 delay.setReleaseSeconds(x);
                 runStereo(delay, 4);
             }
             delay.setDelayTimeSeamless(9.0f);
             runStereo(delay, 40); // 441 samples out, the 2 s line cleared 512 cells a sample, 441 in
             EXPECT_EQ(delay.getCore().getTransitionPhase(), SeamlessTimeChange::Phase::running);
         }},
        {"RackDelayColour",
         [] {
             RackDelayColour colour(kBlock, kRate);
             std::vector<float> in(kBlock, 0.4f), out(kBlock);
             for (const int mode : {1, 0, 3, -1}) {
                 colour.setMultiplyMode(mode);
                 for (const int hiCut : {1, 0, 7, -2}) {
                     colour.setHiCut(hiCut);
                     colour.process(in.data(), out.data());
                     colour.filterFeedback(out.data());
                 }
             }
         }},
    };
    for (const auto& [name, trigger] : quiet) {
        vlx::testing::LogCapture capture;
        trigger();
        for (const auto& record : capture.records()) {
            ADD_FAILURE() << name << ": " << vlx::testing::describe(record);
        }
    }
}

// The rack delays log nothing of their own: every control past its ends and as no number (the
// times and the sweep within the lines, whose own records would tell of a read past their ends),
// every switch both ways and past its values and every stereo mode, with blocks run between. The
// one kind of record there is the knob tapers' own trace of each value they map.
TEST(DelayLogRecords, TheRackDelaysLogNothingOfTheirOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RackDelay mono(kBlock, kRate);
    RackDelayStereo stereo(kBlock, kRate);
    std::vector<float> in(kBlock, 0.4f), out(kBlock), right(kBlock, -0.3f), outR(kBlock);
    vlx::testing::LogCapture capture;
    for (const float x : {-2.0f, 0.0f, 0.5f, 1.0f, 3.0f, nan}) {
        for (const bool immediate : {true, false}) {
            // Up to 4.5 s at a scale of 2: 18 s of the 20 s lines.
            const float seconds = x == x ? 0.005f + 1.5f * std::fabs(x) : nan;
            const float scale = x == x ? 0.5f + 0.5f * std::fabs(x) : nan;
            mono.setDelayTime(seconds, immediate);
            mono.setTimeScale(scale, immediate);
            mono.setFeedback(x, immediate);
            mono.setChannelFeedback(x, immediate);
            mono.setMix(x, immediate);
            mono.setRate(x, immediate);
            mono.setDepth(std::fmin(x, 1.0f), immediate);
            mono.setDiffusion(x, immediate);
            stereo.setDelayTimeLeft(seconds, immediate);
            stereo.setDelayTimeRight(seconds, immediate);
            stereo.setTimeScale(scale, immediate);
            stereo.setFeedback(x, immediate);
            stereo.setMix(x, immediate);
            stereo.setRate(x, immediate);
            stereo.setDepth(std::fmin(x, 1.0f), immediate);
            stereo.setDiffusion(x, immediate);
            for (const int on : {1, 0, 2, -1}) {
                mono.setModType(on);
                mono.setMultiply(on);
                mono.setHiCut(on);
                mono.setFBInv(on);
                mono.setDlyInv(on);
                stereo.setModType(on);
                stereo.setMultiply(on);
                stereo.setHiCut(on);
                stereo.setFBInv(on);
                stereo.setDlyInv(on);
                stereo.setStereoMode(on + 2);
                for (const int hold : {1, 0}) {
                    mono.setHold(hold);
                    stereo.setHold(hold);
                    mono.process(in.data(), out.data());
                    stereo.process(in.data(), right.data(), out.data(), outR.data());
                }
            }
        }
    }
    for (const auto& record : capture.records()) {
        if (record.level != "Debug" || record.source != "TaperPiecewiseLinear") {
            ADD_FAILURE() << vlx::testing::describe(record);
        }
    }
}

// The halo delays log nothing of their own: every knob past both ends of its travel and as no number,
// the feedback and the time past theirs (NaN and infinities too), every mode and two past them, a
// seamless change run through its fade, clear and fade-in, and blocks between. The one kind of record
// there is the breakpoint tapers' own trace of each value they map.
TEST(DelayLogRecords, TheHaloDelaysLogNothingOfTheirOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    vlx::testing::LogCapture capture;
    HaloDelay mono(kBlock, kRate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
    HaloDelayStereo stereo(kBlock, kRate);
    const auto setAll = [&](auto& halo, float x, float seconds, int mode, bool immediate) {
        halo.setDelayTime(seconds, immediate);
        halo.setFeedback(x, immediate);
        halo.setDepth(x, immediate);
        halo.setRate(x, immediate);
        halo.setSaturation(x, immediate);
        halo.setTone(x, immediate);
        halo.setHighpass(x, immediate);
        halo.setMix(x, immediate);
        halo.setMode(mode);
    };
    for (const float x : {-3.0f, 0.0f, 0.5f, 1.0f, 4.0f, nan, inf, -inf}) {
        for (const bool immediate : {true, false}) {
            for (const int mode : {-1, 0, 3, 5, 7}) {
                const float seconds = x == x ? 0.3f * x : nan;
                setAll(mono, x, seconds, mode, immediate);
                setAll(stereo, x, seconds, mode, immediate);
                runStereo(mono, 1);
                runStereo(stereo, 1);
            }
        }
    }
    setAll(mono, 0.5f, 0.4f, 2, true);
    setAll(stereo, 0.5f, 0.4f, 2, true);
    mono.setDelayTimeSeamless(1.9f);
    stereo.setDelayTimeSeamless(nan);
    // 441 samples out, the 2.015 s lines cleared 256 (mono) or 32 (stereo) cells a sample, 441 in.
    runStereo(mono, 30);
    runStereo(stereo, 110);
    EXPECT_EQ(mono.getSeamlessPhase(), SeamlessTimeChange::Phase::running);
    EXPECT_EQ(stereo.getLeft().getSeamlessPhase(), SeamlessTimeChange::Phase::running);
    mono.reset();
    runStereo(mono, 2);
    for (const auto& record : capture.records()) {
        if (record.level != "Debug" || record.source != "TaperPiecewiseLinear") {
            ADD_FAILURE() << vlx::testing::describe(record);
        }
    }
}

// The digital-delay wrappers hold their own ranges without a word: the mono, compact mono and
// stereo delays' times past either end of their ranges (and NaN) reach their cores already held, so
// the cores' own limits log nothing either; the reverse delay's level past 0..1 and the mixes past
// their ends alike. Blocks run on the result leave no record.
TEST(DelayLogRecords, TheDigitalDelayWrappersHoldTheirRangesWithoutARecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Built on a line shorter than its 1 s start, the core logs that start (its own record); the
    // settings after it log nothing.
    BoilerPlateMono shortMono(kBlock, kRate, 0.5f);
    vlx::testing::LogCapture capture;
    BoilerPlateMono mono(kBlock, kRate);
    BoilerPlateMonoJUX jux(kBlock, kRate);
    BoilerPlateStereo stereo(kBlock, kRate);
    AcdBoilerPlateReverse reverse(kBlock, kRate);
    for (const float seconds : {0.0f, -1.0f, 2.0f, 2.5f, 100.0f, nan}) {
        for (const bool immediate : {true, false}) {
            mono.setDelayTime(seconds, immediate);
            jux.setDelayTime(seconds, immediate);
            stereo.setDelayTimeLeft(seconds, immediate);
            stereo.setDelayTimeRight(seconds, immediate);
            shortMono.setDelayTime(seconds, immediate);
        }
    }
    for (const float x : {-1.0f, 2.0f, nan}) {
        mono.setMix(x, false);
        jux.setMix(x, false);
        stereo.setMix(x, false);
        reverse.setLevel(x, true);
        reverse.setLevel(x, false);
    }
    runStereo(mono, 4);
    runStereo(jux, 4);
    runStereo(stereo, 4);
    runStereo(shortMono, 4);
    runStereo(reverse, 4);
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

// The step-filter delay logs nothing: built, every control at its ends, past them and as no number,
// every filter type, step count and pattern (the unlisted ones too), a seamless change within its
// delay's line, with blocks run between. Its delay holds the plain times to the line, so that
// delay's own record of a time past it never comes either.
TEST(DelayLogRecords, TheStepFilterDelayLogsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vlx::testing::LogCapture capture;
    StepFilterDelay delay(kBlock, kRate);
    int k = 0;
    for (const float x : {0.0f, 1.0f, 0.5f, -1.0f, 3.0f, nan}) {
        for (const bool immediate : {true, false}) {
            delay.setDelayTimeLeft(x, immediate);
            delay.setDelayTimeRight(x, immediate);
        }
        delay.setFeedback(x);
        delay.setMix(x);
        delay.setDepth(x);
        delay.setStepSmoothness(x);
        delay.setStereo(x);
        delay.setResonance(x == x ? 0.1f + 20.0f * std::fabs(x) : nan);
        delay.setFilterType(k % 4 - 1);
        delay.setNumSteps(3 * k - 2);
        delay.setPattern(2 * k - 1);
        ++k;
        runStereo(delay, 2);
    }
    delay.setDelayTimeSeamless(0.3f, 1.5f);
    const Stereo& core = delay.delay().getCore();
    for (int b = 0; b < 4000 && core.getTransitionPhase() != SeamlessTimeChange::Phase::running; ++b) {
        runStereo(delay, 1);
    }
    EXPECT_EQ(core.getTransitionPhase(), SeamlessTimeChange::Phase::running);
    EXPECT_NEAR(core.getDelayTimeLeft(), 0.3f, 1e-6f);
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

// Both Memory Man forms hold every control without a word: each knob past both ends and as no
// number, ChrVib both ways, the delay times past 30 ms .. 1 s and as no number (the clock past the
// line's 5000 .. 475000 Hz included, held by the line), each at once and gliding, and a seamless
// change to a time past the longest run through its fade-out and fade-in, with blocks run between.
TEST(DelayLogRecords, TheMemoryMansHoldTheirControlsWithoutARecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vlx::testing::LogCapture capture;
    MemoryMan mono(kBlock, kRate);
    MemoryManStereo stereo(kBlock, kRate);
    std::vector<float> in(kBlock, 0.3f), out(kBlock);
    const auto runBoth = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            mono.process(in.data(), out.data());
        }
        runStereo(stereo, blocks);
    };
    for (const float x : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f, nan}) {
        const float seconds = x == x ? 0.001f + 1.5f * std::fabs(x) : nan;
        for (const bool immediate : {true, false}) {
            mono.setBlend(x, immediate);
            mono.setLevel(x, immediate);
            mono.setFeedback(x, immediate);
            mono.setDepth(x, immediate);
            mono.setNoiseLvl(x, immediate);
            mono.setChrVib(x > 0.5f, immediate);
            mono.setDelayTime(seconds, immediate);
            stereo.setBlend(x, immediate);
            stereo.setLevel(x, immediate);
            stereo.setFeedback(x, immediate);
            stereo.setDepth(x, immediate);
            stereo.setNoiseLvl(x, immediate);
            stereo.setChrVib(x > 0.5f, immediate);
            stereo.setDelayTimeLeft(seconds, immediate);
            stereo.setDelayTimeRight(seconds, immediate);
        }
        runBoth(2);
    }
    mono.setDelayTimeSeamless(5.0f);
    stereo.setDelayTimeSeamless(5.0f, 0.001f);
    runBoth(16); // 441 samples out, 441 in
    EXPECT_EQ(mono.getSeamlessState(), 0);
    EXPECT_EQ(stereo.getSeamlessPhase(), SeamlessTimeChange::Phase::running);
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

// The doubler's setters take no message: dry, wet and variation past both ends and as no number, the
// spread (not limited) far out and infinite, layer counts of both structures and past them, with and
// without the flag, between blocks of plucked notes through the block, per-sample and sample-block
// forms. No record at all.
TEST(DelayLogRecords, TheDoublerHoldsItsControlsWithoutARecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    vlx::testing::LogCapture capture;
    Doubler doubler(kBlock, kRate, 0.01f);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    int at = 0;
    int onsets = 0;
    const auto pluck = [&] {
        for (int i = 0; i < kBlock; ++i, ++at) {
            // A decaying note every 2048 samples, so that the onsets move the taps.
            const float decay = std::exp(-static_cast<float>(at % 2048) / 300.0f);
            l[static_cast<std::size_t>(i)] = 0.5f * decay * std::sin(0.05f * static_cast<float>(at));
            r[static_cast<std::size_t>(i)] = 0.4f * decay * std::sin(0.031f * static_cast<float>(at));
        }
    };
    for (const float x : {-2.0f, 0.0f, 0.5f, 1.0f, 1.5f, 7.0f, nan, inf, -inf}) {
        for (const bool immediate : {true, false}) {
            doubler.setDry(x, immediate);
            doubler.setWet(x, immediate);
            doubler.setVariation(x, immediate);
            doubler.setSpread(x, immediate);
            for (const int layers : {1, 0, 2, -1}) {
                doubler.setLayers(layers, immediate);
                for (int b = 0; b < 12; ++b) {
                    pluck();
                    if (b % 3 == 0) {
                        doubler.process(l.data(), r.data(), outL.data(), outR.data());
                    } else if (b % 3 == 1) {
                        for (int i = 0; i < kBlock; ++i) {
                            const auto k = static_cast<std::size_t>(i);
                            doubler.processSample(l[k], r[k], outL[k], outR[k]);
                            onsets += doubler.lastSampleWasOnset() ? 1 : 0;
                        }
                    } else {
                        doubler.processSampleBlock(l.data(), r.data(), kBlock, outL.data(), outR.data());
                    }
                }
            }
        }
    }
    EXPECT_GT(onsets, 0) << "the notes move the taps";
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

// The looper holds its controls to their ranges without a word: built, every control at its ends,
// past them and as no number, each at once and gliding, the 3 s loop time that fills the layers'
// pre-delay lines to their ends among them; then a freeze, an overdub on and off run through its
// merge, undo pressed twice and the freeze let go, with blocks run between.
TEST(DelayLogRecords, TheLooperHoldsItsControlsWithoutARecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vlx::testing::LogCapture capture;
    Ravell looper(kBlock, kRate, 3.0f);
    for (const float x : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f, 4.0f, nan}) {
        for (const bool immediate : {true, false}) {
            looper.setDelayTime(x, immediate);
            looper.setStereoWidth(x, immediate);
            looper.setMix(x, immediate);
            for (const int n : {-3, 0, 1, 4, 9}) {
                looper.setNumLayers(n, immediate);
                runStereo(looper, 2);
            }
        }
    }
    for (const int n : {-20, -2, 0, 1, 8, 12, 20}) {
        looper.setNumLoops(n);
        looper.setPitchShift(n);
        looper.setSpeedMode(n);
        looper.setReverse(n % 2 != 0);
        runStereo(looper, 2);
    }
    looper.setDelayTime(3.0f, true);
    runStereo(looper, 2 * 44100 / kBlock);
    looper.setDelayTime(0.05f, true);
    looper.setNumLoops(1);
    looper.setReverse(false);
    looper.setUndoOverdub(true); // not frozen: ignored
    runStereo(looper, 100);
    looper.setFreeze(true);
    runStereo(looper, 100);
    looper.setOverdub(true);
    runStereo(looper, 100);
    looper.setOverdub(false);
    for (int b = 0; b < 5000 && looper.isCommitPending(); ++b) {
        runStereo(looper, 1);
    }
    EXPECT_FALSE(looper.isCommitPending()) << "the overdub is merged";
    for (const bool undo : {true, false, true}) {
        looper.setUndoOverdub(undo);
        runStereo(looper, 100);
    }
    looper.setFreeze(false);
    runStereo(looper, 100);
    for (const auto& record : capture.records()) {
        ADD_FAILURE() << vlx::testing::describe(record);
    }
}

} // namespace
