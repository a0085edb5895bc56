// The records the model units log: each control's init and set handler traces the control's
// label, the step and the value under the unit's class name; a rate unit refuses a tap time that
// is not above 0 with an error of its own source and line; the database warns of an id it has not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AmpControlLabels.h"
#include "LogCapture.h"
#include "UnitRig.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/ConvolutionEffect/ReverbConvolverPool.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

// Builds registered units from one shared database, drives their controls through init or set, and
// compares the log records captured meanwhile with the level, source and text expected. Single
// controls go through unitrig::applyTo; whole units go through setArchive, where the order of the
// records counts as well. Where a LogCapture is opened decides what is heard: after the build for
// handler tests, before it for tests about building. The database and the convolver pool are
// shared by the tests, so those that use the pool need it empty at the start and take their
// convolver out again at the end.
constexpr int kBlockSize = 64;
// The tests build at this rate apart from the Rockerverb one, which asks for 48000 on purpose.
// With blocks of 64 samples a block lasts about 1.45 ms, the figure behind the block counts of the
// tests that process sound.
constexpr float kSampleRate = 44100.0f;

// The database is built at the first call and lives until the program ends, so the tests share
// one. Sharing does no harm to their independence, because create makes a new unit at each call
// and the controls a test moves belong to that unit. What create returns is owned by the caller,
// which is why it goes straight into a unique_ptr.
AcdDspUnitDatabase& database() {
    static AcdDspUnitDatabase instance;
    return instance;
}

// One row stands for one handler call and one record expected from it. A call that logs several
// records gets several rows: switching brightsw of ACD_SeprenSablin61RW on by set has a row for
// "bright enabled, set" and another for "bright enabled". A row does not say that nothing else is
// logged.
struct HandlerCase {
    const char* unit;
    const char* control;
    // The alternative held here has to suit the parameter: 0.5f for a float, 1 for an int, true
    // for a switch. Texts are spelled std::string("bass") because a bare literal is a char
    // pointer, which turns into bool by a standard conversion but into std::string only by a
    // user-defined one.
    vlx::WireValueVariant value;
    // True sends the value through the parameter's init path, false through its set path. Both
    // paths take the same value, and the trace tells them apart by the word before the comma:
    // "Gain init, 0.500000" against "Gain set, 0.500000".
    bool byInit;
    // The rows use "Debug" for traces and "Warn" or "Error" where a unit or its algorithm
    // complains of the value. One call can give both, as with hold 2 on ACD_HoldDelay, which has a
    // Debug row for its trace and an Error row for the refusal.
    std::string level;
    std::string source; // the tag of a trace, the source of an error
    // The whole message, with the value in its printed form. A float has six decimals, so 0.25
    // reads "0.250000" and -12 reads "-12.000000"; an int or a switch is a whole number, so true
    // reads "1"; a text stands as it was given.
    std::string text;
    // The source line the record is expected to carry; rows that name none pass 0. It separates
    // two paths that log the same text: for ACD_VibratoVB2 the refusal comes from 130 by set and
    // from 140 by init. When code moves in a unit or algorithm that has such rows, these figures
    // have to move with it.
    int line = 0;
};

