#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StandardOutputFlush.h"

#include "dist/BigFuzz/BigFuzz.h"
#include "dist/BigFuzzKV/BigFuzzKV.h"
#include "dist/Blackbox/Blackbox.h"
#include "dist/BluesDriver/BluesDriver.h"
#include "dist/Boost/Boost.h"
#include "dist/DS1/DS1.h"
#include "dist/Fuzz/Fuzz.h"
#include "dist/GreenRussianBmp/GreenRussianBmp.h"
#include "dist/Greenbox/Greenbox.h"
#include "dist/JRockettDude/JRockettDude.h"
#include "dist/JRockettDude/JRockettDudeStages.h"
#include "dist/KingOfTone/KingOfTone.h"
#include "dist/KlonCentaur/KlonCentaur.h"
#include "dist/LargeOverdrive/LargeOverdrive.h"
#include "dist/Lightspeed/Lightspeed.h"
#include "dist/Marrek/Marrek.h"
#include "dist/ModernBassOverdrive/ModernBassOverdrive.h"
#include "dist/ObsessiveDrive/ObsessiveDrive.h"
#include "dist/Octavia/Octavia.h"
#include "dist/Orangebox/Orangebox.h"
#include "dist/Plumes/Blumes.h"
#include "dist/Palladium/PalladiumToneStack.h"
#include "dist/Plumes/Plumes.h"
#include "dist/RackPreamp/RackPreamp.h"
#include "dist/RamsHeadBmp/RamsHeadBmp.h"
#include "dist/Rat/Rat.h"
#include "dist/Rangemaster/Rangemaster.h"
#include "dist/Ranger/Ranger.h"
#include "dist/Rockman/Rockman.h"
#include "dist/RoundFuzz/RoundFuzz.h"
#include "dist/SD1/SD1.h"
#include "dist/SwordFuzz/SwordFuzz.h"
#include "dist/TCIntegratedPre/TCIntegratedPre.h"
#include "dist/TCIntegratedPre/TCIntegratedPreStatic.h"
#include "dist/TimmyV3/TimmyV3.h"
#include "dist/TubeDriver/TubeDriver.h"
#include "dist/TubeScreamer/TubeScreamer.h"
#include "dist/VariFuzz/VariFuzz.h"
#include "dist/Yellowbox/Yellowbox.h"
#include "dist/ZenDrive/ZenDrive.h"

