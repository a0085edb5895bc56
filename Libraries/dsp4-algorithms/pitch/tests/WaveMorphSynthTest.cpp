#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "InitFlagChecks.h"
#include "SynthChecks.h"
#include "ToneAnalysis.h"

#include "pitch/WaveMorphSynth/WaveMorphSynth.h"

namespace {

// The setters' forms: a flag coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setAttack), void (WaveMorphSynth::*)(float)>,
              "WaveMorphSynth::setAttack takes the knob alone");
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setRateHz), void (WaveMorphSynth::*)(float, bool)>,
              "WaveMorphSynth::setRateHz takes the init flag, which it ignores");
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setSpread), void (WaveMorphSynth::*)(float, bool)>,
              "WaveMorphSynth::setSpread takes the init flag");
// The morph, wheel, volume and mix take the init flag; the other sound setters and the preset
// take their value alone.
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setWaveMorph), void (WaveMorphSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setPitchWheel), void (WaveMorphSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setMasterVolume), void (WaveMorphSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setMix), void (WaveMorphSynth::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setLpfFc), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setLpfQ), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setEnvAmount), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setEnvSensitivity), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setEnvDestination), void (WaveMorphSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setOsc1Waveform), void (WaveMorphSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setOsc1Pitch), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setLfoShape), void (WaveMorphSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setLfoDepth), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setLfoDestination), void (WaveMorphSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setSynthFreeze), void (WaveMorphSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setSynthFreezeGlissando), void (WaveMorphSynth::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setSynthFreezeMode), void (WaveMorphSynth::*)(int)>);
static_assert(std::is_same_v<decltype(&WaveMorphSynth::setPreset), void (WaveMorphSynth::*)(int)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&WaveMorphSynthEngine::setSynthFreeze), void (WaveMorphSynthEngine::*)(int)>);
// The onset detector's input delay is a SampleRing, the shared fixed-length ring under the
// synthesiser's name, built with (length, reserve).
static_assert(std::is_same_v<decltype(&WaveMorphSynthEngine::getOnsetDelay),
                             const SampleRing& (WaveMorphSynthEngine::*)() const>);
static_assert(std::is_base_of_v<DelayRing, SampleRing> && std::is_constructible_v<SampleRing, int, int>);

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

using synth_checks::kBlock;
using synth_checks::meanSquare;
using synth_checks::runSine;

// The band table: each band's centre (Hz) and band-pass Q, band 0 first; the Q rises to band 22
// and drops at band 23.
TEST(WaveMorphSynth, TheBandTableHoldsEachBandsCentreAndQ) {
    const float stated[WaveMorphSynthEngine::kBands][2] = {
        {56.66f, 10.454f},   {67.81f, 11.853f},   {79.58f, 13.178f},  {92.0f, 14.433f},    {105.101f, 15.623f},
        {120.0f, 16.749f},   {133.56f, 17.817f},  {148.97f, 18.828f}, {165.25f, 19.786f},  {182.43f, 20.694f},
        {200.56f, 21.554f},  {225.703f, 22.368f}, {239.91f, 23.14f},  {261.23f, 23.871f},  {283.74f, 24.564f},
        {307.5f, 25.22f},    {332.58f, 25.842f},  {359.05f, 26.431f}, {387.05f, 26.989f},  {416.5f, 27.518f},
        {447.6f, 28.019f},   {480.5f, 28.493f},   {515.2f, 28.943f},  {536.91f, 18.251f},  {598.42f, 18.656f},
        {665.49f, 19.028f},  {738.62f, 19.37f},   {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f},
        {1103.44f, 20.475f}, {1216.13f, 20.696f}, {1339.0f, 20.899f}, {1472.97f, 21.086f},
    };
    const WaveMorphSynth synth(kBlock, kRate);
    for (int b = 0; b < WaveMorphSynthEngine::kBands; ++b) {
        EXPECT_EQ(synth.getEngine().getBand(b).getBandFreq(), stated[b][0]) << "band " << b;
        EXPECT_EQ(synth.getEngine().getBand(b).getBandQ(), stated[b][1]) << "band " << b;
    }
}

// What a fresh synthesiser is built with: attack 0.25 s (make-up 1 + 0.249 x 0.67 / 4.999), resonance
// 1.1 on the low-passes (still at 440 Hz until the first block), the LFOs at 8 Hz, the glissando
// knob at 0.5, a one-layer doubler of variation 0.5 at spread 0.7 crossfading its attacks over
// 0.1 s; the morph glides per sample and the pitch wheel per block, each with a 32 ms time constant.
TEST(WaveMorphSynth, AFreshSynthHoldsItsBuiltSettings) {
    const WaveMorphSynth fresh(kBlock, kRate);
    const WaveMorphSynthEngine& engine = fresh.getEngine();
    EXPECT_EQ(engine.getOutput().getAttackTarget(), 1.0f + (0.25f - 0.001f) * 0.66999996f / 4.999f);
    EXPECT_EQ(engine.getLfo().getFreq(), 8.0f);
    EXPECT_EQ(engine.getLfo().getWaveform(), 1) << "the triangle";
    EXPECT_EQ(engine.getDoubler().getSpreadTarget(), 0.7f);
    // Mix 1, MasterVolume 1, Spread 0.7 and PitchWheel 0.5 as built: the gains head for wet only,
    // a whole master and spread gain, the doubler's whole wet and no pitch bend.
    EXPECT_EQ(engine.getOutput().getDryTarget(), 0.0f);
    EXPECT_EQ(engine.getOutput().getWetTarget(), 1.0f);
    EXPECT_EQ(engine.getOutput().getMasterTarget(), 1.0f);
    EXPECT_EQ(engine.getOutput().getSpreadTarget(), 1.0f);
    EXPECT_EQ(engine.getOutput().getDoublerWet(), 1.0f);
    EXPECT_EQ(engine.getOutput().getPitchWheelTarget(), 1.0f);
    EXPECT_EQ(engine.getMorphTarget(), 0.0f);
    // The dry, wet, attack make-up, spread make-up and master gains glide with a 3.2 ms time
    // constant, stepped once a block.
    const float blockRate = kRate / static_cast<float>(kBlock);
    for (const float weight : engine.getOutput().getGainWeights()) {
        EXPECT_EQ(weight, SmoothedValue(TimeConstantSec{0.0032f}, blockRate).getInputWeight());
        EXPECT_NE(weight, SmoothedValue(TimeConstantSec{0.00325f}, blockRate).getInputWeight());
        EXPECT_NE(weight, SmoothedValue(TimeConstantSec{0.0032f}, kRate).getInputWeight()) << "not per sample";
    }
    // Every band starts with no envelope sweep, no LFO depth, the wave at its own pitch (0
    // semitones, a ratio of 1) and the Auto freeze mode.
    for (int band = 0; band < WaveMorphSynthEngine::kBands; ++band) {
        EXPECT_EQ(engine.getBand(band).getEnvAmount(), 0.0f) << band;
        EXPECT_EQ(engine.getBand(band).getLfoDepth(), 0.0f) << band;
        EXPECT_EQ(engine.getBand(band).getPitchRatio(), 1.0f) << band;
        EXPECT_EQ(engine.getBand(band).getFreezeMode(), 1) << band;
    }
    EXPECT_EQ(engine.getDoubler().getVariation(), 0.5f);
    EXPECT_EQ(engine.getDoubler().getLayers(), 1);
    EXPECT_EQ(engine.getDoubler().getDryBlockSmoother().getTarget(), 1.0f);
    EXPECT_EQ(engine.getDoubler().getWetBlockSmoother().getTarget(), 1.0f);
    EXPECT_EQ(engine.getDoubler().getCrossfadeSmoother().getInputWeight(),
              SmoothedValue(TimeConstantSec{0.1f}, kRate).getInputWeight());
    EXPECT_NE(engine.getDoubler().getCrossfadeSmoother().getInputWeight(),
              SmoothedValue(TimeConstantSec{0.11f}, kRate).getInputWeight());
    OnePoleLpf glide(1000.0f, kRate);
    glide.setFreqFast(1.0f / (onepole::kTwoPi * (0.015f + 0.985f * StandardTaper("t20").calc(0.5f))));
    EXPECT_EQ(engine.getBand(0).getGlideWeight(), glide.getInputWeight());
    SVLpf held = engine.getFilterA();
    SVLpf wanted(0.0f, 440.0f, 1.1f, kRate);
    std::vector<float> a(256, 0.0f), b(256, 0.0f);
    a[0] = b[0] = 1.0f;
    held.processInPlace(a.data(), 256);
    wanted.processInPlace(b.data(), 256);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], b[i]) << i;
    }

    WaveMorphSynth synth(kBlock, kRate);
    synth.setWaveMorph(255.0f, false);
    SmoothedValue morph(TimeConstantSec{0.032f}, kRate);
    morph.setTarget(31.0f);
    SmoothedValue wheel(TimeConstantSec{0.032f}, kRate / static_cast<float>(kBlock));
    wheel.setTarget(1.0f);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int block = 0; block < 4; ++block) {
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        float base = 0.0f;
        for (int i = 0; i < kBlock; ++i) {
            base = morph.process();
        }
        EXPECT_EQ(synth.getEngine().getBand(0).getMorphBase(), base) << block;
        EXPECT_EQ(synth.getEngine().getPitchMultiplier(), wheel.process()) << block;
    }
    // The first block opens the low-passes at the built cutoff of 20000 Hz: with no envelope amount
    // and no LFO depth nothing moves it.
    WaveMorphSynth opened(kBlock, kRate);
    std::vector<float> tone(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        tone[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.06f * static_cast<float>(i));
    }
    for (int block = 0; block < 4; ++block) {
        opened.process(tone.data(), tone.data(), outL.data(), outR.data());
        EXPECT_EQ(opened.getEngine().getCutoffHz(), 20000.0f) << block;
        EXPECT_EQ(opened.getEngine().getFilterA().getFreqHz(), 20000.0f) << block;
    }
}

