#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"
#include "SynthChecks.h"
#include "ToneAnalysis.h"

#include "dsp4-math/DelayRing.h"
#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SynthVoice.h"
#include "pitch/GuitarSynth/GuitarSynth.h"
#include "pitch/GuitarSynth/GuitarSynthLite.h"
#include "pitch/common/SynthOutputStage.h"
#include "pitch/GuitarSynth/GuitarSynthEngine.h"

namespace {

// The onset detectors' settings: fast 0.012 s up and 0.03 s down, slow 0.15 s and 0.19 s, the
// threshold in dB, the -55 dB floor, 3 dB of hysteresis and an input gain of 0 dB.
void expectDetectorSettings(const OnsetDetector& d, float thresholdDb, const char* name) {
    EXPECT_EQ(d.getFastAttackSec(), 0.012f) << name;
    EXPECT_EQ(d.getFastReleaseSec(), 0.03f) << name;
    EXPECT_EQ(d.getSlowAttackSec(), 0.15f) << name;
    EXPECT_EQ(d.getSlowReleaseSec(), 0.19f) << name;
    EXPECT_EQ(d.getThresholdDb(), thresholdDb) << name;
    EXPECT_EQ(d.getFloorDb(), -55.0f) << name;
    EXPECT_EQ(d.getHysteresisDb(), 3.0f) << name;
    EXPECT_EQ(d.getInputGain(), 1.0f) << name;
}

// The lite synthesiser's attack takes the knob alone (every voice's attack changes at once), so the
// unit's handler passes no flag; volume, mix, spread and pitch wheel glide and take the init flag.
// A flag coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setAttack), void (GuitarSynthLite::*)(float)>,
              "GuitarSynthLite::setAttack takes the knob alone");
static_assert(std::is_same_v<decltype(&GuitarSynth::setAttack), void (GuitarSynth::*)(float)>,
              "GuitarSynth::setAttack takes the knob alone");
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setMasterVolume), void (GuitarSynthLite::*)(float, bool)>,
              "GuitarSynthLite::setMasterVolume takes the init flag");
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setPitchWheel), void (GuitarSynthLite::*)(float, bool)>,
              "GuitarSynthLite::setPitchWheel takes the init flag");
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setMix), void (GuitarSynthLite::*)(float, bool)> &&
                  std::is_same_v<decltype(&GuitarSynthLite::setSpread), void (GuitarSynthLite::*)(float, bool)>,
              "GuitarSynthLite's mix and spread take the init flag");
static_assert(std::is_same_v<decltype(&GuitarSynth::setMasterVolume), void (GuitarSynth::*)(float, bool)> &&
                  std::is_same_v<decltype(&GuitarSynth::setMix), void (GuitarSynth::*)(float, bool)> &&
                  std::is_same_v<decltype(&GuitarSynth::setSpread), void (GuitarSynth::*)(float, bool)> &&
                  std::is_same_v<decltype(&GuitarSynth::setPitchWheel), void (GuitarSynth::*)(float, bool)>,
              "GuitarSynth's volume, mix, spread and pitch wheel take the init flag");

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&GuitarSynthEngine::setSynthFreeze), void (GuitarSynthEngine::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynthEngine::setSynthFreezeMode), void (GuitarSynthEngine::*)(int)>);

// The synths' sound setters take the value alone; the LFO rates take a flag they do not use.
static_assert(std::is_same_v<decltype(&GuitarSynth::setDetune), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setFilterLfoDepth), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setFilterLfoRate), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setFilterLfoShape), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setLpfEnvAmount), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setLpfEnvSensitivity), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setLpfFc), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setLpfQ), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc1Level), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc1Pitch), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc1Waveform), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc2Level), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc2Pitch), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc2Waveform), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc3Level), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc3Pitch), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setOsc3Waveform), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setPitchLfoDepth), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setPitchLfoRate), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setPitchLfoShape), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setPreset), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setRateHz1), void (GuitarSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setRateHz2), void (GuitarSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setRateHz3), void (GuitarSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setSynthFreeze), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setSynthFreezeGlissando), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setSynthFreezeMode), void (GuitarSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setVolumeLfoDepth), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setVolumeLfoRate), void (GuitarSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynth::setVolumeLfoShape), void (GuitarSynth::*)(int)>);

static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLfoDepth), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLfoDestination), void (GuitarSynthLite::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLfoRate), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLfoShape), void (GuitarSynthLite::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLpfEnvAmount), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLpfEnvSensitivity), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLpfFc), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setLpfQ), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setOscPitch), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setOscWaveform), void (GuitarSynthLite::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setRateHz), void (GuitarSynthLite::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setSynthFreeze), void (GuitarSynthLite::*)(int)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setSynthFreezeGlissando), void (GuitarSynthLite::*)(float)>);
static_assert(std::is_same_v<decltype(&GuitarSynthLite::setSynthFreezeMode), void (GuitarSynthLite::*)(int)>);

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

using synth_checks::kBlock;
using synth_checks::meanSquare;
using synth_checks::runSine;

// The oscillator set the lite form builds for its LFO and sets as it sets its own (sine, 8 Hz, then
// 3 Hz), at the block rate, with the amplitude and offset of its destination.
ModLfoSet liteLfoReference(float amplitude, float offset, int shape = 0) {
    ModLfoSet lfo(1.0f, 0.0f, kRate / static_cast<float>(kBlock), amplitude, offset);
    lfo.setWaveform(0);
    lfo.setFreq(8.0f);
    lfo.setFreq(3.0f);
    lfo.setWaveform(shape);
    return lfo;
}

// Runs the lite form over 400 blocks of a 220 Hz sine, handing each block's number to check after it
// (a failed assertion in check ends the run).
template <typename Check>
void runLiteOverSine(GuitarSynthLite& lite, Check check) {
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 400; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = inR[i] = tone_analysis::sine(b * kBlock + i, 220.0);
        }
        lite.process(inL.data(), inR.data(), outL.data(), outR.data());
        check(b);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// The five block-rate gains glide through 49.73592 Hz one-poles stepped once a block; the lite form's
// shared low-pass pair is built at 440 Hz, Q 0.707.
TEST(GuitarSynth, TheGainGlidesAndTheLiteLowPassAsBuilt) {
    const GuitarSynth synth(kBlock, kRate);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    for (const float weight : synth.getEngine().getOutput().getGainWeights()) {
        EXPECT_EQ(weight, perBlock);
    }
    const GuitarSynthEngine engine(kBlock, kRate);
    for (const int which : {0, 1}) {
        const SVLpf& lowPass = engine.getLiteLowPass(which);
        EXPECT_NEAR(lowPass.getFreq(), 440.0f, 5e-4f) << which;
        EXPECT_NEAR(lowPass.getQ(), 0.707f, 5e-7f) << which;
    }
}