namespace {

using vlx::testing::ExpectedRecord;
using vlx::testing::flushesStandardOutput;

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

const std::string kDist = "Libraries/dsp4-algorithms/dist/";

// A setter's call on a pedal built for the row alone.
template <typename Pedal, typename... Args> std::function<void()> on(void (Pedal::*setter)(float, bool), float value,
                                                                     Args... args) {
    return [=] {
        Pedal pedal(kBlock, kRate, args...);
        (pedal.*setter)(value, false);
    };
}

// The knob and level records of the drives: an out-of-range value is an "Error" under the pedal's
// source; the pedals that trace their settings log them under their tag.
TEST(DriveLogRecords, SettersLogTheirRecords) {
    vlx::testing::expectRecords({
        {"Blackbox gain above 1", on(&Blackbox::setGain, 1.5f, 1.0f), "Error", kDist + "Blackbox/Blackbox", "knob > 1.0f"},
        {"Blackbox gain below 0", on(&Blackbox::setGain, -0.5f, 1.0f), "Error", kDist + "Blackbox/Blackbox", "knob < 0.0f"},
        {"BigFuzzKV gain above 1", on(&BigFuzzKV::setGain, 1.5f), "Error", kDist + "BigFuzzKV/BigFuzzKV", "doh"},
        {"BigFuzzKV gain below 0", on(&BigFuzzKV::setGain, -0.5f), "Error", kDist + "BigFuzzKV/BigFuzzKV", "doh"},
        {"BigFuzzKV tone above 1", on(&BigFuzzKV::setTone, 2.0f), "Error", kDist + "BigFuzzKV/BigFuzzKV", "doh"},
        {"BigFuzzKV tone below 0", on(&BigFuzzKV::setTone, -1.0f), "Error", kDist + "BigFuzzKV/BigFuzzKV", "doh"},
        {"Blackbox tone above 1", on(&Blackbox::setTone, 1.5f, 1.0f), "Error", kDist + "Blackbox/Blackbox", "knob > 1.0f"},
        {"Blackbox tone below 0", on(&Blackbox::setTone, -0.5f, 1.0f), "Error", kDist + "Blackbox/Blackbox", "knob < 0.0f"},
        {"Boost gain below 0 dB", on(&Boost::setGain, -3.0f), "Error", "Boost", "Knob value received for gain is below 0.000000"},
        {"Boost gain above 10 dB", on(&Boost::setGain, 12.0f), "Error", "Boost", "Knob value received for gain is above 10.000000"},
        {"Fuzz gain below 0.001", on(&Fuzz::setGain, 0.0005f, 1.0f), "Error", kDist + "Fuzz/Fuzz", "knob value < 0.0"},
        {"Fuzz gain above 1", on(&Fuzz::setGain, 1.5f, 1.0f), "Error", kDist + "Fuzz/Fuzz", "knob value > 1.0"},
        {"Fuzz level below -60 dB", on(&Fuzz::setLevel, -70.0f, 1.0f), "Error", kDist + "Fuzz/Fuzz", "level out of bounds, -60-0dB"},
        {"Fuzz level above 0 dB", on(&Fuzz::setLevel, 3.0f, 1.0f), "Error", kDist + "Fuzz/Fuzz", "level out of bounds, -60-0dB"},
        {"Fuzz octave below 0", on(&Fuzz::setOctaveLevel, -1.0f, 1.0f), "Error", kDist + "Fuzz/Fuzz", "knob value < 0.0"},
        {"Fuzz octave above 1", on(&Fuzz::setOctaveLevel, 2.0f, 1.0f), "Error", kDist + "Fuzz/Fuzz", "knob value > 1.0"},
        {"Fuzz octave traced", on(&Fuzz::setOctaveLevel, 0.5f, 1.0f), "Debug", "RUVO_Fuzz", "Octave(internal) set, 0.250000"},
        {"Greenbox gain above 1", on(&Greenbox::setGain, 1.5f, 1.0f), "Error", kDist + "Greenbox/Greenbox", "doh"},
        {"Greenbox gain below 0", on(&Greenbox::setGain, -0.1f, 1.0f), "Error", kDist + "Greenbox/Greenbox", "doh"},
        {"Greenbox mix below 0", on(&Greenbox::setMix, -1.0f, 1.0f), "Error", kDist + "Greenbox/Greenbox", "doh"},
        {"Greenbox mix above 1", on(&Greenbox::setMix, 1.5f, 1.0f), "Error", kDist + "Greenbox/Greenbox", "doh"},
        {"Greenbox tone above 1", on(&Greenbox::setTone, 2.0f, 1.0f), "Error", kDist + "Greenbox/Greenbox", "doh"},
        {"Greenbox tone below 0", on(&Greenbox::setTone, -0.5f, 1.0f), "Error", kDist + "Greenbox/Greenbox", "doh"},
        {"Orangebox gain above 1", on(&Orangebox::setGain, 1.5f, 1.0f), "Error", kDist + "Orangebox/Orangebox", "knob > 1.0f"},
        {"Orangebox gain below 0", on(&Orangebox::setGain, -1.0f, 1.0f), "Error", kDist + "Orangebox/Orangebox", "knob < 0.0f"},
        {"Orangebox tone above 1", on(&Orangebox::setTone, 1.2f, 1.0f), "Error", kDist + "Orangebox/Orangebox", "knob > 1.0f"},
        {"Orangebox tone below 0", on(&Orangebox::setTone, -0.5f, 1.0f), "Error", kDist + "Orangebox/Orangebox", "knob < 0.0f"},
        {"Ranger gain above 1", on(&Ranger::setGain, 1.5f, 1.0f), "Error", kDist + "Ranger/Ranger", "knob > 1.0f"},
        {"Ranger gain below 0", on(&Ranger::setGain, -0.2f, 1.0f), "Error", kDist + "Ranger/Ranger", "knob < 0.0f"},
        {"Ranger high trim above 1", [] { Ranger(kBlock, kRate, 1.0f).setHighTrim(1.5f); }, "Error", kDist + "Ranger/Ranger", "knob > 1.0f"},
        {"Ranger low trim below 0", [] { Ranger(kBlock, kRate, 1.0f).setLowTrim(-0.2f); }, "Error", kDist + "Ranger/Ranger", "knob < 0.0f"},
        {"Ranger high trim below 0", [] { Ranger(kBlock, kRate, 1.0f).setHighTrim(-0.2f); }, "Error", kDist + "Ranger/Ranger", "knob < 0.0f"},
        {"Ranger low trim above 1", [] { Ranger(kBlock, kRate, 1.0f).setLowTrim(1.5f); }, "Error", kDist + "Ranger/Ranger", "knob > 1.0f"},
        {"Yellowbox gain above 1", on(&Yellowbox::setGain, 1.2f, 1.0f), "Error", kDist + "Yellowbox/Yellowbox", "knob value > 1.0", 163},
        {"Yellowbox gain below 0", on(&Yellowbox::setGain, -0.1f, 1.0f), "Error", kDist + "Yellowbox/Yellowbox", "knob value < 0.0", 167},
        {"ModernBassOverdrive drive", [] { ModernBassOverdrive(kBlock, kRate, 1.0f).setDrive(0.5f, true); }, "Debug", "ModernBassOverdrive", "setDrive(0.50, 1)"},
        {"ModernBassOverdrive blend", on(&ModernBassOverdrive::setBlend, 0.25f, 1.0f), "Debug", "ModernBassOverdrive", "setBlend(0.25, 0)"},
        {"ModernBassOverdrive bass", on(&ModernBassOverdrive::setBass, 0.75f, 1.0f), "Debug", "ModernBassOverdrive", "setBass(0.75, 0)"},
        {"ModernBassOverdrive treble", on(&ModernBassOverdrive::setTreb, 1.0f, 1.0f), "Debug", "ModernBassOverdrive", "setTreb(1.00, 0)"},
        // The record carries the knob as it was passed, ahead of the tone stack's hold to 0..1.
        {"ModernBassOverdrive treble above 1, at once",
         [] { ModernBassOverdrive(kBlock, kRate, 1.0f).setTreb(1.5f, true); }, "Debug", "ModernBassOverdrive", "setTreb(1.50, 1)"},
        {"ModernBassOverdrive presence", on(&ModernBassOverdrive::setPres, 0.0f, 1.0f), "Debug", "ModernBassOverdrive", "setPres(0.00, 0)"},
        {"ModernBassOverdrive presence above 1", on(&ModernBassOverdrive::setPres, 1.5f, 1.0f), "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 1.500000"},
        {"ModernBassOverdrive presence below 0", on(&ModernBassOverdrive::setPres, -0.5f, 1.0f), "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = -0.500000"},
        {"GreenRussianBmp gain", on(&GreenRussianBmp::setGain, 0.5f, 1.0f), "Debug", "GreenRussianBmp", "setGain knob in: 0.500000"},
        {"GreenRussianBmp level", on(&GreenRussianBmp::setOutputLevel, 0.25f, 1.0f), "Debug", "GreenRussianBmp", "levelKnob in: 0.250000"},
        {"GreenRussianBmp blend", on(&GreenRussianBmp::setBlend, 0.75f, 1.0f), "Debug", "GreenRussianBmp", "setBlend knob in: 0.750000"},
        {"GreenRussianBmp tone", on(&GreenRussianBmp::setTone, 1.0f, 1.0f), "Debug", "GreenRussianBmp", "setTone knob in: 1.000000"},
        {"GreenRussianBmp mids",
         [] {
             GreenRussianBmp fuzz(kBlock, kRate, 1.0f);
             fuzz.setMidsKnob(0.25f);
         },
         "Debug", "GreenRussianBmp", "setMidsKnob knob in: 0.250000"},
        {"GreenRussianBmp gain 0, linear", on(&GreenRussianBmp::setGain, 0.0f, 1.0f), "Debug", "GreenRussianBmp", "gain value (linear): 0.089125"},
        {"GreenRussianBmp gain 1, linear", on(&GreenRussianBmp::setGain, 1.0f, 1.0f), "Debug", "GreenRussianBmp", "gain value (linear): 4.623810"},
        {"GreenRussianBmp level 1, linear", on(&GreenRussianBmp::setOutputLevel, 1.0f, 1.0f), "Debug", "GreenRussianBmp", "level value (linear): 3.548134"},
        {"RamsHeadBmp built", [] { RamsHeadBmp(kBlock, kRate, 2.0f); }, "Debug", "RamsHeadBmp", "inputScale: 2.000000"},
        {"RamsHeadBmp gain", on(&RamsHeadBmp::setGain, 1.5f, 1.0f), "Debug", "RamsHeadBmp", "setGain knob in: 1.500000"},
        {"RamsHeadBmp level", on(&RamsHeadBmp::setOutputLevel, 1.0f, 1.0f), "Debug", "RamsHeadBmp", "levelKnob in: 1.000000"},
        {"RamsHeadBmp level value", on(&RamsHeadBmp::setOutputLevel, 1.0f, 1.0f), "Debug", "RamsHeadBmp", "level value (linear): 3.548134"},
        {"RamsHeadBmp level value below 0", on(&RamsHeadBmp::setOutputLevel, -0.5f, 1.0f), "Debug", "RamsHeadBmp", "level value (linear): 0.000000"},
        {"RamsHeadBmp blend", on(&RamsHeadBmp::setBlend, 0.25f, 1.0f), "Debug", "RamsHeadBmp", "setBlend knob in: 0.250000"},
        {"RamsHeadBmp tone", on(&RamsHeadBmp::setTone, -1.0f, 1.0f), "Debug", "RamsHeadBmp", "setTone knob in: -1.000000"},
        {"JRockettDude drive above 1", on(&JRockettDude::setDrive, 2.0f), "Debug", "JRockettDude", "setDrive: 2.000000"},
        {"JRockettDude treble", on(&JRockettDude::setTreble, 0.5f), "Debug", "JRockettDude", "setTreble: 0.500000"},
        {"JRockettDude deep", on(&JRockettDude::setDeep, 0.25f), "Debug", "JRockettDude", "setDeep: 0.250000"},
        {"JRockettDude level", on(&JRockettDude::setLevel, -1.0f), "Debug", "JRockettDude", "setLevel: -1.000000"},
        {"KlonCentaur gain", on(&KlonCentaur::setGain, 0.5f), "Debug", "KlonCentaur", "Gain: knob=0.500, value=0.510, panel=5.50"},
        {"KlonCentaur gain above 1", on(&KlonCentaur::setGain, 1.5f), "Debug", "KlonCentaur", "Gain: knob=1.500, value=1.000, panel=14.50"},
        {"KlonCentaur gain below 0", on(&KlonCentaur::setGain, -1.0f), "Debug", "KlonCentaur", "Gain: knob=-1.000, value=0.000, panel=-8.00"},
        {"KlonCentaur gain NaN, as passed", on(&KlonCentaur::setGain, std::nanf("")), "Debug", "KlonCentaur", "Gain: knob=nan, value=0.000, panel=nan"},
        {"KlonCentaur treble", on(&KlonCentaurToneOutput::setTreble, 0.5f), "Debug", "KlonCentaurToneOutput", "Treble: knob=0.500, value=0.442, panel=5.50"},
        {"KlonCentaur output", on(&KlonCentaurToneOutput::setOutput, 1.0f), "Debug", "KlonCentaurToneOutput", "Output: knob=1.000, value=1.000, panel=10.00"},
        // The tone stage's records carry the knob and its panel figure as passed, ahead of the hold to 0..1.
        {"KlonCentaur output above 1", on(&KlonCentaurToneOutput::setOutput, 1.2f), "Debug", "KlonCentaurToneOutput", "Output: knob=1.200, value=1.000, panel=11.80"},
        {"KlonCentaur treble below 0", on(&KlonCentaurToneOutput::setTreble, -0.5f), "Debug", "KlonCentaurToneOutput", "Treble: knob=-0.500, value=0.000, panel=-3.50"},
        {"Lightspeed drive 0", on(&Lightspeed::setDrive, 0.0f), "Debug", "Lightspeed", "setDrive: knob=0.001, value=0.001, panel=1.01"},
        {"Lightspeed drive 1", on(&Lightspeed::setDrive, 1.0f), "Debug", "Lightspeed", "setDrive: knob=0.999, value=0.999, panel=9.99"},
        {"Lightspeed freq 0", on(&Lightspeed::setFreq, 0.0f), "Debug", "Lightspeed", "setFreq: knob=0.000, value=0.010, panel=1.00"},
        {"Lightspeed freq 0.6", on(&Lightspeed::setFreq, 0.6f), "Debug", "Lightspeed", "setFreq: knob=0.600, value=0.420, panel=6.40"},
        {"Lightspeed freq 1", on(&Lightspeed::setFreq, 1.0f), "Debug", "Lightspeed", "setFreq: knob=1.000, value=0.990, panel=10.00"},
        {"Lightspeed loudness 0", on(&Lightspeed::setLoudness, 0.0f), "Debug", "Lightspeed", "setLoudness: knob=0.000, value=0.000027, panel=1.00"},
        {"Lightspeed loudness 1", on(&Lightspeed::setLoudness, 1.0f), "Debug", "Lightspeed", "setLoudness: knob=1.000, value=0.970967, panel=10.00"},
        {"KlonCentaur treble just below 0", on(&KlonCentaurToneOutput::setTreble, -0.1f), "Debug", "KlonCentaurToneOutput", "Treble: knob=-0.100, value=0.000, panel=0.10"},
        {"KlonCentaur treble above 1", on(&KlonCentaurToneOutput::setTreble, 1.5f), "Debug", "KlonCentaurToneOutput", "Treble: knob=1.500, value=1.000, panel=14.50"},
        {"KlonCentaur output below 0", on(&KlonCentaurToneOutput::setOutput, -0.5f), "Debug", "KlonCentaurToneOutput", "Output: knob=-0.500, value=0.000, panel=-3.50"},
        // A NaN knob is recorded as passed, with the first endpoint the taper's lookup gives it.
        {"KlonCentaur treble NaN, as passed", on(&KlonCentaurToneOutput::setTreble, std::nanf("")), "Debug", "KlonCentaurToneOutput", "Treble: knob=nan, value=0.000, panel=nan"},
        {"KlonCentaur output NaN, as passed", on(&KlonCentaurToneOutput::setOutput, std::nanf("")), "Debug", "KlonCentaurToneOutput", "Output: knob=nan, value=0.000, panel=nan"},
        {"Plumes gain", on(&Plumes::setGain, 0.3f), "Debug", "Plumes", "setGain: knob=0.300, value=0.056, panel=3.70"},
        {"Plumes tone", on(&Plumes::setTone, 0.4f), "Debug", "Plumes", "setTone: knob=0.400, value=0.264, panel=4.60"},
        {"Plumes level", on(&Plumes::setLevel, 0.2f), "Debug", "Plumes", "setLevel: knob=0.200, value=0.099, panel=2.80"},
        {"Plumes mode", [] { Plumes(kBlock, kRate).setMode(1); }, "Debug", "Plumes", "setMode: mode=1"},
        {"Plumes mode above 2", [] { Plumes(kBlock, kRate).setMode(7); }, "Debug", "Plumes", "setMode: mode=2"},
        {"Plumes gain as received", on(&Plumes::setGain, 1.5f), "Debug", "Plumes", "setGain: knob=1.500, value=1.000, panel=14.50"},
        {"Plumes level as cleaned", on(&Plumes::setLevel, 1.5f), "Debug", "Plumes", "setLevel: knob=1.000, value=1.000, panel=10.00"},
        {"Plumes tone as received", on(&Plumes::setTone, -0.2f), "Debug", "Plumes", "setTone: knob=-0.200, value=0.000, panel=-0.80"},
        {"Octavia built", [] { Octavia(kBlock, kRate); }, "Debug", "RUVO_Octavia", "made it to constructor...."},
        {"Octavia mid gain", on(&Octavia::setMidEqGaindB, 3.0f), "Debug", "RUVO_Octavia", "mid gain is = 3.000000 dB"},
        {"Octavia mid gain NaN, as passed", on(&Octavia::setMidEqGaindB, std::nanf("")), "Debug", "RUVO_Octavia", "mid gain is = nan dB"},
        {"Octavia fuzz", on(&Octavia::setFuzz, 1.0f), "Debug", "RUVO_Octavia", "fuzz is = 1.000000"},
        {"Octavia fuzz tapered", on(&Octavia::setFuzz, 0.5f), "Debug", "RUVO_Octavia", "fuzz is = 0.300000"},
        {"Octavia level", on(&Octavia::setLevel, 1.0f), "Debug", "RUVO_Octavia", "volume is = 0.100000"},
        {"Octavia level tapered", on(&Octavia::setLevel, 0.5f), "Debug", "RUVO_Octavia", "volume is = 0.030000"},
        {"Octavia octave on", [] { Octavia(kBlock, kRate).setOctaveEn(true); }, "Debug", "RUVO_Octavia", "octave is enabled"},
        {"Octavia octave off", [] { Octavia(kBlock, kRate).setOctaveEn(false); }, "Debug", "RUVO_Octavia", "octave is disabled"},
        {"VariFuzz built", [] { VariFuzz(kBlock, kRate); }, "Debug", "RUVO_VariFuzz", "made it constructor...."},
        {"VariFuzz built, its source gain", [] { VariFuzz(kBlock, kRate); }, "Debug", "RUVO_VariFuzz",
         "Src Impedance Gain, 0.825780"},
        {"VariFuzz source 1",
         [] {
             VariFuzz fuzz(kBlock, kRate);
             fuzz.setSourceImpedance(1.0f);
         },
         "Debug", "RUVO_VariFuzz", "Src Impedance Gain, 0.337442"},
        {"VariFuzz gain 0", on(&VariFuzz::setGain, 0.0f), "Debug", "RUVO_VariFuzz", "gain is = 0.000000"},
        {"VariFuzz gain 1", on(&VariFuzz::setGain, 1.0f), "Debug", "RUVO_VariFuzz", "gain is = 1.000000"},
        // The record carries the tapered gain, not the knob: the two part between the ends.
        {"VariFuzz gain tapered", on(&VariFuzz::setGain, 0.5f), "Debug", "RUVO_VariFuzz", "gain is = 0.100000"},
        {"VariFuzz gain above 1", on(&VariFuzz::setGain, 1.5f), "Debug", "RUVO_VariFuzz", "gain is = 1.000000"},
        {"VariFuzz gain below 0", on(&VariFuzz::setGain, -0.5f), "Debug", "RUVO_VariFuzz", "gain is = 0.000000"},
        {"RoundFuzz built, its source gain", [] { RoundFuzz(kBlock, kRate); }, "Debug", "RUVO_VariFuzz",
         "Src Impedance Gain, 0.825780"},
        {"RoundFuzz gain as received", on(&RoundFuzz::setGain, 1.5f), "Debug", "RUVO_VariFuzz", "gain is = 1.500000"},
        {"RoundFuzz source 1",
         [] {
             RoundFuzz fuzz(kBlock, kRate);
             fuzz.setSourceImpedance(1.0f);
         },
         "Debug", "RUVO_VariFuzz", "Src Impedance Gain, 0.337442"},
        {"RationalExtended coefficient beyond the order", [] { RationalExtended().setDenominatorCoefficient(3, 0.5f); },
         "Error", "build/windows/bv-stomp-sdk/lib/dsp4-math/RationalExtended",
         "Attempted to modify denominator coefficient beyond order of polynomial.", 88},
        {"RationalExtended coefficient below 0", [] { RationalExtended().setDenominatorCoefficient(-1, 0.5f); },
         "Error", "build/windows/bv-stomp-sdk/lib/dsp4-math/RationalExtended",
         "Attempted to modify denominator coefficient beyond order of polynomial.", 88},
    });
}

// The Yellowbox flushes standard output after each of its knob records, and a knob inside its range,
// which logs nothing, flushes nothing; nor does a NaN knob, which fails both range tests.
TEST(DriveLogRecords, TheYellowboxFlushesStandardOutputAfterEachKnobRecord) {
    for (const float knob : {1.2f, -0.1f}) {
        EXPECT_TRUE(flushesStandardOutput(on(&Yellowbox::setGain, knob, 1.0f))) << knob;
    }
    for (const float knob : {1.0f, std::nanf("")}) {
        EXPECT_FALSE(flushesStandardOutput(on(&Yellowbox::setGain, knob, 1.0f))) << knob;
    }
}

// The large overdrive's waveshaper flushes standard output after its error record for an index
// past its order (or below 0); the index the drive sets, 2, records and flushes nothing.
TEST(DriveLogRecords, TheWaveshaperFlushesStandardOutputAfterItsIndexError) {
    for (const int index : {3, -1}) {
        EXPECT_TRUE(flushesStandardOutput([index] { RationalExtended().setDenominatorCoefficient(index, 0.5f); }))
            << index;
    }
    EXPECT_FALSE(flushesStandardOutput([] { RationalExtended().setDenominatorCoefficient(2, 0.5f); }));
}

// The Ranger's knob records, each of its three knobs past either end, flush standard output once
// logged; a knob at an end logs and flushes nothing.
TEST(DriveLogRecords, TheRangerFlushesStandardOutputAfterEachKnobRecord) {
    using Set = void (*)(Ranger&, float);
    const std::pair<const char*, Set> knobs[] = {
        {"gain", [](Ranger& r, float k) { r.setGain(k, false); }},
        {"low trim", [](Ranger& r, float k) { r.setLowTrim(k); }},
        {"high trim", [](Ranger& r, float k) { r.setHighTrim(k); }},
    };
    for (const auto& [name, set] : knobs) {
        const auto call = [set = set](float knob) {
            return [set, knob] {
                Ranger pedal(kBlock, kRate, 1.0f);
                set(pedal, knob);
            };
        };
        for (const float knob : {1.5f, -0.2f}) {
            EXPECT_TRUE(flushesStandardOutput(call(knob))) << name << " " << knob;
        }
        for (const float knob : {0.0f, 1.0f}) {
            EXPECT_FALSE(flushesStandardOutput(call(knob))) << name << " " << knob;
        }
    }
}

// The drives that hold their knobs to their ends without a word, or take them as they come, log
// nothing of their own (their tapers log their segments as they are built, the Rat's level follower
// its settings): built, each knob set past both ends and inside, at once and gliding, each switch past
// its positions, and a block. Palladium's tone stack, which holds its six knobs to 0..1, is among them,
// and so is the Ranger with its knobs inside 0..1 and its level in dB taken as it comes; the Rockman
// with every mode and effects selection, in and out of range, a block in each mode (its first-order
// shelves trace their designs as they are set); and the TubeDriver with both tube types and a reset.
TEST(DriveLogRecords, TheSilentlyClampingDrivesLogNothing) {
    std::vector<float> left(kBlock, 0.4f), right(kBlock, -0.2f), outL(kBlock), outR(kBlock);
    const float knobs[] = {-1.0f, 0.3f, 2.0f};
    const struct {
        const char* drive;
        std::function<void()> run;
    } drives[] = {
        {"BigFuzz",
         [&] {
             BigFuzz fuzz(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     fuzz.setOutputLevel(k, now);
                     fuzz.setGain(k, now);
                     fuzz.setTone(k, now);
                     fuzz.setBlend(k, now);
                     fuzz.setMidsSwitchState(static_cast<int>(k * 3.0f), now);
                 }
             }
             fuzz.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"BluesDriver",
         [&] {
             BluesDriver drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setGain(k, now);
                     drive.setTone(k, now);
                     drive.setLevel(k, now);
                 }
             }
             drive.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"DS1",
         [&] {
             DS1 drive(kBlock, kRate, 3, 10);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setDistortion(k, now);
                     drive.setTone(k, now);
                     drive.setLevel(k, now);
                 }
             }
             drive.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"KingOfTone",
         [&] {
             KingOfTone drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setGain(k, now);
                     drive.setTone(k, now);
                     drive.setPres(k, now);
                     drive.setVolume(k, now);
                 }
                 drive.setMode(static_cast<int>(k * 3.0f));
             }
             drive.process(left.data(), outL.data());
         }},
        {"PalladiumToneStack",
         [&] {
             PalladiumToneStack stack(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     stack.setBass(k, now);
                     stack.setTreble(k, now);
                     stack.setMidGain(k, now);
                     stack.setMidFreq(k, now);
                     stack.setPresence(k, now);
                     stack.setLevel(k, now);
                 }
             }
             stack.process(left.data(), outL.data());
         }},
        {"Rat",
         [&] {
             Rat drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setDistortion(k, now);
                     drive.setFilter(k, now);
                     drive.setVolume(k, now);
                 }
             }
             drive.process(left.data(), outL.data());
         }},
        {"SD1",
         [&] {
             SD1 drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setDrive(k, now);
                     drive.setTone(k, now);
                     drive.setLevel(k, now);
                 }
             }
             drive.process(left.data(), left.data() + kBlock, outL.data());
         }},
        {"SwordFuzz",
         [&] {
             SwordFuzz fuzz(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     fuzz.setLevel(k, now);
                     fuzz.setFuzz(k, now);
                     fuzz.setWeight(k, now);
                     fuzz.setTexture(k, now);
                     fuzz.setSquelch(k, now);
                     fuzz.setSharpness(k, now);
                 }
             }
             fuzz.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"Marrek",
         [&] {
             Marrek drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setToneA(k, now);
                     drive.setGainA(k, now);
                     drive.setToneB(k, now);
                     drive.setGainB(k, now);
                     drive.setBlendAmount(k, now);
                     drive.setLevel(k, now);
                 }
                 drive.setBlendMode(k > 0.0f);
                 drive.setBassBoostMode(k > 1.0f);
             }
             drive.process(left.data(), outL.data());
         }},
        {"RackPreamp",
         [&] {
             RackPreamp pre(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     pre.setPre(k, now);
                     pre.setLevel(k, now);
                     pre.setPost(k, now);
                 }
             }
             pre.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"ObsessiveDrive",
         [&] {
             ObsessiveDrive drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setDrive(k, now);
                     drive.setTone(k, now);
                     drive.setVolume(k, now);
                     drive.setBlend(k, now);
                 }
                 drive.setFilter(static_cast<int>(k));
             }
             drive.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"ZenDrive",
         [&] {
             ZenDrive drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setGain(k, now);
                     drive.setVoice(k, now);
                     drive.setTone(k, now);
                     drive.setVolume(k, now);
                 }
             }
             std::copy(left.begin(), left.end(), drive.getMonoBuffer());
             drive.process(drive.getMonoBuffer());
         }},
        {"Ranger within its knobs' range, its level in dB as it comes",
         [&] {
             Ranger drive(kBlock, kRate, 1.0f);
             for (const float k : {0.0f, 0.3f, 1.0f}) {
                 for (const bool now : {true, false}) {
                     drive.setGain(k, now);
                     drive.setOutputLevel(-120.0f + 160.0f * k, now);
                 }
                 drive.setHighTrim(k);
                 drive.setLowTrim(k);
             }
             drive.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        // Only a gain knob past 1 or below 0 is reported: the knob's own ends are not, and the
        // level takes any dB without a check, far past the control's -40 .. -8.5 dB.
        {"Yellowbox at its gain knob's ends and inside, its level in dB as it comes",
         [&] {
             Yellowbox drive(kBlock, kRate, 1.0f);
             for (const float k : {0.0f, 0.3f, 1.0f}) {
                 for (const bool now : {true, false}) {
                     drive.setGain(k, now);
                     drive.setOutputLevel(-120.0f + 160.0f * k, now);
                 }
             }
             drive.process(left.data(), right.data(), outL.data(), outR.data());
             drive.reset();
             drive.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"TCIntegratedPre",
         [&] {
             TCIntegratedPre pre(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     pre.setTreble(k, now);
                     pre.setTreblePot(k, now);
                     pre.setBass(k, now);
                     pre.setLevel(k, now);
                     pre.setStaticLevel(k, now);
                 }
             }
             pre.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"TCIntegratedPreStatic",
         [&] {
             TCIntegratedPreStatic pre(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     pre.setLevel(k, now);
                 }
             }
             pre.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"TimmyV3",
         [&] {
             TimmyV3 drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setGain(k, now);
                     drive.setBass(k, now);
                     drive.setTreble(k, now);
                     drive.setVolume(k, now);
                 }
                 drive.setBoost(k > 0.0f);
                 drive.selectClipperCurves(k > 1.0f);
             }
             drive.process(left.data(), outL.data());
         }},
        {"TubeScreamer",
         [&] {
             TubeScreamer drive(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setOverdrive(k, now);
                     drive.setTone(k, now);
                     drive.setLevel(k, now);
                     drive.setBlend(k, now);
                 }
             }
             drive.process(left.data(), right.data(), outL.data(), outR.data());
         }},
        {"Rockman",
         [&] {
             Rockman amp(kBlock, kRate);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     amp.setVolume(k, now);
                     amp.setInputGain(k, now);
                     amp.setMode(static_cast<int>(k * 3.0f), now);
                 }
                 amp.setEffects(static_cast<int>(k * 3.0f));
             }
             for (int mode = -1; mode <= 4; ++mode) {
                 amp.setMode(mode, true);
                 amp.process(left.data(), right.data(), outL.data(), outR.data());
             }
         }},
        {"TubeDriver",
         [&] {
             TubeDriver drive(kBlock, kRate, 1.0f);
             for (const float k : knobs) {
                 for (const bool now : {true, false}) {
                     drive.setOutLevel(k, now);
                     drive.setBias(k, now);
                     drive.setTubeDrive(k, now);
                     drive.setLoLevel(k, now);
                     drive.setHiLevel(k, now);
                 }
                 drive.setTubeType(k > 0.0f);
             }
             drive.process(left.data(), outL.data());
             drive.reset();
             drive.process(left.data(), outL.data());
         }},
    };
    for (const auto& d : drives) {
        vlx::testing::LogCapture capture;
        d.run();
        for (const auto& record : capture.records()) {
            // The only records are the shared stages' own as they are built: the tapers' segments,
            // the Rat's level follower's settings and the Rockman's first-order shelves' designs.
            EXPECT_TRUE(record.source == "TaperPiecewiseLinear" ||
                        (record.source == "AttackReleaseFilter" && std::string(d.drive) == "Rat") ||
                        (record.source == "FirstOrderShelf" && std::string(d.drive) == "Rockman"))
                << d.drive << ": " << vlx::testing::describe(record);
        }
    }
}

