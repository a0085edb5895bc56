// The records the model units log: each control's init and set handler traces the control's
// label, the step and the value under the unit's class name; a rate unit refuses a tap time that
// is not above 0 with an error of its own source and line; the database warns of an id it has not.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "UnitRig.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-core/DspUnit/IDspUnit.h"

namespace {

constexpr int kBlockSize = 64;
constexpr float kSampleRate = 44100.0f;

AcdDspUnitDatabase& database() {
    static AcdDspUnitDatabase instance;
    return instance;
}

struct HandlerCase {
    const char* unit;
    const char* control;
    vlx::WireValueVariant value;
    bool byInit;
    std::string level;
    std::string source; // the tag of a trace, the source of an error
    std::string text;
    int line = 0;
};

const std::string kModulation = "app/bv-stomp-sdk/lib/dsp4-acd/Acds/modulation/";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(UnitLogRecords, HandlersLogTheirRecords) {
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
        {"ACD_Ampeg810E", "mic", std::string("c414"), false, "Debug", "ACD_Ampeg810E", "Mic set, c414"},
        {"ACD_Ampeg810E", "mic", std::string("c414"), true, "Debug", "ACD_Ampeg810E", "Mic init, c414"},
        {"ACD_CabSimBVS", "cabsimid", std::string("Ampeg810E"), true, "Debug", "ACD_CabSimBVS", "CabSimID init, Ampeg810E"},
        {"ACD_CabSimBVS", "cabsim2enabled", true, true, "Debug", "ACD_CabSimBVS", "CabSim2Enabled init, 1"},
        {"ACD_CabSimBVS", "hpfcab2", 260.0f, true, "Debug", "ACD_CabSimBVS", "HPFCab2 init, 260.000000"},
        {"ACD_SICBVS", "sicid", std::string("None"), true, "Debug", "ACD_SICBVS", "SICID init, None"},
        {"ACD_SICBVS", "sicid", std::string("None"), false, "Debug", "ACD_SICBVS", "SICID set, None"},
        {"ACD_BigFuzz", "outputlevel", 0.5f, true, "Debug", "ACD_BigFuzz", "OutputLevel init, 0.500000"},
        {"ACD_BigFuzz", "midsswitchstate", 1, false, "Debug", "ACD_BigFuzz", "MidsSwitchState set, 1"},
        {"ACD_Rockman", "mode", 1, false, "Debug", "ACD_Rockman", "Mode set, 1"},
        {"ACD_Rockman", "effects", 2, true, "Debug", "ACD_Rockman", "Effects init, 2"},
        {"ACD_Rockman", "mode", 2, true, "Debug", "ACD_Rockman", "Mode init, 2"},
        {"ACD_RoundFuzz", "gain", 0.5f, true, "Debug", "ACD_RoundFuzz", "Gain init, 0.500000"},
        {"ACD_RoundFuzz", "gain", 0.25f, false, "Debug", "ACD_RoundFuzz", "Gain set, 0.250000"},
        {"ACD_RoundFuzz", "level", 0.75f, true, "Debug", "ACD_RoundFuzz", "Level init, 0.750000"},
        {"ACD_RoundFuzz", "level", 1.0f, false, "Debug", "ACD_RoundFuzz", "Level set, 1.000000"},
        {"ACD_TimmyV3", "gain", 0.5f, true, "Debug", "ACD_TimmyV3", "Gain init, 0.500000"},
        {"ACD_TimmyV3", "gain", 0.25f, false, "Debug", "ACD_TimmyV3", "Gain set, 0.250000"},
        {"ACD_TimmyV3", "bass", 0.5f, true, "Debug", "ACD_TimmyV3", "Bass init, 0.500000"},
        {"ACD_TimmyV3", "bass", 0.25f, false, "Debug", "ACD_TimmyV3", "Bass set, 0.250000"},
        {"ACD_TimmyV3", "treble", 0.5f, true, "Debug", "ACD_TimmyV3", "Treble init, 0.500000"},
        {"ACD_TimmyV3", "treble", 0.25f, false, "Debug", "ACD_TimmyV3", "Treble set, 0.250000"},
        {"ACD_TimmyV3", "volume", 0.5f, true, "Debug", "ACD_TimmyV3", "Volume init, 0.500000"},
        {"ACD_TimmyV3", "volume", 0.25f, false, "Debug", "ACD_TimmyV3", "Volume set, 0.250000"},
        {"ACD_TimmyV3", "boost", true, true, "Debug", "ACD_TimmyV3", "Boost init, 1"},
        {"ACD_TimmyV3", "boost", false, false, "Debug", "ACD_TimmyV3", "Boost set, 0"},
        {"ACD_TubeScreamer", "level", 0.5f, true, "Debug", "ACD_TubeScreamer", "Level init, 0.500000"},
        {"ACD_TubeScreamer", "level", 0.25f, false, "Debug", "ACD_TubeScreamer", "Level set, 0.250000"},
        {"ACD_TubeScreamer", "overdrive", 0.5f, true, "Debug", "ACD_TubeScreamer", "Overdrive init, 0.500000"},
        {"ACD_TubeScreamer", "overdrive", 0.25f, false, "Debug", "ACD_TubeScreamer", "Overdrive set, 0.250000"},
        {"ACD_TubeScreamer", "tone", 0.5f, true, "Debug", "ACD_TubeScreamer", "Tone init, 0.500000"},
        {"ACD_TubeScreamer", "tone", 0.25f, false, "Debug", "ACD_TubeScreamer", "Tone set, 0.250000"},
        {"ACD_TubeScreamer", "blend", 0.5f, true, "Debug", "ACD_TubeScreamer", "Blend init, 0.500000"},
        {"ACD_TubeScreamer", "blend", 0.25f, false, "Debug", "ACD_TubeScreamer", "Blend set, 0.250000"},
        {"ACD_TubeDriver", "outlevel", 0.5f, true, "Debug", "ACD_TubeDriver", "OutLevel init, 0.500000"},
        {"ACD_TubeDriver", "outlevel", 0.25f, false, "Debug", "ACD_TubeDriver", "OutLevel set, 0.250000"},
        {"ACD_TubeDriver", "hilevel", 0.5f, true, "Debug", "ACD_TubeDriver", "HiLevel init, 0.500000"},
        {"ACD_TubeDriver", "hilevel", 0.25f, false, "Debug", "ACD_TubeDriver", "HiLevel set, 0.250000"},
        {"ACD_TubeDriver", "lolevel", 0.5f, true, "Debug", "ACD_TubeDriver", "LoLevel init, 0.500000"},
        {"ACD_TubeDriver", "lolevel", 0.25f, false, "Debug", "ACD_TubeDriver", "LoLevel set, 0.250000"},
        {"ACD_TubeDriver", "tubedrive", 0.5f, true, "Debug", "ACD_TubeDriver", "TubeDrive init, 0.500000"},
        {"ACD_TubeDriver", "tubedrive", 0.25f, false, "Debug", "ACD_TubeDriver", "TubeDrive set, 0.250000"},
        {"ACD_TubeDriver", "bias", 0.5f, true, "Debug", "ACD_TubeDriver", "Bias init, 0.500000"},
        {"ACD_TubeDriver", "bias", 0.25f, false, "Debug", "ACD_TubeDriver", "Bias set, 0.250000"},
        {"ACD_TubeDriver", "tubetype", true, true, "Debug", "ACD_TubeDriver", "TubeType init, 1"},
        {"ACD_TubeDriver", "tubetype", false, false, "Debug", "ACD_TubeDriver", "TubeType set, 0"},
        {"ACD_Rockman", "effects", 1, false, "Debug", "ACD_Rockman", "Effects set, 1"},
        {"ACD_Rockman", "volume", 0.5f, true, "Debug", "ACD_Rockman", "Volume init, 0.500000"},
        {"ACD_Rockman", "volume", 0.25f, false, "Debug", "ACD_Rockman", "Volume set, 0.250000"},
        {"ACD_Rockman", "inputgain", 0.5f, true, "Debug", "ACD_Rockman", "InputGain init, 0.500000"},
        {"ACD_Rockman", "inputgain", 0.75f, false, "Debug", "ACD_Rockman", "InputGain set, 0.750000"},
        {"ACD_FiveBandParamEQ", "filter3q", 0.5f, false, "Debug", "ACD_FiveBandParamEQ", "Filter3Q set, 0.500000"},
        {"ACD_FiveBandParamEQ", "filter2type", 2, true, "Debug", "ACD_FiveBandParamEQ", "Filter2Type init, 2"},
        {"ACD_CompressorSimple", "comppreset", 1, false, "Debug", "ACD_CompressorSimple", "CompPreset set, 1"},
        {"ACD_UA1176", "ratio", std::string("4+8"), true, "Debug", "ACD_UA1176", "Ratio init, 4+8"},
        {"ACD_CompressorSimpleSoftKnee", "ratiodb", std::string("3:1"), true, "Debug", "ACD_CompressorSimpleSoftKnee", "RatioDB init, 3:1"},
        {"ACD_NoiseGatePalomar", "ngtype", 1, false, "Debug", "ACD_NoiseGatePalomar", "NGType set, 1"},
        {"ACD_VolumePedal", "tapertype", std::string("t10"), true, "Debug", "ACD_VolumePedal", "TaperType init, t10"},
        {"ACD_ExternalCab", "sicid", std::string("None"), true, "Debug", "ACD_ExternalCab", "SICID init, None"},
        {"ACD_CompressorSimpleSoftKnee", "displaygainreductiondb", -3.0f, true, "Debug", "ACD_CompressorSimpleSoftKnee", "DisplayGainReductionDB init, -3.000000"},
        {"ACD_UA1176", "displaymetervalue", 0.5f, false, "Debug", "ACD_UA1176", "DisplayMeterValue set, 0.500000"},
        {"ACD_ChorusCE3", "stereomode", true, false, "Debug", "ACD_ChorusCE3", "StereoMode set, 1"},
        {"ACD_Chorus_CE5Mono", "mix", 0.5f, false, "Debug", "ACD_Chorus_CE5Mono", "Mix set, 0.500000"},
        {"ACD_Chorus_CE5Stereo", "width", 0.5f, true, "Debug", "ACD_Chorus_CE5Stereo", "Width init, 0.500000"},
        {"ACD_DimensionChorus", "mode", 2, true, "Debug", "ACD_DimensionChorus", "Mode init, 2"},
        {"ACD_Cirrostratus", "synthwave", 1, false, "Debug", "ACD_Cirrostratus", "SynthWave set, 1"},
        {"ACD_JC120VibratoEffect", "depth", 0.5f, true, "Debug", "ACD_JC120VibratoEffect", "Depth init, 0.500000"},
        {"ACD_VibratoVB2", "risetime", 0.5f, false, "Debug", "ACD_VibratoVB2", "RiseTime set, 0.500000"},
        {"ACD_TrisoletTremolo", "lfoshape", 1, true, "Debug", "ACD_TrisoletTremolo", "LfoShape init, 1"},
        {"ACD_StereoPanner", "secondaryrt", 0.5f, true, "Debug", "ACD_StereoPanner", "SecondaryRt init, 0.500000"},
        {"ACD_RingModulator", "wetlvl", 0.5f, true, "Debug", "ACD_RingModulator", "WetLvl init, 0.500000"},
        {"ACD_TorvaneLeslie122", "slowfast", true, false, "Debug", "ACD_TorvaneLeslie122", "SlowFast set, 1"},
        {"ACD_TorvaneOssiter", "voicing", true, true, "Debug", "ACD_TorvaneOssiter", "Voicing init, 1"},
        {"ACD_BVTorvaneOssiter", "highcut", 0.5f, false, "Debug", "ACD_BVTorvaneOssiter", "HighCut set, 0.500000"},
        {"ACD_PitchSequencer", "numsteps", 4, true, "Debug", "ACD_PitchSequencer", "NumSteps init, 4"},
        {"ACD_PitchSequencer", "restartsequence", true, false, "Debug", "ACD_PitchSequencer", "RestartSequence set, 1"},
        {"ACD_PitchSequencer", "glide", 0.5f, true, "Debug", "ACD_PitchSequencer", "Glide init, 0.500000"},
        {"ACD_PitchSequencer", "step8pitch", 0.5f, false, "Debug", "ACD_PitchSequencer", "Step8Pitch set, 0.500000"},
        {"ACD_StepTremolo", "numsteps", 4, true, "Debug", "ACD_StepTremolo", "NumSteps init, 4"},
        {"ACD_StepTremolo", "restartsequence", true, true, "Debug", "ACD_StepTremolo", "RestartSequence init, 1"},
        {"ACD_BVLargeHall", "decay", 0.5f, true, "Debug", "ACD_BVLargeHall", "Decay init, 0.500000"},
        {"ACD_BVLargeHall", "decay", 0.5f, false, "Debug", "ACD_BVLargeHall", "Decay set, 0.500000"},
        {"ACD_BVSmallRoom", "roomsize", 0.5f, false, "Debug", "ACD_BVSmallRoom", "RoomSize set, 0.500000"},
        {"ACD_BVShimmer", "pitch1", 0.5f, true, "Debug", "ACD_BVShimmer", "Pitch1 init, 0.500000"},
        {"ACD_BVShimmer", "pitchfbk", 0.5f, false, "Debug", "ACD_BVShimmer", "PitchFbk set, 0.500000"},
        {"ACD_SlimmerShimmer", "dampingfc", 0.5f, true, "Debug", "ACD_SlimmerShimmer", "DampingFc init, 0.500000"},
        {"ACD_SlimmerShimmer", "hpffc", 0.5f, false, "Debug", "ACD_SlimmerShimmer", "HpfFc set, 0.500000"},
        {"ACD_NebulaReverse", "response", 0.5f, true, "Debug", "ACD_NebulaReverse", "Response init, 0.500000"},
        {"ACD_NebulaReverse", "feedbackhighcut", 0.5f, false, "Debug", "ACD_NebulaReverse", "FeedbackHighCut set, 0.500000"},
        {"ACD_NebulaReverse", "modulationspeed", 0.5f, true, "Debug", "ACD_NebulaReverse", "ModulationSpeed init, 0.500000"},
        {"ACD_BVLargeHall", "predelay", 0.5f, true, "Debug", "ACD_BVLargeHall", "PreDelay init, 0.500000"},
        {"ACD_AutoSwellDelay", "swelltaper", 1, true, "Debug", "ACD_AutoSwellDelay", "SwellTaper init, 1"},
        {"ACD_AutoSwellDelay", "dryswell", true, false, "Debug", "ACD_AutoSwellDelay", "DrySwell set, 1"},
        {"ACD_ModDelay", "dlymodtype", 1, true, "Debug", "ACD_ModDelay", "DlyModType init, 1"},
        {"ACD_ModDelay", "fblowcut", 0.5f, false, "Debug", "ACD_ModDelay", "FBLowCut set, 0.500000"},
        {"ACD_DynamicDelay", "modmode", 1, false, "Debug", "ACD_DynamicDelay", "ModMode set, 1"},
        {"ACD_DynamicDelay", "attenuationdb", -6.0f, true, "Debug", "ACD_DynamicDelay", "AttenuationDB init, -6.000000"},
        {"ACD_EchoplexEP3", "bypassed", true, true, "Debug", "ACD_EchoplexEP3", "Bypassed init, 1"},
        {"ACD_EchoplexEP3", "sustain", 0.5f, false, "Debug", "ACD_EchoplexEP3", "Sustain set, 0.500000"},
        {"ACD_EchoplexEP3", "sustain", 0.5f, false, "Debug", "Echoplex", "sustain set, 0.500000"},
        {"ACD_Ravell", "numlayers", 2, true, "Debug", "ACD_Ravell", "NumLayers init, 2"},
        {"ACD_BVPingPong", "fdbkfc", 0.5f, true, "Debug", "ACD_BVPingPong", "FdbkFc init, 0.500000"},
        {"ACD_BVPingPong", "mixlevel", 0.5f, true, "Debug", "ACD_BVPingPong", "MixLevel init, 0.500000"},
        {"ACD_BVReverse", "highshelfgain", 0.5f, false, "Debug", "ACD_BVReverse", "HighShelfGain set, 0.500000"},
        {"ACD_BVReverse", "inputlevel", 0.5f, true, "Debug", "ACD_BVReverse", "InputLevel init, 0.500000"},
        // The modulation, reverb, delay and pitch units' handlers, a row for each label and form.
        {"ACD_VibratoVB2", "depth", 0.5f, true, "Debug", "ACD_VibratoVB2", "Depth init, 0.500000"},
        {"ACD_VibratoVB2", "depth", 0.5f, false, "Debug", "ACD_VibratoVB2", "Depth set, 0.500000"},
        {"ACD_VibratoVB2", "risetime", 0.5f, true, "Debug", "ACD_VibratoVB2", "RiseTime init, 0.500000"},
        {"ACD_Ossiter", "depth", 0.5f, true, "Debug", "ACD_Ossiter", "Depth init, 0.500000"},
        {"ACD_Ossiter", "depth", 0.5f, false, "Debug", "ACD_Ossiter", "Depth set, 0.500000"},
        {"ACD_Ossiter", "lrphase", 0.5f, true, "Debug", "ACD_Ossiter", "LRPhase init, 0.500000"},
        {"ACD_Ossiter", "lrphase", 0.5f, false, "Debug", "ACD_Ossiter", "LRPhase set, 0.500000"},
        {"ACD_Ossiter", "fdbklvl", 0.5f, true, "Debug", "ACD_Ossiter", "FdbkLvl init, 0.500000"},
        {"ACD_Ossiter", "fdbklvl", 0.5f, false, "Debug", "ACD_Ossiter", "FdbkLvl set, 0.500000"},
        {"ACD_Ossiter", "wetlvl", 0.5f, true, "Debug", "ACD_Ossiter", "WetLvl init, 0.500000"},
        {"ACD_Ossiter", "wetlvl", 0.5f, false, "Debug", "ACD_Ossiter", "WetLvl set, 0.500000"},
        {"ACD_StereoPanner", "depth", 0.5f, true, "Debug", "ACD_StereoPanner", "Depth init, 0.500000"},
        {"ACD_StereoPanner", "depth", 0.5f, false, "Debug", "ACD_StereoPanner", "Depth set, 0.500000"},
        {"ACD_StereoPanner", "sensitivity", 0.5f, true, "Debug", "ACD_StereoPanner", "Sensitivity init, 0.500000"},
        {"ACD_StereoPanner", "sensitivity", 0.5f, false, "Debug", "ACD_StereoPanner", "Sensitivity set, 0.500000"},
        {"ACD_StereoPanner", "ramp", 0.5f, true, "Debug", "ACD_StereoPanner", "Ramp init, 0.500000"},
        {"ACD_StereoPanner", "ramp", 0.5f, false, "Debug", "ACD_StereoPanner", "Ramp set, 0.500000"},
        {"ACD_StereoPanner", "secondaryrt", 0.5f, false, "Debug", "ACD_StereoPanner", "SecondaryRt set, 0.500000"},
        {"ACD_StereoPanner", "mode", 1, true, "Debug", "ACD_StereoPanner", "Mode init, 1"},
        {"ACD_StereoPanner", "mode", 1, false, "Debug", "ACD_StereoPanner", "Mode set, 1"},
        {"ACD_StereoPanner", "rtoneortwo", true, true, "Debug", "ACD_StereoPanner", "RtOneOrTwo init, 1"},
        {"ACD_StereoPanner", "rtoneortwo", true, false, "Debug", "ACD_StereoPanner", "RtOneOrTwo set, 1"},
        {"ACD_StereoPanner", "enabledynamics", true, true, "Debug", "ACD_StereoPanner", "EnableDynamics init, 1"},
        {"ACD_StereoPanner", "enabledynamics", true, false, "Debug", "ACD_StereoPanner", "EnableDynamics set, 1"},
        {"ACD_BVLargeHall", "hallsize", 0.5f, true, "Debug", "ACD_BVLargeHall", "HallSize init, 0.500000"},
        {"ACD_BVLargeHall", "earlydispersion", true, true, "Debug", "ACD_BVLargeHall", "EarlyDispersion init, 1"},
        {"ACD_BVLargeHall", "earlydispersion", true, false, "Debug", "ACD_BVLargeHall", "EarlyDispersion set, 1"},
        {"ACD_BVLargeHall", "predelay", 0.5f, false, "Debug", "ACD_BVLargeHall", "PreDelay set, 0.500000"},
        {"ACD_BVLargeHall", "damping", 0.5f, true, "Debug", "ACD_BVLargeHall", "Damping init, 0.500000"},
        {"ACD_BVLargeHall", "highshelfgaindb", 0.5f, false, "Debug", "ACD_BVLargeHall", "HighShelfGaindB set, 0.500000"},
        {"ACD_BVLargeHall", "lowshelfgaindb", 0.5f, true, "Debug", "ACD_BVLargeHall", "LowShelfGaindB init, 0.500000"},
        {"ACD_BVLargeHall", "diffusion", 0.5f, false, "Debug", "ACD_BVLargeHall", "Diffusion set, 0.500000"},
        {"ACD_BVLargeHall", "mix", 0.5f, true, "Debug", "ACD_BVLargeHall", "Mix init, 0.500000"},
        {"ACD_BVLargeHall", "modulationdepth", 0.5f, false, "Debug", "ACD_BVLargeHall", "ModulationDepth set, 0.500000"},
        {"ACD_BVSmallHall", "hallsize", 0.5f, true, "Debug", "ACD_BVSmallHall", "HallSize init, 0.500000"},
        {"ACD_BVSmallHall", "earlydispersion", true, true, "Debug", "ACD_BVSmallHall", "EarlyDispersion init, 1"},
        {"ACD_BVSmallHall", "earlydispersion", true, false, "Debug", "ACD_BVSmallHall", "EarlyDispersion set, 1"},
        {"ACD_BVSmallHall", "predelay", 0.5f, false, "Debug", "ACD_BVSmallHall", "PreDelay set, 0.500000"},
        {"ACD_BVSmallHall", "damping", 0.5f, true, "Debug", "ACD_BVSmallHall", "Damping init, 0.500000"},
        {"ACD_BVSmallHall", "highshelfgaindb", 0.5f, false, "Debug", "ACD_BVSmallHall", "HighShelfGaindB set, 0.500000"},
        {"ACD_BVSmallHall", "lowshelfgaindb", 0.5f, true, "Debug", "ACD_BVSmallHall", "LowShelfGaindB init, 0.500000"},
        {"ACD_BVSmallHall", "diffusion", 0.5f, false, "Debug", "ACD_BVSmallHall", "Diffusion set, 0.500000"},
        {"ACD_BVSmallHall", "mix", 0.5f, true, "Debug", "ACD_BVSmallHall", "Mix init, 0.500000"},
        {"ACD_BVSmallHall", "modulationdepth", 0.5f, false, "Debug", "ACD_BVSmallHall", "ModulationDepth set, 0.500000"},
        {"ACD_BVLargeRoom", "roomsize", 0.5f, true, "Debug", "ACD_BVLargeRoom", "RoomSize init, 0.500000"},
        {"ACD_BVLargeRoom", "earlydispersion", true, true, "Debug", "ACD_BVLargeRoom", "EarlyDispersion init, 1"},
        {"ACD_BVLargeRoom", "earlydispersion", true, false, "Debug", "ACD_BVLargeRoom", "EarlyDispersion set, 1"},
        {"ACD_BVLargeRoom", "predelay", 0.5f, false, "Debug", "ACD_BVLargeRoom", "PreDelay set, 0.500000"},
        {"ACD_BVLargeRoom", "damping", 0.5f, true, "Debug", "ACD_BVLargeRoom", "Damping init, 0.500000"},
        {"ACD_BVLargeRoom", "highshelfgaindb", 0.5f, false, "Debug", "ACD_BVLargeRoom", "HighShelfGaindB set, 0.500000"},
        {"ACD_BVLargeRoom", "lowshelfgaindb", 0.5f, true, "Debug", "ACD_BVLargeRoom", "LowShelfGaindB init, 0.500000"},
        {"ACD_BVLargeRoom", "diffusion", 0.5f, false, "Debug", "ACD_BVLargeRoom", "Diffusion set, 0.500000"},
        {"ACD_BVLargeRoom", "mix", 0.5f, true, "Debug", "ACD_BVLargeRoom", "Mix init, 0.500000"},
        {"ACD_BVSmallRoom", "earlydispersion", true, true, "Debug", "ACD_BVSmallRoom", "EarlyDispersion init, 1"},
        {"ACD_BVSmallRoom", "earlydispersion", true, false, "Debug", "ACD_BVSmallRoom", "EarlyDispersion set, 1"},
        {"ACD_BVSmallRoom", "predelay", 0.5f, false, "Debug", "ACD_BVSmallRoom", "PreDelay set, 0.500000"},
        {"ACD_BVSmallRoom", "damping", 0.5f, true, "Debug", "ACD_BVSmallRoom", "Damping init, 0.500000"},
        {"ACD_BVSmallRoom", "highshelfgaindb", 0.5f, false, "Debug", "ACD_BVSmallRoom", "HighShelfGaindB set, 0.500000"},
        {"ACD_BVSmallRoom", "lowshelfgaindb", 0.5f, true, "Debug", "ACD_BVSmallRoom", "LowShelfGaindB init, 0.500000"},
        {"ACD_BVSmallRoom", "diffusion", 0.5f, false, "Debug", "ACD_BVSmallRoom", "Diffusion set, 0.500000"},
        {"ACD_BVSmallRoom", "mix", 0.5f, true, "Debug", "ACD_BVSmallRoom", "Mix init, 0.500000"},
        {"ACD_BVLargePlate", "wetdrymix", 0.5f, true, "Debug", "ACD_BVLargePlate", "WetDryMix init, 0.500000"},
        {"ACD_BVLargePlate", "wetdrymix", 0.5f, false, "Debug", "ACD_BVLargePlate", "WetDryMix set, 0.500000"},
        {"ACD_BVLargePlate", "decay", 0.5f, true, "Debug", "ACD_BVLargePlate", "Decay init, 0.500000"},
        {"ACD_BVLargePlate", "diffusion", 0.5f, false, "Debug", "ACD_BVLargePlate", "Diffusion set, 0.500000"},
        {"ACD_BVLargePlate", "earlylatebalance", 0.5f, true, "Debug", "ACD_BVLargePlate", "EarlyLateBalance init, 0.500000"},
        {"ACD_BVLargePlate", "higheq", 0.5f, false, "Debug", "ACD_BVLargePlate", "HighEq set, 0.500000"},
        {"ACD_BVLargePlate", "loweq", 0.5f, true, "Debug", "ACD_BVLargePlate", "LowEq init, 0.500000"},
        {"ACD_BVLargePlate", "highdampgaindb", 0.5f, true, "Debug", "ACD_BVLargePlate", "HighDampGaindB init, 0.500000"},
        {"ACD_BVLargePlate", "highdampgaindb", 0.5f, false, "Debug", "ACD_BVLargePlate", "HighDampGaindB set, 0.500000"},
        {"ACD_BVLargePlate", "lowdampgaindb", 0.5f, true, "Debug", "ACD_BVLargePlate", "LowDampGaindB init, 0.500000"},
        {"ACD_BVSmallPlate", "wetdrymix", 0.5f, true, "Debug", "ACD_BVSmallPlate", "WetDryMix init, 0.500000"},
        {"ACD_BVSmallPlate", "wetdrymix", 0.5f, false, "Debug", "ACD_BVSmallPlate", "WetDryMix set, 0.500000"},
        {"ACD_BVSmallPlate", "decay", 0.5f, true, "Debug", "ACD_BVSmallPlate", "Decay init, 0.500000"},
        {"ACD_BVSmallPlate", "diffusion", 0.5f, false, "Debug", "ACD_BVSmallPlate", "Diffusion set, 0.500000"},
        {"ACD_BVSmallPlate", "earlylatebalance", 0.5f, true, "Debug", "ACD_BVSmallPlate", "EarlyLateBalance init, 0.500000"},
        {"ACD_BVSmallPlate", "higheq", 0.5f, false, "Debug", "ACD_BVSmallPlate", "HighEq set, 0.500000"},
        {"ACD_BVSmallPlate", "loweq", 0.5f, true, "Debug", "ACD_BVSmallPlate", "LowEq init, 0.500000"},
        {"ACD_BVSmallPlate", "highdamping", 0.5f, true, "Debug", "ACD_BVSmallPlate", "HighDamping init, 0.500000"},
        {"ACD_BVSmallPlate", "highdamping", 0.5f, false, "Debug", "ACD_BVSmallPlate", "HighDamping set, 0.500000"},
        {"ACD_BVSmallPlate", "lowdamping", 0.5f, true, "Debug", "ACD_BVSmallPlate", "LowDamping init, 0.500000"},
        {"ACD_HaloDelay", "feedback", 0.5f, true, "Debug", "ACD_HaloDelay", "Feedback init, 0.500000"},
        {"ACD_HaloDelay", "depth", 0.5f, false, "Debug", "ACD_HaloDelay", "Depth set, 0.500000"},
        {"ACD_HaloDelay", "rate", 0.5f, true, "Debug", "ACD_HaloDelay", "Rate init, 0.500000"},
        {"ACD_HaloDelay", "tone", 0.5f, false, "Debug", "ACD_HaloDelay", "Tone set, 0.500000"},
        {"ACD_HaloDelay", "highpass", 0.5f, true, "Debug", "ACD_HaloDelay", "Highpass init, 0.500000"},
        {"ACD_HaloDelay", "saturation", 0.5f, false, "Debug", "ACD_HaloDelay", "Saturation set, 0.500000"},
        {"ACD_HaloDelay", "mix", 0.5f, true, "Debug", "ACD_HaloDelay", "Mix init, 0.500000"},
        {"ACD_HaloDelay", "mode", 1, true, "Debug", "ACD_HaloDelay", "Mode init, 1"},
        {"ACD_HaloDelay", "mode", 1, false, "Debug", "ACD_HaloDelay", "Mode set, 1"},
        {"ACD_HaloDelayStereo", "feedback", 0.5f, true, "Debug", "ACD_HaloDelayStereo", "Feedback init, 0.500000"},
        {"ACD_HaloDelayStereo", "depth", 0.5f, false, "Debug", "ACD_HaloDelayStereo", "Depth set, 0.500000"},
        {"ACD_HaloDelayStereo", "rate", 0.5f, true, "Debug", "ACD_HaloDelayStereo", "Rate init, 0.500000"},
        {"ACD_HaloDelayStereo", "tone", 0.5f, false, "Debug", "ACD_HaloDelayStereo", "Tone set, 0.500000"},
        {"ACD_HaloDelayStereo", "highpass", 0.5f, true, "Debug", "ACD_HaloDelayStereo", "Highpass init, 0.500000"},
        {"ACD_HaloDelayStereo", "saturation", 0.5f, false, "Debug", "ACD_HaloDelayStereo", "Saturation set, 0.500000"},
        {"ACD_HaloDelayStereo", "mix", 0.5f, true, "Debug", "ACD_HaloDelayStereo", "Mix init, 0.500000"},
        {"ACD_HaloDelayStereo", "mode", 1, true, "Debug", "ACD_HaloDelayStereo", "Mode init, 1"},
        {"ACD_HaloDelayStereo", "mode", 1, false, "Debug", "ACD_HaloDelayStereo", "Mode set, 1"},
        {"ACD_ModDelayJUX", "mix", 0.5f, true, "Debug", "ACD_ModDelayJUX", "Mix init, 0.500000"},
        {"ACD_ModDelayJUX", "fblowcut", 0.5f, false, "Debug", "ACD_ModDelayJUX", "FBLowCut set, 0.500000"},
        {"ACD_ModDelayJUX", "dlymodtype", 1, true, "Debug", "ACD_ModDelayJUX", "DlyModType init, 1"},
        {"ACD_ModDelayJUX", "dlymodtype", 1, false, "Debug", "ACD_ModDelayJUX", "DlyModType set, 1"},
        {"ACD_ModDelayJUX", "panmodtype", 1, true, "Debug", "ACD_ModDelayJUX", "PanModType init, 1"},
        {"ACD_ModDelayJUX", "panmodtype", 1, false, "Debug", "ACD_ModDelayJUX", "PanModType set, 1"},
        {"ACD_MultiplyDelay", "depth", 0.5f, true, "Debug", "ACD_MultiplyDelay", "Depth init, 0.500000"},
        {"ACD_MultiplyDelay", "feedback", 0.5f, false, "Debug", "ACD_MultiplyDelay", "Feedback set, 0.500000"},
        {"ACD_MultiplyDelay", "mix", 0.5f, true, "Debug", "ACD_MultiplyDelay", "Mix init, 0.500000"},
        {"ACD_MultiplyDelay", "rate", 0.5f, false, "Debug", "ACD_MultiplyDelay", "Rate set, 0.500000"},
        {"ACD_MultiplyDelay", "hold", 1, false, "Debug", "ACD_MultiplyDelay", "Hold set, 1"},
        {"ACD_MultiplyDelay", "modtype", 1, true, "Debug", "ACD_MultiplyDelay", "ModType init, 1"},
        {"ACD_MultiplyDelay", "multiply", 1, false, "Debug", "ACD_MultiplyDelay", "Multiply set, 1"},
        {"ACD_MultiplyDelay", "quality", 1, true, "Debug", "ACD_MultiplyDelay", "Quality init, 1"},
        {"ACD_MultiplyDelay", "pana", 0.5f, true, "Debug", "ACD_MultiplyDelay", "PanA init, 0.500000"},
        {"ACD_MultiplyDelay", "panb", 0.5f, false, "Debug", "ACD_MultiplyDelay", "PanB set, 0.500000"},
        {"ACD_MultiplyDelay", "stereomode", 1, true, "Debug", "ACD_MultiplyDelay", "StereoMode init, 1"},
        {"ACD_MultiplyDelay", "stereomode", 1, false, "Debug", "ACD_MultiplyDelay", "StereoMode set, 1"},
        {"ACD_MultiplyDelayMono", "depth", 0.5f, true, "Debug", "ACD_MultiplyDelayMono", "Depth init, 0.500000"},
        {"ACD_MultiplyDelayMono", "feedback", 0.5f, false, "Debug", "ACD_MultiplyDelayMono", "Feedback set, 0.500000"},
        {"ACD_MultiplyDelayMono", "mix", 0.5f, true, "Debug", "ACD_MultiplyDelayMono", "Mix init, 0.500000"},
        {"ACD_MultiplyDelayMono", "rate", 0.5f, false, "Debug", "ACD_MultiplyDelayMono", "Rate set, 0.500000"},
        {"ACD_MultiplyDelayMono", "hold", 1, false, "Debug", "ACD_MultiplyDelayMono", "Hold set, 1"},
        {"ACD_MultiplyDelayMono", "modtype", 1, true, "Debug", "ACD_MultiplyDelayMono", "ModType init, 1"},
        {"ACD_MultiplyDelayMono", "multiply", 1, false, "Debug", "ACD_MultiplyDelayMono", "Multiply set, 1"},
        {"ACD_MultiplyDelayMono", "quality", 1, true, "Debug", "ACD_MultiplyDelayMono", "Quality init, 1"},
        {"ACD_WhammyV5Classic", "pitch", 3, true, "Debug", "ACD_WhammyV5Classic", "Pitch init, 3"},
        {"ACD_WhammyV5Classic", "pitch", 3, false, "Debug", "ACD_WhammyV5Classic", "Pitch set, 3"},
        {"ACD_WhammyV5Classic", "pedal", 0.5f, true, "Debug", "ACD_WhammyV5Classic", "Pedal init, 0.500000"},
        {"ACD_WhammyV5Classic", "pedal", 0.5f, false, "Debug", "ACD_WhammyV5Classic", "Pedal set, 0.500000"},
        {"ACD_WhammyV5Detune", "pitch", std::string("Shallow"), false, "Debug", "ACD_WhammyV5Detune", "Pitch set, Shallow"},
        {"ACD_WhammyV5Detune", "pedal", 0.5f, true, "Debug", "ACD_WhammyV5Detune", "Pedal init, 0.500000"},
        {"ACD_WhammyV5Detune", "pedal", 0.5f, false, "Debug", "ACD_WhammyV5Detune", "Pedal set, 0.500000"},
        {"ACD_WhammyV5Harmony", "mix", 0.5f, true, "Debug", "ACD_WhammyV5Harmony", "Mix init, 0.500000"},
        {"ACD_WhammyV5Harmony", "mix", 0.5f, false, "Debug", "ACD_WhammyV5Harmony", "Mix set, 0.500000"},
        {"ACD_WhammyV5Harmony", "pitch", 3, true, "Debug", "ACD_WhammyV5Harmony", "Pitch init, 3"},
        {"ACD_WhammyV5Harmony", "pitch", 3, false, "Debug", "ACD_WhammyV5Harmony", "Pitch set, 3"},
        {"ACD_WhammyV5Harmony", "pedal", 0.5f, true, "Debug", "ACD_WhammyV5Harmony", "Pedal init, 0.500000"},
        {"ACD_WhammyV5Harmony", "pedal", 0.5f, false, "Debug", "ACD_WhammyV5Harmony", "Pedal set, 0.500000"},
        {"ACD_Freeze", "freeze", 1, true, "Debug", "ACD_Freeze", "Freeze init, 1"},
        {"ACD_Freeze", "freeze", 1, false, "Debug", "ACD_Freeze", "Freeze set, 1"},
        {"ACD_Freeze", "dry", 0.5f, true, "Debug", "ACD_Freeze", "Dry init, 0.500000"},
        {"ACD_Freeze", "dry", 0.5f, false, "Debug", "ACD_Freeze", "Dry set, 0.500000"},
        {"ACD_Freeze", "wet", 0.5f, true, "Debug", "ACD_Freeze", "Wet init, 0.500000"},
        {"ACD_Freeze", "wet", 0.5f, false, "Debug", "ACD_Freeze", "Wet set, 0.500000"},
        {"ACD_Freqout", "feedbacktype", 2, true, "Debug", "ACD_Freqout", "FeedbackType init, 2"},
        {"ACD_Freqout", "feedbacktype", 2, false, "Debug", "ACD_Freqout", "FeedbackType set, 2"},
        {"ACD_Freqout", "onset", 0.5f, true, "Debug", "ACD_Freqout", "Onset init, 0.500000"},
        {"ACD_Freqout", "onset", 0.5f, false, "Debug", "ACD_Freqout", "Onset set, 0.500000"},
        {"ACD_Freqout", "level", 0.5f, true, "Debug", "ACD_Freqout", "Level init, 0.500000"},
        {"ACD_Freqout", "level", 0.5f, false, "Debug", "ACD_Freqout", "Level set, 0.500000"},
        {"ACD_GuitarSynthLite", "preset", 2, true, "Debug", "ACD_GuitarSynthLite", "Preset init, 2"},
        {"ACD_GuitarSynthLite", "preset", 2, false, "Debug", "ACD_GuitarSynthLite", "Preset set, 2"},
        // What the algorithms log of a value the unit forwards as it comes.
        {"ACD_MonsterLite", "midfreq", 10.0f, false, "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 10.000000"},
        {"ACD_SVTBlueLine", "midfreqlowmidhi", std::string("mid"), false, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid mid setting = mid", 141},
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
        {"ACD_SeprenSablin61RW", "brightsw", false, false, "Debug", "RUVO_SeprenSablin61", "bright disabled, set"},
        {"ACD_SeprenSablin61RW", "brightsw", false, true, "Debug", "RUVO_SeprenSablin61", "bright disabled, set"},
        {"ACD_SeprenSablin61RW", "brightsw", false, true, "Debug", "RUVO_SeprenSablin61", "bright disabled"},
        {"ACD_WhammyV5Detune", "pitch", std::string("Deep"), true, "Debug", "ACD_WhammyV5Detune", "Pitch init, Deep"},
        // The parameter's own trace comes first on either path.
        {"ACD_Lirrow", "gain", 0.5f, true, "Debug", "Parameter", "In Parameter::init"},
        {"ACD_Lirrow", "gain", 0.5f, false, "Debug", "Parameter", "In Parameter::set"},
        // A tap time not above 0 is refused under the unit's source, at the line of its path.
        {"ACD_VibratoVB2", "tapTime", 0.0f, false, "Error", kModulation + "ACD_VibratoVB2", "nonsense value detected", 130},
        {"ACD_VibratoVB2", "tapTime", -1.0f, true, "Error", kModulation + "ACD_VibratoVB2", "nonsense value detected", 140},
        {"ACD_JC120VibratoEffect", "tapTime", 0.0f, false, "Error", kModulation + "ACD_JC120VibratoEffect", "nonsense value detected", 133},
        {"ACD_JC120VibratoEffect", "tapTime", kNaN, true, "Error", kModulation + "ACD_JC120VibratoEffect", "nonsense value detected", 143},
        {"ACD_UniVibe", "tapTime", 0.0f, false, "Error", kModulation + "ACD_UniVibe", "nonsense value detected", 178},
        {"ACD_UniVibe", "tapTime", 0.0f, true, "Error", kModulation + "ACD_UniVibe", "nonsense value detected", 188},
        {"ACD_Ossiter", "tapTime", 0.0f, false, "Error", kModulation + "ACD_Ossiter", "nonsense value detected", 175},
        {"ACD_Ossiter", "tapTime", 0.0f, true, "Error", kModulation + "ACD_Ossiter", "nonsense value detected", 185},
        {"ACD_ElectricMistress", "tapTime", 0.0f, false, "Error", kModulation + "ACD_ElectricMistress", "nonsense value detected", 158},
        {"ACD_ElectricMistress", "tapTime", 0.0f, true, "Error", kModulation + "ACD_ElectricMistress", "nonsense value detected", 168},
        {"ACD_KdzFlanger", "tapTime", 0.0f, false, "Error", kModulation + "ACD_KdzFlanger", "nonsense value detected", 152},
        {"ACD_KdzFlanger", "tapTime", 0.0f, true, "Error", kModulation + "ACD_KdzFlanger", "nonsense value detected", 162},
        {"ACD_ChorusCE2", "tapTime", -0.5f, false, "Error", kModulation + "ACD_ChorusCE2", "nonsense value detected"},
        {"ACD_ChorusCE3", "tapTime", 0.0f, false, "Error", kModulation + "ACD_ChorusCE3", "nonsense value detected"},
        {"ACD_Flanger2p0Mono", "tapTime", 0.0f, false, "Error", kModulation + "ACD_Flanger2p0Mono", "nonsense value detected"},
        {"ACD_Flanger2p0Stereo", "tapTime", 0.0f, true, "Error", kModulation + "ACD_Flanger2p0Stereo", "nonsense value detected"},
        {"ACD_PhaserVelmar", "tapTime", 0.0f, false, "Error", kModulation + "ACD_PhaserVelmar", "nonsense value detected", 200},
        {"ACD_PhaserVelmar", "tapTime", -1.0f, true, "Error", kModulation + "ACD_PhaserVelmar", "nonsense value detected", 210},
        {"ACD_PhaserP90", "tapTime", 0.0f, false, "Error", kModulation + "ACD_PhaserP90", "nonsense value detected", 83},
        {"ACD_PhaserP90", "tapTime", -1.0f, true, "Error", kModulation + "ACD_PhaserP90", "nonsense value detected", 93},
        {"ACD_PhaserPH3", "tapTime", 0.0f, false, "Error", kModulation + "ACD_PhaserPH3", "nonsense value detected", 177},
        {"ACD_PhaserPH3", "tapTime", -1.0f, true, "Error", kModulation + "ACD_PhaserPH3", "nonsense value detected", 187},
        {"ACD_SmallStone", "tapTime", 0.0f, false, "Error", kModulation + "ACD_SmallStone", "nonsense value detected", 107},
        {"ACD_SmallStone", "tapTime", -1.0f, true, "Error", kModulation + "ACD_SmallStone", "nonsense value detected", 117},
    };
    for (const HandlerCase& c : cases) {
        const std::string name = std::string(c.unit) + " " + c.control + (c.byInit ? " init" : " set");
        std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr) << name;
        IParameter* parameter = nullptr;
        ASSERT_NO_THROW(parameter = unit->getParameter(c.control)) << name;
        ASSERT_NE(parameter, nullptr) << name;
        vlx::testing::LogCapture capture;
        ASSERT_TRUE(unitrig::applyTo(*parameter, c.value, c.byInit)) << name;
        EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), c.level, c.source, c.text, c.line)) << name;
    }
}