// The shared laws: the flat-middle mix, the spread make-up, the attack make-up, the pitch wheel.
TEST(GuitarSynth, ControlLawsGiveTheirWorkedValues) {
    GuitarSynth synth(kBlock, kRate);
    const auto& out = synth.getEngine().getOutput();
    struct Mix {
        float mix;
        float dry;
        float wet;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Out of range the knobs go on along their laws ("t35" at -0.5 is about -0.18846); a setting
    // whose gain is not finite leaves the last targets (here those of the row before).
    // Inside the range each side follows "t35" at twice its distance from the far end.
    const float t35AtHalf = StandardTaper("t35").calc(0.5f);
    for (const Mix& m : {Mix{0.5f, 1.0f, 1.0f}, Mix{0.0f, 1.0f, 0.0f}, Mix{1.0f, 0.0f, 1.0f},
                         Mix{0.25f, 1.0f, t35AtHalf}, Mix{0.75f, t35AtHalf, 1.0f},
                         Mix{-0.25f, 1.0f, -0.18846f}, Mix{1.25f, -0.18846f, 1.0f}, Mix{nan, -0.18846f, 1.0f}}) {
        synth.setMix(m.mix, true);
        EXPECT_NEAR(out.getDryTarget(), m.dry, 1e-5f) << m.mix;
        EXPECT_NEAR(out.getWetTarget(), m.wet, 1e-5f) << m.mix;
    }
    // The wet level is read from the doubler, which holds it to 0..1: the law's -1 at a spread of
    // -0.15 reaches it as 0.
    for (const auto& [spread, wet, gain] : {std::tuple{0.0f, 0.0f, 1.41f}, {0.075f, 0.5f, 1.205f},
                                            {0.15f, 1.0f, 1.0f}, {0.6f, 1.0f, 1.0f},
                                            {-0.15f, 0.0f, 1.82f}, {2.0f, 1.0f, 1.0f}, {-inf, 1.0f, 1.0f},
                                            {-1e38f, 1.0f, 1.0f}}) {
        synth.setSpread(spread, false);
        EXPECT_NEAR(out.getDoublerWet(), wet, 1e-6f) << spread;
        EXPECT_NEAR(out.getSpreadTarget(), gain, 1e-6f) << spread;
    }
    // Up to 0.15 the make-up is 1.41 - 0.40999997 x / 0.15 in float, bit for bit: 0.40999997 is
    // 1.41 - 1 in single precision, so at 0.15 it meets the 1 above exactly.
    for (const float spread : {0.0f, 0.03f, 0.075f, 0.12f, 0.15f}) {
        synth.setSpread(spread, false);
        EXPECT_EQ(out.getSpreadTarget(), 1.41f - 0.40999997f * spread / 0.15f) << spread;
    }
    EXPECT_EQ(out.getSpreadTarget(), 1.0f);
    // Through its travel the master follows "t30" itself.
    const StandardTaper t30("t30");
    for (const float master : {0.0f, 0.25f, 0.5f, 0.75f}) {
        synth.setMasterVolume(master, true);
        EXPECT_EQ(out.getMasterTarget(), t30.calc(master)) << master;
    }
    // "t30": 1 at 1, b + 1 = 6.44445 at 2; from about 52 on it overflows and the last target stays.
    for (const auto& [master, gain] : {std::pair{1.0f, 1.0f}, {2.0f, 6.44445f}, {1e6f, 6.44445f}, {nan, 6.44445f}}) {
        synth.setMasterVolume(master, true);
        EXPECT_NEAR(out.getMasterTarget(), gain, 1e-5f) << master;
    }
    synth.setAttack(0.0f);
    EXPECT_EQ(out.getAttackTarget(), 1.0f);
    // The attack is floored at 1 ms, the make-up rising from there.
    synth.setAttack(0.0005f);
    EXPECT_EQ(out.getAttackTarget(), 1.0f);
    synth.setAttack(0.5f);
    EXPECT_EQ(out.getAttackTarget(), 1.0f + (0.5f - 0.001f) * 0.66999996f / 4.999f);
    // No upper limit: an attack of 10 s goes on along the law.
    synth.setAttack(10.0f);
    EXPECT_EQ(out.getAttackTarget(), 1.0f + (10.0f - 0.001f) * 0.66999996f / 4.999f);
    // The taper holds the position to 0..1 itself and reads a NaN as 0.
    for (const auto& [wheel, ratio] : {std::pair{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {0.75f, 1.5f}, {1.5f, 2.0f},
                                       {std::numeric_limits<float>::quiet_NaN(), 0.5f}}) {
        synth.setPitchWheel(wheel, true);
        EXPECT_EQ(out.getPitchWheelTarget(), ratio) << wheel;
    }
}

// The bands: each voice's centre and band-pass Q as tuned, the setters reaching the active voices
// only (37 after construction, 27 after the coarse tuning, whose top twelve bands are those of
// voices 26 to 37 of the construction's).
TEST(GuitarSynth, TheBandsAreTunedAndTheSettersReachTheActiveVoices) {
    struct Band {
        float hz;
        float q;
    };
    const Band fine[] = {
        {26.6f, 5.775f},    {36.1f, 7.42f},      {46.1f, 8.98f},      {56.66f, 10.454f},   {67.81f, 11.853f},
        {79.58f, 13.178f},  {92.0f, 14.433f},    {105.101f, 15.623f}, {120.0f, 16.749f},   {133.56f, 17.817f},
        {148.97f, 18.828f}, {165.25f, 19.786f},  {182.43f, 20.694f},  {200.56f, 21.554f},  {225.703f, 22.368f},
        {239.91f, 23.14f},  {261.23f, 23.871f},  {283.74f, 24.564f},  {307.5f, 25.22f},    {332.58f, 25.842f},
        {359.05f, 26.431f}, {387.05f, 26.989f},  {416.5f, 27.518f},   {447.6f, 28.019f},   {480.5f, 28.493f},
        {515.2f, 28.943f},  {536.91f, 18.251f},  {598.42f, 18.656f},  {665.49f, 19.028f},  {738.62f, 19.37f},
        {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f}, {1103.44f, 20.475f}, {1216.13f, 20.696f},
        {1339.0f, 20.899f}, {1472.97f, 21.086f}, {1619.04f, 21.257f}};
    const Band coarse[] = {{26.61f, 3.609f},   {42.03f, 5.228f},   {58.84f, 6.712f},   {77.17f, 8.074f},
                           {95.16f, 9.323f},   {110.95f, 10.468f}, {142.71f, 11.519f}, {168.61f, 12.482f},
                           {196.86f, 13.366f}, {237.65f, 14.176f}, {267.23f, 14.92f},  {297.84f, 15.601f},
                           {337.76f, 16.227f}, {381.29f, 16.801f}, {428.75f, 17.326f}, {480.49f, 17.808f}};
    static_assert(std::size(fine) == GuitarSynthEngine::kVoices);
    // Whether the last sensitivity setting reached voice i: its threshold follows the setting at
    // its centre, and a voice past the active ones keeps the one it had.
    const auto reached = [](const GuitarSynthEngine& engine, int i, float sensitivity) {
        const SynthVoice& voice = engine.getVoice(i);
        return voice.getEnvThreshold() == trackingEnvThreshold(sensitivity, voice.getCentre());
    };
    for (const bool lite : {false, true}) {
        GuitarSynth full(kBlock, kRate);
        GuitarSynthLite liteSynth(kBlock, kRate);
        const GuitarSynthEngine& engine = lite ? liteSynth.getEngine() : full.getEngine();
        for (int i = 0; i < GuitarSynthEngine::kVoices; ++i) {
            EXPECT_EQ(engine.getVoice(i).getCentre(), fine[i].hz) << i;
            EXPECT_EQ(engine.getVoice(i).getQ(), fine[i].q) << i;
        }
        const float unreached = engine.getVoice(37).getEnvThreshold();
        lite ? liteSynth.setLpfEnvSensitivity(0.3f) : full.setLpfEnvSensitivity(0.3f);
        EXPECT_TRUE(reached(engine, 0, 0.3f) && reached(engine, 36, 0.3f)) << lite;
        EXPECT_EQ(engine.getVoice(37).getEnvThreshold(), unreached) << lite;
    }
    GuitarSynthEngine engine(kBlock, kRate);
    engine.tuneBandsCoarse();
    for (int i = 0; i < 28; ++i) {
        const Band& band = i < 16 ? coarse[i] : fine[i + 10];
        EXPECT_EQ(engine.getVoice(i).getCentre(), band.hz) << i;
        EXPECT_EQ(engine.getVoice(i).getQ(), band.q) << i;
    }
    EXPECT_EQ(engine.getVoice(28).getCentre(), fine[28].hz) << "the voices above keep their bands";
    engine.setLpfEnvSensitivity(0.3f);
    EXPECT_TRUE(reached(engine, 26, 0.3f));
    EXPECT_FALSE(reached(engine, 27, 0.3f));
}

// The resonance reaches both low-passes of every active voice and the lite form's shared pair as
// it comes, past the control's 10 too; a NaN or infinite one is refused, the last one kept.
TEST(GuitarSynth, TheResonancePassesOnAsItComes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const bool lite : {false, true}) {
        GuitarSynth full(kBlock, kRate);
        GuitarSynthLite liteSynth(kBlock, kRate);
        const GuitarSynthEngine& engine = lite ? liteSynth.getEngine() : full.getEngine();
        for (const auto& [q, held] : {std::pair{4.0f, 4.0f}, {25.0f, 25.0f}, {1e6f, 1e6f}, {nan, 1e6f}, {inf, 1e6f},
                                      {0.3f, 0.3f}}) {
            lite ? liteSynth.setLpfQ(q) : full.setLpfQ(q);
            for (const int side : {0, 1}) {
                for (const int voice : {0, 20, 36}) {
                    EXPECT_EQ(engine.getVoice(voice).getLowPass(side).getQ(), held) << lite << " " << q << " " << voice;
                }
                EXPECT_EQ(engine.getLiteLowPass(side).getQ(), held) << lite << " " << q << " shared " << side;
            }
        }
    }
}

// Each oscillator's level reaches that oscillator of every active voice as it comes, past 0..1 on
// either side too (a NaN as 0; a level past +-1e35, whose sum would overflow the voices' filters,
// or an infinite one keeps the last); the other two keep theirs.
TEST(GuitarSynth, TheOscillatorLevelsPassOnAsTheyCome) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GuitarSynth synth(kBlock, kRate);
    const GuitarSynthEngine& engine = synth.getEngine();
    const auto set = [&](int k, float v) {
        k == 0 ? synth.setOsc1Level(v) : (k == 1 ? synth.setOsc2Level(v) : synth.setOsc3Level(v));
    };
    for (int k = 0; k < 3; ++k) {
        for (const auto& [level, amplitude] : {std::pair{0.3f, 0.3f}, {1.0f, 1.0f}, {2.5f, 2.5f}, {-0.5f, -0.5f},
                                               {1e6f, 1e6f}, {nan, 0.0f}, {5e34f, 5e34f}, {3e38f, 5e34f},
                                               {1e35f, 1e35f}, {inf, 1e35f}, {-1e35f, -1e35f},
                                               {-2e35f, -1e35f}, {-inf, -1e35f}}) {
            set(k, level);
            for (const int voice : {0, 20, 36}) {
                EXPECT_EQ(engine.getVoice(voice).getOsc(k).getAmplitude(), amplitude) << k << " " << level;
            }
        }
        set(k, 0.25f);
        for (int other = 0; other < 3; ++other) {
            if (other != k) {
                EXPECT_NE(engine.getVoice(3).getOsc(other).getAmplitude(), 0.25f) << k << " " << other;
            }
        }
        set(k, 0.75f);
    }
}

// Every finite spread reaches the doubler, the largest floats too: its glide between settings of
// opposite signs is a weighted mean of the two and stays finite; set back, the synth plays finite.
// A spread whose wet level x / 0.15 would overflow (-1e38) is refused whole.
TEST(GuitarSynth, EveryFiniteSpreadReachesTheDoubler) {
    for (const float widest : {3e38f, std::numeric_limits<float>::max()}) {
        GuitarSynth full(kBlock, kRate);
        const Doubler& doubler = full.getEngine().getDoubler();
        full.setSpread(widest, true);
        EXPECT_EQ(doubler.getSpreadTarget(), widest);
        runSine(full, 196.0, 50);
        full.setSpread(-1e38f, false);
        EXPECT_EQ(doubler.getSpreadTarget(), widest);
        full.setSpread(-5e37f, false);
        EXPECT_EQ(doubler.getSpreadTarget(), -5e37f);
        runSine(full, 196.0, 100);
        EXPECT_TRUE(std::isfinite(doubler.getSpreadBlockSmoother().getCurrent())) << widest;
        EXPECT_TRUE(std::isfinite(doubler.getSpreadSampleSmoother().getCurrent())) << widest;
        full.setSpread(0.5f, true);
        runSine(full, 196.0, 100);
        for (float v : runSine(full, 196.0, 100)) {
            ASSERT_TRUE(std::isfinite(v)) << widest;
        }
    }
}

// The loudest oscillators the synth takes stay clear of its filters' overflow: all three at +-1e35,
// one waveform, no detune, Q 10 and the cutoff on a full-scale partial (the band where the voices'
// low-passes overflow soonest, from 1.87e35) play finite, and finite again once set back to 1.
TEST(GuitarSynth, TheLoudestOscillatorsKeepTheVoicesFinite) {
    for (const float loudest : {1e35f, -1e35f}) {
        GuitarSynth full(kBlock, kRate);
        full.setLpfQ(10.0f);
        full.setLpfFc(515.2f);
        full.setAttack(1.0f);
        full.setDetune(0.0f);
        full.setOsc1Waveform(2);
        full.setOsc2Waveform(2);
        full.setOsc3Waveform(2);
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        bool finite = true;
        for (int b = 0; b < 900; ++b) {
            const float level = b < 100 ? 1.0f : (b < 500 ? loudest : 1.0f);
            full.setOsc1Level(level);
            full.setOsc2Level(level);
            full.setOsc3Level(level);
            for (int i = 0; i < kBlock; ++i) {
                in[i] = tone_analysis::sine(b * kBlock + i, 515.2, 1.0);
            }
            full.process(in.data(), in.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
            }
        }
        EXPECT_TRUE(finite) << loudest;
    }
}