// The dry path keeps each side: with the mix at 0 (no wet gain, so nothing reaches the doubler)
// each output is its own input times the dry and master gains, whatever the other side carries.
// On a fresh synth both gains start at 0 and step once a block with 3.2 ms towards 1, so the first
// block already passes about 0.36 x 0.36 of the input, not the whole of it.
TEST(WaveMorphSynth, TheDryPathKeepsEachSideAndItsGainsRiseFromZeroABlock) {
    WaveMorphSynth synth(kBlock, kRate);
    synth.setMix(0.0f, false);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue dry(TimeConstantSec{0.0032f}, blockRate);
    SmoothedValue master(TimeConstantSec{0.0032f}, blockRate);
    dry.setTarget(1.0f);
    master.setTarget(1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int block = 0; block < 8; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            const int n = block * kBlock + i;
            inL[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(sine(n, 220.0));
            inR[static_cast<std::size_t>(i)] = -0.3f * static_cast<float>(sine(n, 1330.0));
        }
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float a = dry.process();
        const float e = master.process();
        if (block == 0) {
            EXPECT_GT(a, 0.3f);
            EXPECT_LT(a, 0.4f) << "the dry gain rises from 0";
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(outL[k], (a * inL[k]) * e) << "block " << block << " sample " << i;
            ASSERT_EQ(outR[k], (a * inR[k]) * e) << "block " << block << " sample " << i;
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

} // namespace

// The wet path against its steps written out from copies of a fresh synth's parts, bit for bit: the 34 bands
// summed over the mean of the two inputs, both low-passes at the built 20 kHz, times the attack
// make-up and twice the wet gain, through the doubler, times the spread and master gains; every
// gain and the pitch wheel rising from 0 once a block as built. Half-way the spread is set to 0.05
// with the init flag: the doubler's spread jumps, its wet level becomes 0.05 / 0.15, and the spread
// make-up glides (with the flag too) to 1.41 - 0.40999997 x 0.05 / 0.15.
TEST(WaveMorphSynth, TheWetPathIsTheFilteredBandSumAtTwiceTheWetGain) {
    WaveMorphSynth synth(kBlock, kRate);
    const WaveMorphSynthEngine& engine = synth.getEngine();
    std::vector<WaveMorphVoice> bands;
    for (int b = 0; b < WaveMorphSynthEngine::kBands; ++b) {
        bands.push_back(engine.getBand(b));
    }
    SVLpf lowA = engine.getFilterA();
    SVLpf lowB = engine.getFilterA(); // both stages are built alike
    Doubler doubler = ownDoubler(0.7f);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto glide = [blockRate](float seconds, float target) {
        SmoothedValue s(TimeConstantSec{seconds}, blockRate);
        s.setTarget(target);
        return s;
    };
    SmoothedValue dry = glide(0.0032f, 0.0f), wet = glide(0.0032f, 1.0f);
    SmoothedValue attack = glide(0.0032f, engine.getOutput().getAttackTarget());
    SmoothedValue spread = glide(0.0032f, 1.0f), master = glide(0.0032f, 1.0f), wheel = glide(0.032f, 1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    std::vector<float> y(kBlock), l(kBlock), r(kBlock);
    double peak = 0.0;
    for (int block = 0; block < 300; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            const int n = block * kBlock + i;
            inL[static_cast<std::size_t>(i)] = 0.6f * static_cast<float>(sine(n, 220.0));
            inR[static_cast<std::size_t>(i)] = 0.2f * static_cast<float>(sine(n, 330.0));
        }
        if (block == 150) {
            const float x = 0.05f;
            synth.setSpread(x, true);
            doubler.setSpread(x, true);
            doubler.setWet(x / 0.15f, false);
            spread.setTarget(1.41f - 0.40999997f * x / 0.15f);
        }
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float a = dry.process(), w = wet.process(), c = attack.process();
        const float d = spread.process(), e = master.process(), pitch = wheel.process();
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float x = (inL[k] + inR[k]) * 0.5f;
            float s = 0.0f;
            for (WaveMorphVoice& band : bands) {
                float env = 0.0f;
                band.setMorphBase(0.0f);
                s += band.process(x, env, pitch);
            }
            y[k] = s;
        }
        lowA.setFreq(20000.0f);
        lowB.setFreq(20000.0f);
        lowA.processInPlace(y.data(), kBlock);
        lowB.processInPlace(y.data(), kBlock);
        const float gain = c * 2.0f * w;
        for (float& v : y) {
            v = gain * v;
        }
        for (std::size_t i = 0; i < y.size(); ++i) {
            doubler.processSample(y[i], y[i], l[i], r[i]);
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float wantL = (a * inL[k] + d * l[k]) * e;
            const float wantR = (a * inR[k] + d * r[k]) * e;
            ASSERT_EQ(outL[k], wantL) << "block " << block << " sample " << i;
            ASSERT_EQ(outR[k], wantR) << "block " << block << " sample " << i;
            peak = std::max(peak, static_cast<double>(std::fabs(wantL)));
        }
    }
    EXPECT_GT(peak, 0.01) << "the bands sound";
}

// Auto mode with Trigger A, bit for bit against copies of the synth's parts: every sample the mono
// input goes into the quarter-second delay, the sample leaving it into the onset detector, and an
// onset releases every band before that sample's band step (so the sample is already played free).
// Notes of 45 ms, quiet and loud in turn, stepping through three pitches, give an onset at every
// loud one, at samples anywhere within the blocks.
TEST(WaveMorphSynth, AnAutoOnsetReleasesEveryBandBeforeItsSamplesStep) {
    WaveMorphSynth synth(kBlock, kRate);
    synth.setMix(1.0f, true);
    synth.setMasterVolume(1.0f, true);
    synth.setSynthFreeze(1); // Auto, as built: the bands arm and an onset releases them
    const WaveMorphSynthEngine& engine = synth.getEngine();
    ASSERT_TRUE(engine.getRetrigger());
    std::vector<WaveMorphVoice> bands;
    for (int b = 0; b < WaveMorphSynthEngine::kBands; ++b) {
        bands.push_back(engine.getBand(b));
    }
    OnsetDetector detector = engine.getOnsetDetector();
    SampleRing delay = engine.getOnsetDelay();
    SVLpf lowA = engine.getFilterA();
    SVLpf lowB = engine.getFilterA();
    Doubler doubler = ownDoubler(0.7f);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto glide = [blockRate](float seconds, float target) {
        SmoothedValue s(TimeConstantSec{seconds}, blockRate);
        s.setTarget(target);
        return s;
    };
    SmoothedValue attack = glide(0.0032f, engine.getOutput().getAttackTarget());
    SmoothedValue spread = glide(0.0032f, 1.0f), wheel = glide(0.032f, 1.0f);
    const auto note = [](int n) {
        const int segment = n / 2000;
        const double hz = segment % 3 == 0 ? 220.0 : (segment % 3 == 1 ? 330.0 : 165.0);
        return (segment % 2 == 0 ? 0.05f : 0.5f) * static_cast<float>(sine(n, hz));
    };
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), y(kBlock), l(kBlock), r(kBlock);
    int onsets = 0;
    for (int block = 0; block < 600; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = note(block * kBlock + i);
        }
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        const float c = attack.process(), d = spread.process(), pitch = wheel.process();
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[static_cast<std::size_t>(i)];
            if (detector.process(std::fabs(delay.step(x)))) {
                ++onsets;
                for (WaveMorphVoice& band : bands) {
                    band.unfreeze();
                }
            }
            float sum = 0.0f;
            for (WaveMorphVoice& band : bands) {
                float env = 0.0f;
                band.setMorphBase(0.0f);
                sum += band.process(x, env, pitch);
            }
            y[static_cast<std::size_t>(i)] = sum;
        }
        lowA.setFreq(20000.0f);
        lowB.setFreq(20000.0f);
        lowA.processInPlace(y.data(), kBlock);
        lowB.processInPlace(y.data(), kBlock);
        for (std::size_t i = 0; i < y.size(); ++i) {
            y[i] = c * 2.0f * y[i]; // the wet gain stands at 1
            doubler.processSample(y[i], y[i], l[i], r[i]);
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(outL[k], d * l[k]) << "block " << block << " sample " << i;
            ASSERT_EQ(outR[k], d * r[k]) << "block " << block << " sample " << i;
        }
    }
    EXPECT_GE(onsets, 5) << "the gated note's onsets, heard a quarter second late";
}