// Blumes, Plumes' sibling, logs nothing of its own (its control maps log their segments as they are
// built): built, every setter, a knob past its ends and a block.
TEST(DriveLogRecords, BlumesLogsNothingOfItsOwn) {
    vlx::testing::LogCapture capture;
    Blumes blumes(kBlock, kRate);
    for (const float knob : {0.3f, 1.5f, -0.2f}) {
        blumes.setGain(knob, true);
        blumes.setTone(knob, false);
        blumes.setLevel(knob, true);
    }
    blumes.setMode(7);
    std::vector<float> left(kBlock, 0.1f), right(kBlock, -0.1f);
    blumes.process(left.data(), right.data(), left.data(), right.data());
    for (const auto& record : capture.records()) {
        EXPECT_NE(record.source.find("Taper"), std::string::npos) << vlx::testing::describe(record);
    }
}

// The Orangebox limits its gain and tone knobs before it uses them: a knob past either end writes its
// one record and no other (the tone network, handed the knob already limited, has nothing to refuse).
// A NaN knob passes both tests unrecorded: as a gain it writes nothing at all, as a tone it reaches
// the tone network, which writes its own one record and takes position 0.
TEST(DriveLogRecords, TheOrangeboxLimitsItsKnobsBeforeUsingThem) {
    const std::string pedalSource = kDist + "Orangebox/Orangebox";
    const std::string toneSource = "Libraries/dsp4-math/OneDli";
    const struct {
        const char* name;
        void (Orangebox::*setter)(float, bool);
        float knob;
        const std::string& source;
        const char* text; // nullptr: no record
    } cases[] = {{"gain above 1", &Orangebox::setGain, 1.5f, pedalSource, "knob > 1.0f"},
                 {"gain below 0", &Orangebox::setGain, -1.0f, pedalSource, "knob < 0.0f"},
                 {"tone above 1", &Orangebox::setTone, 1.2f, pedalSource, "knob > 1.0f"},
                 {"tone below 0", &Orangebox::setTone, -0.5f, pedalSource, "knob < 0.0f"},
                 {"gain NaN", &Orangebox::setGain, std::nanf(""), pedalSource, nullptr},
                 {"tone NaN", &Orangebox::setTone, std::nanf(""), toneSource, "ctrl has invalid value = nan"}};
    for (const auto& c : cases) {
        Orangebox pedal(kBlock, kRate, 1.0f);
        for (const bool immediate : {true, false}) {
            vlx::testing::LogCapture capture;
            (pedal.*c.setter)(c.knob, immediate);
            const std::vector<vlx::testing::LogRecord> records = capture.records();
            const std::string last = records.empty() ? "no record" : vlx::testing::describe(records.back());
            ASSERT_EQ(records.size(), c.text == nullptr ? 0u : 1u) << c.name << ": " << last;
            if (c.text != nullptr) {
                EXPECT_TRUE(vlx::testing::holdsRecord(records, "Error", c.source, c.text)) << c.name;
            }
        }
    }
}