// The per-voice setters of both forms reach the voices as each voice's own setter given the value: a
// voice of the synth after the setting (the lowest, a middle and the highest sounding band) plays, bit
// for bit, as the same voice of a twin synth that was set the voice's way instead. Both synths are
// first given levels, depths and a cutoff under which every setting is heard (three oscillators
// sounding, the filter and volume LFOs swinging, the envelope sweeping), and each row's value differs
// from that start.
TEST(GuitarSynth, EachVoiceSetterReachesTheVoicesAsTheVoicesOwnSetter) {
    const auto prime = [](auto& s) {
        s.setLpfFc(1500.0f);
        s.setLpfQ(2.0f);
        s.setLpfEnvAmount(0.5f);
        s.setLpfEnvSensitivity(0.6f);
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, GuitarSynth>) {
            s.setOsc1Level(0.6f);
            s.setOsc2Level(0.5f);
            s.setOsc3Level(0.4f);
            s.setFilterLfoDepth(0.7f);
            s.setFilterLfoRate(3.0f);
            s.setVolumeLfoDepth(0.5f);
            s.setVolumeLfoRate(5.0f);
        }
    };
    // 2^(x/12) formed in double and rounded once: formed in float, -14 and -11 semitones land a
    // float step off.
    const auto ratio = [](float semitones) {
        return static_cast<float>(std::exp2(static_cast<double>(semitones) / 12.0));
    };
    // One voice's output over a tone at its band's centre, the full form or the lite form's.
    const auto play = [](SynthVoice voice, bool lite) {
        std::vector<float> out(6000);
        for (int n = 0; n < static_cast<int>(out.size()); ++n) {
            const float x = sine(n, static_cast<double>(voice.getCentre()), 0.4);
            float env = 0.0f;
            out[static_cast<std::size_t>(n)] = lite ? voice.processSingle(x, 1.0f, env) : voice.process(x, 1.0f);
        }
        return out;
    };
    struct FullRow {
        const char* name;
        void (*synth)(GuitarSynth&);
        std::function<void(SynthVoice&)> voice;
    };
    const FullRow fullRows[] = {
        {"Attack", [](GuitarSynth& s) { s.setAttack(0.3f); }, [](SynthVoice& v) { v.setAttack(0.3f); }},
        {"LpfFc", [](GuitarSynth& s) { s.setLpfFc(600.0f); },
         [](SynthVoice& v) {
             v.setBaseCutoff(600.0f);
             v.setEnvAmount(0.5f);
         }},
        {"LpfEnvAmount", [](GuitarSynth& s) { s.setLpfEnvAmount(0.9f); }, [](SynthVoice& v) { v.setEnvAmount(0.9f); }},
        {"Osc1Level", [](GuitarSynth& s) { s.setOsc1Level(0.2f); }, [](SynthVoice& v) { v.setOscAmplitude1(0.2f); }},
        {"Osc2Level", [](GuitarSynth& s) { s.setOsc2Level(0.3f); }, [](SynthVoice& v) { v.setOscAmplitude2(0.3f); }},
        {"Osc3Level", [](GuitarSynth& s) { s.setOsc3Level(0.9f); }, [](SynthVoice& v) { v.setOscAmplitude3(0.9f); }},
        {"Osc1Pitch", [](GuitarSynth& s) { s.setOsc1Pitch(-5.0f); },
         [ratio](SynthVoice& v) { v.setPitchRatio1(ratio(-5.0f)); }},
        {"Osc2Pitch", [](GuitarSynth& s) { s.setOsc2Pitch(7.0f); },
         [ratio](SynthVoice& v) { v.setPitchRatio2(ratio(7.0f)); }},
        {"Osc3Pitch", [](GuitarSynth& s) { s.setOsc3Pitch(-12.0f); },
         [ratio](SynthVoice& v) { v.setPitchRatio3(ratio(-12.0f)); }},
        {"Osc1Pitch -14", [](GuitarSynth& s) { s.setOsc1Pitch(-14.0f); },
         [ratio](SynthVoice& v) { v.setPitchRatio1(ratio(-14.0f)); }},
        {"Osc1Waveform", [](GuitarSynth& s) { s.setOsc1Waveform(2); }, [](SynthVoice& v) { v.setOscWaveform1(2); }},
        {"Osc2Waveform", [](GuitarSynth& s) { s.setOsc2Waveform(9); }, [](SynthVoice& v) { v.setOscWaveform2(9); }},
        {"Osc3Waveform", [](GuitarSynth& s) { s.setOsc3Waveform(11); }, [](SynthVoice& v) { v.setOscWaveform3(11); }},
        {"FilterLfoShape", [](GuitarSynth& s) { s.setFilterLfoShape(3); }, [](SynthVoice& v) { v.setLfoShape(3); }},
        {"FilterLfoDepth", [](GuitarSynth& s) { s.setFilterLfoDepth(0.3f); },
         [](SynthVoice& v) { v.setLfoDepth(0.3f); }},
        {"RateHz1", [](GuitarSynth& s) { s.setFilterLfoRate(11.0f); }, [](SynthVoice& v) { v.setLfoRate(11.0f); }},
        {"VolumeLfoShape", [](GuitarSynth& s) { s.setVolumeLfoShape(1); }, [](SynthVoice& v) { v.setTremoloShape(1); }},
        {"VolumeLfoDepth", [](GuitarSynth& s) { s.setVolumeLfoDepth(0.9f); },
         [](SynthVoice& v) { v.setTremoloDepth(0.9f); }},
        {"RateHz3", [](GuitarSynth& s) { s.setVolumeLfoRate(11.0f); }, [](SynthVoice& v) { v.setTremoloRate(11.0f); }},
    };
    // Each row on a set synth and its twin; `form` names the form in a failure.
    const auto expectRows = [&](const auto& rows, auto makeSynth, bool lite, const char* form) {
        for (const auto& row : rows) {
            auto set = makeSynth();
            auto twin = makeSynth();
            prime(set);
            prime(twin);
            row.synth(set);
            for (const int i : {3, 17, 36}) {
                SynthVoice expected = twin.getEngine().getVoice(i);
                row.voice(expected);
                const std::vector<float> want = play(expected, lite);
                EXPECT_EQ(play(set.getEngine().getVoice(i), lite), want) << form << row.name << ", voice " << i;
                EXPECT_NE(play(twin.getEngine().getVoice(i), lite), want)
                    << form << row.name << " is heard, voice " << i;
            }
        }
    };
    expectRows(fullRows, [] { return GuitarSynth(kBlock, kRate); }, false, "");
    struct LiteRow {
        const char* name;
        void (*synth)(GuitarSynthLite&);
        std::function<void(SynthVoice&)> voice;
    };
    const LiteRow liteRows[] = {
        {"OscPitch", [](GuitarSynthLite& s) { s.setOscPitch(-7.0f); },
         [ratio](SynthVoice& v) { v.setPitchRatio1(ratio(-7.0f)); }},
        {"OscPitch -11", [](GuitarSynthLite& s) { s.setOscPitch(-11.0f); },
         [ratio](SynthVoice& v) { v.setPitchRatio1(ratio(-11.0f)); }},
        {"OscWaveform", [](GuitarSynthLite& s) { s.setOscWaveform(3); }, [](SynthVoice& v) { v.setOscWaveform1(3); }},
        {"Attack", [](GuitarSynthLite& s) { s.setAttack(0.05f); }, [](SynthVoice& v) { v.setAttack(0.05f); }},
    };
    expectRows(liteRows, [] { return GuitarSynthLite(kBlock, kRate); }, true, "lite ");
}

// The detune spreads the three oscillators of every active voice linearly towards +10, +40 and
// -40 cents: 1 + (2^(1/120) - 1) x, 1 + (2^(1/30) - 1) x and 1 + (2^(-1/30) - 1) x, each step
// 2^e - 1 the float of its exact value, bit for bit (formed in float, as 2^e in float less 1,
// osc 1 at 0.5 and osc 2 at 0.25 land a float step higher). The lite form's envelope threshold
// falls from 0.5 at sensitivity 0 to about 0.0005 at 0.999 and stays there above it.
TEST(GuitarSynth, DetuneAndSensitivityGiveTheirWorkedFactors) {
    GuitarSynth synth(kBlock, kRate);
    const GuitarSynthEngine& engine = synth.getEngine();
    const double cents[3] = {10.0, 40.0, -40.0};
    const struct {
        float detune;
        float factors[3];
    } rows[] = {
        {0.0f, {1.0f, 1.0f, 1.0f}},
        {0.25f, {1.00144827f, 1.00584352f, 0.994289994f}},
        {0.5f, {1.00289643f, 1.01168692f, 0.988579988f}},
        {1.0f, {1.00579298f, 1.02337384f, 0.977159977f}},
    };
    for (const auto& row : rows) {
        synth.setDetune(row.detune);
        for (int k = 0; k < 3; ++k) {
            for (const int voice : {0, 17, 36}) {
                EXPECT_EQ(engine.getVoice(voice).getFineTune(k), row.factors[k]) << row.detune << " " << k;
            }
            if (row.detune == 1.0f) {
                EXPECT_NEAR(1200.0 * std::log2(engine.getVoice(3).getFineTune(k)), cents[k], 5e-4) << k;
            }
        }
    }
    GuitarSynthLite lite(kBlock, kRate);
    for (const auto& [sensitivity, threshold] : {std::pair{0.0f, 0.5f},
                                                 {0.8f, 0.5f - 0.8f * 0.4999999f},
                                                 {0.999f, 0.5f - 0.999f * 0.4999999f},
                                                 {1.0f, 0.5f - 0.999f * 0.4999999f}}) {
        lite.setLpfEnvSensitivity(sensitivity);
        EXPECT_EQ(lite.getEngine().getEnvThreshold(), threshold) << sensitivity;
    }
}