// Nothing fills the convolver pool here: a unit over a convolution reverb logs the empty pool when
// it is built, and the missing convolver when it is destroyed, under its base's tag.
TEST(UnitLogRecords, ConvolutionUnitsLogTheEmptyPool) {
    struct Case {
        const char* unit;
        const char* tag;
    };
    const Case cases[] = {
        {"ACD_SablinReverb65VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_KelderanReverb65CabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_KelderanReverb68CabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverbWarn"},
        {"ACD_HarwickDriveConv", "DspUnitACDConvolutionEffectWarn"},
        {"ACD_BVSpring63Conv", "DspUnitACDConvolutionEffectWarn"},
    };
    for (const Case& c : cases) {
        std::vector<vlx::testing::LogRecord> built;
        std::vector<vlx::testing::LogRecord> destroyed;
        {
            vlx::testing::LogCapture capture;
            std::unique_ptr<IDspUnit> unit(database().create(c.unit, kBlockSize, kSampleRate));
            ASSERT_NE(unit, nullptr) << c.unit;
            built = capture.records();
            capture.clear();
            unit.reset();
            destroyed = capture.records();
        }
        EXPECT_TRUE(vlx::testing::holdsRecord(built, "Debug", c.tag, "ReverbConvolver pointer not available")) << c.unit;
        EXPECT_TRUE(vlx::testing::holdsRecord(built, "Debug", c.tag, "Failed to create ReverbConvolver object")) << c.unit;
        EXPECT_TRUE(vlx::testing::holdsRecord(destroyed, "Debug", c.tag, "Tried to release null reverbProc object")) << c.unit;
    }
}

TEST(UnitLogRecords, DatabaseWarnsOfAnUnknownModel) {
    vlx::testing::LogCapture capture;
    std::unique_ptr<IDspUnit> unit(database().create("ACD_NoSuchModel", kBlockSize, kSampleRate));
    EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Warn", "app/bv-stomp-sdk/lib/dsp4-acd/AcdDatabase/AcdDspUnitDatabase",
                                          "can't find ACD_NoSuchModel in database"));
}

} // namespace