// A refused knob's record names the line of the pedal's setter that refused it: both ends of one
// knob come from its one check, and each knob (the Orangebox's gain and tone, the Ranger's gain and
// two trims) from a line of its own. A line taken inside the shared check would give each end a line
// of the helper's file under the pedal's source, the same for every knob.
TEST(DriveLogRecords, AKnobRecordNamesItsSettersLine) {
    using Site = std::pair<std::string, int>; // the record's source and line
    const auto siteOf = vlx::testing::siteOfOnlyRecord;
    const struct {
        const char* name;
        std::function<void(float)> set;
    } knobs[] = {
        {"Orangebox gain", [](float k) { Orangebox(kBlock, kRate, 1.0f).setGain(k, true); }},
        {"Orangebox tone", [](float k) { Orangebox(kBlock, kRate, 1.0f).setTone(k, true); }},
        {"Ranger gain", [](float k) { Ranger(kBlock, kRate, 1.0f).setGain(k, true); }},
        {"Ranger high trim", [](float k) { Ranger(kBlock, kRate, 1.0f).setHighTrim(k); }},
        {"Ranger low trim", [](float k) { Ranger(kBlock, kRate, 1.0f).setLowTrim(k); }},
    };
    std::vector<Site> sites;
    for (const auto& knob : knobs) {
        const Site above = siteOf([&] { knob.set(1.5f); });
        const Site below = siteOf([&] { knob.set(-0.5f); });
        ASSERT_GT(above.second, 0) << knob.name;
        EXPECT_EQ(above, below) << knob.name;
        for (const Site& other : sites) {
            EXPECT_NE(above, other) << knob.name;
        }
        sites.push_back(above);
    }
}