// Both synthesisers follow a sine's pitch without detecting a note: 196 Hz in comes out at
// 196 Hz, an octave down with the oscillator at -12, and the pitch wheel at 1 doubles it.
TEST(GuitarSynth, TheVoicesFollowASinesPitch) {
    struct Case {
        float semitones;
        float wheel;
        double ratio;
    };
    // 18 semitones: past the control's top of 12, taken as it comes.
    for (const Case& c : {Case{0.0f, 0.5f, 1.0}, Case{-12.0f, 0.5f, 0.5}, Case{0.0f, 1.0f, 2.0},
                          Case{18.0f, 0.5f, 2.8284271247461903}}) {
        GuitarSynth full(kBlock, kRate);
        full.setMix(1.0f, true);
        full.setDetune(0.0f);
        full.setOsc1Waveform(0);
        full.setOsc2Level(0.0f);
        full.setPitchLfoDepth(0.0f);
        full.setOsc1Pitch(c.semitones);
        full.setPitchWheel(c.wheel, true);
        GuitarSynthLite lite(kBlock, kRate);
        lite.setMix(1.0f, true);
        lite.setOscWaveform(0);
        lite.setOscPitch(c.semitones);
        lite.setPitchWheel(c.wheel, true);
        for (const std::vector<float>& out : {runSine(full, 196.0, 1400), runSine(lite, 196.0, 1400)}) {
            EXPECT_GT(meanSquare(out), 1e-6) << c.semitones << " " << c.wheel;
            EXPECT_NEAR(strongestCentsFrom(out, 196.0 * c.ratio), 0.0f, 20.0f) << c.semitones << " " << c.wheel;
        }
    }
}

// The lite form's cutoff: with no envelope amount it stays at LpfFc whatever the input; with
// the full amount it opens with the input's level.
TEST(GuitarSynth, TheLiteCutoffFollowsTheEnvelopeOnlyWithAnAmount) {
    for (float amount : {0.0f, 1.0f}) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLpfFc(800.0f);
        lite.setLpfEnvAmount(amount);
        runSine(lite, 0.0, 20);
        const float quiet = lite.getEngine().getLiteCutoffHz();
        runSine(lite, 220.0, 200);
        const float loud = lite.getEngine().getLiteCutoffHz();
        EXPECT_EQ(quiet, 800.0f) << amount;
        if (amount == 0.0f) {
            EXPECT_EQ(loud, 800.0f);
        } else {
            EXPECT_GT(loud, 1600.0f);
        }
    }
}

// The lite form's envelope law, block by block: c = (min(threshold, e) - 0) x (top - bottom) /
// (threshold - 0) + bottom, e the voices' envelope after the block, bottom LpfFc, top LpfFc +
// (20000 - LpfFc) x amount, threshold 0.5 - min(sensitivity, 0.999) x 0.4999999. A rising tone
// crosses the span between the ends, then holds the cutoff at the top past the threshold.
TEST(GuitarSynth, TheLiteEnvelopeSweepsTheCutoffByItsLaw) {
    GuitarSynthLite lite(kBlock, kRate);
    lite.setLpfFc(1000.0f);
    lite.setLpfEnvAmount(0.5f);
    lite.setLpfEnvSensitivity(0.95f);
    // The law in float, in the order it is written: bit for bit.
    const float bottom = 1000.0f;
    const float top = 1000.0f + (20000.0f - 1000.0f) * 0.5f;
    const float threshold = 0.5f - 0.95f * 0.4999999f;
    std::vector<float> inL(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    int between = 0;
    int atTop = 0;
    for (int b = 0; b < 400; ++b) {
        const double amplitude = b < 200 ? 0.002 * b : 1.0;
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = static_cast<float>(amplitude) * tone_analysis::sine(b * kBlock + i, 220.0);
        }
        std::vector<float> inR = inL;
        lite.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float e = lite.getEngine().getLiteEnvelope();
        const float c = (std::min(threshold, e) - 0.0f) * (top - bottom) / (threshold - 0.0f) + bottom;
        EXPECT_EQ(lite.getEngine().getLiteCutoffHz(), c) << "block " << b << " envelope " << e;
        between += e > 0.01 * threshold && e < 0.99 * threshold ? 1 : 0;
        atTop += e > threshold ? 1 : 0;
    }
    EXPECT_GE(between, 10);
    EXPECT_GE(atTop, 10);
}

// The lite form's LFO on the filter: its oscillator set (amplitude 0.5 about 0.5, at the block rate,
// stepped once a block) times the depth through a 20 Hz one-pole at the block rate, the cutoff
// scaled by 1 less that and held to 100..20000 Hz. With no envelope amount the cutoff before the
// LFO is LpfFc itself, so block by block the cutoff is (1 - smoothed value x depth) x LpfFc.
TEST(GuitarSynth, TheLiteFilterLfoScalesTheCutoffThroughItsTwentyHertzSmoother) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    for (const auto& [fc, depth] : {std::pair{2000.0f, 0.8f}, {150.0f, 1.0f}, {19000.0f, -0.5f}}) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLpfEnvAmount(0.0f);
        lite.setLpfFc(fc);
        lite.setLfoDestination(0);
        lite.setLfoDepth(depth);
        lite.setLfoRate(3.0f);
        // Amplitude and offset 0.5 off the pitch destination.
        ModLfoSet lfo = liteLfoReference(0.5f, 0.5f);
        OnePoleLpfWithZero smoother(20.0f, blockRate, kBlock);
        float lowest = 1e9f, highest = 0.0f;
        runLiteOverSine(lite, [&](int b) {
            const float value = lfo.processSelected();
            const float c = std::max(std::min((1.0f - smoother.process(value * depth)) * fc, 20000.0f), 100.0f);
            ASSERT_EQ(lite.getEngine().getLiteCutoffHz(), c) << fc << " block " << b;
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        });
        if (fc == 2000.0f) {
            EXPECT_LT(lowest, 500.0f); // a swing through most of the depth
            EXPECT_GT(highest, 1900.0f);
        } else {
            EXPECT_EQ(fc == 150.0f ? lowest : highest, fc == 150.0f ? 100.0f : 20000.0f) << "held at the end";
        }
    }
}

// The lite form's LFO on the volume and on the pitch, block by block from the same oscillator set:
// on the volume, 1 less the value (0.5 about 0.5) times the depth (far past 0..1 too) through a
// 10 Hz one-pole at the block rate, and no factor at all (1) for a depth of 0.001 or less; on the
// pitch, 2 to the value of the set swinging by "t10" of the depth about 0, the volume then untouched.
// The set plays the waveform of the LFO shape (the sine, the triangle, the sawtooth). As built the
// LFO is on the volume (destination -1: none set).
TEST(GuitarSynth, TheLiteVolumeAndPitchLfosTakeTheirLaws) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    const StandardTaper t10("t10");
    for (const auto& [destination, depth, shape] :
         {std::tuple{2, 0.6f, 0}, {2, 0.0011f, 0}, {2, 0.001f, 0}, {2, 0.0f, 0}, {2, 5000.0f, 0}, {1, 0.5f, 0},
          {1, 1.0f, 0}, {2, 0.6f, 1}, {1, 0.5f, 3}, {-1, 0.6f, 0}}) {
        SCOPED_TRACE(testing::Message() << destination << " " << depth << " shape " << shape);
        GuitarSynthLite lite(kBlock, kRate);
        if (destination >= 0) {
            lite.setLfoDestination(destination);
        }
        lite.setLfoDepth(depth);
        lite.setLfoRate(3.0f);
        lite.setLfoShape(shape);
        const bool pitch = destination == 1;
        ModLfoSet lfo = liteLfoReference(pitch ? t10.calc(depth) : 0.5f, pitch ? 0.0f : 0.5f, shape);
        OnePoleLpfWithZero smoother(10.0f, blockRate, kBlock);
        float lowest = 2.0f, highest = 0.0f;
        runLiteOverSine(lite, [&](int b) {
            const float value = lfo.processSelected();
            const float volume = pitch || depth <= 0.001f ? 1.0f : smoother.process(1.0f - value * depth);
            ASSERT_EQ(lite.getEngine().getLiteVolumeFactor(), volume) << "block " << b;
            ASSERT_EQ(lite.getEngine().getLitePitchModulation(), pitch ? std::exp2(value) : 1.0f) << "block " << b;
            const float factor = pitch ? std::exp2(value) : volume;
            lowest = std::min(lowest, factor);
            highest = std::max(highest, factor);
        });
        if (pitch || depth > 0.01f) {
            EXPECT_LT(lowest, pitch ? 0.99f : 0.6f); // the swing reached
        }
    }
    // The volume's 10 Hz smoother steps only while the depth is above 0.001: a depth brought up from
    // 0 after 100 blocks glides in from the smoother's built state, where one that had stepped on
    // 1 - 0 all along would start at full volume.
    for (const float idle : {0.0f, 0.001f}) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLfoDepth(idle);
        lite.setLfoRate(3.0f);
        ModLfoSet lfo = liteLfoReference(0.5f, 0.5f);
        OnePoleLpfWithZero smoother(10.0f, blockRate, kBlock);
        float depth = idle;
        runLiteOverSine(lite, [&](int b) {
            const float value = lfo.processSelected();
            const float volume = depth <= 0.001f ? 1.0f : smoother.process(1.0f - value * depth);
            ASSERT_EQ(lite.getEngine().getLiteVolumeFactor(), volume) << idle << " block " << b;
            if (b == 99) {
                depth = 0.6f;
                lite.setLfoDepth(depth);
            }
            if (b == 100) {
                EXPECT_LT(volume, 0.5f) << idle; // the glide in from the built state
            }
        });
    }
    // Taken off the pitch, to the volume or to the filter, the LFO leaves the voices' pitch at 1
    // from the next block on.
    for (const int destination : {2, 0}) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLfoDestination(1);
        lite.setLfoDepth(1.0f);
        lite.setLfoRate(3.0f);
        runSine(lite, 220.0, 20);
        ASSERT_NE(lite.getEngine().getLitePitchModulation(), 1.0f) << destination;
        lite.setLfoDestination(destination);
        runSine(lite, 220.0, 1);
        EXPECT_EQ(lite.getEngine().getLitePitchModulation(), 1.0f) << destination;
    }
}