// The init flag jumps each control's glide: on a fresh synth the morph, the pitch wheel, the master
// volume and the mix given it stand at their new values from the first block.
TEST(WaveMorphSynth, TheInitFlagJumpsTheMorphWheelVolumeAndMix) {
    WaveMorphSynth synth(kBlock, kRate);
    synth.setWaveMorph(255.0f, true);
    synth.setPitchWheel(1.0f, true);
    synth.setMasterVolume(0.5f, true);
    synth.setMix(0.0f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        inL[static_cast<std::size_t>(i)] = sine(i, 220.0);
        inR[static_cast<std::size_t>(i)] = -0.5f * sine(i, 700.0);
    }
    synth.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_EQ(synth.getEngine().getBand(0).getMorphBase(), 31.0f);
    EXPECT_EQ(synth.getEngine().getPitchMultiplier(), 2.0f);
    const float master = StandardTaper("t30").calc(0.5f);
    for (int i = 0; i < kBlock; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(outL[k], inL[k] * master) << i;
        ASSERT_EQ(outR[k], inR[k] * master) << i;
    }
}

// Each flagged control jumps with the init flag and glides without it, under a held note; the LFO
// rate ignores its flag.
TEST(WaveMorphSynth, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    const auto make = [] {
        auto synth = std::make_unique<WaveMorphSynth>(kBlock, kRate);
        synth->setWaveMorph(100.0f, true);
        synth->setSpread(0.1f, true);
        synth->setPitchWheel(0.5f, true);
        synth->setMasterVolume(0.6f, true);
        synth->setMix(0.5f, true);
        return synth;
    };
    const auto run = [](WaveMorphSynth& synth, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = inR[static_cast<std::size_t>(i)] = sine(b * kBlock + i, 196.0);
        }
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    const struct {
        const char* what;
        void (*set)(WaveMorphSynth&, bool);
    } rows[] = {{"morph", [](WaveMorphSynth& s, bool f) { s.setWaveMorph(200.0f, f); }},
                {"spread", [](WaveMorphSynth& s, bool f) { s.setSpread(0.9f, f); }},
                {"pitch wheel", [](WaveMorphSynth& s, bool f) { s.setPitchWheel(0.9f, f); }},
                {"master", [](WaveMorphSynth& s, bool f) { s.setMasterVolume(1.0f, f); }},
                {"mix", [](WaveMorphSynth& s, bool f) { s.setMix(0.9f, f); }}};
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.what, make, row.set, run, 200, 0, -1.0, 4);
    }
    // The LFO rate takes either flag alike (heard once the LFO has depth).
    const auto makeSwept = [&make] {
        auto synth = make();
        synth->setLfoDepth(1.0f);
        return synth;
    };
    initflag::expectFlagIgnored("rate", makeSwept, [](WaveMorphSynth& s, bool f) { s.setRateHz(7.0f, f); }, run, 200,
                                40);
}

// The spread's init flag jumps the doubler's spread alone; its wet level and make-up glide either way.
TEST(WaveMorphSynth, TheSpreadsWetLevelAndMakeUpGlideWithOrWithoutTheFlag) {
    synth_checks::expectSpreadWetAndMakeUpAlwaysGlide<WaveMorphSynth>("WaveMorphSynth");
}

// The routes and switches a fresh synth is built with, which no getter shows: the envelope and the
// LFO on the morph (0), the first waveform (0) and no freeze (0). With a full envelope amount and LFO
// depth a fresh synth plays bit for bit as a twin given those four values, and apart from twins
// routing either to the cutoff or nowhere (5), or given the second waveform or Trigger A.
TEST(WaveMorphSynth, AFreshSynthRoutesItsEnvelopeAndLfoToTheMorphOnItsFirstWaveUnfrozen) {
    const auto play = [](const std::function<void(WaveMorphSynth&)>& given) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(2500.0f);
        synth.setEnvAmount(1.0f);
        synth.setLfoDepth(1.0f);
        synth.setRateHz(3.0f, true);
        given(synth);
        return runSine(synth, 220.0, 120);
    };
    const std::vector<float> fresh = play([](WaveMorphSynth&) {});
    EXPECT_GT(meanSquare(fresh), 1e-6);
    EXPECT_EQ(fresh, play([](WaveMorphSynth& s) {
                  s.setEnvDestination(0);
                  s.setLfoDestination(0);
                  s.setOsc1Waveform(0);
                  s.setSynthFreeze(0);
              }));
    EXPECT_NE(fresh, play([](WaveMorphSynth& s) { s.setEnvDestination(1); }));
    EXPECT_NE(fresh, play([](WaveMorphSynth& s) { s.setLfoDestination(1); }));
    EXPECT_NE(fresh, play([](WaveMorphSynth& s) { s.setEnvDestination(5); }));
    EXPECT_NE(fresh, play([](WaveMorphSynth& s) { s.setLfoDestination(5); }));
    EXPECT_NE(fresh, play([](WaveMorphSynth& s) { s.setOsc1Waveform(1); }));
    EXPECT_NE(fresh, play([](WaveMorphSynth& s) { s.setSynthFreeze(1); }));
}