// The boost writes exactly one "Error" record for a gain past either end of 0..10 dB, at once or
// gliding, and none for a gain inside, its two ends included; its blocks write none.
TEST(DriveLogRecords, TheBoostRecordsEachGainPastItsEndsOnce) {
    const struct {
        float db;
        const char* text; // nullptr: no record
    } cases[] = {{-3.0f, "Knob value received for gain is below 0.000000"},
                 {-0.001f, "Knob value received for gain is below 0.000000"},
                 {12.0f, "Knob value received for gain is above 10.000000"},
                 {10.001f, "Knob value received for gain is above 10.000000"},
                 {0.0f, nullptr},
                 {10.0f, nullptr},
                 {4.5f, nullptr}};
    for (const auto& c : cases) {
        Boost boost(kBlock, kRate);
        for (const bool immediate : {true, false}) {
            vlx::testing::LogCapture capture;
            boost.setGain(c.db, immediate);
            std::vector<float> left(kBlock, 0.5f), right(kBlock, -0.5f);
            boost.process(left.data(), right.data(), left.data(), right.data());
            const std::vector<vlx::testing::LogRecord> records = capture.records();
            if (c.text == nullptr) {
                EXPECT_TRUE(records.empty()) << c.db << ": " << vlx::testing::describe(records.front());
                continue;
            }
            ASSERT_EQ(records.size(), 1u) << c.db;
            EXPECT_TRUE(vlx::testing::holdsRecord(records, "Error", "Boost", c.text)) << c.db;
        }
    }
}