// The cutoff, the envelope amount and the sensitivity reach the voices as they come, a NaN or
// infinite value too (the voices' sweep then follows it, and the lite low-passes take the cutoff
// held at 20000 Hz); a finite setting afterwards sweeps from it again.
TEST(GuitarSynth, CutoffAmountAndSensitivityPassOnAsTheyCome) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf}) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLpfEnvAmount(0.0f);
        lite.setLpfFc(v);
        const SynthVoice& voice = lite.getEngine().getVoice(10);
        EXPECT_TRUE(std::isnan(voice.getSweepLow()) || voice.getSweepLow() == v) << v;
        runSine(lite, 220.0, 20);
        EXPECT_EQ(lite.getEngine().getLiteCutoffHz(), 20000.0f) << v;
        lite.setLpfFc(800.0f);
        EXPECT_EQ(voice.getSweepLow(), 800.0f) << v;
        lite.setLpfEnvAmount(v);
        EXPECT_FALSE(voice.getSweptCutoff() == 800.0f) << v;
        // The threshold law's own hold at 0.999 takes a NaN and +infinity as the top; -infinity
        // gives an infinite threshold, so the sweep stays shut.
        lite.setLpfEnvAmount(0.0f);
        lite.setLpfEnvSensitivity(1.0f);
        const float top = voice.getEnvThreshold();
        lite.setLpfEnvSensitivity(v);
        EXPECT_EQ(voice.getEnvThreshold(), v < 0.0f ? inf : top) << v;
        runSine(lite, 220.0, 20);
        EXPECT_EQ(lite.getEngine().getLiteCutoffHz(), 800.0f) << v;
    }
}

// Off the filter destination the lite form's cutoff has no limit of its own: with no envelope
// amount it is LpfFc, below 100 Hz and above 20000 Hz too, held only to the low-passes' stable
// design, 0 Hz up to the float just under half the rate, where the output stays finite. On the
// filter destination the LFO's law holds it to 100..20000 Hz.
TEST(GuitarSynth, TheLiteCutoffIsLimitedOnlyOnTheFilterDestination) {
    const float highest = std::nextafter(0.5f * kRate, 0.0f);
    for (const int destination : {2, 1, 0}) {
        for (const auto& [fc, free] : {std::pair{50.0f, 50.0f}, {21000.0f, 21000.0f}, {22000.0f, 22000.0f},
                                       {30000.0f, highest}, {-10.0f, 0.0f}, {0.5f, 0.5f},
                                       {0.0f, 0.0f}, {800.0f, 800.0f}}) {
            GuitarSynthLite lite(kBlock, kRate);
            lite.setLfoDestination(destination);
            lite.setLpfEnvAmount(0.0f);
            lite.setLpfFc(fc);
            const std::vector<float> out = runSine(lite, 220.0, 40);
            const float want = destination == 0 ? std::max(std::min(fc, 20000.0f), 100.0f) : free;
            EXPECT_EQ(lite.getEngine().getLiteCutoffHz(), want) << destination << " " << fc;
            for (const int side : {0, 1}) {
                EXPECT_EQ(lite.getEngine().getLiteLowPass(side).getFreq(), want) << destination << " " << fc;
            }
            for (const float v : out) {
                ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 100.0f) << destination << " " << fc << " " << v;
            }
        }
    }
}

// The Lite's LFO destination is stored as it comes: 0 and any value but 1 and 2 sweep the
// filter, so destination 7 sounds as destination 0 does.
TEST(GuitarSynth, AnyLiteLfoDestinationButPitchAndVolumeSweepsTheFilter) {
    std::vector<float> outputs[2];
    for (int k = 0; k < 2; ++k) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLfoDestination(2);
        lite.setLfoDestination(k == 0 ? 0 : 7);
        lite.setLfoDepth(1.0f);
        lite.setLfoRate(3.0f);
        outputs[k] = runSine(lite, 220.0, 60);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

// Every LFO takes any finite rate and keeps the sound finite: the control's own 0 Hz (where the
// triangle and the other counting shapes would divide by their rate) and rates below it are held
// at the slowest rate whose period stays finite, as are rates under that (1e-40 Hz, whose infinite
// period would leave the triangle not a number), the LFO all but stopped; a huge rate is taken.
TEST(GuitarSynth, AnyFiniteLfoRateKeepsTheSoundFinite) {
    for (float hz : {0.0f, -4.0f, 1e-40f, 1e9f}) {
        for (int shape : {0, 1, 2, 3}) {
            GuitarSynth full(kBlock, kRate);
            full.setMix(1.0f, true);
            full.setVolumeLfoShape(shape);
            full.setVolumeLfoDepth(0.5f);
            full.setVolumeLfoRate(hz);
            full.setFilterLfoShape(shape);
            full.setFilterLfoDepth(0.5f);
            full.setFilterLfoRate(hz);
            full.setPitchLfoShape(shape);
            full.setPitchLfoRate(hz);
            GuitarSynthLite lite(kBlock, kRate);
            lite.setMix(1.0f, true);
            lite.setLfoDestination(2);
            lite.setLfoShape(shape);
            lite.setLfoDepth(0.5f);
            lite.setLfoRate(hz);
            for (const std::vector<float>& out : {runSine(full, 196.0, 300), runSine(lite, 196.0, 300)}) {
                bool finite = true;
                for (float v : out) {
                    finite = finite && std::isfinite(v);
                }
                EXPECT_TRUE(finite) << hz << " Hz, shape " << shape;
                EXPECT_GT(meanSquare(out), 1e-6) << hz << " Hz, shape " << shape;
            }
        }
    }
}

// A slow LFO rate with a finite period, under 1e-6 Hz too, is passed on, not held: a triangle
// tremolo at 5e-7 Hz moves half as far as one at 1e-6 Hz, which a deep tremolo makes heard.
TEST(GuitarSynth, ASlowLfoRateWithAFinitePeriodIsPassedOn) {
    const auto play = [](float hz) {
        GuitarSynth full(kBlock, kRate);
        full.setMix(1.0f, true);
        full.setSpread(0.0f, true);
        full.setVolumeLfoShape(1);
        full.setVolumeLfoDepth(1e6f);
        full.setVolumeLfoRate(hz);
        return runSine(full, 196.0, 300);
    };
    EXPECT_NE(play(5e-7f), play(1e-6f));
}

// The full form's volume LFO depth reaches the voices as it comes, far past 0..1: its swing of
// 1 - depth x (0..1) grows with the depth, so a depth of 4000 plays about twice as loud as one of
// 2000, and every finite depth is taken, the largest floats too. Only one that is no number is
// refused: the voices keep 4000 and play as a twin that never got it, bit for bit. A depth that
// overflows the output while it is set leaves nothing behind: set back, the synth plays finite
// again. The spread is 0, so the doubler adds no wet voices: their taps, placed at the first pick
// attack while the doubler's base delays still rise, would comb the two runs apart.
TEST(GuitarSynth, TheVolumeLfoDepthPassesOnAsItComes) {
    const auto play = [](float depth, float then) {
        GuitarSynth full(kBlock, kRate);
        full.setMix(1.0f, true);
        full.setSpread(0.0f, true);
        full.setVolumeLfoRate(3.0f);
        full.setVolumeLfoDepth(depth);
        full.setVolumeLfoDepth(then);
        return runSine(full, 196.0, 300);
    };
    const std::vector<float> shallow = play(2000.0f, 2000.0f);
    const std::vector<float> deep = play(4000.0f, 4000.0f);
    const double ratio = std::sqrt(meanSquare(deep) / meanSquare(shallow));
    EXPECT_NEAR(ratio, 2.0, 0.05);
    for (const float refused : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(play(4000.0f, refused), deep) << refused;
    }
    for (const float taken : {2e30f, -3e38f}) {
        EXPECT_NE(play(4000.0f, taken), deep) << taken;
    }
    for (const float deepest : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        GuitarSynth full(kBlock, kRate);
        full.setLpfQ(10.0f);
        full.setVolumeLfoDepth(deepest);
        runSine(full, 196.0, 400);
        full.setVolumeLfoDepth(0.0f);
        runSine(full, 196.0, 400);
        for (float v : runSine(full, 196.0, 200)) {
            ASSERT_TRUE(std::isfinite(v)) << deepest;
        }
    }
    // The lite form's one depth likewise, on its volume destination: taken, it swings the output
    // while set, and set back leaves it finite.
    const auto playLite = [](float depth, float then, std::vector<float>& after) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setSpread(0.0f, true);
        lite.setLfoRate(3.0f);
        lite.setLfoDepth(depth);
        lite.setLfoDepth(then);
        const std::vector<float> during = runSine(lite, 196.0, 300);
        lite.setLfoDepth(0.0f);
        runSine(lite, 196.0, 300);
        after = runSine(lite, 196.0, 200);
        return during;
    };
    std::vector<float> after;
    const std::vector<float> liteDeep = playLite(4000.0f, 4000.0f, after);
    EXPECT_EQ(playLite(4000.0f, std::numeric_limits<float>::quiet_NaN(), after), liteDeep);
    for (const float taken : {2e30f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        EXPECT_NE(playLite(4000.0f, taken, after), liteDeep) << taken;
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return std::isfinite(v); })) << taken;
    }
}

// Auto freeze: Trigger A arms the onset release, Trigger B clears it, Off leaves it; a frozen
// Standard-mode synth keeps sounding after its input stops, an unfrozen one falls silent.
TEST(GuitarSynth, FreezeHoldsTheVoices) {
    GuitarSynth synth(kBlock, kRate);
    synth.setSynthFreezeMode(1);
    synth.setSynthFreeze(1);
    EXPECT_TRUE(synth.getEngine().getRetrigger());
    synth.setSynthFreeze(0);
    EXPECT_TRUE(synth.getEngine().getRetrigger());
    synth.setSynthFreeze(2);
    EXPECT_FALSE(synth.getEngine().getRetrigger());
    // A new freeze mode applies the stored state again by the rule of that mode: Trigger A set in
    // mode 0 leaves the flag alone, and switching to mode 1 then sets it.
    GuitarSynthLite lite(kBlock, kRate);
    lite.setSynthFreezeMode(0);
    lite.setSynthFreeze(1);
    EXPECT_FALSE(lite.getEngine().getRetrigger());
    lite.setSynthFreezeMode(1);
    EXPECT_TRUE(lite.getEngine().getRetrigger());
    lite.setSynthFreeze(2);
    lite.setSynthFreezeMode(0);
    lite.setSynthFreezeMode(1);
    EXPECT_FALSE(lite.getEngine().getRetrigger());
    // The preset number is stored as given, 0 until one is set.
    EXPECT_EQ(synth.getPreset(), 0);
    EXPECT_EQ(lite.getPreset(), 0);
    synth.setPreset(7);
    lite.setPreset(15);
    EXPECT_EQ(synth.getPreset(), 7);
    EXPECT_EQ(lite.getPreset(), 15);

    // A mode other than 0 to 2 reaches the voices too: there Trigger A holds nothing. In mode 1 Off
    // reaches every voice as well and lets a held note go, after Trigger A as after Trigger B.
    struct Case {
        int mode;
        int freeze;
        int freezeAfter; // the state set once the freeze has taken hold, or -1
        bool held;
    };
    for (const Case& c : {Case{0, 0, -1, false}, Case{0, 1, -1, true}, Case{7, 1, -1, false}, Case{1, 2, -1, true},
                          Case{1, 1, 0, false}, Case{1, 2, 0, false}}) {
        GuitarSynth held(kBlock, kRate);
        held.setMix(1.0f, true);
        held.setSynthFreezeMode(c.mode);
        runSine(held, 220.0, 300);
        held.setSynthFreeze(c.freeze);
        runSine(held, 220.0, 20);
        if (c.freezeAfter >= 0) {
            held.setSynthFreeze(c.freezeAfter);
        }
        const double after = meanSquare(runSine(held, 0.0, 800));
        if (c.held) {
            EXPECT_GT(after, 1e-7) << c.mode << " " << c.freeze << " " << c.freezeAfter;
        } else {
            EXPECT_LT(after, 1e-9) << c.mode << " " << c.freeze << " " << c.freezeAfter;
        }
    }
}