// The controls' worked values: morph frames, the flat-middle mix law, the spread law, the
// attack floor.
TEST(WaveMorphSynth, ControlLawsGiveTheirWorkedValues) {
    WaveMorphSynth synth(kBlock, kRate);
    const WaveMorphSynthEngine& engine = synth.getEngine();
    for (const auto& [value, frame] : {std::pair{255.0f, 31.0f}, {300.0f, 31.0f}, {-5.0f, 0.0f}, {127.5f, 15.5f}}) {
        synth.setWaveMorph(value, true);
        EXPECT_EQ(engine.getMorphTarget(), frame) << value;
    }
    struct Mix {
        float mix;
        float dry;
        float wet;
    };
    // Between the ends the far gain follows "t35": the wet gain t35(2x) below the knee, the dry gain
    // t35(2 (1 - x)) above it (a quarter either side of the middle is t35(0.5) = 0.35).
    const StandardTaper t35("t35");
    for (const Mix& m : {Mix{0.5f, 1.0f, 1.0f}, Mix{0.0f, 1.0f, 0.0f}, Mix{1.0f, 0.0f, 1.0f},
                         Mix{0.25f, 1.0f, 0.35f}, Mix{0.75f, 0.35f, 1.0f}, Mix{0.1f, 1.0f, t35.calc(0.2f)},
                         Mix{0.4f, 1.0f, t35.calc(0.8f)}, Mix{0.6f, t35.calc(0.8f), 1.0f},
                         Mix{0.9f, t35.calc(0.2f), 1.0f}}) {
        synth.setMix(m.mix, true);
        EXPECT_NEAR(engine.getOutput().getDryTarget(), m.dry, 1e-6f) << m.mix;
        EXPECT_NEAR(engine.getOutput().getWetTarget(), m.wet, 1e-6f) << m.mix;
    }
    // MasterVolume follows "t30" through its travel; a "t35" law reads apart between the ends.
    const StandardTaper t30("t30");
    for (const float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        synth.setMasterVolume(x, true);
        EXPECT_EQ(engine.getOutput().getMasterTarget(), t30.calc(x)) << x;
        if (x > 0.0f && x < 1.0f) {
            EXPECT_GT(std::fabs(engine.getOutput().getMasterTarget() - t35.calc(x)), 1e-3f) << x;
        }
    }
    struct Spread {
        float spread;
        float wet;
        float gain;
    };
    for (const Spread& s : {Spread{0.0f, 0.0f, 1.41f}, Spread{0.075f, 0.5f, 1.205f}, Spread{0.15f, 1.0f, 1.0f},
                            Spread{0.7f, 1.0f, 1.0f}}) {
        synth.setSpread(s.spread, false);
        EXPECT_NEAR(engine.getOutput().getDoublerWet(), s.wet, 1e-6f) << s.spread;
        EXPECT_NEAR(engine.getDoubler().getWetBlockSmoother().getTarget(), s.wet, 1e-6f) << s.spread;
        EXPECT_NEAR(engine.getOutput().getSpreadTarget(), s.gain, 1e-6f) << s.spread;
    }
    // The init flag reaches the doubler's spread: set, it jumps there; clear, it glides.
    synth.setSpread(0.3f, true);
    EXPECT_EQ(engine.getDoubler().getSpreadBlockSmoother().getCurrent(), 0.3f);
    synth.setSpread(0.6f, false);
    EXPECT_EQ(engine.getDoubler().getSpreadBlockSmoother().getCurrent(), 0.3f);
    EXPECT_EQ(engine.getDoubler().getSpreadTarget(), 0.6f);
    synth.setAttack(0.0f);
    EXPECT_EQ(engine.getOutput().getAttackTarget(), 1.0f);
    synth.setAttack(0.25f);
    synth.setAttack(-std::numeric_limits<float>::infinity()); // below the floor: 1 ms
    EXPECT_EQ(engine.getOutput().getAttackTarget(), 1.0f);
    synth.setAttack(5.0f);
    EXPECT_NEAR(engine.getOutput().getAttackTarget(), 1.67f, 1e-5f);
    // Osc1Pitch tunes every band's wave by 2^(s / 12).
    for (const float semitones : {-24.0f, -19.0f, -12.0f, 0.0f}) {
        synth.setOsc1Pitch(semitones);
        for (const int band : {0, 17, 33}) {
            EXPECT_EQ(engine.getBand(band).getPitchRatio(), std::exp2(semitones / 12.0f)) << semitones;
        }
    }
}

// The Attack control reaches every band as its playing level's rise time, 0.25 s as built and 1 ms
// from a knob at or below that floor: each band's level follows a band built alone with that time.
TEST(WaveMorphSynth, EachBandsLevelRisesWithTheAttackTime) {
    WaveMorphSynth fresh(kBlock, kRate), floored(kBlock, kRate);
    floored.setAttack(0.0f);
    for (const auto& [synth, seconds] : {std::pair{&fresh, 0.25f}, std::pair{&floored, 0.001f}}) {
        for (const int b : {0, 20}) {
            WaveMorphVoice band = synth->getEngine().getBand(b);
            WaveMorphVoice alone(kRate);
            alone.setBandFreq(band.getBandFreq());
            alone.setBandQ(band.getBandQ());
            alone.setAttack(seconds);
            WaveMorphVoice slower = alone;
            slower.setAttack(seconds * 1.02f);
            const double w = 2.0 * 3.141592653589793 * band.getBandFreq() / kRate;
            float env = 0.0f;
            bool apart = false;
            for (int n = 0; n < 4000; ++n) {
                const float x = (n / 2000) % 2 == 0 ? 0.5f * static_cast<float>(std::sin(w * n)) : 0.0f;
                band.process(x, env, 1.0f);
                alone.process(x, env, 1.0f);
                slower.process(x, env, 1.0f);
                ASSERT_EQ(band.getLevel(), alone.getLevel()) << seconds << " band " << b << " sample " << n;
                apart = apart || slower.getLevel() != alone.getLevel();
            }
            EXPECT_TRUE(apart) << seconds << " band " << b;
        }
    }
}

// The envelope sensitivity sets the level of the full sweep, 0.5 - 0.4999999 x min(x, 0.999) (0.8 as
// built); the pitch wheel runs 0.5, 1, 2 over its travel, straight within each half; the freeze
// glissando lasts 0.015 + 0.985 x "t20"(x) seconds on every band's glide, past the knob's 0..1 too.
TEST(WaveMorphSynth, SensitivityWheelAndGlissandoLaws) {
    WaveMorphSynth synth(kBlock, kRate);
    const WaveMorphSynthEngine& engine = synth.getEngine();
    EXPECT_EQ(engine.getEnvThreshold(), 0.5f - 0.4999999f * 0.8f);
    // Past the knob's travel the law goes on as it comes: below 0 the threshold rises past 0.5, and
    // -inf gives an infinite one; +inf is at the law's top.
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [x, threshold] :
         {std::pair{0.0f, 0.5f}, {0.5f, 0.5f - 0.4999999f * 0.5f}, {inf, 0.5f - 0.4999999f * 0.999f},
          {-1.0f, 0.5f + 0.4999999f}, {-inf, inf}, {1.0f, 0.5f - 0.4999999f * 0.999f},
          {3.0f, 0.5f - 0.4999999f * 0.999f}}) {
        synth.setEnvSensitivity(x);
        EXPECT_EQ(engine.getEnvThreshold(), threshold) << x;
        // Every band takes the sensitivity too, as a band of its centre given it alone does.
        for (int band = 0; band < WaveMorphSynthEngine::kBands; ++band) {
            WaveMorphVoice lone(kRate);
            lone.setBandFreq(engine.getBand(band).getBandFreq());
            lone.setEnvSensitivity(x);
            EXPECT_EQ(engine.getBand(band).getEnvThreshold(), lone.getEnvThreshold()) << x << " band " << band;
        }
    }
    // Under the infinite threshold a loud note sweeps the cutoff nowhere: it stays at LpfFc.
    WaveMorphSynth unswept(kBlock, kRate);
    unswept.setLpfFc(2500.0f);
    unswept.setEnvAmount(1.0f);
    unswept.setEnvDestination(1);
    unswept.setEnvSensitivity(-inf);
    const std::vector<float> played = runSine(unswept, 220.0, 100);
    EXPECT_EQ(unswept.getEngine().getCutoffHz(), 2500.0f);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_GT(meanSquare(played), 1e-6);
    for (const auto& [x, ratio] : {std::pair{0.0f, 0.5f}, {0.25f, 0.75f}, {0.5f, 1.0f}, {0.75f, 1.5f}, {1.0f, 2.0f}}) {
        synth.setPitchWheel(x, true);
        EXPECT_EQ(engine.getOutput().getPitchWheelTarget(), ratio) << x;
    }
    // Below the knob's 0 the law goes on as well: shorter glides than 15 ms, and none or less far below.
    const StandardTaper t20("t20");
    for (const float x : {-2.0f, -0.05f, 0.0f, 0.5f, 1.0f}) {
        synth.setSynthFreezeGlissando(x);
        OnePoleLpf glide(1000.0f, kRate);
        glide.setFreqFast(1.0f / (onepole::kTwoPi * (0.015f + 0.985f * t20.calc(x))));
        for (const int band : {0, 33}) {
            EXPECT_EQ(engine.getBand(band).getGlideWeight(), glide.getInputWeight()) << x << " band " << band;
        }
    }
}