// The Ram's head's mids switch writes no record, whichever position it takes; the Rangemaster writes
// none at all: its level past either end of 0..1, and its blocks, quiet and loud enough to drive the
// bias to its limit.
TEST(DriveLogRecords, TheMidsSwitchAndTheRangemasterLogNothing) {
    RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
    Rangemaster booster(kBlock, kRate);
    vlx::testing::LogCapture capture;
    for (const int state : {0, 1, 2, 7, -1}) {
        fuzz.setMidsSwitchState(state);
    }
    for (const float out : {-0.5f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        for (const bool immediate : {true, false}) {
            booster.setOut(out, immediate);
        }
    }
    for (const float level : {0.0f, 0.05f, 0.9f}) {
        std::vector<float> block(kBlock, level), out(kBlock);
        booster.process(block.data(), out.data());
    }
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

// The bass overdrive's level setter writes no record, whatever its knob (inside or past either end)
// and flag, while its other setters trace theirs.
TEST(DriveLogRecords, TheBassOverdrivesLevelLogsNothing) {
    ModernBassOverdrive drive(kBlock, kRate, 1.0f);
    vlx::testing::LogCapture capture;
    for (const float level : {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f}) {
        for (const bool immediate : {true, false}) {
            drive.setLevel(level, immediate);
        }
    }
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
    drive.setBlend(0.5f, false);
    EXPECT_EQ(capture.records().size(), 1u);
}

// The JRockettDude's four setters each trace the knob as passed, once, and report nothing: a knob past
// either end is held to 0..1 without an error or a warning, at once or gliding, and a block writes
// none either (the tapers' own traces of the segment they read aside).
TEST(DriveLogRecords, TheJRockettDudeTracesEachKnobAndReportsNoError) {
    const struct {
        void (JRockettDude::*setter)(float, bool);
        const char* format;
    } setters[] = {{&JRockettDude::setDrive, "setDrive: %f"},
                   {&JRockettDude::setTreble, "setTreble: %f"},
                   {&JRockettDude::setDeep, "setDeep: %f"},
                   {&JRockettDude::setLevel, "setLevel: %f"}};
    JRockettDude drive(kBlock, kRate);
    for (const auto& s : setters) {
        for (const float knob : {-1.0f, 0.5f, 2.0f}) {
            for (const bool immediate : {true, false}) {
                vlx::testing::LogCapture capture;
                (drive.*s.setter)(knob, immediate);
                char text[64];
                std::snprintf(text, sizeof text, s.format, static_cast<double>(knob));
                int own = 0;
                for (const auto& record : capture.records()) {
                    EXPECT_EQ(record.level, "Debug") << text << (immediate ? ", at once: " : ", gliding: ")
                                                     << vlx::testing::describe(record);
                    own += record.source == "JRockettDude" ? 1 : 0;
                }
                EXPECT_EQ(own, 1) << text;
                EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", "JRockettDude", text)) << text;
            }
        }
    }
    vlx::testing::LogCapture capture;
    std::vector<float> left(kBlock, 0.6f), right(kBlock, -0.1f);
    drive.process(left.data(), right.data(), left.data(), right.data());
    for (const auto& record : capture.records()) {
        EXPECT_TRUE(record.level == "Debug" && record.source == "TaperPiecewiseLinear")
            << "block: " << vlx::testing::describe(record);
    }
}

// The JRockettDude's clipping stages report nothing when their feedback pieces and output curve are
// read past their intervals (the outer rows take over): blocks far louder than the pieces' +-3000 and
// the output curve's +-3.294, at both ends of the drive and deep knobs. The only records are the
// tapers' traces of the segments they read once a block.
TEST(DriveLogRecords, TheJRockettDudeClippingStagesReportNothingPastTheirCurves) {
    std::vector<float> loud(kBlock), out(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        loud[static_cast<std::size_t>(i)] = (i % 2 == 0 ? 2e4f : -2e4f) * static_cast<float>(1 + i % 5);
    }
    for (const float knob : {0.0f, 1.0f}) {
        JRockettDudeDriveStage drive(kBlock, kRate);
        JRockettDudeDeepStage deep(kBlock, kRate);
        drive.setDrive(knob, true);
        deep.setDeep(knob, true);
        vlx::testing::LogCapture capture;
        for (int b = 0; b < 8; ++b) {
            std::vector<float> in = loud;
            drive.process(in.data(), out.data());
            deep.process(in.data(), out.data());
        }
        ASSERT_FALSE(capture.records().empty()) << "the tapers' readings are captured";
        for (const auto& record : capture.records()) {
            EXPECT_TRUE(record.level == "Debug" && record.source == "TaperPiecewiseLinear")
                << "knob " << knob << ": " << vlx::testing::describe(record);
        }
    }
}

// The Ram's head logs the linear gain its knob gives: 0.08913 at 0 and 7.328 at 1, along the "t10" law.
TEST(DriveLogRecords, RamsHeadLogsItsLinearGain) {
    const auto loggedGain = [](float knob) {
        RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
        vlx::testing::LogCapture capture;
        fuzz.setGain(knob, true);
        const std::string prefix = "gain value (linear): ";
        for (const auto& record : capture.records()) {
            if (record.source == "RamsHeadBmp" && record.text.rfind(prefix, 0) == 0) {
                return std::stod(record.text.substr(prefix.size()));
            }
        }
        ADD_FAILURE() << "no gain record at knob " << knob;
        return 0.0;
    };
    // Half a unit of each figure's last digit, plus the record's own rounding to six decimals.
    EXPECT_NEAR(loggedGain(0.0f), 0.08913, 0.000005 + 0.0000005);
    EXPECT_NEAR(loggedGain(1.0f), 7.328, 0.0005 + 0.0000005);
    // Between them the "t10" law, (81^k - 1) / 80 of the way: a tenth of it at knob 0.5, 0.813037; a
    // straight line from end to end would give 3.7087 there, a "t20" law 1.54.
    EXPECT_NEAR(loggedGain(0.5f), 0.0891251 + 0.1 * (7.3282453 - 0.0891251), 0.0000005 + 0.0000005);
    EXPECT_NEAR(loggedGain(0.25f), 0.0891251 + (3.0 - 1.0) / 80.0 * (7.3282453 - 0.0891251), 0.0000005 + 0.0000005);
}

} // namespace