// Only freeze mode 1 with Trigger A lets a new note through the freeze: its onset, heard 0.25 s late
// through the ring, restarts every band, which then follows the new pitch. Trigger B, and Trigger A
// in mode 0 (set there, or armed in mode 1 and then taken to mode 0), go on holding the first note;
// both forms alike.
template <typename Synth> void expectOnlyTriggerAInModeOneFollowsANewNote(const char* name) {
    struct Case {
        int mode;
        int freeze;
        int modeAfter; // the mode the freeze is then taken to, or -1
        double heldHz;
    };
    for (const Case& c : {Case{1, 1, -1, 330.0}, Case{1, 2, -1, 220.0}, Case{0, 1, -1, 220.0}, Case{1, 1, 0, 220.0}}) {
        SCOPED_TRACE(testing::Message() << name << ", mode " << c.mode << ", freeze " << c.freeze << ", then mode "
                                        << c.modeAfter);
        Synth synth(kBlock, kRate);
        synth.setMix(1.0f, true);
        synth.setSynthFreezeGlissando(0.0f);
        synth.setSynthFreezeMode(c.mode);
        runSine(synth, 220.0, 300);
        synth.setSynthFreeze(c.freeze);
        if (c.modeAfter >= 0) {
            synth.setSynthFreezeMode(c.modeAfter);
        }
        runSine(synth, 220.0, 20);
        runSine(synth, 0.0, 400);
        const std::vector<float> out = runSine(synth, 330.0, 1400);
        EXPECT_GT(meanSquare(out), 1e-7);
        EXPECT_NEAR(strongestCentsFrom(out, c.heldHz), 0.0f, 20.0f);
    }
}

TEST(GuitarSynth, OnlyTriggerAInModeOneFollowsANewNote) {
    expectOnlyTriggerAInModeOneFollowsANewNote<GuitarSynth>("GuitarSynth");
    expectOnlyTriggerAInModeOneFollowsANewNote<GuitarSynthLite>("GuitarSynthLite");
}

// The new note's pick reaches the onset detector through the 0.25 s ring, so the bands take up the
// new note only then: from 0.12 s to 0.23 s after the pick they still hold the old one (which in
// this mode follows the level of its own band, all but silent under the new note), and once the
// ring has passed the pick on they play 330 Hz thousands of times louder. With a ring much shorter
// than 0.25 s (0.08 s, say) they would already play the new note inside that window.
template <typename Synth> void expectTheRestartWaitsForTheRing(const char* name) {
    SCOPED_TRACE(name);
    Synth synth(kBlock, kRate);
    synth.setMix(1.0f, true);
    synth.setSynthFreezeGlissando(0.0f);
    synth.setSynthFreezeMode(1);
    runSine(synth, 220.0, 300);
    synth.setSynthFreeze(1);
    runSine(synth, 220.0, 20);
    runSine(synth, 0.0, 400);
    // 160 blocks of 64 are 0.232 s; runSine keeps their second half, 0.116 s to 0.232 s after the pick.
    const std::vector<float> beforeRing = runSine(synth, 330.0, 160);
    const std::vector<float> afterRing = runSine(synth, 330.0, 600);
    const double before = tone_analysis::powerAt(beforeRing, 330.0);
    const double after = tone_analysis::powerAt(afterRing, 330.0);
    EXPECT_GT(after, 1000.0 * before);
    EXPECT_GT(after, 10.0 * tone_analysis::powerAt(afterRing, 220.0));
}

TEST(GuitarSynth, TheRestartWaitsForThePickToPassTheRing) {
    expectTheRestartWaitsForTheRing<GuitarSynth>("GuitarSynth");
    expectTheRestartWaitsForTheRing<GuitarSynthLite>("GuitarSynthLite");
}

// Waveforms and LFO shapes past the controls' lists reach the oscillators and LFOs, which play
// their rising sawtooth and their sine for a number they have no waveform for: each row sounds
// exactly as its reference (waveform 0, shape 0), where a held-back value would have kept the
// sound set before it.
TEST(GuitarSynth, SelectorsPastTheirListsReachTheOscillatorsAndLfos) {
    struct FullCase {
        const char* name;
        void (*set)(GuitarSynth&, int);
        int value;
    };
    const FullCase fullCases[] = {
        {"Osc1Waveform", [](GuitarSynth& s, int v) { s.setOsc1Waveform(v); }, 25},
        {"Osc2Waveform", [](GuitarSynth& s, int v) { s.setOsc2Waveform(v); }, -3},
        {"FilterLfoShape", [](GuitarSynth& s, int v) { s.setFilterLfoShape(v); }, 9},
        {"PitchLfoShape", [](GuitarSynth& s, int v) { s.setPitchLfoShape(v); }, -1},
        {"VolumeLfoShape", [](GuitarSynth& s, int v) { s.setVolumeLfoShape(v); }, 6},
    };
    for (const FullCase& c : fullCases) {
        std::vector<float> outputs[2];
        for (int k = 0; k < 2; ++k) {
            GuitarSynth full(kBlock, kRate);
            full.setMix(1.0f, true);
            full.setOsc2Level(0.5f);
            full.setFilterLfoDepth(0.5f);
            full.setPitchLfoDepth(0.5f);
            full.setVolumeLfoDepth(0.5f);
            c.set(full, 2); // a waveform and a shape both unlike the references
            c.set(full, k == 0 ? 0 : c.value);
            outputs[k] = runSine(full, 220.0, 60);
        }
        EXPECT_EQ(outputs[0], outputs[1]) << c.name << " " << c.value;
    }
    struct LiteCase {
        const char* name;
        void (*set)(GuitarSynthLite&, int);
        int value;
    };
    const LiteCase liteCases[] = {
        {"OscWaveform", [](GuitarSynthLite& s, int v) { s.setOscWaveform(v); }, 21},
        {"LfoShape", [](GuitarSynthLite& s, int v) { s.setLfoShape(v); }, 8},
    };
    for (const LiteCase& c : liteCases) {
        std::vector<float> outputs[2];
        for (int k = 0; k < 2; ++k) {
            GuitarSynthLite lite(kBlock, kRate);
            lite.setMix(1.0f, true);
            lite.setLfoDepth(0.5f);
            c.set(lite, 2);
            c.set(lite, k == 0 ? 0 : c.value);
            outputs[k] = runSine(lite, 220.0, 60);
        }
        EXPECT_EQ(outputs[0], outputs[1]) << c.name << " " << c.value;
    }
}

// A fresh synthesiser fades in; hostile settings keep both forms finite and bounded, and their
// blocks allocate nothing.
// As built, each synthesiser sounds as one whose controls were moved away and then set to its
// starting values: full master 1, mix 1, spread 0.7, attack 0, 10000 Hz, Q 1.2, amount 0,
// sensitivity 0.8, waveforms 4, 5, 6 at levels 1, 0.07, 0 and pitches 0, detune 0.5, wheel 0.5, the
// filter LFO (shape 1, depth 0, 8 Hz), pitch LFO (0, 0.05, 4 Hz), volume LFO (3, 0, 16 Hz), freeze
// mode 1, glissando 0.5, freeze 0; lite master 1, mix 1, spread 0.5, attack 0.25, 10000 Hz, Q 1.5,
// amount 1, sensitivity 0.8, waveform 7, pitch 0, wheel 0.5, LFO to the volume (2), shape 0, depth
// 0, 8 Hz, freeze 0.
TEST(GuitarSynth, EachSynthStartsAtItsStartingValues) {
    const auto applyFull = [](GuitarSynth& s, bool stated) {
        const float k = stated ? 1.0f : 0.0f;
        s.setMasterVolume(stated ? 1.0f : 0.4f, false);
        s.setMix(stated ? 1.0f : 0.3f, false);
        s.setSpread(stated ? 0.7f : 0.1f, false);
        s.setAttack(stated ? 0.0f : 0.6f);
        s.setLpfFc(stated ? 10000.0f : 700.0f);
        s.setLpfQ(stated ? 1.2f : 4.0f);
        s.setLpfEnvAmount(stated ? 0.0f : 0.9f);
        s.setLpfEnvSensitivity(stated ? 0.8f : 0.2f);
        s.setOsc1Waveform(stated ? 4 : 1);
        s.setOsc2Waveform(stated ? 5 : 1);
        s.setOsc3Waveform(stated ? 6 : 1);
        s.setOsc1Level(stated ? 1.0f : 0.5f);
        s.setOsc2Level(stated ? 0.07f : 0.5f);
        s.setOsc3Level(stated ? 0.0f : 0.5f);
        s.setOsc1Pitch(7.0f * (1.0f - k));
        s.setOsc2Pitch(-5.0f * (1.0f - k));
        s.setOsc3Pitch(12.0f * (1.0f - k));
        s.setDetune(stated ? 0.5f : 0.9f);
        s.setPitchWheel(stated ? 0.5f : 0.8f, false);
        s.setFilterLfoShape(stated ? 1 : 4);
        s.setFilterLfoDepth(stated ? 0.0f : 0.7f);
        s.setFilterLfoRate(stated ? 8.0f : 2.0f);
        s.setPitchLfoShape(stated ? 0 : 2);
        s.setPitchLfoDepth(stated ? 0.05f : 0.5f);
        s.setPitchLfoRate(stated ? 4.0f : 9.0f);
        s.setVolumeLfoShape(stated ? 3 : 1);
        s.setVolumeLfoDepth(stated ? 0.0f : 0.6f);
        s.setVolumeLfoRate(stated ? 16.0f : 3.0f);
        s.setSynthFreezeMode(stated ? 1 : 2);
        s.setSynthFreezeGlissando(stated ? 0.5f : 0.9f);
        s.setSynthFreeze(0);
    };
    const auto applyLite = [](GuitarSynthLite& s, bool stated) {
        s.setMasterVolume(stated ? 1.0f : 0.4f, false);
        s.setMix(stated ? 1.0f : 0.3f, false);
        s.setSpread(stated ? 0.5f : 0.1f, false);
        s.setAttack(stated ? 0.25f : 0.6f);
        s.setLpfFc(stated ? 10000.0f : 700.0f);
        s.setLpfQ(stated ? 1.5f : 4.0f);
        s.setLpfEnvAmount(stated ? 1.0f : 0.2f);
        s.setLpfEnvSensitivity(stated ? 0.8f : 0.2f);
        s.setOscWaveform(stated ? 7 : 1);
        s.setOscPitch(stated ? 0.0f : 7.0f);
        s.setPitchWheel(stated ? 0.5f : 0.8f, false);
        s.setLfoDestination(stated ? 2 : 0);
        s.setLfoShape(stated ? 0 : 3);
        s.setLfoDepth(stated ? 0.0f : 0.6f);
        s.setLfoRate(stated ? 8.0f : 2.0f);
        s.setSynthFreeze(0);
    };
    const auto play = [](auto& synth) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), kept;
        for (int b = 0; b < 700; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                inL[i] = inR[i] = n > 2000 ? tone_analysis::sine(n, 196.0, 0.5) : 0.0f;
            }
            synth.process(inL.data(), inR.data(), outL.data(), outR.data());
            kept.insert(kept.end(), outL.begin(), outL.end());
            kept.insert(kept.end(), outR.begin(), outR.end());
        }
        return kept;
    };
    GuitarSynth fresh(kBlock, kRate), reset(kBlock, kRate);
    applyFull(reset, false);
    applyFull(reset, true);
    EXPECT_EQ(play(fresh), play(reset));
    GuitarSynthLite freshLite(kBlock, kRate), resetLite(kBlock, kRate);
    applyLite(resetLite, false);
    applyLite(resetLite, true);
    EXPECT_EQ(play(freshLite), play(resetLite));
}