// The resonance reaches both low-passes as it comes, past the control's 0.1..10 either way; the
// low-passes take a Q at or below 0 as 1, and a NaN or +inf leaves the last Q. Each stage
// answers an impulse as a low-pass of that Q at the built 440 Hz does.
TEST(WaveMorphSynth, TheResonanceReachesBothLowPassesAsItComes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float q;
        float taken;
    } rows[] = {{0.05f, 0.05f}, {10.0f, 10.0f}, {25.0f, 25.0f}, {4000.0f, 4000.0f}, {0.0f, 1.0f},
                {-2.0f, 1.0f},  {nan, 1.1f},    {inf, 1.1f},    {-inf, 1.0f}};
    for (const auto& row : rows) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfQ(row.q);
        const SVLpf wanted(0.0f, 440.0f, row.taken, kRate);
        const struct {
            const char* name;
            const SVLpf& stage;
        } stages[] = {{"A", synth.getEngine().getFilterA()}, {"B", synth.getEngine().getFilterB()}};
        for (const auto& stage : stages) {
            EXPECT_EQ(stage.stage.getQ(), row.taken) << row.q << ", stage " << stage.name;
            SVLpf held = stage.stage;
            SVLpf reference = wanted;
            std::vector<float> a(256, 0.0f), b(256, 0.0f);
            a[0] = b[0] = 1.0f;
            held.processInPlace(a.data(), 256);
            reference.processInPlace(b.data(), 256);
            EXPECT_EQ(a, b) << row.q << ", stage " << stage.name;
        }
    }
}

// The cutoff: exactly LpfFc with no destination, and with the envelope at the cutoff but no
// amount; the cutoff LFO at full depth drives it down to the 100 Hz floor.
TEST(WaveMorphSynth, CutoffFollowsItsDestinations) {
    for (int envDestination : {0, 1}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(2500.0f);
        synth.setEnvDestination(envDestination);
        synth.setEnvAmount(0.0f);
        runSine(synth, 220.0, 50);
        EXPECT_EQ(synth.getEngine().getCutoffHz(), 2500.0f) << envDestination;
    }
    WaveMorphSynth synth(kBlock, kRate);
    synth.setLpfFc(2500.0f);
    synth.setLfoDestination(1);
    synth.setLfoShape(2);
    synth.setLfoDepth(1.0f);
    synth.setRateHz(0.5f, false);
    float lowest = 1e9f;
    float highest = 0.0f;
    std::vector<float> in(kBlock, 0.0f);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    for (int b = 0; b < 2 * 690; ++b) {
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        lowest = std::min(lowest, synth.getEngine().getCutoffHz());
        highest = std::max(highest, synth.getEngine().getCutoffHz());
    }
    EXPECT_EQ(lowest, 100.0f);
    EXPECT_GT(highest, 2000.0f);
}

// The set cutoff is taken as it comes and only what the filters cannot take is held: 50 Hz with no
// destination is 50 Hz; at 50 Hz with half the envelope amount a loud note opens them to
// 50 + (20000 - 50) x 0.5 = 10025 Hz (the cutoff held at 100 Hz first would give 10050); a
// negative amount closes them towards 1000 - 19000 x 0.1 = -900 Hz, which they take as 100 Hz, and
// a cutoff from half the sample rate on is taken as 20 kHz. An LFO depth of 2 at the cutoff,
// (1 - 2 v) of it with v the unipolar sine, holds the filters at the floor for about half of each
// cycle (at depth 1 only around the sine's top).
TEST(WaveMorphSynth, TheSetCutoffAndItsSweepsAreTakenAndOnlyTheFiltersAreHeld) {
    struct Case {
        float cutoffHz;
        float envAmount;
        int envDestination;
        float expectedHz;
    };
    for (const Case& c :
         {Case{50.0f, 0.5f, 1, 10025.0f}, Case{50.0f, 0.5f, 2, 10025.0f}, Case{50.0f, 0.5f, 0, 50.0f},
          Case{1000.0f, -0.1f, 1, 100.0f}, Case{-5.0f, 0.0f, 0, 100.0f},
          Case{30000.0f, 0.0f, 0, std::nextafter(0.5f * kRate, 0.0f)}, Case{0.5f * kRate, 0.0f, 0, std::nextafter(0.5f * kRate, 0.0f)},
          Case{21000.0f, 0.0f, 0, 21000.0f}}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(c.cutoffHz);
        synth.setEnvDestination(c.envDestination);
        synth.setEnvAmount(c.envAmount);
        synth.setEnvSensitivity(1.0f);
        runSine(synth, 220.0, 200);
        EXPECT_NEAR(synth.getEngine().getCutoffHz(), c.expectedHz, 0.01f)
            << c.cutoffHz << " Hz, amount " << c.envAmount << ", destination " << c.envDestination;
    }
    // LpfFc carries the envelope's span with it when it comes after the amount too: at 50 Hz and half
    // the amount the loud note opens the filters to the same 10025 Hz, not to the 20 kHz span the
    // amount was given beside the built cutoff.
    {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setEnvDestination(1);
        synth.setEnvAmount(0.5f);
        synth.setEnvSensitivity(1.0f);
        synth.setLpfFc(50.0f);
        runSine(synth, 220.0, 200);
        EXPECT_NEAR(synth.getEngine().getCutoffHz(), 10025.0f, 0.01f) << "LpfFc after the amount";
    }
    // On the LFO's cutoff path the cutoff is held to 100..20000 Hz: at depth 0, 21000 Hz (taken as
    // it comes with no LFO destination) reads 20000 Hz for "Cutoff" and "Morph+Cutoff" alike.
    for (const int lfoDestination : {1, 2}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(21000.0f);
        synth.setLfoDepth(0.0f);
        synth.setLfoDestination(lfoDestination);
        runSine(synth, 220.0, 20);
        EXPECT_EQ(synth.getEngine().getCutoffHz(), 20000.0f) << lfoDestination;
    }
    WaveMorphSynth synth(kBlock, kRate);
    synth.setLpfFc(12000.0f);
    synth.setLfoDestination(1);
    synth.setLfoShape(0);
    synth.setLfoDepth(2.0f);
    synth.setRateHz(2.0f, false);
    int atFloor = 0;
    float highest = 0.0f;
    std::vector<float> in(kBlock, 0.0f);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    const int blocks = 4 * 345; // four cycles at 2 Hz
    for (int b = 0; b < blocks; ++b) {
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        atFloor += synth.getEngine().getCutoffHz() == 100.0f ? 1 : 0;
        highest = std::max(highest, synth.getEngine().getCutoffHz());
    }
    EXPECT_NEAR(static_cast<double>(atFloor) / blocks, 0.5, 0.1);
    EXPECT_GT(highest, 11000.0f);
}

// Between its ends the envelope's sweep is a straight line from LpfFc up to the top: with the bands'
// envelope h under the threshold T the cutoff is LpfFc + h / T x (envCutoffMax - LpfFc), so halving
// T (sensitivity 0.5 against 0: T = 0.25000005 against 0.5) doubles the rise above LpfFc for the
// same quiet note (the bands' envelope does not depend on T).
TEST(WaveMorphSynth, BelowItsThresholdTheEnvelopeSweepsTheCutoffInProportion) {
    float rise[2] = {0.0f, 0.0f};
    for (const int k : {0, 1}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(1000.0f);
        synth.setEnvDestination(1);
        synth.setEnvAmount(1.0f);
        synth.setEnvSensitivity(k == 0 ? 0.0f : 0.5f);
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.2f * sine(b * kBlock + i, 220.0);
            }
            synth.process(in.data(), in.data(), outL.data(), outR.data());
        }
        rise[k] = synth.getEngine().getCutoffHz() - 1000.0f;
    }
    EXPECT_GT(rise[0], 50.0f) << "the note moves the cutoff";
    EXPECT_LT(rise[1], 19000.0f * 0.9f) << "under the threshold, short of the top";
    EXPECT_NEAR(rise[1] / rise[0], 0.5f / (0.5f - 0.4999999f * 0.5f), 1e-4f);
}