// The unit's class name is appended to this to form the source of its tap-time refusal, which is a
// path and not the bare class name that its traces carry. It is a std::string because the + in the
// table needs one string object; two literals cannot be added.
const std::string kModulation = "app/bv-stomp-sdk/lib/dsp4-acd/Acds/modulation/";
// The same prefix for the synths, whose refusals come from the pitch folder.
const std::string kPitch = "app/bv-stomp-sdk/lib/dsp4-acd/Acds/pitch/";
// NaN compares false with everything. A check written as "value <= 0" would let it through, while
// "not (value > 0)" refuses it, so the rows with this value hold the units to the second form.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The rows are independent of one another: each builds a unit of its own, so a value left by one
// row cannot change what the next one logs, and rows can be added or reordered freely. The table
// names the expectation in full and the loop below has no special cases.
TEST(UnitLogRecords, HandlersLogTheirRecords) {
    // The first row reads: build ACD_AC30BrilliantCabIR, put 0.25 into "treble" through set, and
    // expect a Debug record of source ACD_AC30BrilliantCabIR with the text "Treble set, 0.250000".
    // The traces show the value as it was given, even when it is far outside what the algorithm
    // takes: 1000 for filter2gaindb is expected as "1000.000000".
    const HandlerCase cases[] = {
        {"ACD_AC30BrilliantCabIR", "treble", 0.25f, false, "Debug", "ACD_AC30BrilliantCabIR", "Treble set, 0.250000"},
        {"ACD_Lirrow", "gain", 0.5f, true, "Debug", "ACD_Lirrow", "Gain init, 0.500000"},
        {"ACD_LirrowKV", "strdynfreq", 0.75f, false, "Debug", "ACD_LirrowKV", "StrDynFreq set, 0.750000"},
        {"ACD_AcousticSimRW", "prefilttype", 1, true, "Debug", "ACD_AcousticSimRW", "PreFiltType init, 1"},
        {"ACD_Ampeg66B15", "volume", 0.5f, true, "Debug", "ACD_Ampeg66B15", "Volume init, 0.500000"},
        {"ACD_Ampeg66B15CabIR", "bass", 0.5f, false, "Debug", "ACD_Ampeg66B15CabIR", "Bass set, 0.500000"},
        {"ACD_Ampeg66B15KVACD", "gain", 0.5f, true, "Debug", "ACD_Ampeg66B15KVACD", "Gain init, 0.500000"},
        {"ACD_Ampeg66B15", "inputjack", std::string("bass"), true, "Debug", "ACD_Ampeg66B15", "InputJack init, bass"},
        {"ACD_Ampeg66B15", "inputjack", std::string("bass"), false, "Debug", "ACD_Ampeg66B15", "InputJack set, bass"},
        {"ACD_Tolliver57RW", "presence", 0.5f, true, "Debug", "ACD_Tolliver57RW", "Presence init, 0.500000"},
        {"ACD_Tolliver57RW", "bias", 0.5f, false, "Debug", "ACD_Tolliver57RW", "Bias set, 0.500000"},
        {"ACD_Tolliver57RW", "sag", 1, true, "Debug", "ACD_Tolliver57RW", "Sag init, 1"},
        {"ACD_BE100", "mastervolume", 0.5f, true, "Debug", "ACD_BE100", "MasterVolume init, 0.500000"},
        {"ACD_BE100KV", "presence", 0.5f, false, "Debug", "ACD_BE100KV", "Presence set, 0.500000"},
        {"ACD_Dorrick59", "blend", 0.5f, true, "Debug", "ACD_Dorrick59", "Blend init, 0.500000"},
        {"ACD_DorrickTVKV", "bias", 0.5f, false, "Debug", "ACD_DorrickTVKV", "Bias set, 0.500000"},
        {"ACD_HarwickDriveCabIR", "leadgain", 0.5f, true, "Debug", "ACD_HarwickDriveCabIR", "LeadGain init, 0.500000"},
        {"ACD_HarwickDriveCabIR", "tonestackbypass", true, true, "Debug", "ACD_HarwickDriveCabIR", "TonestackBypass init, 1"},
        {"ACD_HarwickDriveCabIR", "leadmaster", 0.5f, false, "Debug", "ACD_HarwickDriveCabIR", "LeadMaster set, 0.500000"},
        {"ACD_PellumIVKV", "mastervolume", 0.5f, false, "Debug", "ACD_PellumIVKV", "MasterVolume set, 0.500000"},
        {"ACD_DiezelVh4Ch3", "deep", 0.5f, false, "Debug", "ACD_DiezelVh4Ch3", "Deep set, 0.500000"},
        {"ACD_HiwattDR103CanMod", "normalvolume", 0.5f, true, "Debug", "ACD_HiwattDR103CanMod", "NormalVolume init, 0.500000"},
        {"ACD_JC120", "bright", true, true, "Debug", "ACD_JC120", "Bright init, 1"},
        {"ACD_MorvelReverb65NoFx", "brightsw", true, true, "Debug", "ACD_MorvelReverb65NoFx", "BrightSw init, 1"},
        {"ACD_MorvelReverb65Normal", "brightsw", true, false, "Debug", "ACD_MorvelReverb65Normal", "BrightSw set, 1"},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", "reverbmute", true, false, "Debug", "ACD_MorvelReverb65VibratoCabIRConvRvb", "ReverbMute set, 1"},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", "tremolomute", false, true, "Debug", "ACD_MorvelReverb65VibratoCabIRConvRvb", "TremoloMute init, 0"},
        {"ACD_CorvintAmp6L6GreenHalfCabIR", "low", 0.5f, true, "Debug", "ACD_CorvintAmp6L6GreenHalfCabIR", "Low init, 0.500000"},
        {"ACD_CorvintAmp6L6GreenHalfCabIR", "resonance", 0.5f, false, "Debug", "ACD_CorvintAmp6L6GreenHalfCabIR", "Resonance set, 0.500000"},
        {"ACD_JC120KV", "bright", true, false, "Debug", "ACD_JC120KV", "Bright set, 1"},
        {"ACD_JC120RW", "treb", 0.5f, true, "Debug", "ACD_JC120RW", "Treb init, 0.500000"},
        {"ACD_JubileeClipKV", "rhythmclip", true, true, "Debug", "ACD_JubileeClipKV", "RhythmClip init, 1"},
        {"ACD_Kelderan65", "sag", 1, true, "Debug", "ACD_Kelderan65", "Sag init, 1"},
        {"ACD_Kelderan7W3", "speed", 0.2f, true, "Debug", "ACD_Kelderan7W3", "Speed init, 0.200000"},
        {"ACD_StudioTubePreamp", "midfreq", 0.5f, true, "Debug", "ACD_StudioTubePreamp", "Midfreq init, 0.500000"},
        {"ACD_SuperDorrick", "midfreq", 0.5f, false, "Debug", "ACD_SuperDorrick", "MidFreq set, 0.500000"},
        {"ACD_SuperDorrick", "deep", true, true, "Debug", "ACD_SuperDorrick", "Deep init, 1"},
        {"ACD_SuperDorrickVintage", "brightsw", true, false, "Debug", "ACD_SuperDorrickVintage", "BrightSw set, 1"},
        {"ACD_AlcornRW", "sag", 2, true, "Debug", "ACD_AlcornRW", "Sag init, 2"},
        {"ACD_Quenby", "sag", 1, false, "Debug", "ACD_Quenby", "Sag set, 1"},
        {"ACD_Ga15RvtRW", "gain", 0.5f, true, "Debug", "ACD_Ga15RvtRW", "Gain init, 0.500000"},
        {"ACD_Ga15RvtRW", "sag", 1, false, "Debug", "ACD_Ga15RvtRW", "Sag set, 1"},
        {"ACD_Ga15RvtRW", "reverbchannelonly", true, true, "Debug", "ACD_Ga15RvtRW", "ReverbChannelOnly init, 1"},
        {"ACD_Or120", "gain", 0.5f, true, "Debug", "ACD_Or120", "Gain init, 0.500000"},
        {"ACD_Or120KV", "sag", 1, true, "Debug", "ACD_Or120KV", "Sag init, 1"},
        {"ACD_Or120RW", "mastervolume", 0.5f, false, "Debug", "ACD_Or120RW", "MasterVolume set, 0.500000"},
        {"ACD_BV59Dorrick", "brightvolume", 0.5f, true, "Debug", "ACD_BV59Dorrick", "BrightVolume init, 0.500000"},
        {"ACD_BVDorrickTV", "bright", false, false, "Debug", "ACD_BVDorrickTV", "Bright set, 0"},
        {"ACD_BVWrennet57", "volume", 0.5f, false, "Debug", "ACD_BVWrennet57", "Volume set, 0.500000"},
        {"ACD_BVCust59Dorrick", "brightvolume", 0.5f, false, "Debug", "ACD_BVCust59Dorrick", "BrightVolume set, 0.500000"},
        {"ACD_SICBVS", "sicid", std::string("None"), true, "Debug", "ACD_SICBVS", "SICID init, None"},
        {"ACD_SICBVS", "sicid", std::string("None"), false, "Debug", "ACD_SICBVS", "SICID set, None"},
        // Figures beyond the ones the label tables below show: other list items, negative values, the
        // selectors at their ends, an algorithm's own record of the value.
        {"ACD_CryBabyQ535", "freqrange", std::string("High Mid"), false, "Debug", "ACD_CryBabyQ535", "FreqRange set, High Mid"},
        {"ACD_CryBabyQ535", "inductor", std::string("Halo"), false, "Debug", "ACD_CryBabyQ535", "Inductor set, Halo"},
        {"ACD_CryBabyQ535", "inductor", std::string("Red"), true, "Debug", "ACD_CryBabyQ535", "Inductor init, Red"},
        {"ACD_NotchFilter", "cutdb", -12.0f, true, "Debug", "ACD_NotchFilter", "CutDB init, -12.000000"},
        {"ACD_ChromeGate", "threshold", -30.0f, true, "Debug", "ACD_ChromeGate", "Threshold init, -30.000000"},
        {"ACD_ExternalCab", "outputlevel", -18.0f, false, "Debug", "ACD_ExternalCab", "OutputLevel set, -18.000000"},
        {"ACD_UA1176", "ratio", std::string("4+8"), true, "Debug", "ACD_UA1176", "Ratio init, 4+8"},
        {"ACD_CompressorSimpleSoftKnee", "ratiodb", std::string("3:1"), true, "Debug", "ACD_CompressorSimpleSoftKnee", "RatioDB init, 3:1"},
        {"ACD_ExternalCab", "sicid", std::string("None"), true, "Debug", "ACD_ExternalCab", "SICID init, None"},
        {"ACD_CompressorSimpleSoftKnee", "displaygainreductiondb", -3.0f, true, "Debug", "ACD_CompressorSimpleSoftKnee", "DisplayGainReductionDB init, -3.000000"},
        {"ACD_DynamicDelay", "attenuationdb", -6.0f, true, "Debug", "ACD_DynamicDelay", "AttenuationDB init, -6.000000"},
        {"ACD_EchoplexEP3", "sustain", 0.5f, false, "Debug", "Echoplex", "sustain set, 0.500000"},
        {"ACD_EchoplexEP3Stereo", "bias", 0.5f, true, "Debug", "Echoplex", "feedback limit init, 0.600000"},
        {"ACD_BoilerPlateDelayFilter", "level", -30.0f, true, "Debug", "ACD_BoilerPlateDelayFilter", "Level init, -30.000000"},
        {"ACD_BoilerPlateTapeLite", "wetlvl", -30.0f, false, "Debug", "ACD_BoilerPlateTapeLite", "WetLvl set, -30.000000"},
        {"ACD_DuckingDelay", "level", -30.0f, true, "Debug", "ACD_DuckingDelay", "Level init, -30.000000"},
        {"ACD_DuckingDelay", "sensitivity", -30.0f, false, "Debug", "ACD_DuckingDelay", "Sensitivity set, -30.000000"},
        {"ACD_Ravell", "speedmode", -1, true, "Debug", "ACD_Ravell", "SpeedMode init, -1"},
        {"ACD_Ravell", "pitchshift", -12, false, "Debug", "ACD_Ravell", "PitchShift set, -12"},
        {"ACD_HoldDelay", "hold", 2, false, "Debug", "ACD_HoldDelay", "Hold set, 2"},
        {"ACD_HoldDelayStereo", "hold", 2, false, "Debug", "ACD_HoldDelayStereo", "Hold set, 2"},
        // The line refuses a hold other than 0 or 1 with its own error, in both forms.
        {"ACD_HoldDelay", "hold", 2, false, "Error", "Libraries/dsp4-math/XFadeDelay", "Invalid hold set"},
        {"ACD_HoldDelayStereo", "hold", -1, true, "Error", "Libraries/dsp4-math/XFadeDelay", "Invalid hold set"},
        {"ACD_MultitapDelay", "mode", 7, false, "Debug", "ACD_MultitapDelay", "Mode set, 7"},
        {"ACD_SpaceEcho", "mode", 9, false, "Debug", "ACD_SpaceEcho", "Mode set, 9"},
        {"ACD_SpaceEchoStereo", "mode", 9, false, "Debug", "ACD_SpaceEchoStereo", "Mode set, 9"},
        {"ACD_GuitarSynth", "preset", 16, true, "Debug", "ACD_GuitarSynth", "Preset init, 16"},
        {"ACD_StepTremolo", "step1gaindb", -50.0f, true, "Debug", "ACD_StepTremolo", "Step1GainDB init, -50.000000"},
        {"ACD_Ga15Reverb", "drylevel", -30.0f, true, "Debug", "ACD_Ga15Reverb", "DryLevel init, -30.000000"},
        {"ACD_SpectralReverb", "pitch", -12, true, "Debug", "ACD_SpectralReverb", "Pitch init, -12"},
        // What the algorithms log of a value the unit forwards as it comes.
        {"ACD_MonsterLite", "midfreq", 10.0f, false, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 10.000000"},
        {"ACD_MonsterLite", "midfreq", 20500.0f, true, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 20500.000000"},
        {"ACD_GK800RBKV", "midfreq", 25000.0f, false, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 25000.000000"},
        {"ACD_GK800RBKV", "midfreq", 10.0f, true, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 10.000000"},
        {"ACD_StudioTubePreamp", "midfreq", 10.0f, true, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQDouble", "unexpected valueHz == 10.000000"},
        {"ACD_StudioTubePreampRW", "midfreq", 25000.0f, false, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQDouble", "unexpected valueHz == 25000.000000"},
        {"ACD_SVTBlueLine", "midfreqlowmidhi", std::string("mid"), false, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid mid setting = mid", 141},
        {"ACD_SVTBlueLineKV", "midfreqlowmidhi", std::string("mid"), true, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLineKV", "invalid mid setting = mid", 140},
        {"ACD_SVTBlueLineCabIR", "ultralo", std::string(""), false, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid setUltraLo setting = ", 110},
        {"ACD_Ampeg66B15", "inputjack", std::string("Guitar"), false, "Warn", "Libraries/dsp4-algorithms/amp/Ampeg66B15/Ampeg66B15", "invalid inputJack, Guitar"},
        {"ACD_CompressorSimple", "comppreset", 7, false, "Error", "Libraries/dsp4-algorithms/dynamicRange/CompressorSimple/CompressorSimple", "invalid compressor preset"},
        {"ACD_CompressorSimpleSoftKnee", "ratiodb", std::string("3:1"), false, "Error", "Libraries/dsp4-algorithms/dynamicRange/CompressorSimpleSoftKnee/CompressorSimpleSoftKnee", "Invalid ratioDB setting, 3:1"},
        {"ACD_NoiseGatePalomar", "thresholddb", 3.0f, false, "Warn", "Libraries/dsp4-algorithms/dynamicRange/NoiseGate/NoiseGate", "invalid value- thresh must be under 0dB: 3.000000"},
        {"ACD_ExternalCab", "sicid", std::string("Nope"), true, "Error", "Libraries/dsp4-algorithms/utility/SICBVS/SICBVS", "Invalid SIC string. Double check input string against those in SICBVS::setSICIDList: Nope"},
        // The bright switch reaches the algorithm without the init flag from both handlers: an init
        // logs the set records too, each followed by the switch's state.
        {"ACD_SeprenSablin61RW", "brightsw", true, false, "Debug", "RUVO_SeprenSablin61", "bright enabled, set"},
        {"ACD_SeprenSablin61RW", "brightsw", true, false, "Debug", "RUVO_SeprenSablin61", "bright enabled"},
        {"ACD_SeprenSablin61RW", "brightsw", true, true, "Debug", "RUVO_SeprenSablin61", "bright enabled, set"},
        {"ACD_SeprenSablin61RW", "brightsw", true, true, "Debug", "RUVO_SeprenSablin61", "bright enabled"},
        {"ACD_SeprenSablin61RW", "brightsw", false, false, "Debug", "RUVO_SeprenSablin61", "bright disabled, set"},
        {"ACD_SeprenSablin61RW", "brightsw", false, false, "Debug", "RUVO_SeprenSablin61", "bright disabled"},
        {"ACD_SeprenSablin61RW", "brightsw", false, true, "Debug", "RUVO_SeprenSablin61", "bright disabled, set"},
        {"ACD_SeprenSablin61RW", "brightsw", false, true, "Debug", "RUVO_SeprenSablin61", "bright disabled"},
        {"ACD_WhammyV5Detune", "pitch", std::string("Deep"), true, "Debug", "ACD_WhammyV5Detune", "Pitch init, Deep"},
        // The parameter's own trace comes first on either path.
        {"ACD_Lirrow", "gain", 0.5f, true, "Debug", "Parameter", "In Parameter::init"},
        {"ACD_Lirrow", "gain", 0.5f, false, "Debug", "Parameter", "In Parameter::set"},
        // The analog vibrato hands its bypass to its algorithm and still logs the base's records.
        {"ACD_VibratoVB2", "bypass", true, false, "Debug", "DspUnitBypassStereo", "Bypass set, 1"},
        {"ACD_VibratoVB2", "bypass", false, true, "Debug", "DspUnitBypassStereo", "Bypass init, 0"},
        // A tap time not above 0 is refused under the unit's source, at the line of its path.
        {"ACD_VibratoVB2", "tapTime", 0.0f, false, "Error", kModulation + "ACD_VibratoVB2", "nonsense value detected", 130},
        {"ACD_VibratoVB2", "tapTime", -1.0f, true, "Error", kModulation + "ACD_VibratoVB2", "nonsense value detected", 140},
        {"ACD_JC120VibratoEffect", "tapTime", 0.0f, false, "Error", kModulation + "ACD_JC120VibratoEffect", "nonsense value detected", 133},
        {"ACD_JC120VibratoEffect", "tapTime", kNaN, true, "Error", kModulation + "ACD_JC120VibratoEffect", "nonsense value detected", 143},
        {"ACD_UniVibe", "tapTime", 0.0f, false, "Error", kModulation + "ACD_UniVibe", "nonsense value detected", 178},
        {"ACD_UniVibe", "tapTime", 0.0f, true, "Error", kModulation + "ACD_UniVibe", "nonsense value detected", 188},
        {"ACD_UniVibe", "tapTime", -1.0f, false, "Error", kModulation + "ACD_UniVibe", "nonsense value detected", 178},
        {"ACD_UniVibe", "tapTime", -1.0f, true, "Error", kModulation + "ACD_UniVibe", "nonsense value detected", 188},
        {"ACD_Ossiter", "tapTime", 0.0f, false, "Error", kModulation + "ACD_Ossiter", "nonsense value detected", 175},
        {"ACD_Ossiter", "tapTime", 0.0f, true, "Error", kModulation + "ACD_Ossiter", "nonsense value detected", 185},
        {"ACD_RingModulator", "tapTime", 0.0f, false, "Error", kModulation + "ACD_RingModulator", "nonsense value detected"},
        {"ACD_RingModulator", "tapTime", -1.0f, true, "Error", kModulation + "ACD_RingModulator", "nonsense value detected"},
        {"ACD_TremoloBias", "tapTime", 0.0f, false, "Error", kModulation + "ACD_TremoloBias", "nonsense value detected"},
        {"ACD_TremoloBias", "tapTime", -1.0f, true, "Error", kModulation + "ACD_TremoloBias", "nonsense value detected"},
        {"ACD_TremoloHarmonic", "tapTime", 0.0f, false, "Error", kModulation + "ACD_TremoloHarmonic", "nonsense value detected"},
        {"ACD_TremoloHarmonic", "tapTime", kNaN, true, "Error", kModulation + "ACD_TremoloHarmonic", "nonsense value detected"},
        {"ACD_TremoloSine", "tapTime", 0.0f, false, "Error", kModulation + "ACD_TremoloSine", "nonsense value detected"},
        {"ACD_TremoloSine", "tapTime", -1.0f, true, "Error", kModulation + "ACD_TremoloSine", "nonsense value detected"},
        {"ACD_TremoloVintage", "tapTime", 0.0f, false, "Error", kModulation + "ACD_TremoloVintage", "nonsense value detected"},
        {"ACD_TremoloVintage", "tapTime", kNaN, true, "Error", kModulation + "ACD_TremoloVintage", "nonsense value detected"},
        {"ACD_TrisoletTremolo", "tapTime", 0.0f, false, "Error", kModulation + "ACD_TrisoletTremolo", "nonsense value detected"},
        {"ACD_TrisoletTremolo", "tapTime", -1.0f, true, "Error", kModulation + "ACD_TrisoletTremolo", "nonsense value detected"},
        {"ACD_StereoPanner", "tapTime", 0.0f, false, "Error", kModulation + "ACD_StereoPanner", "nonsense value detected"},
        {"ACD_StereoPanner", "tapTime", kNaN, true, "Error", kModulation + "ACD_StereoPanner", "nonsense value detected"},
        {"ACD_ElectricMistress", "tapTime", 0.0f, false, "Error", kModulation + "ACD_ElectricMistress", "nonsense value detected", 158},
        {"ACD_ElectricMistress", "tapTime", 0.0f, true, "Error", kModulation + "ACD_ElectricMistress", "nonsense value detected", 168},
        {"ACD_KdzFlanger", "tapTime", 0.0f, false, "Error", kModulation + "ACD_KdzFlanger", "nonsense value detected", 152},
        {"ACD_KdzFlanger", "tapTime", 0.0f, true, "Error", kModulation + "ACD_KdzFlanger", "nonsense value detected", 162},
        {"ACD_ChorusCE2", "tapTime", -0.5f, false, "Error", kModulation + "ACD_ChorusCE2", "nonsense value detected"},
        {"ACD_ChorusCE3", "tapTime", 0.0f, false, "Error", kModulation + "ACD_ChorusCE3", "nonsense value detected"},
        {"ACD_ChorusSine", "tapTime", 0.0f, false, "Error", kModulation + "ACD_ChorusSine", "nonsense value detected"},
        {"ACD_ChorusTriangle", "tapTime", -1.0f, true, "Error", kModulation + "ACD_ChorusTriangle", "nonsense value detected"},
        {"ACD_FlangerSine", "tapTime", kNaN, false, "Error", kModulation + "ACD_FlangerSine", "nonsense value detected"},
        {"ACD_FlangerTriangle", "tapTime", 0.0f, true, "Error", kModulation + "ACD_FlangerTriangle", "nonsense value detected"},
        {"ACD_Flanger2p0Mono", "tapTime", 0.0f, false, "Error", kModulation + "ACD_Flanger2p0Mono", "nonsense value detected"},
        {"ACD_Flanger2p0Stereo", "tapTime", 0.0f, true, "Error", kModulation + "ACD_Flanger2p0Stereo", "nonsense value detected"},
        {"ACD_PhaserVelmar", "tapTime", 0.0f, false, "Error", kModulation + "ACD_PhaserVelmar", "nonsense value detected", 200},
        {"ACD_PhaserVelmar", "tapTime", -1.0f, true, "Error", kModulation + "ACD_PhaserVelmar", "nonsense value detected", 210},
        {"ACD_PhaserVelmar", "tapTime", kNaN, false, "Error", kModulation + "ACD_PhaserVelmar", "nonsense value detected", 200},
        {"ACD_PhaserP90", "tapTime", 0.0f, false, "Error", kModulation + "ACD_PhaserP90", "nonsense value detected", 83},
        {"ACD_PhaserP90", "tapTime", -1.0f, true, "Error", kModulation + "ACD_PhaserP90", "nonsense value detected", 93},
        {"ACD_PhaserP90", "tapTime", kNaN, false, "Error", kModulation + "ACD_PhaserP90", "nonsense value detected", 83},
        {"ACD_PhaserPH3", "tapTime", 0.0f, false, "Error", kModulation + "ACD_PhaserPH3", "nonsense value detected", 177},
        {"ACD_PhaserPH3", "tapTime", -1.0f, true, "Error", kModulation + "ACD_PhaserPH3", "nonsense value detected", 187},
        {"ACD_PhaserPH3", "tapTime", kNaN, false, "Error", kModulation + "ACD_PhaserPH3", "nonsense value detected", 177},
        {"ACD_SmallStone", "tapTime", 0.0f, false, "Error", kModulation + "ACD_SmallStone", "nonsense value detected", 107},
        {"ACD_SmallStone", "tapTime", -1.0f, true, "Error", kModulation + "ACD_SmallStone", "nonsense value detected", 117},
        {"ACD_SmallStone", "tapTime", kNaN, false, "Error", kModulation + "ACD_SmallStone", "nonsense value detected", 107},
        {"ACD_GuitarSynth", "tapTime", 0.0f, false, "Error", kPitch + "ACD_GuitarSynth", "nonsense value detected"},
        {"ACD_GuitarSynth", "tapTime", kNaN, true, "Error", kPitch + "ACD_GuitarSynth", "nonsense value detected"},
        {"ACD_GuitarSynthLite", "tapTime", -1.0f, false, "Error", kPitch + "ACD_GuitarSynthLite", "nonsense value detected"},
        {"ACD_GuitarSynthLite", "tapTime", 0.0f, true, "Error", kPitch + "ACD_GuitarSynthLite", "nonsense value detected"},
        // The wave-morph synth refuses a tap time not above 0 as the guitar synths do.
        {"ACD_WaveMorphSynth", "tapTime", 0.0f, false, "Error", kPitch + "ACD_WaveMorphSynth", "nonsense value detected"},
        {"ACD_WaveMorphSynth", "tapTime", kNaN, true, "Error", kPitch + "ACD_WaveMorphSynth", "nonsense value detected"},
        {"ACD_WaveMorphSynth", "tapTime", -1.0f, true, "Error", kPitch + "ACD_WaveMorphSynth", "nonsense value detected"},
        // The equaliser's band gains trace the value given, also past the hold the algorithm gets.
        {"ACD_FiveBandParamEQ", "filter2gaindb", 1000.0f, false, "Debug", "ACD_FiveBandParamEQ", "Filter2GainDB set, 1000.000000"},
        {"ACD_FiveBandParamEQ", "filter5gaindb", -300.0f, true, "Debug", "ACD_FiveBandParamEQ", "Filter5GainDB init, -300.000000"},
        {"ACD_FiveBandParamEQ", "filter1gaindb", 6.5f, true, "Debug", "ACD_FiveBandParamEQ", "Filter1GainDB init, 6.500000"},
    };
    for (const HandlerCase& c : cases) {
        // Names the row in failure messages, for example "ACD_Lirrow gain init". The assertions
        // are shared by the whole table, so without it a failure would not tell which row it came
        // from.
        const std::string name = std::string(c.unit) + " " + c.control + (c.byInit ? " init" : " set");
        std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
        // A non-null unit is not yet proof that the model asked for was built: as the Rockerverb
        // test below shows, a refused model comes back as a unit named RUVO_Unknown. Here the
        // control lookup and the record under the expected source do the rest of the check.
        ASSERT_NE(unit, nullptr) << name;
        IParameter* parameter = nullptr;
        // The pointer is declared outside because the macro runs its statement in a block of its
        // own. An unknown control that throws is thus reported with the row's name, and the
        // assertion ends the test before the pointer is used.
        ASSERT_NO_THROW(parameter = unit->getParameter(c.control)) << name;
        ASSERT_NE(parameter, nullptr) << name;
        // Opened after the unit is built and the control is found, so the records belong to this
        // one call. It is declared after the unit and therefore destroyed before it, which keeps
        // what the unit logs on its destruction out as well.
        vlx::testing::LogCapture capture;
        // An ASSERT in the test body returns from the test: if the value cannot be applied, the
        // remaining rows do not run. The record check after it is an EXPECT, so a wrong text in
        // one row still lets the later rows report theirs.
        ASSERT_TRUE(unitrig::applyTo(*parameter, c.value, c.byInit)) << name;
        // Looks for the row's record among whatever the call logged. The parameter's own trace,
        // the unit's trace and the algorithm's records may all be there; other records beside the
        // expected one do not fail the row.
        EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), c.level, c.source, c.text, c.line)) << name;
    }
}

// A handler traces the value before it hands it on: where the algorithm logs a record of its own
// on that value, the unit's "<Label> init, ..." or "<Label> set, ..." comes first.
TEST(UnitLogRecords, HandlersTraceBeforeTheAlgorithmIsReached) {
    // A row expects two records from one call. The first needs only its text, since its level is
    // Debug and its source is the unit's class name; the second is the algorithm's and is given in
    // full.
    struct OrderCase {
        const char* unit;
        const char* control;
        // Chosen so that the algorithm has something to say about it: a gain it reports, a
        // frequency outside its range such as 10 or 20500, or a setting it does not know such as
        // "mid". A value the algorithm takes silently would leave no second record to compare
        // with.
        vlx::WireValueVariant value;
        bool byInit;
        // Written with the word that goes with byInit, "init" for true and "set" for false. The
        // two fields are filled in separately, so a new row has to keep them in step.
        std::string trace; // the unit's own, under its class name
        std::string level; // then the algorithm's record
        std::string source;
        std::string text;
    };
    // Shared by the two ACD_MonsterLite rows, which reach the same filter through set and through
    // init.
    const std::string kestril = "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ";
    // In the first row, gain 0.3 by set must give "Gain set, 0.300000" from ACD_Jubilee and later
    // "Gain = 0.300000" from RUVO_Jubilee. The Jubilee units in the table have different class
    // names but share that second source, because it is the algorithm's tag.
    const OrderCase cases[] = {
        // The clean and rhythm channels log their gain position under the channel's own name.
        {"ACD_Jubilee", "gain", 0.3f, false, "Gain set, 0.300000", "Debug", "RUVO_Jubilee", "Gain = 0.300000"},
        {"ACD_JubileeKV", "gain", 0.25f, true, "Gain init, 0.250000", "Debug", "RUVO_Jubilee", "Gain = 0.250000"},
        {"ACD_JubileeClipCabIR", "gain", 0.7f, true, "Gain init, 0.700000", "Debug", "RUVO_Jubilee", "Gain = 0.700000"},
        {"ACD_JubileeClipRW", "gain", 0.9f, false, "Gain set, 0.900000", "Debug", "RUVO_Jubilee", "Gain = 0.900000"},
        {"ACD_MonsterLite", "midfreq", 10.0f, false, "Midfreq set, 10.000000", "Error", kestril, "unexpected valueHz == 10.000000"},
        {"ACD_MonsterLite", "midfreq", 20500.0f, true, "Midfreq init, 20500.000000", "Error", kestril,
         "unexpected valueHz == 20500.000000"},
        {"ACD_SVTBlueLine", "midfreqlowmidhi", std::string("mid"), false, "MidFreqLowMidHi set, mid", "Error",
         "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid mid setting = mid"},
    };
    for (const OrderCase& c : cases) {
        const std::string name = std::string(c.unit) + " " + c.control + (c.byInit ? " init" : " set");
        std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr) << name;
        // The positions compared below count from here. The unit is already built, so nothing it
        // logged while being made can stand in front of the handler's trace or be mistaken for it.
        vlx::testing::LogCapture capture;
        ASSERT_TRUE(unitrig::applyTo(*unit->getParameter(c.control), c.value, c.byInit)) << name;
        // Taken after the call, when the records are complete. Both searches return positions in
        // this one sequence, which is what makes them comparable.
        const std::vector<vlx::testing::LogRecord>& records = capture.records();
        // Gives the position of the first record that matches, or the number of records when none
        // does. With four records, a match in the first gives 0 and no match gives 4, so a result
        // equal to the size means "not found".
        const auto at = [&](const std::string& level, const std::string& source, const std::string& text) {
            const auto found = std::find_if(records.begin(), records.end(), [&](const vlx::testing::LogRecord& r) {
                // Level, source and text must all be equal, not merely contained. The text alone
                // would not do: the algorithm's record and the unit's trace can speak of the same
                // value, and it is the source that says who wrote it.
                return r.level == level && r.source == source && r.text == text;
            });
            // The difference of two iterators is a signed number, hence the casts of
            // records.size() below, which keep the comparisons between signed values.
            return found - records.begin();
        };
        // The unit's own trace. The class name doubles as the source here, so a row need not
        // repeat it.
        const auto traced = at("Debug", c.unit, c.trace);
        const auto reached = at(c.level, c.source, c.text);
        // These two assertions must come before the order check. If the algorithm's record were
        // absent, its position would be the size of the list, and "traced < reached" would hold
        // although there was nothing to compare.
        ASSERT_LT(traced, static_cast<std::ptrdiff_t>(records.size())) << name << ": no trace";
        ASSERT_LT(reached, static_cast<std::ptrdiff_t>(records.size())) << name << ": no record of the algorithm";
        // With the parameter's trace at 0, the unit's at 1 and the algorithm's at 2, this reads 1
        // < 2 and holds. A handler that forwarded the value first and traced afterwards would turn
        // the two round and fail here.
        EXPECT_LT(traced, reached) << name;
    }
}

// A row has to list the unit's own controls completely and in order, apart from the tempo controls
// that trace nothing. expectLabelledHandlers compares the list as a whole with what an archive
// load logs, so leaving out a control or swapping two fails even when each label is right.
struct LabelRow {
    // Serves three ends: the id given to the database, the source expected on the records, and the
    // name added to failure messages.
    const char* unit;
    const char* labels; // "control Label, ..." in declaration order
};

// Each own control of the unit (its tempo controls aside) traces "<Label> init, <value>" from its
// init handler and "<Label> set, <value>" from its set handler under the unit's class name: a float
// as "%f", an int or a switch as a whole number, a text as it stands (the control's own item). An
// archive that holds none of the unit's keys then runs each of them through its init handler, in
// declaration order, and no other own record of the unit comes between them.
void expectLabelledHandlers(const LabelRow& each) {
    // Adds the unit's name to any failure reported until the function returns. The null check of
    // the unit and the final comparison of the lists carry no message of their own and rely on it.
    SCOPED_TRACE(each.unit);
    std::vector<std::pair<std::string, std::string>> labels;
    // The row is read as a stream so that it can be cut at its commas with getline.
    std::istringstream rows(each.labels);
    // std::ws eats the blank after each comma, so a piece begins with its control id. "mix Mix,
    // mode Mode" gives "mix Mix" and then "mode Mode"; the second piece runs to the end of the
    // text, and the next read fails and ends the loop.
    for (std::string row; std::getline(rows >> std::ws, row, ',');) {
        // The first space parts id from label. A piece without a space gives npos, and npos + 1
        // wraps to 0, so both halves become the whole piece: "tone" would be looked up as "tone"
        // and its trace expected under the label "tone".
        const std::size_t space = row.find(' ');
        labels.emplace_back(row.substr(0, space), row.substr(space + 1));
    }
    // One unit serves the whole row here, unlike the tables of single cases, so the values applied
    // in the loop stay in its controls until the archive is loaded at the end. That is why the
    // archive part leaves the values out of its comparison.
    std::unique_ptr<IDspUnit> unit(database().create(each.unit, kBlockSize, kSampleRate));
    ASSERT_NE(unit, nullptr);
    // Filled in step with the loop, so it follows the order of the row: "Mix init, ", "Mode init,
    // " and so on.
    std::vector<std::string> expected;
    for (const auto& [control, label] : labels) {
        const std::string name = std::string(each.unit) + " " + control;
        IParameter* parameter = nullptr;
        // An id in the row that the unit does not know is reported with unit and control. The
        // helper then returns, since the rest of the row could not be compared with the archive's
        // records any more.
        ASSERT_NO_THROW(parameter = unit->getParameter(control)) << name;
        ASSERT_NE(parameter, nullptr) << name;
        // The value and its printed form are picked together from the parameter's concrete type.
        // The rows therefore name no values, and a control whose type changes is tested with a
        // fitting value without an edit to the table.
        vlx::WireValueVariant value;
        std::string shown;
        // The cast gives null unless the parameter is exactly of the float kind, so the branches
        // exclude one another and their order does not matter.
        if (dynamic_cast<Parameter<float>*>(parameter) != nullptr) {
            // 0.25 has an exact binary form, so the six printed decimals are exact too and do not
            // depend on rounding.
            value = 0.25f;
            shown = "0.250000";
        } else if (dynamic_cast<Parameter<int>*>(parameter) != nullptr) {
            // The same 2 goes to each int control, whatever the control stands for. The test is
            // about label and form, and the trace is expected to show the value as given.
            value = 2;
            shown = "2";
        } else if (dynamic_cast<Parameter<bool>*>(parameter) != nullptr) {
            // A switch is printed as a number, so true is expected as "1" and not as the word.
            value = true;
            shown = "1";
        } else {
            // What is left should be a text control. The check makes a parameter of some further
            // type fail with its name here instead of being dereferenced as null.
            auto* text = dynamic_cast<Parameter<std::string>*>(parameter);
            ASSERT_NE(text, nullptr) << name;
            // The control's current item is sent back to it. List controls differ from unit to
            // unit, so no single text would be an item of each of them, and algorithms can log an
            // error for one they do not know.
            shown = text->get();
            value = shown;
        }
        // Init runs first and set second on the same control, so the set handler meets a control
        // that already holds the value. The trace is expected in both cases: setting a control to
        // what it already holds is still traced.
        for (const bool byInit : {true, false}) {
            // A new capture for each call keeps the records of the previous control or the
            // previous path from satisfying this one.
            vlx::testing::LogCapture capture;
            ASSERT_TRUE(unitrig::applyTo(*parameter, value, byInit)) << name;
            // For the control "mix" of a float type this gives "Mix init, 0.250000" in the first
            // round and "Mix set, 0.250000" in the second.
            const std::string text = label + (byInit ? " init, " : " set, ") + shown;
            // An EXPECT, so a wrong label is reported and the row carries on. The remaining
            // controls and the order of the archive load are still checked.
            EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", each.unit, text)) << name;
        }
        // Stops after the comma and blank: the archive part asks which handlers ran and in what
        // order, not with what values.
        expected.push_back(label + " init, ");
    }
    // Opened after the loop, so none of the init records produced by the loop above can be counted
    // as the archive's.
    vlx::testing::LogCapture capture;
    // An archive text with an empty object, hence no key of the unit in it. The controls cannot
    // take their values from it, yet their init handlers are still expected to run.
    DspArchive archive{std::string("{}")};
    unit->setArchive(archive);
    std::vector<std::string> inits;
    for (const vlx::testing::LogRecord& record : capture.records()) {
        // Keeps the unit's own traces and drops what others log during the load, such as the
        // parameters' records under "Parameter" or an algorithm's under its own tag. Any further
        // Debug record under the class name does get in and makes the lists differ.
        if (record.level == "Debug" && record.source == each.unit) {
            // Cuts after the first comma and blank: "Mix init, 0.250000" becomes "Mix init, ". A
            // record with no such pair gives npos, and npos + 2 wraps to 1, so one character is
            // kept; that matches no expected entry and shows up as a difference.
            inits.push_back(record.text.substr(0, record.text.find(", ") + 2));
        }
    }
    // The lists are compared as wholes, so this catches a control that was not initialised, one
    // initialised twice, one out of order, and an own trace the row does not list.
    EXPECT_EQ(inits, expected);
}

// The tempo controls of these units are left out of the rows because they write nothing under the
// class name, which TheTempoHandlersOfTheDelayAndPitchUnitsWriteNoRecordOfTheirOwn holds. Listing
// one here would fail twice: its trace would not be found, and the archive's list would be one
// shorter than the row.
TEST(UnitLogRecords, DelayAndPitchHandlersTraceTheirControlsLabels) {
    // Long rows are several literals that the compiler joins without anything in between, so a
    // piece that is continued has to end in a comma and a blank. "rate Rate" followed directly by
    // "tone Tone" would be read as one control "rate" with the label "Ratetone Tone".
    const LabelRow units[] = {
        {"ACD_HaloDelay", "feedback Feedback, depth Depth, rate Rate, tone Tone, highpass Highpass, "
                          "saturation Saturation, mix Mix, mode Mode"},
        {"ACD_HaloDelayStereo", "feedback Feedback, depth Depth, rate Rate, tone Tone, highpass Highpass, "
                                "saturation Saturation, mix Mix, mode Mode"},
        {"ACD_HoldDelay", "feedback Feedback, mix Mix, hold Hold, glide Glide, quality Quality"},
        {"ACD_HoldDelayStereo", "feedback Feedback, mix Mix, hold Hold, glide Glide, quality Quality"},
        {"ACD_BVPingPong", "mixlevel MixLevel, feedback Feedback, fdbkfc FdbkFc, stereospread StereoSpread, "
                           "offset Offset"},
        {"ACD_BVReverse", "wetdrymix WetDryMix, fwdlevel FwdLevel, inputlevel InputLevel, feedback Feedback, "
                          "lowshelfgain LowShelfGain, highshelfgain HighShelfGain"},
        {"ACD_BVDelayFilter", "mixlevel MixLevel, feedback Feedback, sweepspeed SweepSpeed, sweepdepth SweepDepth, "
                              "resonance Resonance, filtermix FilterMix"},
        {"ACD_BVDelayFilterStereo", "mixlevel MixLevel, feedback Feedback, stereospread StereoSpread, offset Offset, "
                                    "filtermix FilterMix, sweepspeed SweepSpeed, sweepdepth SweepDepth, "
                                    "resonance Resonance"},
        {"ACD_ModDelayJUX", "mix Mix, feedback Feedback, fblowcut FBLowCut, fbhighcut FBHighCut, "
                            "modratehz ModRateHz, moddepth ModDepth, dlymodtype DlyModType, "
                            "panratehz PanRateHz, pandepth PanDepth, panmodtype PanModType"},
        {"ACD_MultitapDelay", "level Level, feedback Feedback, brite Brite, mode Mode"},
        {"ACD_SpectralDelay", "feedback Feedback, delaydensity DelayDensity, pattern Pattern, attack Attack, "
                              "spread Spread, pitch Pitch, lofi Lofi, mix Mix"},
        {"ACD_MultiplyDelay", "pana PanA, panb PanB, feedback Feedback, modtype ModType, depth Depth, rate Rate, "
                              "mix Mix, hold Hold, multiply Multiply, stereomode StereoMode, quality Quality"},
        {"ACD_MultiplyDelayMono", "feedback Feedback, modtype ModType, depth Depth, rate Rate, mix Mix, hold Hold, "
                                  "multiply Multiply, quality Quality"},
        {"ACD_Polyhedron", "blend Blend, voice1 Voice1, voice2 Voice2, feedback Feedback, attack Attack, "
                           "crystallize Crystallize, stereo Stereo, lofi LoFi"},
        {"ACD_StepFilterDelay", "feedback Feedback, mix Mix, filtertype FilterType, depth Depth, "
                                "stepsmoothness StepSmoothness, numsteps NumSteps, stereo Stereo, "
                                "resonance Resonance, pattern Pattern"},
        {"ACD_RackDelay", "timescale TimeScale, feedback Feedback, modtype ModType, depth Depth, rate Rate, mix Mix, "
                          "hold Hold, multiply Multiply, diffusion Diffusion, fbinv FBInv, dlyinv DlyInv, hicut HiCut"},
        {"ACD_RackDelayStereo", "timescale TimeScale, feedback Feedback, modtype ModType, depth Depth, rate Rate, "
                                "mix Mix, hold Hold, multiply Multiply, diffusion Diffusion, fbinv FBInv, "
                                "dlyinv DlyInv, hicut HiCut, stereomode StereoMode"},
        {"ACD_SpaceEcho", "sustain Sustain, recordlevel RecordLevel, mix Mix, bass Bass, treble Treble, mode Mode, "
                          "noiselevel NoiseLevel, wowflutter WowFlutter, bypassed Bypassed"},
        {"ACD_SpaceEchoStereo", "sustain Sustain, recordlevel RecordLevel, mix Mix, bass Bass, treble Treble, "
                                "mode Mode, noiselevel NoiseLevel, wowflutter WowFlutter, bypassed Bypassed, "
                                "panhead1 PanHead1, panhead2 PanHead2, panhead3 PanHead3"},
        {"ACD_ChromaticPitchShifter", "pitch Pitch, hightrim HighTrim, wetdry WetDry, feedback Feedback"},
        {"ACD_DiatonicPitchShifter", "diatonicpitchinterval DiatonicPitchInterval, hightrim HighTrim, wetdry WetDry, "
                                     "key Key, scale Scale, feedback Feedback"},
        {"ACD_PolyPitchShifter", "pitchshiftcoarse PitchShiftCoarse, resolution Resolution, tracking Tracking, mix Mix"},
        {"ACD_PolyChord", "blend Blend, voice1 Voice1, voice2 Voice2, voice3 Voice3, attack Attack, lofi LoFi"},
        {"ACD_MicroPitch", "mix Mix, pitchl PitchL, pitchr PitchR, dlyleft DlyLeft, dlyright DlyRight, "
                           "feedback Feedback, spread Spread"},
        {"ACD_Bramlet", "level Level, octdown Octdown, octup Octup"},
        {"ACD_POG", "originallevel OriginalLevel, down2level Down2Level, down1level Down1Level, fifthlevel FifthLevel, "
                    "up1level Up1Level, up2level Up2Level, attack Attack, hicut HiCut"},
        {"ACD_DeepFreeze", "freeze Freeze, dry Dry, wet Wet, attacktime AttackTime, decaytime DecayTime, "
                           "glisstime GlissTime, freezemode FreezeMode, freezepitch FreezePitch"},
        {"ACD_GranularArp", "numlayers NumLayers, division Division, steps Steps, mix Mix, arpscale ArpScale, "
                            "arpdirection ArpDirection, arprange ArpRange, stereowidth StereoWidth, "
                            "pitchshift PitchShift, speed Speed, speedrandomization SpeedRandomization, "
                            "reverse Reverse, arm Arm"},
        {"ACD_PitchSequencer", "glide Glide, numsteps NumSteps, speedglitch SpeedGlitch, pitchglitch PitchGlitch, "
                               "stereo Stereo, randomizeorder RandomizeOrder, restartsequence RestartSequence, "
                               "mix Mix, freeze Freeze, freezemode FreezeMode, step1pitch Step1Pitch, "
                               "step2pitch Step2Pitch, step3pitch Step3Pitch, step4pitch Step4Pitch, "
                               "step5pitch Step5Pitch, step6pitch Step6Pitch, step7pitch Step7Pitch, "
                               "step8pitch Step8Pitch"},
        // The wave-morph synth's archive reads its preset first.
        {"ACD_WaveMorphSynth", "preset Preset, wavemorph WaveMorph, spread Spread, attack Attack, lpffc LpfFc, "
                               "lpfq LpfQ, envamount EnvAmount, envsensitivity EnvSensitivity, "
                               "envdestination EnvDestination, osc1waveform Osc1Waveform, osc1pitch Osc1Pitch, "
                               "pitchwheel PitchWheel, lfoshape LfoShape, lfodepth LfoDepth, "
                               "lfodestination LfoDestination, synthfreeze SynthFreeze, "
                               "synthfreezeglissando SynthFreezeGlissando, synthfreezemode SynthFreezeMode, "
                               "mastervolume MasterVolume, mix Mix"},
        // The guitar synths read their preset first too; their rates trace nothing.
        {"ACD_GuitarSynth", "preset Preset, mastervolume MasterVolume, mix Mix, spread Spread, attack Attack, "
                            "lpffc LpfFc, lpfq LpfQ, lpfenvamount LpfEnvAmount, lpfenvsensitivity LpfEnvSensitivity, "
                            "osc1waveform Osc1Waveform, osc2waveform Osc2Waveform, osc3waveform Osc3Waveform, "
                            "osc1level Osc1Level, osc2level Osc2Level, osc3level Osc3Level, osc1pitch Osc1Pitch, "
                            "osc2pitch Osc2Pitch, osc3pitch Osc3Pitch, detune Detune, pitchwheel PitchWheel, "
                            "filterlfoshape FilterLfoShape, filterlfodepth FilterLfoDepth, "
                            "pitchlfoshape PitchLfoShape, pitchlfodepth PitchLfoDepth, "
                            "volumelfoshape VolumeLfoShape, volumelfodepth VolumeLfoDepth, synthfreeze SynthFreeze, "
                            "synthfreezeglissando SynthFreezeGlissando, synthfreezemode SynthFreezeMode"},
        {"ACD_GuitarSynthLite", "preset Preset, mastervolume MasterVolume, mix Mix, spread Spread, attack Attack, "
                                "lpffc LpfFc, lpfq LpfQ, lpfenvamount LpfEnvAmount, "
                                "lpfenvsensitivity LpfEnvSensitivity, oscwaveform OscWaveform, oscpitch OscPitch, "
                                "pitchwheel PitchWheel, lfodestination LfoDestination, lfoshape LfoShape, "
                                "lfodepth LfoDepth, synthfreeze SynthFreeze, "
                                "synthfreezeglissando SynthFreezeGlissando, synthfreezemode SynthFreezeMode"},
    };
    // The helper handles its own fatal failures, so each unit of the table is tried whatever
    // happened to the one before it.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
}

// The other delay units, the whammies and the freeze units, their tempo controls aside.
TEST(UnitLogRecords, TheOtherDelayAndPitchHandlersTraceTheirControlsLabels) {
    // Units that look alike still declare their controls in their own order: ACD_BoilerPlateMono
    // begins with mix, ACD_DuckingDelay with level, and ACD_WhammyV5Harmony has mix in front of
    // the pitch and pedal of its two siblings. A new row has to be taken from the unit itself and
    // not from its neighbour.
    const LabelRow units[] = {
        {"ACD_AutoSwellDelay", "feedback Feedback, swell Swell, wowflutter WowFlutter, mix Mix, tone Tone, "
                               "sensitivity Sensitivity, swelltaper SwellTaper, dryswell DrySwell"},
        {"ACD_BoilerPlateMono", "mix Mix, feedback Feedback, bright Bright, attenuate Attenuate"},
        {"ACD_BoilerPlateMonoJUX", "mix Mix, feedback Feedback, bright Bright, attenuate Attenuate"},
        {"ACD_BoilerPlateStereo", "mix Mix, feedback Feedback, bright Bright, attenuate Attenuate"},
        {"ACD_BoilerPlateDelayFilter", "level Level, feedback Feedback, frequency Frequency, resonance Resonance"},
        {"ACD_BoilerPlateStereoFilter", "level Level, feedback Feedback, frequency Frequency, resonance Resonance"},
        {"ACD_BoilerPlatePingPong", "wetlvl WetLvl, feedback Feedback, fdbkfc FdbkFc, stereodepth StereoDepth"},
        {"ACD_BoilerPlateReverse", "level Level, feedback Feedback, attenuate Attenuate, chase Chase"},
        {"ACD_BoilerPlateTapeLite", "wetlvl WetLvl, feedback Feedback, stereospread StereoSpread, wowlevel WowLevel"},
        {"ACD_Doubler", "layers Layers, variation Variation, wet Wet, dry Dry, spread Spread"},
        {"ACD_DuckingDelay", "level Level, feedback Feedback, release Release, sensitivity Sensitivity"},
        {"ACD_DynamicDelay", "feedback Feedback, mix Mix, fbklowcut FbkLowCut, fbkhicut FbkHiCut, "
                             "modspeedhz ModSpeedHz, moddepth ModDepth, modmode ModMode, threshold Threshold, "
                             "attenuationdb AttenuationDB, releaseseconds ReleaseSeconds"},
        {"ACD_Freeze", "freeze Freeze, dry Dry, wet Wet"},
        {"ACD_Freqout", "feedbacktype FeedbackType, onset Onset, level Level"},
        {"ACD_MemoryMan", "blend Blend, level Level, feedback Feedback, chrvib ChrVib, depth Depth, "
                          "noiselvl NoiseLvl"},
        {"ACD_MemoryManStereo", "blend Blend, level Level, feedback Feedback, chrvib ChrVib, depth Depth, "
                                "noiselvl NoiseLvl"},
        {"ACD_ModDelay", "mix Mix, feedback Feedback, fblowcut FBLowCut, fbhighcut FBHighCut, modratehz ModRateHz, "
                         "moddepth ModDepth, dlymodtype DlyModType, panratehz PanRateHz, pandepth PanDepth, "
                         "panmodtype PanModType"},
        {"ACD_DM2", "feedback Feedback, mix Mix"},
        {"ACD_EchoMachine", "feedback Feedback, mix Mix"},
        {"ACD_Ravell", "numlayers NumLayers, numloops NumLoops, mix Mix, speedmode SpeedMode, "
                       "stereowidth StereoWidth, pitchshift PitchShift, reverse Reverse, freeze Freeze, "
                       "overdub Overdub, undooverdub UndoOverdub"},
        {"ACD_EchoplexEP3", "sustain Sustain, recordlevel RecordLevel, mix Mix, bias Bias, noiselevel NoiseLevel, "
                            "wowflutter WowFlutter, bypassed Bypassed"},
        {"ACD_EchoplexEP3Stereo", "sustain Sustain, recordlevel RecordLevel, mix Mix, bias Bias, "
                                  "noiselevel NoiseLevel, wowflutter WowFlutter, bypassed Bypassed"},
        {"ACD_WhammyV5Classic", "pitch Pitch, pedal Pedal"},
        {"ACD_WhammyV5Detune", "pitch Pitch, pedal Pedal"},
        {"ACD_WhammyV5Harmony", "mix Mix, pitch Pitch, pedal Pedal"},
    };
    // Each call builds its own unit, so the rows may stand in any order; only the order inside a
    // row matters.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
}

// The modulation units, their rate and tempo controls aside (which trace nothing of their own).
TEST(UnitLogRecords, ModulationHandlersTraceTheirControlsLabels) {
    // A row may hold a single control, as "depth Depth" for ACD_ChorusCE2 does: with no comma the
    // split gives one pair, and the archive load must log exactly one own record. Some speed-like
    // controls do appear, such as rate of ACD_TriStereoChorus and speed of ACD_BVWL65Tremolo,
    // because these trace a label as the other controls do.
    const LabelRow units[] = {
        {"ACD_ChorusCE2", "depth Depth"},
        {"ACD_ChorusCE2B", "depth Depth, effectlevel EffectLevel"},
        {"ACD_ChorusCE3", "depth Depth, stereomode StereoMode"},
        {"ACD_Chorus_CE5Mono", "mix Mix, depth Depth, highpassfilter HighpassFilter, lowpassfilter LowpassFilter"},
        {"ACD_Chorus_CE5Stereo", "mix Mix, depth Depth, highpassfilter HighpassFilter, "
                                 "lowpassfilter LowpassFilter, width Width"},
        {"ACD_DimensionChorus", "mix Mix, mode Mode"},
        {"ACD_Flanger2p0Mono", "depth Depth, feedback Feedback, manual Manual"},
        {"ACD_Flanger2p0Stereo", "depth Depth, lrphase LRPhase, feedback Feedback, manual Manual"},
        {"ACD_JC120ChorusEffect", "outputmode OutputMode"},
        {"ACD_JC120VibratoEffect", "depth Depth, outputmode OutputMode"},
        {"ACD_ChorusSine", "depth Depth, lrphase LRPhase, avgdelay AvgDelay, wetlvl WetLvl"},
        {"ACD_ChorusTriangle", "depth Depth, lrphase LRPhase, avgdelay AvgDelay, wetlvl WetLvl"},
        {"ACD_FlangerSine", "depth Depth, lrphase LRPhase, fdbklvl FdbkLvl, wetlvl WetLvl"},
        {"ACD_FlangerTriangle", "depth Depth, lrphase LRPhase, fdbklvl FdbkLvl, wetlvl WetLvl"},
        {"ACD_Ossiter", "depth Depth, lrphase LRPhase, fdbklvl FdbkLvl, wetlvl WetLvl"},
        {"ACD_ElectricMistress", "depth Depth, feedback Feedback, filtermatrixmode FilterMatrixMode"},
        {"ACD_KdzFlanger", "manual Manual, width Width, regen Regen"},
        {"ACD_PhaserVelmar", "depth Depth, feedbacklvl FeedbackLvl, dutycycle DutyCycle, modshape ModShape, "
                             "wetlvl WetLvl"},
        {"ACD_PhaserPH3", "depth Depth, resonance Resonance, numstages NumStages, mode Mode"},
        {"ACD_SmallStone", "colormode ColorMode"},
        {"ACD_RingModulator", "depth Depth, balance Balance, dutycycle DutyCycle, modshape ModShape, wetlvl WetLvl"},
        {"ACD_TorvaneLeslie122", "drive Drive, slowtarget SlowTarget, fasttarget FastTarget, tone Tone, "
                                 "sensitivity Sensitivity, ramp Ramp, enabledynamics EnableDynamics, "
                                 "slowfast SlowFast, brake Brake, expressionpedalenabled ExpressionPedalEnabled, "
                                 "expressionpedal ExpressionPedal, level Level"},
        {"ACD_TorvaneLeslie147", "drive Drive, slowtarget SlowTarget, fasttarget FastTarget, tone Tone, "
                                 "sensitivity Sensitivity, ramp Ramp, enabledynamics EnableDynamics, "
                                 "slowfast SlowFast, brake Brake, expressionpedalenabled ExpressionPedalEnabled, "
                                 "expressionpedal ExpressionPedal, level Level"},
        {"ACD_TorvaneOssiter", "drive Drive, slowtarget SlowTarget, fasttarget FastTarget, tone Tone, "
                               "sensitivity Sensitivity, ramp Ramp, slowfast SlowFast, brake Brake, "
                               "expressionpedalenabled ExpressionPedalEnabled, expressionpedal ExpressionPedal, "
                               "level Level, voicing Voicing"},
        {"ACD_BVTorvaneOssiter", "drive Drive, slowtarget SlowTarget, fasttarget FastTarget, highcut HighCut, "
                                 "sensitivity Sensitivity, ramp Ramp, enabledynamics EnableDynamics, "
                                 "slowfast SlowFast, brake Brake, level Level"},
        {"ACD_StepTremolo", "depth Depth, stepsmoothness StepSmoothness, numsteps NumSteps, stereo Stereo, "
                            "randomizeorder RandomizeOrder, restartsequence RestartSequence, mix Mix, "
                            "speedglitch SpeedGlitch, step1gaindb Step1GainDB, step2gaindb Step2GainDB, "
                            "step3gaindb Step3GainDB, step4gaindb Step4GainDB, step5gaindb Step5GainDB, "
                            "step6gaindb Step6GainDB, step7gaindb Step7GainDB, step8gaindb Step8GainDB"},
        {"ACD_StereoPanner", "secondaryrt SecondaryRt, depth Depth, sensitivity Sensitivity, ramp Ramp, mode Mode, "
                             "rtoneortwo RtOneOrTwo, enabledynamics EnableDynamics"},
        {"ACD_TremoloBias", "intensity Intensity, level Level"},
        {"ACD_TremoloHarmonic", "intensity Intensity, lfoshape LfoShape, mode Mode"},
        {"ACD_TremoloSine", "dutycycle DutyCycle, lfoclip LfoClip, shape Shape, wetlvl WetLvl"},
        {"ACD_TremoloVintage", "dutycycle DutyCycle, attackratio AttackRatio, releaseratio ReleaseRatio, "
                               "wetlvl WetLvl"},
        {"ACD_TrisoletTremolo", "intensity Intensity, lfoshape LfoShape"},
        {"ACD_BVWL65Tremolo", "speed Speed, intensity Intensity"},
        {"ACD_TriStereoChorus", "rate Rate, intensityleft IntensityLeft, intensitycenter IntensityCenter, "
                                "intensityright IntensityRight, sparkle Sparkle, feedback Feedback, stereo Stereo, "
                                "presetmode PresetMode, manualmode ManualMode"},
        {"ACD_TriStereoChorusLite", "rate Rate, intensityleft IntensityLeft, intensitycenter IntensityCenter, "
                                    "intensityright IntensityRight, sparkle Sparkle, feedback Feedback, "
                                    "stereo Stereo, presetmode PresetMode, manualmode ManualMode"},
        {"ACD_UniVibe", "intensity Intensity, mode Mode, inputbuffermode InputBufferMode, volume Volume"},
        {"ACD_VibratoVB2", "depth Depth, risetime RiseTime"},
    };
    // The rate and tempo handlers these rows leave out are covered from the other side by
    // TheTempoHandlersOfTheRateUnitsWriteNoRecordOfTheirOwn, which asks that they stay quiet.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
}

// The reverb units, the convolution, spring, hall, room, plate, shimmer, nebula, cloud and spectral
// reverbs among them.
TEST(UnitLogRecords, ReverbHandlersTraceTheirControlsLabels) {
    // Labels are compared letter by letter, capitals included, and their spelling varies between
    // units: HighShelfGaindB here, AttenuationDB among the delays. Sibling units can differ in
    // more than that: ACD_BVLargePlate has highdampgaindb where ACD_BVSmallPlate has highdamping.
    const LabelRow units[] = {
        {"ACD_Cirrostratus", "mix Mix, decay Decay, synthesis Synthesis, synthwave SynthWave, "
                             "synthfiltfc SynthFiltFc, synthattack SynthAttack, synthpitch SynthPitch, "
                             "modulation Modulation, damping Damping, gate Gate, highcut HighCut, lowcut LowCut"},
        {"ACD_CirrostratusLite", "mix Mix, decay Decay, modulation Modulation, damping Damping, gate Gate, "
                                 "highcut HighCut, lowcut LowCut"},
        {"ACD_CloudReverb", "mix Mix, tone Tone, decay Decay, diffuse Diffuse, hidampfreq HiDampFreq, "
                            "lodampfreq LoDampFreq, ratehz RateHz, depth Depth"},
        {"ACD_BVAmbienceConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVCathedralConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVChamberConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVEtherealHallConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, "
                                   "stereo Stereo"},
        {"ACD_BVHallOfDoomConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVNewAgeHallConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVRichPlateConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVWarmPlateConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_BVSpring63Conv", "dwell Dwell, mixer Mixer, tone Tone"},
        {"ACD_BVSpring65Conv", "reverb Reverb"},
        {"ACD_Ambient", "level Level, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
        {"ACD_Arena", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
        {"ACD_VelmarLargeHall", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
        {"ACD_VelmarSmallRoom", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
        {"ACD_VelmarLargeModulatedHall", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone, "
                                         "depth Depth, ratehz RateHz, lowcut LowCut"},
        {"ACD_VelmarSmallModulatedHall", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone, "
                                         "depth Depth, ratehz RateHz, lowcut LowCut"},
        {"ACD_BVLargeHall", "predelay PreDelay, damping Damping, decay Decay, highshelfgaindb HighShelfGaindB, "
                            "lowshelfgaindb LowShelfGaindB, hallsize HallSize, diffusion Diffusion, "
                            "earlydispersion EarlyDispersion, mix Mix, modulationdepth ModulationDepth"},
        {"ACD_BVSmallHall", "predelay PreDelay, damping Damping, decay Decay, highshelfgaindb HighShelfGaindB, "
                            "lowshelfgaindb LowShelfGaindB, hallsize HallSize, diffusion Diffusion, "
                            "earlydispersion EarlyDispersion, mix Mix, modulationdepth ModulationDepth"},
        {"ACD_BVLargeRoom", "predelay PreDelay, damping Damping, decay Decay, highshelfgaindb HighShelfGaindB, "
                            "lowshelfgaindb LowShelfGaindB, roomsize RoomSize, diffusion Diffusion, "
                            "earlydispersion EarlyDispersion, mix Mix"},
        {"ACD_BVSmallRoom", "predelay PreDelay, damping Damping, decay Decay, highshelfgaindb HighShelfGaindB, "
                            "lowshelfgaindb LowShelfGaindB, roomsize RoomSize, diffusion Diffusion, "
                            "earlydispersion EarlyDispersion, mix Mix"},
        {"ACD_HarwickDriveConv", "predelay PreDelay, loweqfc LowEqFc, higheqgain HighEqGain, mix Mix, stereo Stereo"},
        {"ACD_NebulaReverse", "diffusion Diffusion, size Size, response Response, mix Mix, pitchshift PitchShift, "
                              "feedback Feedback, feedbacklowcut FeedbackLowCut, feedbackhighcut FeedbackHighCut, "
                              "modulationdepth ModulationDepth, modulationspeed ModulationSpeed"},
        {"ACD_NebulaTamed", "diffusion Diffusion, size Size, mix Mix, pitchshift PitchShift, feedback Feedback, "
                            "feedbacklowcut FeedbackLowCut, feedbackhighcut FeedbackHighCut, "
                            "modulationdepth ModulationDepth"},
        {"ACD_BVLargePlate", "wetdrymix WetDryMix, decay Decay, diffusion Diffusion, "
                             "earlylatebalance EarlyLateBalance, higheq HighEq, loweq LowEq, "
                             "highdampgaindb HighDampGaindB, lowdampgaindb LowDampGaindB"},
        {"ACD_BVSmallPlate", "wetdrymix WetDryMix, decay Decay, diffusion Diffusion, "
                             "earlylatebalance EarlyLateBalance, higheq HighEq, loweq LowEq, "
                             "highdamping HighDamping, lowdamping LowDamping"},
        {"ACD_BVShimmer", "decay Decay, highcut HighCut, pitch1 Pitch1, pitch2 Pitch2, mix Mix, pitchfbk PitchFbk, "
                          "pitchblend PitchBlend"},
        {"ACD_SlimmerShimmer", "mix Mix, decay Decay, dampingfc DampingFc, diffusion Diffusion, feedback Feedback, "
                               "hpffc HpfFc"},
        {"ACD_SpectralReverb", "decay Decay, spectralblend SpectralBlend, pitch Pitch, tone Tone, mix Mix"},
        {"ACD_BVSpring63", "mix Mix, dwell Dwell, tone Tone"},
        {"ACD_BVSpring65", "mix Mix, tone Tone"},
        {"ACD_Spring65", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
        {"ACD_Spring65New", "wetlvl WetLvl, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
        {"ACD_Ga15Reverb", "drylevel DryLevel, level Level, decay Decay, dwell Dwell, diffuse Diffuse, tone Tone"},
    };
    // These units are built with nothing in the convolver pool, the convolution ones included.
    // Their controls are expected to trace all the same, since the handlers log the value whether
    // or not there is a convolver behind them.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
}

// The drive units: fuzzes, boosts, overdrives, distortions and preamp pedals.
TEST(UnitLogRecords, DriveHandlersTraceTheirControlsLabels) {
    // The two halves of a pair are used in different ways. "basscutenable" is the id given to
    // getParameter, while "BassCutEnable" has to equal the start of the trace, so a change in the
    // capitals of a label breaks the test although the control is still found.
    const LabelRow units[] = {
        {"ACD_BigFuzz", "outputlevel OutputLevel, gain Gain, tone Tone, blend Blend, "
                        "midsswitchstate MidsSwitchState"},
        {"ACD_BigFuzzKV", "outputlevel OutputLevel, gain Gain, tone Tone"},
        {"ACD_GreenRussianBmp", "outputlevel OutputLevel, gain Gain, tone Tone, blend Blend, midsknob MidsKnob"},
        {"ACD_RamsHeadBmp", "outputlevel OutputLevel, gain Gain, tone Tone, blend Blend, "
                            "midsswitchstate MidsSwitchState"},
        {"ACD_Boost", "gain Gain"},
        {"ACD_EPBooster", "boost Boost, bright Bright, gain Gain"},
        {"ACD_Rangemaster", "out Out"},
        {"ACD_Ranger", "outputlevel OutputLevel, gain Gain, lowtrim LowTrim, hightrim HighTrim"},
        {"ACD_TCIntegratedPre", "treble Treble, bass Bass, level Level"},
        {"ACD_TCIntegratedPreStatic", "level Level"},
        {"ACD_Blackbox", "outputlevel OutputLevel, gain Gain, tone Tone"},
        {"ACD_Orangebox", "outputlevel OutputLevel, gain Gain, tone Tone"},
        {"ACD_Yellowbox", "outputlevel OutputLevel, gain Gain"},
        {"ACD_Greenbox", "outputlevel OutputLevel, gain Gain, tone Tone, mix Mix"},
        {"ACD_Greenbox10", "drive Drive, tone Tone, level Level, blend Blend, bassmode BassMode"},
        {"ACD_DS1", "level Level, distortion Distortion, tone Tone"},
        {"ACD_DistortionPlus", "outputlevel OutputLevel, distortion Distortion"},
        {"ACD_Rat", "distortion Distortion, filter Filter, volume Volume"},
        {"ACD_BluesBreaker", "gain Gain, tone Tone, volume Volume, rev Rev"},
        {"ACD_Lightspeed", "loudness Loudness, drive Drive, freq Freq"},
        {"ACD_FablorDrive", "gain Gain, output Output, treble Treble"},
        {"ACD_Fuzz", "level Level, gain Gain, octavelevel OctaveLevel, lowtone LowTone, hightone HighTone"},
        {"ACD_GeFuzzFace", "gain Gain, level Level"},
        {"ACD_RoundFuzz", "gain Gain, level Level"},
        {"ACD_SwordFuzz", "level Level, fuzz Fuzz, weight Weight, texture Texture, squelch Squelch, "
                          "sharpness Sharpness"},
        {"ACD_VariFuzz", "inputfiltermode InputFilterMode, gain Gain, level Level"},
        {"ACD_Octavia", "fuzz Fuzz, level Level, mideqgaindb MidEqGaindB, octaveen OctaveEn"},
        {"ACD_ObsessiveDrive", "drive Drive, tone Tone, volume Volume, filter Filter, blend Blend"},
        {"ACD_LargeOverdrive", "level Level, gain Gain, lowtone LowTone, midtone MidTone, hightone HighTone"},
        {"ACD_TubeDriver", "outlevel OutLevel, hilevel HiLevel, lolevel LoLevel, tubedrive TubeDrive, bias Bias, "
                           "tubetype TubeType"},
        {"ACD_BluesDriver", "level Level, tone Tone, gain Gain"},
        {"ACD_JRockettDude", "drive Drive, treble Treble, deep Deep, level Level"},
        {"ACD_KlonCentaur", "gain Gain, treble Treble, output Output"},
        {"ACD_NobelsOdr1", "drive Drive, basscutenable BassCutEnable, spectrum Spectrum, level Level"},
        {"ACD_SD1", "drive Drive, level Level, tone Tone"},
        {"ACD_TubeScreamer", "level Level, overdrive Overdrive, tone Tone, blend Blend"},
        {"ACD_ZenDrive", "volume Volume, gain Gain, tone Tone, voice Voice"},
        {"ACD_Marrek", "tonea ToneA, gaina GainA, blendamount BlendAmount, toneb ToneB, gainb GainB, level Level, "
                       "blendmode BlendMode, bassboostmode BassBoostMode"},
        {"ACD_Palladium", "midfreq MidFreq, midgain MidGain, bassgain BassGain, trebgain TrebGain, "
                          "presence Presence, level Level, gain Gain, resonance Resonance, boost Boost, "
                          "boostenable BoostEnable"},
        {"ACD_RackPreamp", "pre Pre, level Level, post Post"},
        {"ACD_Rockman", "mode Mode, volume Volume, inputgain InputGain, effects Effects"},
        {"ACD_ModernBassOverdrive", "level Level, drive Drive, blend Blend, bass Bass, treb Treb, pres Pres"},
        {"ACD_KingOfTone", "gain Gain, tone Tone, pres Pres, volume Volume, mode Mode"},
        {"ACD_TimmyV3", "gain Gain, bass Bass, treble Treble, volume Volume, boost Boost"},
        {"ACD_Blumes", "level Level, gain Gain, tone Tone, mode Mode"},
        {"ACD_Plumes", "level Level, gain Gain, tone Tone, mode Mode"},
    };
    // A failure in a unit is reported under that unit's name through the helper's scoped trace, so
    // the loop adds no message.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
}

// The filter, equaliser, dynamics and gate units and the external cabinet.
TEST(UnitLogRecords, FilterAndDynamicsHandlersTraceTheirControlsLabels) {
    // Two units with the same controls may declare them the other way round: ACD_DynaComp has
    // sensitivity before output, ACD_Sustain output before sensitivity. Both orders are held by
    // the archive comparison, so one row cannot be copied to the other.
    const LabelRow units[] = {
        {"ACD_CS3", "level Level, tone Tone, attack Attack, sustain Sustain"},
        {"ACD_CompressorSimple", "comppreset CompPreset"},
        {"ACD_CompressorSimpleSoftKnee", "attacktime AttackTime, releasetime ReleaseTime, thresholddb ThresholdDB, "
                                         "kneewidthdb KneeWidthDB, ratiodb RatioDB, makeupgaindb MakeupGainDB, "
                                         "drywet DryWet, displaygainreductiondb DisplayGainReductionDB"},
        {"ACD_DynaComp", "sensitivity Sensitivity, output Output"},
        {"ACD_Sustain", "output Output, sensitivity Sensitivity"},
        {"ACD_UA1176", "input Input, output Output, blend Blend, ratio Ratio, attack Attack, release Release, "
                       "metermode MeterMode, gainreductionactive GainReductionActive, "
                       "displaymetervalue DisplayMeterValue"},
        {"ACD_EcFilter", "level Level, mode Mode, type Type, dampingcoef DampingCoef, threshold Threshold"},
        {"ACD_KorgA2AutoWah", "sensitivity Sensitivity, fc Fc, resonance Resonance, attack Attack, release Release"},
        {"ACD_MicroTronIV", "peak Peak, gain Gain, level Level, lphpbp LpHpBp, lohi LoHi, updown UpDown"},
        {"ACD_ExternalCab", "sicid SICID, hpf HPF, lowfreq LowFreq, lowfreqresonance LowFreqResonance, "
                            "lowfreqq LowFreqQ, cabinetresonance CabinetResonance, highfreq HighFreq, "
                            "highfreqresonance HighFreqResonance, highfreqq HighFreqQ, lpf LPF, "
                            "outputlevel OutputLevel"},
        {"ACD_FiveBandParamEQ", "filter1type Filter1Type, filter1frequency Filter1Frequency, filter1q Filter1Q, "
                                "filter1gaindb Filter1GainDB, filter1order Filter1Order, "
                                "filter1bypass Filter1Bypass, filter2type Filter2Type, "
                                "filter2frequency Filter2Frequency, filter2q Filter2Q, "
                                "filter2gaindb Filter2GainDB, filter2order Filter2Order, "
                                "filter2bypass Filter2Bypass, filter3type Filter3Type, "
                                "filter3frequency Filter3Frequency, filter3q Filter3Q, "
                                "filter3gaindb Filter3GainDB, filter3order Filter3Order, "
                                "filter3bypass Filter3Bypass, filter4type Filter4Type, "
                                "filter4frequency Filter4Frequency, filter4q Filter4Q, "
                                "filter4gaindb Filter4GainDB, filter4order Filter4Order, "
                                "filter4bypass Filter4Bypass, filter5type Filter5Type, "
                                "filter5frequency Filter5Frequency, filter5q Filter5Q, "
                                "filter5gaindb Filter5GainDB, filter5order Filter5Order, "
                                "filter5bypass Filter5Bypass, leveldb LevelDB"},
        {"ACD_ChromeGate", "threshold Threshold, floor Floor"},
        {"ACD_NoiseGate", "thresholddb ThresholdDB, depthknob DepthKnob"},
        {"ACD_NoiseGatePalomar", "ngtype NGType, thresholddb ThresholdDB, depthknob DepthKnob"},
        {"ACD_VolumePedal", "pedal Pedal, tapertype TaperType"},
        {"ACD_VolumeSwell", "swelltime SwellTime, sensitivity Sensitivity, swelltaper SwellTaper"},
        {"ACD_SlowAttack", "attack Attack"},
        {"ACD_BVBassGraphicEQ7", "band1 Band1, band2 Band2, band3 Band3, band4 Band4, band5 Band5, band6 Band6, "
                                 "band7 Band7, gain Gain"},
        {"ACD_BVGraphicEQ7Wide", "band1 Band1, band2 Band2, band3 Band3, band4 Band4, band5 Band5, band6 Band6, "
                                 "band7 Band7, gain Gain"},
        {"ACD_TenBandEQMono", "gain31hz Gain31Hz, gain62hz Gain62Hz, gain125hz Gain125Hz, gain250hz Gain250Hz, "
                              "gain500hz Gain500Hz, gain1khz Gain1kHz, gain2khz Gain2kHz, gain4khz Gain4kHz, "
                              "gain8khz Gain8kHz, gain16khz Gain16kHz, overallgain OverallGain"},
        {"ACD_TenBandEQStereo", "gain31hz Gain31Hz, gain62hz Gain62Hz, gain125hz Gain125Hz, gain250hz Gain250Hz, "
                                "gain500hz Gain500Hz, gain1khz Gain1kHz, gain2khz Gain2kHz, gain4khz Gain4kHz, "
                                "gain8khz Gain8kHz, gain16khz Gain16kHz, overallgain OverallGain"},
        {"ACD_LoFi", "mix Mix, wobbledepth WobbleDepth, wobblerate WobbleRate, dropoutdepth DropoutDepth, "
                     "dropoutrate DropoutRate, profile Profile, noiselevel NoiseLevel, drive Drive, "
                     "drivetype DriveType"},
        {"ACD_PalomarFiveBandEq1", "low Low, lowmid LowMid, mid Mid, highmid HighMid, high High, gain Gain"},
        {"ACD_PalomarSevenBandEq", "band1 Band1, band2 Band2, band3 Band3, band4 Band4, band5 Band5, band6 Band6, "
                                   "band7 Band7, gain Gain"},
        {"ACD_PalomarPEQ", "bass Bass, mid Mid, midfreq MidFreq, midq MidQ, treb Treb, gain Gain"},
        {"ACD_LowPass", "fc Fc, q Q, order Order"},
        {"ACD_HighPass", "fc Fc, q Q, order Order"},
        {"ACD_HighLowPass", "hpffc HpfFc, hpforder HpfOrder, hpfbypass HpfBypass, lpffc LpfFc, lpforder LpfOrder, "
                            "lpfbypass LpfBypass"},
        {"ACD_NotchFilter", "cutdb CutDB, fc Fc, q Q"},
        {"ACD_StepFilter", "filtertype FilterType, depth Depth, stepsmoothness StepSmoothness, numsteps NumSteps, "
                           "stereo Stereo, randomizeorder RandomizeOrder, restartsequence RestartSequence, "
                           "mix Mix, speedglitch SpeedGlitch, resonance Resonance, step1fc Step1Fc, "
                           "step2fc Step2Fc, step3fc Step3Fc, step4fc Step4Fc, step5fc Step5Fc, step6fc Step6Fc, "
                           "step7fc Step7Fc, step8fc Step8Fc"},
        {"ACD_CryBabyGCB95", "position Position"},
        {"ACD_CryBabyV847", "position Position"},
        {"ACD_CryBabyQ535", "position Position, freqrange FreqRange, inductor Inductor, q Q"},
    };
    // The largest row is that of ACD_FiveBandParamEQ: six controls for each of five bands and the
    // level, so an archive load must log 31 own records in that order.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
}

// The cabinet units: the dual cabinet, the speaker impedance, the user impulse response and the
// single cabinets, which all share one microphone and filter set.
TEST(UnitLogRecords, CabinetHandlersTraceTheirControlsLabels) {
    // The two cabinets of ACD_CabSimBVS are declared interleaved, mic and then miccab2, hpf and
    // then hpfcab2, not one cabinet after the other. The row follows that, as the order is part of
    // what is compared.
    const LabelRow units[] = {
        {"ACD_CabSimBVS", "cabsimid CabSimID, cabsim2enabled CabSim2Enabled, cab2simid Cab2SimID, mic Mic, "
                          "miccab2 MicCab2, micposition MicPosition, micpositioncab2 MicPositionCab2, "
                          "micdistance MicDistance, micdistancecab2 MicDistanceCab2, micaxis MicAxis, "
                          "micaxiscab2 MicAxisCab2, hpf HPF, hpfcab2 HPFCab2, lpf LPF, lpfcab2 LPFCab2, "
                          "pancab1 PanCab1, pancab2 PanCab2, dualcabblend DualCabBlend"},
        {"ACD_SICBVS", "sicid SICID"},
        {"ACD_UserIRBVS", "file File, sicid SICID, hpf HPF, lowfreq LowFreq, lowfreqresonance LowFreqResonance, "
                          "lowfreqq LowFreqQ, cabinetresonance CabinetResonance, highfreq HighFreq, "
                          "highfreqresonance HighFreqResonance, highfreqq HighFreqQ, lpf LPF, "
                          "outputlevel OutputLevel"},
    };
    // The units with rows of their own come first; the single cabinets follow below with one row
    // for the lot.
    for (const LabelRow& each : units) {
        expectLabelledHandlers(each);
    }
    // Only the names are listed, because the controls of these units are the same. A single
    // cabinet that gained a control of its own would need to leave this list and get a row above.
    const char* const singleCabinets[] = {
        "ACD_Ampeg810E", "ACD_DorrickTV115", "ACD_PellumIV_CelestionTypeA", "ACD_PellumIV_Jensen_C12N",
        "ACD_Bogner_412STU_Celestion_G12H", "ACD_Bogner_412STU_Celestion_G12_V30", "ACD_British212AlnicoBlue",
        "ACD_British212Greenback", "ACD_Diezel412FV", "ACD_Kdz412G12H30", "ACD_Kdz6240iii_412st",
        "ACD_Kdz6240iii_4x12_Celestion_G12_KDZ", "ACD_Vel57Wrennet", "ACD_Vel57CustomSablin_eminence",
        "ACD_Vel57SablinBlue", "ACD_Vel65SablinGB", "ACD_Vel65SablinJBLD120f", "ACD_Vel65MorvelJBLD120f",
        "ACD_Vel68SablinG12V70", "ACD_Vel68KelderanG10R30", "ACD_VelGrindel412V30", "ACD_VelDorrick115Neo",
        "ACD_VelDorrick410Neo", "ACD_VelDorrick610Neo", "ACD_VelDorrick810Neo", "ACD_VelDorrickGB",
        "ACD_VelDorrick_Jensen_Special", "ACD_VelPellumZUV_JensenSpecial", "ACD_VelSeprenKelderanCS12",
        "ACD_VelSeprenKelderanJenC10R", "ACD_VelSablinRvbBVCream_g12neo", "ACD_VelSablinRvb_c12k",
        "ACD_VelKelderanGB", "ACD_VelKelderanRvb_jensen", "ACD_VelAlcorn_p10r", "ACD_VelQuenby100_412SLST_v30",
        "ACD_VelMorvelEmi15", "ACD_VelMorvelRvbBVCream_g12neo", "ACD_VelMorvelRvb_Jensen_C12K",
        "ACD_VelHalvard_p10rf", "ACD_VelHalvard_2x12_v30", "ACD_Vel_Grindel_Celestion_G12V_70", "ACD_FlipTop",
        "ACD_Fried_BE4x12_Greenback_V30", "ACD_Fried_BE4x12_V30_Greenback", "ACD_GKCX410", "ACD_Hiwatt412Fane",
        "ACD_Corvint_112", "ACD_Kasino_CTS_137_7014", "ACD_Mar1960aV30", "ACD_Mar1960aV30Alt", "ACD_Mar1960tvGB",
        "ACD_Mar212Cent100", "ACD_Mar412Cent100", "ACD_Mar412G1265", "ACD_MarG12H30BB", "ACD_Marshall_JCM800_1960A",
        "ACD_Mbg412HBBSClosed", "ACD_Mbg_MkIICPlus_EVM12L", "ACD_Mbg_RectifierTrad_CelestionV30",
        "ACD_Msh_Jubilee_Slant_Celestion_G12Vintage", "ACD_OrangePPC412", "ACD_Peavey6240_4x12_Sheffield_1200",
        "ACD_Ochrel210", "ACD_RolJazzChorus_JC120", "ACD_Sol_4x12_Slant_G12H", "ACD_TwoRock2x12Vertical",
        "ACD_VoxAC30_Celestion_G12_Alinco_Blue", "ACD_VoxAC30_Celestion_Greenback",
    };
    for (const char* cabinet : singleCabinets) {
        // The row is made on the spot from the cabinet's name and the shared control list, and
        // lives until the call returns, which is as long as the helper needs it. A change to the
        // shared set of controls is therefore one edit here for all the names in the list.
        expectLabelledHandlers(
            {cabinet, "mic Mic, micposition MicPosition, micdistance MicDistance, micaxis MicAxis, hpf HPF, lpf LPF"});
    }
}

// The tap-tempo delay and pitch units' tempo controls (time, tap time, division) trace nothing of
// their own, from either handler: only the parameter's own trace is written.
TEST(UnitLogRecords, TheTempoHandlersOfTheDelayAndPitchUnitsWriteNoRecordOfTheirOwn) {
    // The type has no name, as it is used for this one table. Time controls and taps get seconds,
    // divisions a text, and the tempo operations beats per minute, so the value has to match the
    // parameter in each row. The row says nothing of init or set; the loop runs it through both.
    const struct {
        const char* unit;
        const char* control;
        // The same care as in the other tables: the texts are built as std::string so that the
        // variant holds a text and not a switch.
        vlx::WireValueVariant value;
    } cases[] = {
        {"ACD_DM2", "delaytime", 0.5f},
        {"ACD_DM2", "tapTime", 0.5f},
        {"ACD_DM2", "noteDivision", std::string("quarter")},
        {"ACD_EchoMachine", "time", 0.5f},
        {"ACD_EchoMachine", "tapTime", 0.5f},
        {"ACD_EchoMachine", "noteDivision", std::string("quarter")},
        {"ACD_DuckingDelay", "time", 0.5f},
        {"ACD_DuckingDelay", "tapTime", 0.5f},
        {"ACD_DuckingDelay", "noteDivision", std::string("quarter")},
        {"ACD_ModDelay", "dlytime", 0.5f},
        {"ACD_ModDelay", "tapTime", 0.5f},
        {"ACD_ModDelay", "noteDivision", std::string("quarter")},
        {"ACD_AutoSwellDelay", "delaytime", 0.5f},
        {"ACD_AutoSwellDelay", "tapTime", 0.5f},
        {"ACD_AutoSwellDelay", "noteDivision", std::string("quarter")},
        {"ACD_DynamicDelay", "delaytime", 0.5f},
        {"ACD_DynamicDelay", "tapTime", 0.5f},
        {"ACD_DynamicDelay", "noteDivision", std::string("quarter")},
        {"ACD_EchoplexEP3", "delaytime", 0.5f},
        {"ACD_EchoplexEP3", "tapTime", 0.5f},
        {"ACD_EchoplexEP3", "noteDivision", std::string("quarter")},
        {"ACD_EchoplexEP3Stereo", "delaytimeleft", 0.5f},
        {"ACD_EchoplexEP3Stereo", "delaytimeright", 0.5f},
        {"ACD_EchoplexEP3Stereo", "tapTime", 0.5f},
        {"ACD_EchoplexEP3Stereo", "noteDivisionLeft", std::string("quarter")},
        {"ACD_EchoplexEP3Stereo", "noteDivisionRight", std::string("quarter")},
        {"ACD_Ravell", "time", 0.5f},
        {"ACD_Ravell", "tapTime", 0.5f},
        {"ACD_Ravell", "noteDivision", std::string("quarter")},
        {"ACD_MemoryMan", "delay", 0.5f},
        {"ACD_MemoryMan", "tapTime", 0.5f},
        {"ACD_MemoryMan", "noteDivision", std::string("quarter")},
        {"ACD_MemoryManStereo", "delayleft", 0.5f},
        {"ACD_MemoryManStereo", "delayright", 0.5f},
        {"ACD_MemoryManStereo", "tapTime", 0.5f},
        {"ACD_MemoryManStereo", "noteDivisionLeft", std::string("quarter")},
        {"ACD_MemoryManStereo", "noteDivisionRight", std::string("quarter")},
        {"ACD_HaloDelay", "time", 0.5f},
        {"ACD_HaloDelay", "tapTime", 0.5f},
        {"ACD_HaloDelay", "noteDivision", std::string("quarter")},
        {"ACD_HaloDelayStereo", "time", 0.5f},
        {"ACD_HaloDelayStereo", "tapTime", 0.5f},
        {"ACD_HaloDelayStereo", "noteDivision", std::string("quarter")},
        {"ACD_HoldDelay", "time", 0.5f},
        {"ACD_HoldDelay", "tapTime", 0.5f},
        {"ACD_HoldDelay", "noteDivision", std::string("quarter")},
        {"ACD_HoldDelayStereo", "delayleft", 0.5f},
        {"ACD_HoldDelayStereo", "delayright", 0.5f},
        {"ACD_HoldDelayStereo", "tapTime", 0.5f},
        {"ACD_HoldDelayStereo", "noteDivisionLeft", std::string("quarter")},
        {"ACD_HoldDelayStereo", "noteDivisionRight", std::string("quarter")},
        {"ACD_MultiplyDelay", "delayleft", 0.5f},
        {"ACD_MultiplyDelay", "delayright", 0.5f},
        {"ACD_MultiplyDelay", "tapTime", 0.5f},
        {"ACD_MultiplyDelay", "noteDivisionLeft", std::string("quarter")},
        {"ACD_MultiplyDelay", "noteDivisionRight", std::string("quarter")},
        {"ACD_MultiplyDelayMono", "delay", 0.5f},
        {"ACD_MultiplyDelayMono", "tapTime", 0.5f},
        {"ACD_MultiplyDelayMono", "noteDivision", std::string("quarter")},
        {"ACD_Polyhedron", "delayleft", 0.5f},
        {"ACD_Polyhedron", "delayright", 0.5f},
        {"ACD_Polyhedron", "tapTime", 0.5f},
        {"ACD_Polyhedron", "noteDivisionLeft", std::string("quarter")},
        {"ACD_Polyhedron", "noteDivisionRight", std::string("quarter")},
        {"ACD_StepFilterDelay", "delaytimeleft", 0.5f},
        {"ACD_StepFilterDelay", "delaytimeright", 0.5f},
        {"ACD_StepFilterDelay", "tapTime", 0.5f},
        {"ACD_StepFilterDelay", "noteDivisionLeft", std::string("quarter")},
        {"ACD_StepFilterDelay", "noteDivisionRight", std::string("quarter")},
        {"ACD_RackDelay", "time", 0.5f},
        {"ACD_RackDelay", "tapTime", 0.5f},
        {"ACD_RackDelay", "noteDivision", std::string("quarter")},
        {"ACD_RackDelayStereo", "delayleft", 0.5f},
        {"ACD_RackDelayStereo", "delayright", 0.5f},
        {"ACD_RackDelayStereo", "tapTime", 0.5f},
        {"ACD_RackDelayStereo", "noteDivisionLeft", std::string("quarter")},
        {"ACD_RackDelayStereo", "noteDivisionRight", std::string("quarter")},
        {"ACD_SpaceEcho", "delaytime", 0.5f},
        {"ACD_SpaceEcho", "tapTime", 0.5f},
        {"ACD_SpaceEcho", "noteDivision", std::string("quarter")},
        {"ACD_SpaceEchoStereo", "delaytime", 0.5f},
        {"ACD_SpaceEchoStereo", "tapTime", 0.5f},
        {"ACD_SpaceEchoStereo", "noteDivision", std::string("quarter")},
        {"ACD_ChromaticPitchShifter", "delay", 0.25f},
        {"ACD_ChromaticPitchShifter", "tapTime", 0.25f},
        {"ACD_ChromaticPitchShifter", "noteDivision", std::string("quarter")},
        {"ACD_DiatonicPitchShifter", "delay", 0.25f},
        {"ACD_DiatonicPitchShifter", "tapTime", 0.25f},
        {"ACD_DiatonicPitchShifter", "noteDivision", std::string("quarter")},
        // The pitch shifters' tempo operations, plain and seamless, are as quiet.
        {"ACD_ChromaticPitchShifter", "tapTimeBPM", 100.0f},
        {"ACD_ChromaticPitchShifter", "tapTimeBPMSeamless", 100.0f},
        {"ACD_DiatonicPitchShifter", "tapTimeBPM", 100.0f},
        {"ACD_DiatonicPitchShifter", "tapTimeBPMSeamless", 100.0f},
        {"ACD_GranularArp", "time", 0.25f},
        {"ACD_GranularArp", "tapTime", 0.25f},
        {"ACD_GranularArp", "noteDivision", std::string("quarter")},
        {"ACD_PitchSequencer", "delaytime", 0.25f},
        {"ACD_PitchSequencer", "tapTime", 0.25f},
        {"ACD_PitchSequencer", "noteDivision", std::string("quarter")},
        // A time unit takes any tap: the sequencer holds 0 s and -1 s at its 1 ms end, unrefused.
        {"ACD_PitchSequencer", "tapTime", 0.0f},
        {"ACD_PitchSequencer", "tapTime", -1.0f},
        {"ACD_WaveMorphSynth", "ratehz", 2.0f},
        {"ACD_WaveMorphSynth", "tapTime", 0.5f},
        {"ACD_WaveMorphSynth", "noteDivision", std::string("quarter")},
        {"ACD_GuitarSynth", "ratehz1", 2.0f},
        {"ACD_GuitarSynth", "ratehz2", 2.0f},
        {"ACD_GuitarSynth", "ratehz3", 2.0f},
        {"ACD_GuitarSynth", "tapTime", 0.5f},
        {"ACD_GuitarSynth", "noteDivision1", std::string("quarter")},
        {"ACD_GuitarSynth", "noteDivision2", std::string("quarter")},
        {"ACD_GuitarSynth", "noteDivision3", std::string("quarter")},
        {"ACD_GuitarSynthLite", "ratehz", 2.0f},
        {"ACD_GuitarSynthLite", "tapTime", 0.5f},
        {"ACD_GuitarSynthLite", "noteDivision", std::string("quarter")},
        // The BoilerPlate delays, the other filtered, ping-pong, reverse, multi-tap, spectral and
        // modulated delays, and the step filter and step tremolo, whose tap tempo sets a time.
        {"ACD_BoilerPlateMono", "delaytime", 0.5f},
        {"ACD_BoilerPlateMono", "tapTime", 0.5f},
        {"ACD_BoilerPlateMono", "noteDivision", std::string("quarter")},
        {"ACD_BoilerPlateMonoJUX", "delaytime", 0.5f},
        {"ACD_BoilerPlateMonoJUX", "tapTime", 0.5f},
        {"ACD_BoilerPlateMonoJUX", "noteDivision", std::string("quarter")},
        {"ACD_BoilerPlateStereo", "delaytimeleft", 0.5f},
        {"ACD_BoilerPlateStereo", "delaytimeright", 0.5f},
        {"ACD_BoilerPlateStereo", "tapTime", 0.5f},
        {"ACD_BoilerPlateStereo", "noteDivisionLeft", std::string("quarter")},
        {"ACD_BoilerPlateStereo", "noteDivisionRight", std::string("quarter")},
        {"ACD_BoilerPlateDelayFilter", "time", 0.5f},
        {"ACD_BoilerPlateDelayFilter", "tapTime", 0.5f},
        {"ACD_BoilerPlateDelayFilter", "noteDivision", std::string("quarter")},
        {"ACD_BoilerPlateStereoFilter", "time", 0.5f},
        {"ACD_BoilerPlateStereoFilter", "tapTime", 0.5f},
        {"ACD_BoilerPlateStereoFilter", "noteDivision", std::string("quarter")},
        {"ACD_BoilerPlatePingPong", "dlytime", 0.5f},
        {"ACD_BoilerPlatePingPong", "tapTime", 0.5f},
        {"ACD_BoilerPlatePingPong", "noteDivision", std::string("quarter")},
        {"ACD_BoilerPlateReverse", "time", 0.5f},
        {"ACD_BoilerPlateReverse", "tapTime", 0.5f},
        {"ACD_BoilerPlateReverse", "noteDivision", std::string("quarter")},
        {"ACD_BoilerPlateTapeLite", "dlytime", 0.5f},
        {"ACD_BoilerPlateTapeLite", "tapTime", 0.5f},
        {"ACD_BoilerPlateTapeLite", "noteDivision", std::string("quarter")},
        {"ACD_BVDelayFilter", "delaytime", 0.5f},
        {"ACD_BVDelayFilter", "tapTime", 0.5f},
        {"ACD_BVDelayFilter", "noteDivision", std::string("quarter")},
        {"ACD_BVDelayFilterStereo", "delaytime", 0.5f},
        {"ACD_BVDelayFilterStereo", "tapTime", 0.5f},
        {"ACD_BVDelayFilterStereo", "noteDivision", std::string("quarter")},
        {"ACD_ModDelayJUX", "dlytime", 0.5f},
        {"ACD_ModDelayJUX", "tapTime", 0.5f},
        {"ACD_ModDelayJUX", "noteDivision", std::string("quarter")},
        {"ACD_MultitapDelay", "time", 0.5f},
        {"ACD_MultitapDelay", "tapTime", 0.5f},
        {"ACD_MultitapDelay", "noteDivision", std::string("quarter")},
        {"ACD_SpectralDelay", "delaytime", 0.5f},
        {"ACD_SpectralDelay", "tapTime", 0.5f},
        {"ACD_SpectralDelay", "noteDivision", std::string("quarter")},
        {"ACD_BVPingPong", "delaytime", 0.5f},
        {"ACD_BVPingPong", "tapTime", 0.5f},
        {"ACD_BVPingPong", "noteDivision", std::string("quarter")},
        {"ACD_BVReverse", "dlytime", 0.5f},
        {"ACD_BVReverse", "tapTime", 0.5f},
        {"ACD_BVReverse", "noteDivision", std::string("quarter")},
        {"ACD_StepFilter", "delaytime", 0.5f},
        {"ACD_StepFilter", "tapTime", 0.5f},
        {"ACD_StepFilter", "noteDivision", std::string("quarter")},
        {"ACD_StepTremolo", "delaytime", 0.5f},
        {"ACD_StepTremolo", "tapTime", 0.5f},
        {"ACD_StepTremolo", "noteDivision", std::string("quarter")},
        // The delays' tempo operations, plain and seamless (a fade where the unit has one), are
        // as quiet as their time handlers.
        {"ACD_DuckingDelay", "tapTimeBPM", 100.0f},
        {"ACD_DuckingDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_DynamicDelay", "tapTimeBPM", 100.0f},
        {"ACD_DynamicDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_HaloDelay", "tapTimeBPM", 100.0f},
        {"ACD_HaloDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_HaloDelayStereo", "tapTimeBPM", 100.0f},
        {"ACD_HaloDelayStereo", "tapTimeBPMSeamless", 100.0f},
        {"ACD_HoldDelay", "tapTimeBPM", 100.0f},
        {"ACD_HoldDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_HoldDelayStereo", "tapTimeBPM", 100.0f},
        {"ACD_HoldDelayStereo", "tapTimeBPMSeamless", 100.0f},
        {"ACD_MultitapDelay", "tapTimeBPM", 100.0f},
        {"ACD_MultitapDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_SpectralDelay", "tapTimeBPM", 100.0f},
        {"ACD_SpectralDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_MultiplyDelay", "tapTimeBPM", 100.0f},
        {"ACD_MultiplyDelay", "tapTimeBPMSeamless", 100.0f},
        {"ACD_MultiplyDelayMono", "tapTimeBPM", 100.0f},
        {"ACD_MultiplyDelayMono", "tapTimeBPMSeamless", 100.0f},
        {"ACD_StepFilterDelay", "tapTimeBPM", 100.0f},
        {"ACD_StepFilterDelay", "tapTimeBPMSeamless", 100.0f},
    };
    // Taken by auto because the row type has no name to write.
    for (const auto& c : cases) {
        // The two paths run on two separate units, built inside this loop, so the set case is not
        // eased by an init that went before it.
        for (const bool byInit : {true, false}) {
            const std::string name = std::string(c.unit) + " " + c.control + (byInit ? " init" : " set");
            std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
            ASSERT_NE(unit, nullptr) << name;
            // Opened once the unit exists. What is judged below is therefore the tempo handler
            // alone, not the records the build leaves behind.
            vlx::testing::LogCapture capture;
            ASSERT_TRUE(unitrig::applyTo(*unit->getParameter(c.control), c.value, byInit)) << name;
            // Goes through the records of the call one by one, since the claim is about absence:
            // no record may come from the unit itself. Records from other sources are allowed.
            for (const vlx::testing::LogRecord& record : capture.records()) {
                // The source is a std::string, so this compares the characters and not the address
                // of the literal in the table.
                EXPECT_NE(record.source, c.unit) << name << ": " << record.text;
                // A check of its own is needed because a refusal is logged under a path such as
                // the one in kPitch plus the class name. That differs from the bare class name, so
                // the comparison above would let it pass.
                EXPECT_NE(record.text, "nonsense value detected") << name << ": " << vlx::testing::describe(record);
            }
            // Keeps the test from passing on silence alone. The parameter's trace shows that the
            // call arrived and that the capture was listening; without it, a handler that was not
            // reached would look as quiet as one that ran.
            EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", "Parameter",
                                                  byInit ? "In Parameter::init" : "In Parameter::set"))
                << name;
        }
    }
}

// The echo filters' tempo object holds the delay time to their algorithms' own 1 ms .. 2 s, so no
// way of setting a time makes the algorithm report one out of range: the time and a tap past both
// ends and at them, a division at a tempo of 0 (an endless time, held at 2 s) and a seamless tempo
// change, from init and from set, then the blocks that carry the seamless change through its fades
// and its clearing, log no error.
TEST(UnitLogRecords, TheEchoFiltersHandTheirAlgorithmsNoTimeItWouldReport) {
    // The mono and the stereo form get the same treatment, each on a unit and a capture of its
    // own.
    for (const char* id : {"ACD_BVDelayFilter", "ACD_BVDelayFilterStereo"}) {
        SCOPED_TRACE(id);
        // A rig and not a bare unit, because the test goes on to process blocks and the rig holds
        // the inputs for that.
        unitrig::UnitRig rig(database(), id, kBlockSize, kSampleRate);
        // Stays open across both rounds and the processing, so an error that appears only while a
        // block is being computed is heard too.
        vlx::testing::LogCapture capture;
        // Both rounds run on the same unit, so the set round starts from the extreme state the
        // init round left behind.
        for (const bool byInit : {true, false}) {
            // 3 s lies above the 2 s end, 0.5 ms and -1 s below the 1 ms end, and the last two
            // values are the ends themselves. The NaN is the odd one: it compares false with both
            // limits, so a hold made of two plain comparisons would pass it on.
            for (const float seconds : {3.0f, 0.0005f, -1.0f, kNaN, 2.0f, 0.001f}) {
                ASSERT_TRUE(unitrig::applyTo(*rig->getParameter("delaytime"), seconds, byInit));
                ASSERT_TRUE(unitrig::applyTo(*rig->getParameter("tapTime"), seconds, byInit));
            }
            // Set before the tempo, so the tempo changes that follow are worked out with this
            // division in force. A whole note is longer than the quarter the other tests use.
            ASSERT_TRUE(unitrig::applyTo(*rig->getParameter("noteDivision"), std::string("whole"), byInit));
            // A beat lasts 60 / tempo seconds, so a tempo of 0 asks for a time without end and
            // leaves it to the tempo object to bring it down to 2 s.
            ASSERT_TRUE(unitrig::applyTo(*rig->getParameter("tapTimeBPM"), 0.0f, byInit));
            // The seamless change comes last in the round, so that after the second round the
            // blocks below start with such a change still to be carried out.
            ASSERT_TRUE(unitrig::applyTo(*rig->getParameter("tapTimeBPMSeamless"), 0.0f, byInit));
        }
        // The cast covers the product only: 3 x 44100 is 132300 samples, and the whole-number
        // division by 64 gives 2067 blocks, just under 3 s. That is longer than the longest delay
        // of 2 s.
        for (int b = 0; b < static_cast<int>(3.0f * kSampleRate) / kBlockSize; ++b) {
            rig.process();
        }
        // Only the level is judged. Traces and warnings may be there in any number, but a single
        // record of level Error, from whatever source, fails the test.
        for (const vlx::testing::LogRecord& record : capture.records()) {
            EXPECT_NE(record.level, "Error") << vlx::testing::describe(record);
        }
    }
}

// Every rate unit's tempo handlers (its rate controls, divisions, tap time and tempo), from either
// handler, trace nothing of their own either; a tap of a positive period is taken without a word.
TEST(UnitLogRecords, TheTempoHandlersOfTheRateUnitsWriteNoRecordOfTheirOwn) {
    // Counts the units that got past the filter below; the last line of the test needs it.
    int units = 0;
    // The units come from the registry and not from a table, so a rate unit registered later is
    // tested without an edit here.
    for (const DspUnitRegistration* registration : acd::builtInRegistrations()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(registration->name);
        // The order of the conditions matters: the null check has to come first, since the others
        // read the model. A unit is kept when it has a tempo and its tap sets a frequency; those
        // whose tap sets a time are left to the table test above.
        if (model == nullptr || !model->tempo || model->tapTempo != "frequency") {
            continue;
        }
        ++units;
        const std::string id = registration->name;
        // Begins with the two operations that are given by fixed names, and grows by the unit's
        // own rate controls and divisions. A tap of 0.5 s is a positive period, so it must be
        // accepted and not refused.
        std::vector<std::pair<std::string, vlx::WireValueVariant>> handlers = {
            {"tapTime", 0.5f}, {"tapTimeBPM", 100.0f}};
        // The model names up to three controls that follow the tempo. An absent third becomes the
        // text "none", which is then looked up like the others; a name that no control carries
        // adds nothing to the list.
        for (const std::string& tempoName :
             {model->tapTempoParam, model->tapTempoParam2, model->tapTempoParam3.value_or("none")}) {
            for (const acd::ControlDefinition& control : model->controls) {
                // The model refers to its tempo controls by name, while getParameter takes the
                // control id, so the name has to be turned into the id here.
                if (control.name == tempoName) {
                    // The rate controls get 2, a plain positive value of the kind the table test
                    // above gives to its ratehz controls.
                    handlers.emplace_back(control.controlId, 2.0f);
                }
            }
        }
        // A unit built just to be asked for its parameter list. The divisions are found there,
        // among the parameters of the unit, and not among the controls of the model. The handlers
        // themselves run on other units below.
        std::unique_ptr<IDspUnit> probe(database().create(id, kBlockSize, kSampleRate));
        ASSERT_NE(probe, nullptr) << id;
        for (const std::string& parameter : probe->getParameterList()) {
            // rfind with a start of 0 can match only at the beginning, so this means "starts
            // with". It takes noteDivision as well as noteDivision2 or noteDivisionLeft, whatever
            // the unit calls them.
            if (parameter.rfind("noteDivision", 0) == 0) {
                handlers.emplace_back(parameter, std::string("quarter"));
            }
        }
        // Two entries are there from the start, so fewer than four would mean that the lookups
        // above found too little and the loop below would pass without testing much. A unit with
        // three rates and three divisions has eight.
        ASSERT_GE(handlers.size(), 4u) << id << ": a rate control and a division besides the tap and the tempo";
        for (const auto& [control, value] : handlers) {
            // Each handler and each path gets a new unit, so a tempo set by one cannot affect how
            // the next is received.
            for (const bool byInit : {true, false}) {
                const std::string name = id + " " + control + (byInit ? " init" : " set");
                // Needs no null check of its own: the probe has already shown that the database
                // gives a unit for this id with the same block size and rate.
                std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
                vlx::testing::LogCapture capture;
                ASSERT_TRUE(unitrig::applyTo(*unit->getParameter(control), value, byInit)) << name;
                for (const vlx::testing::LogRecord& record : capture.records()) {
                    // Nothing at any level may come under the class name, not only no Debug trace.
                    EXPECT_NE(record.source, id) << name << ": " << record.text;
                    // The refusal is logged under the unit's path, which the comparison with the
                    // class name does not cover.
                    EXPECT_NE(record.text, "nonsense value detected") << name;
                }
            }
        }
    }
    // Guards the filter. If the model's word for a frequency tap changed, each unit would be
    // skipped and the test would pass without having tried one; at least eleven must have been
    // tried.
    EXPECT_GT(units, 10);
}

// Every control of an amp traces its own label from both handlers, in its value type's form: a
// float as "%f", an int and a switch as a whole number, a text as it stands.
TEST(UnitLogRecords, AmpHandlersTraceTheirControlsLabels) {
    // These rows arrive already split into pairs of control and label, so there is nothing to
    // parse as in expectLabelledHandlers.
    for (const LabelledUnit& each : labelledAmpUnits()) {
        std::unique_ptr<IDspUnit> unit(database().create(each.unit, kBlockSize, kSampleRate));
        // The check runs in the test body itself and not in a helper, so a unit that is not built
        // ends the whole test, and the amps after it are not tried.
        ASSERT_NE(unit, nullptr) << each.unit;
        for (const auto& [control, label] : each.labels) {
            const std::string name = std::string(each.unit) + " " + control;
            IParameter* parameter = nullptr;
            // The lookup is wrapped so that a control in the list which the unit does not know is
            // reported by unit and control name.
            ASSERT_NO_THROW(parameter = unit->getParameter(control)) << name;
            ASSERT_NE(parameter, nullptr) << name;
            vlx::WireValueVariant value;
            std::string shown;
            // The same choice by parameter type as in expectLabelledHandlers, so the list of
            // labels need not say which type a control has.
            if (dynamic_cast<Parameter<float>*>(parameter) != nullptr) {
                value = 0.25f;
                shown = "0.250000";
            } else if (dynamic_cast<Parameter<int>*>(parameter) != nullptr) {
                // Expected as "2" whatever the control's range, since the handler traces what it
                // is given.
                value = 2;
                shown = "2";
            } else if (dynamic_cast<Parameter<bool>*>(parameter) != nullptr) {
                value = true;
                shown = "1";
            } else {
                // One fixed text for each text control, where the other helper sends back the
                // control's own item. It need not be an item the algorithm knows, because the
                // handler traces before it forwards: ACD_SVTBlueLine traces "MidFreqLowMidHi set,
                // mid" although its algorithm then calls "mid" invalid.
                value = std::string("bass");
                shown = "bass";
            }
            for (const bool byInit : {true, false}) {
                // One capture for each path, so the record found for init was logged by init.
                vlx::testing::LogCapture capture;
                ASSERT_TRUE(unitrig::applyTo(*parameter, value, byInit)) << name;
                // The label is made a std::string first, so that the pieces after it can be
                // appended; a plus between plain literals would not compile.
                const std::string text = std::string(label) + (byInit ? " init, " : " set, ") + shown;
                EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", each.unit, text)) << name;
            }
        }
    }
}

// An archive that holds none of a unit's keys still runs every own control through its init
// handler, in registration order, each with the value the control holds (a fresh unit's start),
// and the unit logs nothing else of its own meanwhile.
TEST(UnitLogRecords, AnArchiveWithoutTheUnitsKeysInitialisesEveryControlInOrder) {
    // The pairs are the same ones the label test uses. Here their order counts as well: it has to
    // be the order in which the unit registers its controls.
    for (const LabelledUnit& each : labelledAmpUnits()) {
        SCOPED_TRACE(each.unit);
        // No handler is run on this unit before the archive is loaded, so its controls still hold
        // the values they were built with. That allows the whole text to be compared, value
        // included, where the helper for the other units compares only the part up to the comma.
        std::unique_ptr<IDspUnit> unit(database().create(each.unit, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        std::vector<std::string> expected;
        // The values are read before the archive is loaded, so what is expected is fixed by the
        // state the load finds and not by the state it leaves.
        for (const auto& [control, label] : each.labels) {
            IParameter& parameter = *unit->getParameter(control);
            std::string shown;
            // The pointer lives within the if chain and is null unless the type fits, so each
            // branch reads the value through the type it has just proved.
            if (auto* number = dynamic_cast<Parameter<float>*>(&parameter)) {
                // Wide enough for any float in this form: the largest has 39 digits before the
                // point, and with sign, point, six decimals and the end mark that makes 48
                // characters.
                char printed[64];
                // The same "%f" form as the traces use, so a control that starts at 0.5 is
                // expected as "0.500000".
                std::snprintf(printed, sizeof printed, "%f", static_cast<double>(number->get()));
                shown = printed;
            } else if (auto* whole = dynamic_cast<Parameter<int>*>(&parameter)) {
                shown = std::to_string(whole->get());
            } else if (auto* flag = dynamic_cast<Parameter<bool>*>(&parameter)) {
                // Written out as a digit, because the traces show a switch as 1 or 0.
                shown = flag->get() ? "1" : "0";
            } else {
                // A cast to a reference throws std::bad_cast when the type does not fit, where a
                // cast to a pointer would give null. A parameter of some other type thus fails the
                // test at this point.
                shown = dynamic_cast<Parameter<std::string>&>(parameter).get();
            }
            // For a gain that starts at 0.5 this is "Gain init, 0.500000".
            expected.push_back(std::string(label) + " init, " + shown);
        }
        // Opened only after the expected texts are collected and directly before the load, so the
        // list below holds the load's records alone.
        vlx::testing::LogCapture capture;
        DspArchive archive{std::string("{}")};
        unit->setArchive(archive);
        std::vector<std::string> inits;
        for (const vlx::testing::LogRecord& record : capture.records()) {
            // Same source and level as the handlers' traces. Records of the base, of the
            // parameters and of the algorithm carry other tags and are passed over.
            if (record.level == "Debug" && record.source == each.unit) {
                inits.push_back(record.text);
            }
        }
        // Equality of the lists covers the order, the values, and the absence of any other Debug
        // record of the unit's own.
        EXPECT_EQ(inits, expected);
    }
}

// Building an amp unit stores its controls' starts without running a handler: nothing is traced
// under the unit's class name (the base's own records, the convolver pool's among them, carry the
// base's tag).
TEST(UnitLogRecords, BuildingAnAmpUnitTracesNoneOfItsControls) {
    // Uses the list of amps for its unit names only; the labels play no part here.
    for (const LabelledUnit& each : labelledAmpUnits()) {
        SCOPED_TRACE(each.unit);
        // Opened before the unit is made, the other way round from the handler tests, because here
        // the build itself is what is listened to.
        vlx::testing::LogCapture capture;
        std::unique_ptr<IDspUnit> unit(database().create(each.unit, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        for (const vlx::testing::LogRecord& record : capture.records()) {
            // Judges the source alone, so a warning or error under the class name would fail as
            // well as a trace. The records of the base pass because they carry the base's tag.
            EXPECT_NE(record.source, each.unit) << vlx::testing::describe(record);
        }
    }
}

// Nothing fills the convolver pool here: a unit over a convolution reverb logs the empty pool and
// then the missing convolver, once each, when it is built, and the missing convolver when it is
// destroyed, under its base's tag.
TEST(UnitLogRecords, ConvolutionUnitsLogTheEmptyPool) {
    // The tag is that of the base the unit is built on and not its class name. The amp units with
    // cabinet and reverb share one tag, the pure convolution effects the other.
    struct Case {
        const char* unit;
        const char* tag;
    };
    const Case cases[] = {
        {"ACD_SablinReverb65VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_SablinReverb65IvrelVibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_SablinReverb68CustomCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_KelderanReverb65CabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_KelderanReverb68CabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_MorvelReverbCustom15VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_BVAlcornVibratoCabIRConRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_HarwickDriveConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVSpring63Conv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVSpring65Conv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVAmbienceConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVCathedralConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVChamberConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVEtherealHallConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVHallOfDoomConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVNewAgeHallConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVRichPlateConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVWarmPlateConv", "DspUnitACDConvolutionEffectWarn"},
    };
    // The pool is shared by the whole program. A convolver left in it by an earlier test would be
    // taken by the first unit here, and the records expected below would not be written, so the
    // test stops at once if the pool is not empty.
    ASSERT_EQ(reverbConvolverPool().size(), 0u);
    for (const Case& c : cases) {
        // Declared outside the inner block, because the records are examined after the unit and
        // the capture are gone.
        std::vector<vlx::testing::LogRecord> built;
        std::vector<vlx::testing::LogRecord> destroyed;
        {
            // Open from before the build until after the destruction; the clear in between divides
            // the two.
            vlx::testing::LogCapture capture;
            std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
            ASSERT_NE(unit, nullptr) << c.unit;
            // Copied out now, as the clear that follows would drop them.
            built = capture.records();
            // From here on the capture holds only what the destruction logs, so a release message
            // could not be confused with one written while building.
            capture.clear();
            // Destroyed by hand while the capture is still listening and its records can still be
            // copied. Left to the end of the block, the unit would log the release with no step
            // after it to collect the record.
            unit.reset();
            destroyed = capture.records();
        }
        // This check ties the message to the base's tag; the count below looks at the text alone.
        EXPECT_TRUE(vlx::testing::holdsRecord(built, "Debug", c.tag, "ReverbConvolver pointer not available")) << c.unit;
        EXPECT_TRUE(vlx::testing::holdsRecord(built, "Debug", c.tag, "Failed to create ReverbConvolver object")) << c.unit;
        for (const char* text : {"ReverbConvolver pointer not available", "Failed to create ReverbConvolver object"}) {
            // Matches on the text without the source, so a second copy logged under some other
            // tag, for instance by the algorithm, would make the count 2 and fail.
            EXPECT_EQ(std::count_if(built.begin(), built.end(),
                                    [&](const vlx::testing::LogRecord& r) { return r.text == text; }),
                      1)
                << c.unit << ": " << text;
        }
        // With no convolver there is nothing to give back, and the base says so on destruction.
        // The unit must come through this without a crash as well as with the record.
        EXPECT_TRUE(vlx::testing::holdsRecord(destroyed, "Debug", c.tag, "Tried to release null reverbProc object")) << c.unit;
        // Only the base hands the missing convolver back, once: the algorithm's empty share is not
        // a second release.
        EXPECT_EQ(std::count_if(destroyed.begin(), destroyed.end(),
                                [](const vlx::testing::LogRecord& r) {
                                    // Compared by text alone, so a release tried a second time
                                    // would be counted whoever logged it.
                                    return r.text == "Tried to release null reverbProc object";
                                }),
                  1)
            << c.unit;
        // The failed release must not put an empty entry into the pool; a later unit would take it
        // for a convolver.
        EXPECT_EQ(reverbConvolverPool().size(), 0u) << c.unit;
        // The empty pool first, then the missing convolver, on the amp base as on the effect base.
        const auto at = [&](const char* text) {
            // Gives an iterator into built, or its end when the record is not there. It asks for
            // the tag too, so both positions belong to the same base.
            return std::find_if(built.begin(), built.end(), [&](const vlx::testing::LogRecord& r) {
                return r.source == c.tag && r.text == text;
            });
        };
        // If the second record were absent, its place would be the end and the comparison would
        // still hold; the counts above have already ruled that out. If the first were absent, the
        // comparison would fail by itself.
        EXPECT_LT(at("ReverbConvolver pointer not available"), at("Failed to create ReverbConvolver object")) << c.unit;
    }
}

// With a convolver in the pool, a convolution reverb unit takes it, shares it with its algorithm
// (the test, the unit and the algorithm hold it), and the algorithm asks it for the model's
// response by name ('65: its spring stage does); destroyed, the unit gives it back to the pool.
TEST(UnitLogRecords, ConvolutionUnitsHandThePooledConvolverToTheirAlgorithm) {
    // Pairs a unit with the name its algorithm must ask the convolver for.
    struct Case {
        const char* unit;
        const char* response;
    };
    // The response name cannot be worked out from the class name: ACD_BVEtherealHallConv asks for
    // "Ethereal" but ACD_BVNewAgeHallConv for "NewAgeHall". The table is therefore the place where
    // the link is held.
    const Case cases[] = {
        {"ACD_BVAmbienceConv", "Ambience"},         {"ACD_BVCathedralConv", "Cathedral"},
        {"ACD_BVChamberConv", "Chamber"},           {"ACD_BVEtherealHallConv", "Ethereal"},
        {"ACD_BVHallOfDoomConv", "HallOfDoom"},     {"ACD_BVNewAgeHallConv", "NewAgeHall"},
        {"ACD_BVRichPlateConv", "RichPlate"},       {"ACD_BVWarmPlateConv", "WarmPlate"},
        {"ACD_BVSpring63Conv", "Standalone63TubeReverb"}, {"ACD_BVSpring65Conv", "JettanPanel65Reissue"},
        {"ACD_HarwickDriveConv", "Harwick"},
    };
    ReverbConvolverPool& pool = reverbConvolverPool();
    // With a convolver left over from elsewhere the unit might take that one, and the owner counts
    // below would be wrong for reasons that have nothing to do with the unit.
    ASSERT_EQ(pool.size(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // A new convolver for each unit, so the count of owners begins at 1 and the request for a
        // response comes from this unit's algorithm and not from an earlier one's.
        const auto convolver = std::make_shared<BVReverbConvolver>(kBlockSize, kSampleRate, 0, "test",
                                                                   BVReverbConvolver::Worker::CallerDriven);
        // Fills the pool through the same call that returns a convolver to it. There are two
        // owners now, the test and the pool.
        pool.giveBack(convolver);
        {
            // Open before the build, because the algorithm asks for its response while the unit is
            // being made.
            vlx::testing::LogCapture capture;
            std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
            ASSERT_NE(unit, nullptr);
            // The one convolver has left the pool, which shows that the unit took it and did not
            // merely share it with the pool.
            EXPECT_EQ(pool.size(), 0u);
            // The pool's share has gone to the unit, which leaves the count at 2, and the
            // algorithm's share makes it 3. A count of 4 would mean that someone kept an extra
            // one, 2 that the algorithm did not get its own.
            EXPECT_EQ(convolver.use_count(), 3);
            // Holds that the request was made and by which name. It is the convolver's own record,
            // so the name has travelled through the algorithm; whether a response was then loaded
            // is not checked here.
            EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", "BVReverbConvolver",
                                                  std::string("trying to change the impulse response data to ") +
                                                      c.response));
            // The opposite case to ConvolutionUnitsLogTheEmptyPool: with a convolver at hand, the
            // record of the empty pool must not be written.
            EXPECT_FALSE(vlx::testing::holdsRecord(capture.records(), "Debug", "DspUnitACDConvolutionEffectWarn",
                                                   "ReverbConvolver pointer not available"));
        }
        // The unit went out of scope with the block above, so by now it must have handed its
        // convolver back.
        EXPECT_EQ(pool.size(), 1u);
        // Had the algorithm or the unit held on to its share, the count would be 3 here, and a
        // convolver used by a dead unit's leftovers would be given to the next one.
        EXPECT_EQ(convolver.use_count(), 2); // the test and the pool
        // Does two things: it shows that the very same object came back, and it empties the pool
        // again for the next round and for the other tests that begin by asking for an empty one.
        EXPECT_EQ(pool.take(), convolver);
    }
}

// A pool of one convolver and two drive reverbs: the first takes it, the one more finds the pool
// empty, logs the empty pool and the missing convolver, and is built all the same; it plays (its
// pre-delayed signal through the EQ and mix) while the first keeps its two shares of the convolver.
TEST(UnitLogRecords, TheDriveReverbBuiltPastThePoolHasNoConvolverAndPlays) {
    ReverbConvolverPool& pool = reverbConvolverPool();
    // The test depends on exactly one convolver being there, so it has to start from none.
    ASSERT_EQ(pool.size(), 0u);
    const auto convolver = std::make_shared<BVReverbConvolver>(kBlockSize, kSampleRate, 0, "test",
                                                               BVReverbConvolver::Worker::CallerDriven);
    // The pool now holds one convolver for the two units that are about to be built.
    pool.giveBack(convolver);
    {
        // Built first and kept alive through the block, so that its convolver stays in use while
        // the second unit is made and played.
        unitrig::UnitRig first(database(), "ACD_HarwickDriveConv", kBlockSize, kSampleRate);
        EXPECT_EQ(convolver.use_count(), 3); // the test, the base and the algorithm
        // Opened between the two units. The records found below can then only be the second one's.
        vlx::testing::LogCapture capture;
        unitrig::UnitRig oneMore(database(), "ACD_HarwickDriveConv", kBlockSize, kSampleRate);
        // The database answers a unit it cannot build with one of another name, so the name is
        // checked to show that the drive reverb itself was built without a convolver.
        ASSERT_EQ(oneMore->getName(), "ACD_HarwickDriveConv");
        EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", "DspUnitACDConvolutionEffectWarn",
                                              "ReverbConvolver pointer not available"));
        EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", "DspUnitACDConvolutionEffectWarn",
                                              "Failed to create ReverbConvolver object"));
        // Unchanged since the first unit was built: the second neither took a share nor made the
        // first give one up.
        EXPECT_EQ(convolver.use_count(), 3);
        EXPECT_EQ(pool.size(), 0u);
        // The archive is loaded before the first block, so the sound below is that of a unit set
        // up in the ordinary way and not just built.
        oneMore.loadOwnArchive();
        float peak = 0.0f;
        // 200 blocks of 64 samples are 12,800 samples, about 0.29 s, which leaves time for a
        // pre-delayed signal to come out.
        for (int block = 0; block < 200; ++block) {
            for (int channel = 0; channel < 2; ++channel) {
                // The whole block is cleared before the pulse is placed, so nothing but the pulse
                // is heard from this input.
                std::fill(oneMore.input(channel), oneMore.input(channel) + kBlockSize, 0.0f);
                // A single sample of 0.5 opens every twentieth block: blocks 0, 20 and so on up to
                // 180, ten pulses in all, 1280 samples or about 29 ms apart. The other blocks are
                // silent.
                oneMore.input(channel)[0] = block % 20 == 0 ? 0.5f : 0.0f;
            }
            oneMore.process();
            for (int channel = 0; channel < oneMore->getNumOutputs(); ++channel) {
                const float* out = oneMore->getOutputBuffer(channel);
                for (int i = 0; i < kBlockSize; ++i) {
                    // Has to come before the peak is taken. std::max keeps its first argument when
                    // the second is NaN, so a NaN would leave the peak as it was and could go
                    // unseen.
                    ASSERT_TRUE(std::isfinite(out[i])) << "block " << block;
                    // The highest level over both channels and all the blocks; the magnitude is
                    // used because a pulse may come out inverted.
                    peak = std::max(peak, std::fabs(out[i]));
                }
            }
        }
        // Asks only that something sounded, not how loud. A unit that fell silent for want of a
        // convolver would leave the peak at exactly 0.
        EXPECT_GT(peak, 0.0f);
    }
    // Both units are gone now. The second had nothing to return, so the pool holds one entry, the
    // first unit's, and not two.
    EXPECT_EQ(pool.size(), 1u);
    // Takes the convolver out again, which leaves the pool empty as this and the other convolver
    // tests expect to find it.
    EXPECT_EQ(pool.take(), convolver);
}

// An id the database does not know is no reason to throw: create returns, and the trouble is told
// in two warnings, one for the lookup and one for the failed build. What it returns is not
// examined here, only released.
TEST(UnitLogRecords, DatabaseWarnsOfAnUnknownModel) {
    // Opened before create is called, because both warnings are written during the call.
    vlx::testing::LogCapture capture;
    std::unique_ptr<IDspUnit> unit(database().create("ACD_NoSuchModel", kBlockSize, kSampleRate));
    // The first warning names the id that was asked for, which is what makes a misspelt model easy
    // to find in a log.
    EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Warn", "app/bv-stomp-sdk/lib/dsp4-acd/AcdDatabase/AcdDspUnitDatabase",
                                          "can't find ACD_NoSuchModel in database"));
    // The second gives the reason after the colon and not the id, so the two records have to be
    // read together.
    EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Warn", "app/bv-stomp-sdk/lib/dsp4-acd/AcdDatabase/AcdDspUnitDatabase",
                                          "Unable to create ACD: invalid map<K, T> key"));
}

// The Rockerverb's first stage is voiced for 44100 Hz alone: at another rate neither of its units
// comes into being and the database builds its stand-in. The plain unit's warning carries the
// algorithm's refusal; the cabinet unit's base refuses the rate before the algorithm is reached.
TEST(UnitLogRecords, TheRockerverbUnitsAreRefusedAtAnotherRate) {
    // Both units stand on the same algorithm but are refused at different points, so both are
    // tried.
    for (const char* id : {"ACD_OrangeRockerverb50MKIII", "ACD_OrangeRockerverb50MKIIICabIR"}) {
        // Opened before the build, since the warning is written while create runs.
        vlx::testing::LogCapture capture;
        // 48000 in place of kSampleRate is the whole point of the test; the block size stays as
        // elsewhere.
        std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, 48000.0f));
        // A refused model does not give null. Code that has to know whether it got the unit it
        // asked for must look at the name, as the next check does.
        ASSERT_NE(unit, nullptr) << id;
        EXPECT_EQ(unit->getName(), "RUVO_Unknown") << id;
        // Only the plain unit's warning is held to its text. The id is turned into a std::string
        // so that characters are compared; two char pointers would be compared by address.
        if (std::string(id) == "ACD_OrangeRockerverb50MKIII") {
            // The text is the database's prefix followed by the algorithm's own message: its
            // source, the place 18 in it, and the reason, down to the blank at the end. Moving the
            // check within that algorithm changes the 18, and this text has to follow.
            EXPECT_TRUE(vlx::testing::holdsRecord(
                capture.records(), "Warn", "app/bv-stomp-sdk/lib/dsp4-acd/AcdDatabase/AcdDspUnitDatabase",
                "Unable to create ACD: Libraries/dsp4-algorithms/amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIII: 18: "
                "Unsupported sample rate, please implement firstStageSOSFilt for your sample rate "));
        }
    }
}

} // namespace