TEST(GuitarSynth, StartsQuietAndStaysBoundedUnderHostileSettings) {
    GuitarSynth fresh(kBlock, kRate);
    synth_checks::expectFadesIn(fresh);
    GuitarSynth full(kBlock, kRate);
    synth_checks::expectBoundedUnderHostileSettings(
        full,
        [](GuitarSynth& s, float v, int k) {
            s.setMasterVolume(v, false);
            s.setMix(v, false);
            s.setSpread(v, false);
            s.setAttack(v);
            s.setLpfFc(v);
            s.setLpfQ(v);
            s.setLpfEnvAmount(v);
            s.setLpfEnvSensitivity(v);
            s.setOsc1Level(v);
            s.setOsc2Pitch(v);
            s.setOsc3Waveform(k);
            s.setDetune(v);
            s.setPitchWheel(v, false);
            s.setFilterLfoShape(k);
            s.setFilterLfoDepth(v);
            s.setRateHz1(v, false);
            s.setPitchLfoShape(k);
            s.setPitchLfoDepth(v);
            s.setRateHz2(v, false);
            s.setVolumeLfoShape(k);
            s.setVolumeLfoDepth(v);
            s.setRateHz3(v, false);
            s.setSynthFreezeMode(k);
            s.setSynthFreeze(k);
            s.setSynthFreezeGlissando(v);
            // The attack's make-up (about 1.3e5 at 1e6 s), the volume LFO's gain (up to 1 + its
            // depth, 1e6) and the doubler's pan law (up to the spread, 1e6) multiply.
            // The oscillator level (1e6 at the far value) multiplies them too.
        },
        1.4e5f * 1e6f * 1e6f * 1e6f * 100.0f);
    GuitarSynthLite lite(kBlock, kRate);
    synth_checks::expectBoundedUnderHostileSettings(
        lite,
        [](GuitarSynthLite& s, float v, int k) {
            s.setMasterVolume(v, false);
            s.setMix(v, false);
            s.setSpread(v, false);
            s.setAttack(v);
            s.setLpfFc(v);
            s.setLpfQ(v);
            s.setLpfEnvAmount(v);
            s.setLpfEnvSensitivity(v);
            s.setOscPitch(v);
            s.setOscWaveform(k);
            s.setPitchWheel(v, false);
            s.setLfoDestination(k % 3);
            s.setLfoDepth(v);
            s.setLfoShape(k);
            s.setRateHz(v, false);
            s.setSynthFreezeMode(k);
            s.setSynthFreeze(k);
            s.setSynthFreezeGlissando(v);
        },
        // The lite form's two low-passes in series ring at their corner with up to Q^2 (1e12 at
        // the far Q of 1e6); its volume LFO swings up to 1 + its depth, 1e6.
        1.4e5f * 1e6f * 1e12f * 100.0f);
}

// The freeze glissando: "t20" of the knob, times 0.985, plus 0.015 s, on every active voice (0.015 s
// at 0 and 1 s at 1; the full form starts at 0.5), below the knob's 0 too, held only at 0 (a knob
// of -2), where the glide's pole would pass 1; the pitch wheel glides with 0.032 s at the block
// rate.
TEST(GuitarSynth, TheGlissandoAndThePitchWheelGlideTakeTheirTimes) {
    const auto weight = [](float seconds) {
        SynthVoice voice(kRate);
        voice.setGlideTime(seconds);
        return voice.getGlideWeight();
    };
    const StandardTaper t20("t20");
    const GuitarSynth built(kBlock, kRate);
    for (const int voice : {0, 20, 36}) {
        EXPECT_EQ(built.getEngine().getVoice(voice).getGlideWeight(), weight(0.985f * t20.calc(0.5f) + 0.015f))
            << "as built, voice " << voice;
    }
    GuitarSynth full(kBlock, kRate);
    GuitarSynthLite lite(kBlock, kRate);
    for (const auto& [knob, seconds] :
         {std::pair{0.0f, 0.015f}, {1.0f, 1.0f}, {0.5f, 0.985f * t20.calc(0.5f) + 0.015f},
          {-0.005f, 0.985f * t20.calc(-0.005f) + 0.015f}, {-2.0f, 0.0f}}) {
        full.setSynthFreezeGlissando(knob);
        lite.setSynthFreezeGlissando(knob);
        for (const int voice : {0, 20, 36}) {
            EXPECT_EQ(full.getEngine().getVoice(voice).getGlideWeight(), weight(seconds)) << knob << " " << voice;
            EXPECT_EQ(lite.getEngine().getVoice(voice).getGlideWeight(), weight(seconds)) << knob << " " << voice;
        }
        if (knob == 0.0f) { // the fast pole's steps are finer than 1 % there (not at 1 s)
            EXPECT_NE(full.getEngine().getVoice(3).getGlideWeight(), weight(seconds * 1.01f));
        }
    }
    // The rows reach under 15 ms, down to 0, where the glide jumps.
    EXPECT_LT(0.985f * t20.calc(-0.005f) + 0.015f, 0.015f);
    EXPECT_GT(0.985f * t20.calc(-0.005f) + 0.015f, 0.0f);
    EXPECT_LE(0.985f * t20.calc(-2.0f) + 0.015f, 0.0f);
    EXPECT_EQ(weight(0.0f), 1.0f);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto wheel = [&](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, blockRate).getInputWeight(); };
    for (const GuitarSynthEngine* engine : {&full.getEngine(), &lite.getEngine()}) {
        EXPECT_EQ(engine->getOutput().getPitchWheelWeight(), wheel(0.032f));
        EXPECT_NE(engine->getOutput().getPitchWheelWeight(), wheel(0.0315f));
        EXPECT_NE(engine->getOutput().getPitchWheelWeight(), wheel(0.0325f));
    }
}

TEST(GuitarSynth, TheOnsetDetectorIsBuiltWithItsSettings) {
    const GuitarSynth full(kBlock, kRate);
    const GuitarSynthLite lite(kBlock, kRate);
    expectDetectorSettings(full.getEngine().getOnsetDetector(), 4.0f, "full");
    expectDetectorSettings(lite.getEngine().getOnsetDetector(), 4.0f, "lite");
    // Both doublers crossfade their taps over 0.1 s (the doubler unit's own takes 0.01 s).
    const float crossfade = SmoothedValue(TimeConstantSec{0.1f}, kRate).getInputWeight();
    EXPECT_EQ(full.getEngine().getDoubler().getCrossfadeSmoother().getInputWeight(), crossfade);
    EXPECT_EQ(lite.getEngine().getDoubler().getCrossfadeSmoother().getInputWeight(), crossfade);
    // The detector hears the input through a ring built with length trunc(fs x 0.25): 11,025 samples at 44.1 kHz.
    EXPECT_EQ(synth_output::onsetDelayLength(44100.0f), 11025);
    EXPECT_EQ(synth_output::onsetDelayLength(48000.0f), 12000);
    EXPECT_EQ(synth_output::onsetDelayLength(22050.5f), 5512);
}

} // namespace
// The block sums voices 3 to 36 alone: a sine at the centre of either end of that range (56.66 Hz,
// 1472.97 Hz) sounds, one at the centre of a band outside it (26.6, 36.1 and 46.1 Hz below, 1619.04 Hz
// above) reaches the output only through the neighbouring bands, some thirty decibels down.
TEST(GuitarSynth, TheBlockSumsTheVoicesOfItsThirtyFourBands) {
    const auto level = [](bool lite, double hz) {
        if (lite) {
            GuitarSynthLite synth(kBlock, kRate);
            synth.setMix(1.0f, true);
            return meanSquare(runSine(synth, hz, 1400));
        }
        GuitarSynth synth(kBlock, kRate);
        synth.setMix(1.0f, true);
        return meanSquare(runSine(synth, hz, 1400));
    };
    for (const bool lite : {false, true}) {
        const double sounding = std::min(level(lite, 56.66), level(lite, 1472.97));
        ASSERT_GT(sounding, 0.1) << lite;
        for (const double outside : {26.6, 36.1, 46.1, 1619.04}) {
            EXPECT_LT(level(lite, outside), 1e-2 * sounding) << lite << " " << outside;
        }
    }
}