// The envelope's cutoff takes the bands' envelope at the block's last sample. The bands' envelope
// follows the input alone, whatever the block size, so under a note gated on and off every 50 ms a
// synth of 64-sample blocks sets after each block the very cutoff a synth of 32-sample blocks sets
// after the second half of the same samples (not the first half's, nor the larger of the two).
TEST(WaveMorphSynth, TheEnvelopesCutoffTakesTheBlocksLastSample) {
    WaveMorphSynth whole(64, kRate), halves(32, kRate);
    for (WaveMorphSynth* synth : {&whole, &halves}) {
        synth->setLpfFc(1000.0f);
        synth->setEnvDestination(1);
        synth->setEnvAmount(1.0f);
        synth->setEnvSensitivity(0.0f);
    }
    std::vector<float> in(64), outL(64), outR(64);
    float lowest = 20000.0f, highest = 0.0f;
    for (int b = 0; b < 400; ++b) {
        for (int i = 0; i < 64; ++i) {
            const int n = b * 64 + i;
            in[static_cast<std::size_t>(i)] = (n / 2205) % 2 == 0 ? 0.2f * sine(n, 220.0) : 0.0f;
        }
        whole.process(in.data(), in.data(), outL.data(), outR.data());
        halves.process(in.data(), in.data(), outL.data(), outR.data());
        halves.process(in.data() + 32, in.data() + 32, outL.data(), outR.data());
        ASSERT_EQ(whole.getEngine().getCutoffHz(), halves.getEngine().getCutoffHz()) << b;
        lowest = std::min(lowest, whole.getEngine().getCutoffHz());
        highest = std::max(highest, whole.getEngine().getCutoffHz());
    }
    EXPECT_GT(highest - lowest, 100.0f) << "the gated note sweeps the cutoff";
}

// The band bank follows the input's pitch: a sine at 220 Hz comes out at 220 Hz, an octave
// down with Osc1Pitch -12, an octave and a half up with 18 and two and a half octaves down with
// -30 (past the control's range, taken as they come); the wet signal only at mix 1.
// The two LFOs block by block. On the pitch the bipolar LFO, its amplitude "t10"(depth), multiplies
// the wheel's ratio by 2^value (advanced only while the destination is the pitch); on the cutoff
// the unipolar LFO (0.5 + 0.5 x wave) times the depth passes a 20 Hz smoother at the block rate and
// scales the cutoff by 1 - that.
TEST(WaveMorphSynth, ThePitchAndCutoffLfosFollowTheirLaws) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    // The shape reaches the pitch LFO: a sine and a square.
    for (const int shape : {0, 2}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setPitchWheel(0.5f, true);
        synth.setLfoShape(shape);
        synth.setRateHz(3.0f, false);
        synth.setLfoDepth(0.6f);
        // Away from "Pitch" (on the morph, the cutoff, both, or the volume) the pitch LFO stands
        // still: set to it later, it starts from its phase 0.
        for (const int destination : {0, 1, 2, 4}) {
            synth.setLfoDestination(destination);
            for (int b = 0; b < 10; ++b) {
                synth.process(in.data(), in.data(), outL.data(), outR.data());
                ASSERT_EQ(synth.getEngine().getPitchMultiplier(), 1.0f) << "destination " << destination << ", b " << b;
            }
        }
        synth.setLfoDestination(3);
        ModLfoSet pitch(1.0f, 0.0f, blockRate, 1.0f, 0.0f);
        pitch.setWaveform(shape);
        pitch.setFreq(3.0f);
        pitch.setAmplitude(StandardTaper("t10").calc(0.6f));
        double swing = 0.0;
        for (int b = 0; b < 200; ++b) {
            synth.process(in.data(), in.data(), outL.data(), outR.data());
            const float want = std::exp2(pitch.processSelected());
            ASSERT_EQ(synth.getEngine().getPitchMultiplier(), want) << "shape " << shape << ", block " << b;
            swing = std::max(swing, std::fabs(static_cast<double>(want) - 1.0));
        }
        EXPECT_GT(swing, 0.01);
    }
    {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(5000.0f);
        synth.setLfoShape(0);
        synth.setRateHz(2.0f, false);
        synth.setLfoDepth(0.5f);
        synth.setLfoDestination(1);
        ModLfoSet cutoffLfo(1.0f, 0.0f, blockRate, 0.5f, 0.5f);
        cutoffLfo.setWaveform(0);
        cutoffLfo.setFreq(2.0f);
        OnePoleLpfWithZero smoother(20.0f, blockRate, kBlock);
        for (int b = 0; b < 300; ++b) {
            synth.process(in.data(), in.data(), outL.data(), outR.data());
            const float v = smoother.process(cutoffLfo.processSelected() * 0.5f);
            ASSERT_EQ(synth.getEngine().getCutoffHz(), (1.0f - v) * 5000.0f) << b;
        }
    }
    // The cutoff LFO and its smoother run every block whatever the destination: routed to the
    // morph, the pitch or the volume the cutoff stays at LpfFc, and once routed to the cutoff the
    // sweep goes on from where the LFO has got to, not from its phase 0.
    {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(5000.0f);
        synth.setLfoShape(0);
        synth.setRateHz(2.0f, false);
        synth.setLfoDepth(0.5f);
        ModLfoSet cutoffLfo(1.0f, 0.0f, blockRate, 0.5f, 0.5f);
        cutoffLfo.setWaveform(0);
        cutoffLfo.setFreq(2.0f);
        OnePoleLpfWithZero smoother(20.0f, blockRate, kBlock);
        for (const int destination : {0, 3, 4, 1}) {
            synth.setLfoDestination(destination);
            for (int b = 0; b < 60; ++b) {
                synth.process(in.data(), in.data(), outL.data(), outR.data());
                const float v = smoother.process(cutoffLfo.processSelected() * 0.5f);
                ASSERT_EQ(synth.getEngine().getCutoffHz(), destination == 1 ? (1.0f - v) * 5000.0f : 5000.0f)
                    << "destination " << destination << ", block " << b;
            }
        }
    }
}

// The LFO shape reaches the bands' own LFOs, which alone sweep the volume: at full depth on the
// volume a sine, a square and a sawtooth play apart.
TEST(WaveMorphSynth, TheLfoShapeReachesTheBandsVolumeLfos) {
    const auto play = [](int shape) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLfoDestination(4);
        synth.setLfoDepth(1.0f);
        synth.setRateHz(4.0f, false);
        synth.setLfoShape(shape);
        return runSine(synth, 220.0, 200);
    };
    const std::vector<float> sine = play(0), square = play(2), sawtooth = play(3);
    EXPECT_GT(meanSquare(sine), 1e-7);
    EXPECT_NE(sine, square);
    EXPECT_NE(sine, sawtooth);
    EXPECT_NE(square, sawtooth);
}

// A block of no samples still runs the block steps: the block-rate glides step (the pitch wheel's
// rises from its built 0 towards the wheel's centre, 1), and the cutoff LFO and its smoother advance
// and set the filters' cutoff (the control rate taken as fs for such a block).
TEST(WaveMorphSynth, ABlockOfNoSamplesStillRunsTheBlockSteps) {
    WaveMorphSynth swept(0, kRate);
    SmoothedValue wheel(TimeConstantSec{0.032f}, kRate);
    wheel.setTarget(1.0f);
    swept.setLpfFc(5000.0f);
    swept.setLfoShape(0);
    swept.setRateHz(2.0f, false);
    swept.setLfoDepth(0.5f);
    swept.setLfoDestination(1);
    ModLfoSet lfo(1.0f, 0.0f, kRate, 0.5f, 0.5f);
    lfo.setWaveform(0);
    lfo.setFreq(2.0f);
    OnePoleLpfWithZero smoother(20.0f, kRate, 0);
    float none = 0.0f;
    for (int b = 0; b < 300; ++b) {
        swept.process(&none, &none, &none, &none);
        const float v = smoother.process(lfo.processSelected() * 0.5f);
        ASSERT_EQ(swept.getEngine().getCutoffHz(), (1.0f - v) * 5000.0f) << b;
        ASSERT_EQ(swept.getEngine().getPitchMultiplier(), wheel.process()) << b;
    }
    EXPECT_LT(swept.getEngine().getCutoffHz(), 4990.0f) << "the LFO has moved";
}

TEST(WaveMorphSynth, TheSynthFollowsASinesPitch) {
    for (float semitones : {0.0f, -12.0f, 18.0f, -30.0f}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setMix(1.0f, true);
        synth.setMasterVolume(1.0f, true);
        synth.setOsc1Pitch(semitones);
        const std::vector<float> out = runSine(synth, 220.0, 1400);
        EXPECT_GT(meanSquare(out), 1e-6) << semitones;
        EXPECT_NEAR(strongestCentsFrom(out, 220.0 * std::exp2(semitones / 12.0)), 0.0f, 20.0f) << semitones;
    }
}

// The LFO takes any finite rate and depth, and its sound stays finite and comes back when the
// controls are set back: a rate at or below 0 (the sine would grow and the triangle divide by 0)
// is held, and a volume LFO of depth 3e38 (the bands' sum would overflow) is refused.
TEST(WaveMorphSynth, AnyFiniteLfoRateAndDepthKeepTheSoundFinite) {
    struct Case {
        float rateHz;
        float depth;
        int destination;
        int shape;
        float envAmount;
    };
    for (const Case& c :
         {Case{-5.0f, 1.0f, 0, 0, 0.0f}, Case{0.0f, 1.0f, 0, 1, 0.0f}, Case{-1e30f, 1.0f, 4, 0, 0.0f},
          Case{5.0f, 3e38f, 4, 1, 3e38f}, Case{5.0f, -3e38f, 4, 1, 0.0f}, Case{1e30f, 1e6f, 2, 3, 0.0f}}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setMix(1.0f, true);
        synth.setEnvAmount(c.envAmount);
        synth.setLfoDestination(c.destination);
        synth.setLfoShape(c.shape);
        synth.setLfoDepth(c.depth);
        synth.setRateHz(c.rateHz, false);
        const std::vector<float> out = runSine(synth, 220.0, 300);
        bool finite = true;
        for (float v : out) {
            finite = finite && std::isfinite(v);
        }
        synth.setLfoDepth(0.0f);
        synth.setRateHz(1.0f, false);
        synth.setEnvAmount(0.0f);
        const std::vector<float> back = runSine(synth, 220.0, 600);
        EXPECT_TRUE(finite) << c.rateHz << " Hz, depth " << c.depth << ", destination " << c.destination;
        EXPECT_GT(meanSquare(std::vector<float>(back.end() - 2000, back.end())), 0.1)
            << c.rateHz << " Hz, depth " << c.depth << ", destination " << c.destination;
    }
}

// The LFO depth reaches every band as it comes, far past 0..1 too; only a depth past 2e35, whose
// volume swing times the bands would overflow the low-passes, or one that is no number keeps the
// last.
TEST(WaveMorphSynth, TheLfoDepthPassesOnAsItComesUpToTheLargestTheBandsCarry) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    WaveMorphSynth synth(kBlock, kRate);
    synth.setLfoDestination(4);
    for (const auto& [depth, held] : {std::pair{0.7f, 0.7f}, {-3.0f, -3.0f}, {5e34f, 5e34f}, {3e38f, 5e34f},
                                      {-2e35f, -2e35f}, {-1e36f, -2e35f}, {2e35f, 2e35f}, {inf, 2e35f},
                                      {nan, 2e35f}, {-inf, 2e35f}}) {
        synth.setLfoDepth(depth);
        for (const int band : {0, 17, WaveMorphSynthEngine::kBands - 1}) {
            EXPECT_EQ(synth.getEngine().getBand(band).getLfoDepth(), held) << depth << " band " << band;
        }
    }
    // The deepest taken leaves the sound finite where the low-passes overflow soonest: a full-scale
    // 515.2 Hz partial, Q 10 and the cutoff on it (from 7e35 there), every shape; and finite
    // again once set back.
    for (const float deepest : {2e35f, -2e35f}) {
        for (int shape = 0; shape <= 5; ++shape) {
            WaveMorphSynth deep(kBlock, kRate);
            deep.setLpfQ(10.0f);
            deep.setLpfFc(515.2f);
            deep.setAttack(1.0f);
            deep.setLfoDestination(4);
            deep.setLfoShape(shape);
            std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
            bool finite = true;
            for (int b = 0; b < 900; ++b) {
                deep.setLfoDepth(b < 100 || b >= 500 ? 0.0f : deepest);
                for (int i = 0; i < kBlock; ++i) {
                    in[i] = tone_analysis::sine(b * kBlock + i, 515.2, 1.0);
                }
                deep.process(in.data(), in.data(), outL.data(), outR.data());
                for (int i = 0; i < kBlock; ++i) {
                    finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
                }
            }
            EXPECT_TRUE(finite) << deepest << " shape " << shape;
        }
    }
}

// The Auto-mode onset detector: fast 0.012 s up and 0.03 s down, slow 0.15 s and 0.19 s, a 4 dB
// rise, the -55 dB floor, 3 dB of hysteresis and an input gain of 0 dB.
TEST(WaveMorphSynth, TheOnsetDetectorHoldsItsSettings) {
    const WaveMorphSynth synth(kBlock, kRate);
    const OnsetDetector& d = synth.getEngine().getOnsetDetector();
    EXPECT_EQ(d.getFastAttackSec(), 0.012f);
    EXPECT_EQ(d.getFastReleaseSec(), 0.03f);
    EXPECT_EQ(d.getSlowAttackSec(), 0.15f);
    EXPECT_EQ(d.getSlowReleaseSec(), 0.19f);
    EXPECT_EQ(d.getThresholdDb(), 4.0f);
    EXPECT_EQ(d.getFloorDb(), -55.0f);
    EXPECT_EQ(d.getHysteresisDb(), 3.0f);
    EXPECT_EQ(d.getInputGain(), 1.0f);
    // The detector hears the input int(0.25 fs) + 1 samples late: a ring of 11026 at 44.1 kHz. Where
    // a quarter of the rate is not whole (22.05 and 11.025 kHz) the quarter is cut, not rounded.
    for (const auto& [rate, ring] : {std::pair{kRate, 11026u}, {48000.0f, 12001u}, {96000.0f, 24001u},
                                     {22050.0f, 5513u}, {11025.0f, 2757u}}) {
        EXPECT_EQ(WaveMorphSynth(kBlock, rate).getEngine().getOnsetDelay().size(), ring) << rate;
    }
}

// The pick detector and its quarter-second delay step only in Auto with a freeze on; otherwise both
// keep their state. A fresh synth (Auto, freeze off), and Standard and Layer with Trigger A, leave
// the followers at their built 0 under a loud note and the delay full of the silence it was built
// with: back in Auto with Trigger A the followers hear that silence for the delay's 11026 samples,
// then the note. With the freeze off again they stand where they were.
TEST(WaveMorphSynth, ThePickDetectorStepsOnlyInAutoWithAFreezeOn) {
    WaveMorphSynth synth(kBlock, kRate);
    const OnsetDetector& detector = synth.getEngine().getOnsetDetector();
    const auto levels = [&detector] { return std::pair{detector.getFastLevel(), detector.getSlowLevel()}; };
    const std::pair<float, float> built{0.0f, 0.0f};
    runSine(synth, 220.0, 200);
    EXPECT_EQ(levels(), built) << "Auto, freeze off";
    for (const int mode : {0, 2}) {
        synth.setSynthFreezeMode(mode);
        synth.setSynthFreeze(1);
        runSine(synth, 220.0, 200);
        EXPECT_EQ(levels(), built) << "mode " << mode << ", Trigger A";
    }
    synth.setSynthFreezeMode(1); // Trigger A held, now in Auto
    runSine(synth, 220.0, 11026 / kBlock); // 11008 samples, every one the delay's silence
    EXPECT_EQ(levels(), built) << "the delay's silence";
    runSine(synth, 220.0, 4);
    const std::pair<float, float> heard = levels();
    EXPECT_GT(heard.first, 0.0f);
    EXPECT_GT(heard.second, 0.0f);
    synth.setSynthFreeze(0);
    runSine(synth, 220.0, 50);
    EXPECT_EQ(levels(), heard) << "freeze off";
}