namespace {

// A doubler of its own, built and set up as the synth builds and sets up its one (one layer, dry
// and wet at 1, variation 0.5, then the synth's spread with the wet level it gives): a copy of the
// synth's doubler would run on the synth's own lines.
Doubler ownDoubler(float spread) {
    Doubler doubler(kBlock, kRate, 0.1f);
    doubler.setLayers(1, false);
    doubler.setDry(1.0f, false);
    doubler.setWet(1.0f, false);
    doubler.setVariation(0.5f, false);
    doubler.setSpread(spread, false);
    doubler.setWet(1.0f, false);
    return doubler;
}

// The output stage against its steps written out from copies of a fresh synth's parts, bit for bit,
// with two different inputs: the sounding bands (3 to 36) run over the mean of the two sides, their
// sum times the attack make-up and twice the wet gain goes through the doubler, and each side is its
// own input times the dry gain plus its doubled side times the spread make-up, all times the master
// gain. The lite form passes the sum through its two low-passes at the cutoff of the block and
// scales it by its volume factor too, and runs its voices at the wheel times the pitch factor its
// LFO left after the block before. Every gain and the pitch wheel start as built, the full form's
// pitch LFO as built or at the settings given (its waveform, "t10" of its depth, its rate); a half
// mix puts both the dry and the wet gain in play. With `retriggers` (a synth in freeze mode 1 set to
// Trigger A before its first block) each mono sample first goes through the 0.25 s ring into the
// onset detector, and an onset restarts every active voice before that sample is played.
struct PitchLfoSettings {
    int shape = 0;
    float depth = 0.05f;
    float hz = 4.0f;
};
template <typename Synth>
void expectTheOutputStageMixesEachSide(Synth& synth, bool lite, const PitchLfoSettings& pitchSettings = {},
                                       bool retriggers = false) {
    synth.setMix(0.5f, false);
    const GuitarSynthEngine& engine = synth.getEngine();
    const auto& out = engine.getOutput();
    ASSERT_GT(out.getDryTarget(), 0.1f);
    ASSERT_GT(out.getWetTarget(), 0.1f);
    // Every active voice (0 to 36); 3 to 36 sound.
    std::vector<SynthVoice> active;
    for (int v = 0; v <= GuitarSynthEngine::kLastSounding; ++v) {
        active.push_back(engine.getVoice(v));
    }
    SynthVoice* const voices = active.data() + GuitarSynthEngine::kFirstSounding;
    const int sounding = GuitarSynthEngine::kLastSounding - GuitarSynthEngine::kFirstSounding + 1;
    OnsetDetector onsets = engine.getOnsetDetector();
    DelayRing ring(static_cast<int>(kRate * 0.25f), 1);
    int restarts = 0;
    // The block's pieces between the samples at which an onset restarts the voices.
    const auto playPieces = [&](const std::vector<float>& x, const auto& play) {
        int start = 0;
        for (int i = 0; i < kBlock && retriggers; ++i) {
            if (onsets.process(ring.step(x[static_cast<std::size_t>(i)]))) {
                play(start, i - start);
                for (SynthVoice& voice : active) {
                    voice.clearFrozen();
                }
                ++restarts;
                start = i;
            }
        }
        play(start, kBlock - start);
    };
    SVLpf lowA = engine.getLiteLowPass(0);
    SVLpf lowB = engine.getLiteLowPass(1);
    Doubler doubler = ownDoubler(lite ? 0.5f : 0.7f); // the lite form's spread is 0.5, the full one's 0.7
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto gain = [blockRate](float target) {
        SmoothedValue s(0.0f, 49.73592f, blockRate);
        s.setTarget(target);
        return s;
    };
    SmoothedValue dry = gain(out.getDryTarget()), wet = gain(out.getWetTarget());
    SmoothedValue attack = gain(out.getAttackTarget()), spread = gain(out.getSpreadTarget());
    SmoothedValue master = gain(out.getMasterTarget());
    SmoothedValue wheel(TimeConstantSec{0.032f}, blockRate);
    wheel.setTarget(out.getPitchWheelTarget());
    ModLfoSet pitchLfo(1.0f, 0.0f, blockRate, 1.0f, 0.0f);
    pitchLfo.setWaveform(0);
    pitchLfo.setAmplitude(StandardTaper("t10").calc(0.05f));
    pitchLfo.setFreq(4.0f);
    pitchLfo.setWaveform(pitchSettings.shape);
    pitchLfo.setAmplitude(StandardTaper("t10").calc(pitchSettings.depth));
    pitchLfo.setFreq(pitchSettings.hz);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    std::vector<float> x(kBlock), y(kBlock), l(kBlock), r(kBlock);
    double peakWet = 0.0;
    for (int block = 0; block < 300; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = sine(block * kBlock + i, 220.0, 0.6);
            inR[i] = sine(block * kBlock + i, 330.0, 0.2);
            x[i] = (inL[i] + inR[i]) * 0.5f;
        }
        const float litePitch = engine.getLitePitchModulation();
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float a = dry.process(), w = wet.process(), c = attack.process();
        const float d = spread.process(), e = master.process(), p = wheel.process();
        std::fill(y.begin(), y.end(), 0.0f);
        if (lite) {
            float env = 0.0f;
            playPieces(x, [&](int start, int count) {
                SynthVoice::processSinglesBlockAdd(voices, sounding, x.data() + start, y.data() + start, count,
                                                   p * litePitch, env);
            });
            lowA.setFreq(engine.getLiteCutoffHz());
            lowB.setFreq(engine.getLiteCutoffHz());
            lowA.processInPlace(y.data(), kBlock);
            lowB.processInPlace(y.data(), kBlock);
            const float volume = engine.getLiteVolumeFactor();
            for (float& v : y) {
                v = v * c * 2.0f * volume * w;
            }
        } else {
            const float pitch = p * std::exp2(pitchLfo.processSelected());
            playPieces(x, [&](int start, int count) {
                SynthVoice::processVoicesBlockAdd(voices, sounding, x.data() + start, y.data() + start, count, pitch);
            });
            for (float& v : y) {
                v = c * 2.0f * w * v;
            }
        }
        for (std::size_t i = 0; i < y.size(); ++i) {
            doubler.processSample(y[i], y[i], l[i], r[i]);
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], (a * inL[i] + d * l[i]) * e) << lite << " block " << block << " sample " << i;
            ASSERT_EQ(outR[i], (a * inR[i] + d * r[i]) * e) << lite << " block " << block << " sample " << i;
            peakWet = std::max(peakWet, static_cast<double>(std::fabs(d * l[i] * e)));
        }
    }
    EXPECT_GT(peakWet, 0.01) << lite << ": the bands sound";
    if (retriggers) {
        EXPECT_GT(restarts, 0) << lite << ": an onset restarted the voices";
    }
}

TEST(GuitarSynth, TheOutputStageMixesEachSideWithTheWetBandsAtTwiceTheWetGain) {
    GuitarSynth full(kBlock, kRate);
    expectTheOutputStageMixesEachSide(full, false);
    GuitarSynthLite lite(kBlock, kRate);
    expectTheOutputStageMixesEachSide(lite, true);
    // The full form's pitch LFO moved from its start: the triangle, "t10" of 0.6, 7 Hz.
    GuitarSynth swinging(kBlock, kRate);
    swinging.setPitchLfoShape(1);
    swinging.setPitchLfoDepth(0.6f);
    swinging.setPitchLfoRate(7.0f);
    expectTheOutputStageMixesEachSide(swinging, false, {1, 0.6f, 7.0f});
    // The lite form's LFO on the pitch: its factor reaches the voices.
    GuitarSynthLite pitched(kBlock, kRate);
    pitched.setLfoDestination(1);
    pitched.setLfoDepth(0.5f);
    pitched.setLfoRate(3.0f);
    expectTheOutputStageMixesEachSide(pitched, true);
    EXPECT_NE(pitched.getEngine().getLitePitchModulation(), 1.0f);
    // Freeze mode 1 with Trigger A: the note's onset, heard 0.25 s late, restarts every active voice
    // on its own sample, in both forms.
    GuitarSynth triggered(kBlock, kRate);
    triggered.setSynthFreeze(1);
    expectTheOutputStageMixesEachSide(triggered, false, {}, true);
    GuitarSynthLite liteTriggered(kBlock, kRate);
    liteTriggered.setSynthFreezeMode(1);
    liteTriggered.setSynthFreeze(1);
    expectTheOutputStageMixesEachSide(liteTriggered, true, {}, true);
}

// The master volume, the mix, the spread and the pitch wheel of both synthesisers jump with the
// init flag and glide without it, under a held note.
template <typename Synth> void expectFlaggedSettersJumpOrGlide(const char* name) {
    const auto make = [] {
        auto synth = std::make_unique<Synth>(kBlock, kRate);
        synth->setMasterVolume(0.6f, true);
        synth->setMix(0.5f, true);
        synth->setSpread(0.1f, true);
        synth->setPitchWheel(0.5f, true);
        return synth;
    };
    const auto runBlock = [](Synth& synth, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[static_cast<std::size_t>(i)] = inR[static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 196.0 * t));
        }
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    const struct {
        const char* what;
        void (Synth::*set)(float, bool);
        float value;
    } rows[] = {{"master", &Synth::setMasterVolume, 1.0f},
                {"mix", &Synth::setMix, 0.9f},
                {"spread", &Synth::setSpread, 0.9f},
                {"pitch wheel", &Synth::setPitchWheel, 0.9f}};
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            std::string(name) + " " + row.what, make, [&row](Synth& s, bool f) { (s.*row.set)(row.value, f); },
            runBlock, 200, 0, -1.0, 4);
    }
}

TEST(GuitarSynth, TheFlaggedSettersJumpWithTheFlagAndGlideWithout) {
    expectFlaggedSettersJumpOrGlide<GuitarSynth>("GuitarSynth");
    expectFlaggedSettersJumpOrGlide<GuitarSynthLite>("GuitarSynthLite");
}

TEST(GuitarSynth, TheSpreadsWetLevelAndMakeUpGlideWithOrWithoutTheFlag) {
    synth_checks::expectSpreadWetAndMakeUpAlwaysGlide<GuitarSynth>("GuitarSynth");
    synth_checks::expectSpreadWetAndMakeUpAlwaysGlide<GuitarSynthLite>("GuitarSynthLite");
}

} // namespace