// Auto freeze: Trigger A arms the onset release, Trigger B clears it and Off leaves it; other
// modes take the switch without it.
TEST(WaveMorphSynth, AutoFreezeTriggersSetTheRetrigger) {
    WaveMorphSynth synth(kBlock, kRate);
    synth.setSynthFreezeMode(1);
    const auto retrigger = [&] { return synth.getEngine().getRetrigger(); };
    synth.setSynthFreeze(1);
    EXPECT_TRUE(retrigger());
    synth.setSynthFreeze(0);
    EXPECT_TRUE(retrigger());
    synth.setSynthFreeze(2);
    EXPECT_FALSE(retrigger());
    synth.setSynthFreeze(0);
    EXPECT_FALSE(retrigger());
    synth.setSynthFreezeMode(0);
    synth.setSynthFreeze(1);
    EXPECT_FALSE(retrigger());
    // A frozen Standard-mode synth keeps sounding after its input stops.
    WaveMorphSynth held(kBlock, kRate);
    held.setMix(1.0f, true);
    held.setSynthFreezeMode(0);
    runSine(held, 220.0, 300);
    held.setSynthFreeze(1);
    runSine(held, 220.0, 20);
    EXPECT_GT(meanSquare(runSine(held, 0.0, 400)), 1e-7);
}

// The freeze switch reaches the bands by mode: in Auto a value other than 0, 1 or 2 reaches no band
// (an Auto band given one would arm) and leaves the retrigger; a mode change applies the held
// freeze again in the new mode: Trigger A taken in Standard arms every band again in Auto and sets
// the retrigger there, and in Layer it gives the bands Layer's capture threshold of 0.00005.
TEST(WaveMorphSynth, AModeChangeAppliesTheHeldFreezeAgain) {
    WaveMorphSynth synth(kBlock, kRate);
    const WaveMorphSynthEngine& engine = synth.getEngine();
    const auto bandsAre = [&](bool armed, bool firstCapture, float threshold, const char* when) {
        for (int b = 0; b < WaveMorphSynthEngine::kBands; ++b) {
            EXPECT_EQ(engine.getBand(b).isArmed(), armed) << when << ", band " << b;
            EXPECT_EQ(engine.getBand(b).isFirstCapture(), firstCapture) << when << ", band " << b;
            EXPECT_EQ(engine.getBand(b).getCaptureThreshold(), threshold) << when << ", band " << b;
        }
    };
    synth.setSynthFreeze(3);
    EXPECT_FALSE(engine.getRetrigger());
    bandsAre(false, true, 0.0f, "Auto, value 3");
    synth.setSynthFreezeMode(0);
    synth.setSynthFreeze(1);
    EXPECT_FALSE(engine.getRetrigger());
    bandsAre(true, true, 0.0f, "Standard, Trigger A");
    synth.setSynthFreezeMode(1);
    EXPECT_TRUE(engine.getRetrigger());
    bandsAre(true, false, 0.0f, "Auto, Trigger A again");
    synth.setSynthFreezeMode(2);
    bandsAre(false, false, 0.00005f, "Layer, Trigger A again");
}

// Only Auto with Trigger A lets a new note through the freeze: its onset, heard 0.25 s late,
// releases every band and each captures the new pitch. Trigger B, and Trigger A in Standard mode,
// go on holding the first note.
TEST(WaveMorphSynth, OnlyAutoTriggerAFollowsANewNote) {
    struct Case {
        int mode;
        int freeze;
        double heldHz;
    };
    for (const Case& c : {Case{1, 1, 330.0}, Case{1, 2, 220.0}, Case{0, 1, 220.0}}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setMix(1.0f, true);
        synth.setSynthFreezeGlissando(0.0f);
        synth.setSynthFreezeMode(c.mode);
        runSine(synth, 220.0, 300);
        synth.setSynthFreeze(c.freeze);
        runSine(synth, 220.0, 20);
        runSine(synth, 0.0, 400);
        const std::vector<float> out = runSine(synth, 330.0, 1400);
        EXPECT_GT(meanSquare(out), 1e-7) << c.mode << " " << c.freeze;
        EXPECT_NEAR(strongestCentsFrom(out, c.heldHz), 0.0f, 20.0f) << c.mode << " " << c.freeze;
    }
}

// Right after construction every gain rises from 0; hostile settings keep the output finite and
// bounded, and process allocates nothing.
// The preset number starts at 0 and is only recorded: a synthesiser given 3, then 9 (past the
// five sounds), plays sample for sample as one never given a preset.
TEST(WaveMorphSynth, ThePresetNumberIsOnlyRecorded) {
    WaveMorphSynth told(kBlock, kRate);
    WaveMorphSynth plain(kBlock, kRate);
    EXPECT_EQ(told.getPreset(), 0);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), plainL(kBlock), plainR(kBlock);
    for (int block = 0; block < 400; ++block) {
        if (block == 0 || block == 200) {
            told.setPreset(block == 0 ? 3 : 9);
            EXPECT_EQ(told.getPreset(), block == 0 ? 3 : 9);
        }
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(sine(block * kBlock + i, 220.0));
        }
        told.process(in.data(), in.data(), outL.data(), outR.data());
        plain.process(in.data(), in.data(), plainL.data(), plainR.data());
        ASSERT_EQ(outL, plainL) << block;
        ASSERT_EQ(outR, plainR) << block;
    }
}

TEST(WaveMorphSynth, StartsSilentAndStaysBoundedUnderHostileSettings) {
    WaveMorphSynth fresh(kBlock, kRate);
    synth_checks::expectFadesIn(fresh);
    WaveMorphSynth synth(kBlock, kRate);
    synth_checks::expectBoundedUnderHostileSettings(synth, [](WaveMorphSynth& s, float v, int k) {
        s.setWaveMorph(v, false);
        s.setSpread(v, false);
        s.setAttack(v);
        s.setLpfFc(v);
        s.setLpfQ(v);
        s.setEnvAmount(v);
        s.setEnvSensitivity(v);
        s.setEnvDestination(k);
        s.setOsc1Waveform(k);
        s.setOsc1Pitch(v);
        s.setPitchWheel(v, false);
        s.setLfoShape(k);
        s.setLfoDepth(v);
        s.setRateHz(v, false);
        s.setLfoDestination(k);
        s.setSynthFreezeMode(k);
        s.setSynthFreeze(k);
        s.setSynthFreezeGlissando(v);
        s.setMasterVolume(v, false);
        s.setMix(v, false);
    });
}

} // namespace

// The LFO rate is passed on down to the slowest rate whose period (the clock rate / the rate) is
// finite at the sample rate, 5e-7 Hz too; a rate under it, 0 and below too, is held there (below it
// the triangle's period turns infinite and its output not a number), and the sound stays finite.
TEST(WaveMorphSynth, TheLfoRateIsHeldOnlyWhereItsPeriodTurnsInfinite) {
    for (float hz : {5e-7f, 1e-30f, 1e-40f, 0.0f, -4.0f}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLfoShape(1);
        synth.setLfoDestination(4);
        synth.setLfoDepth(0.5f);
        synth.setRateHz(hz, false);
        const float f = synth.getEngine().getLfo().getFreq();
        if (kRate / hz < std::numeric_limits<float>::infinity() && hz > 0.0f) {
            EXPECT_EQ(f, hz);
        } else {
            EXPECT_TRUE(std::isfinite(kRate / f)) << hz;
            EXPECT_FALSE(std::isfinite(kRate / std::nextafter(f, 0.0f))) << hz;
        }
        bool finite = true;
        for (float v : runSine(synth, 220.0, 100)) {
            finite = finite && std::isfinite(v);
        }
        EXPECT_TRUE(finite) << hz;
    }
}
