#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/WaveMorphVoice.h"
#include "pitch/WaveMorphSynth/SampleRing.h"
#include "pitch/common/SynthOutputStage.h"

// The core of the wave-morphing guitar synthesiser. The mono sum of the input feeds 34 band
// voices (56.66 Hz to 1472.97 Hz, Q rising to 28.9 at band 22 and 18.3 at band 23), each
// replaying its band's level and pitch on a seven-waveform wavetable oscillator at a morph
// position 0..31, transposed by a common ratio. The band sum passes two state-variable
// low-passes whose cutoff can follow the bands' envelope and an LFO, is widened by a doubler
// and mixed with the dry input. Three freeze modes hold the tracked pitches and levels; in Auto
// mode with Trigger A an onset in the input delayed by 0.25 s releases every band, which
// captures the new note at its next frequency tick.
//
// Gains, the pitch multiplier, the LFOs and the filter coefficients move once per block; morph
// glides per sample (32 ms). The setters take their values as they come (a value that would leave
// a gain, a cutoff or a smoother not a number refused or, where the law has a floor, taken as it)
// except: the morph frame 0..31, the attack at least 1 ms, a resonance below +inf, the LFO rate
// where its period stays finite and its depth within +-2e35; the LFO-swept cutoff is held to
// 100..20000 Hz, and any other cutoff the filters cannot take to 100 Hz (at or below 0 Hz) or to
// the largest float under half the sample rate (from half the rate on).
// Everything is allocated by the constructor (a control thread); one owner thread afterwards,
// and process allocates, locks and logs nothing.
class WaveMorphSynthEngine : public SynthOutputSteps<WaveMorphSynthEngine> {
public:
    static constexpr int kBands = 34;

    WaveMorphSynthEngine(int blockSize, float sampleRate);

    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setWaveMorph(float value, bool immediate);
    void setSpread(float value, bool immediate);
    void setAttack(float value);
    void setLpfFc(float hz);
    void setLpfQ(float q);
    void setEnvAmount(float value);
    void setEnvSensitivity(float value);
    void setEnvDestination(int value);
    void setOsc1Waveform(int value);
    void setOsc1Pitch(float semitones);
    void setPitchWheel(float value, bool immediate);
    void setLfoShape(int value);
    void setLfoDepth(float value);
    void setRateHz(float hz);
    void setLfoDestination(int value);
    void setSynthFreeze(int value);
    void setSynthFreezeGlissando(float value);
    void setSynthFreezeMode(int value);
    void setMasterVolume(float value, bool immediate);
    void setMix(float value, bool immediate);

    // The cutoff the last block set on both low-passes, and whether an Auto-mode onset releases
    // the bands.
    float getCutoffHz() const { return filterA_.getFreqHz(); }
    bool getRetrigger() const { return retrigger_; }
    const WaveMorphVoice& getBand(int i) const { return bands_[static_cast<std::size_t>(i)]; }
    const SynthOutputSteps<WaveMorphSynthEngine>& getOutput() const { return *this; }
    float getMorphTarget() const { return morph_.getTarget(); }
    // The envelope level that gives the full cutoff sweep.
    float getEnvThreshold() const { return envThreshold_; }
    // The pitch-wheel ratio (times the pitch LFO's factor) of the last block, the cutoff LFO, the
    // two low-passes and the doubler.
    float getPitchMultiplier() const { return pitchMultiplier_; }
    const ModLfoSet& getLfo() const { return lfo_; }
    const SVLpf& getFilterA() const { return filterA_; }
    const SVLpf& getFilterB() const { return filterB_; }
    const Doubler& getDoubler() const { return doubler_; }
    const OnsetDetector& getOnsetDetector() const { return onset_; }
    const SampleRing& getOnsetDelay() const { return onsetDelay_; }

private:
    void tuneBands();
    int takeStretch(const float* inL, const float* inR, int start, int length, bool onsets);
    float runBands(int start, int length, int clearCount, bool morphRests);
    float cutoffFor(float envelope);
    template <typename Op> void forBands(Op op) {
        for (WaveMorphVoice& band : bands_) {
            op(band);
        }
    }

    friend class SynthOutputSteps<WaveMorphSynthEngine>;

    std::int32_t blockSize_;
    float sampleRate_;
    std::vector<WaveMorphVoice> bands_;
    MNTaper mixTaper_;
    SmoothedValue dryGain_;
    SmoothedValue wetGain_;
    SmoothedValue attackGain_;
    SmoothedValue spreadGain_;
    SmoothedValue masterGain_;
    SmoothedValue morph_;
    float pitchMultiplier_ = 1.0f;
    StandardTaper glissTaper_;
    StandardTaper pitchLfoTaper_;
    StandardTaper volumeTaper_;
    OnsetDetector onset_;
    // The onset detector's input delay: a ring of int(0.25 fs) + 1 samples, built with the length
    // int(0.25 fs); the shared fixed-length ring under the synthesiser's name for it.
    SampleRing onsetDelay_;
    bool retrigger_ = false;
    std::int32_t freezeMode_ = 0;
    std::int32_t freeze_ = 0;
    Doubler doubler_;
    TaperPiecewiseLinear pitchWheelTaper_;
    SmoothedValue pitchWheel_;
    SVLpf filterA_;
    SVLpf filterB_;
    float cutoffHz_ = 20000.0f;
    float envCutoffMax_ = 20000.0f;
    float envCutoffMin_ = 100.0f;
    float envThreshold_ = 1.0f;
    float envFloor_ = 0.0f;
    float envAmount_ = 0.0f;
    std::int32_t envDestination_ = 0;
    std::int32_t lfoDestination_ = 0;
    ModLfoSet lfo_;
    OnePoleLpfWithZero lfoSmoother_;
    float lfoDepth_ = 0.0f;
    ModLfoSet pitchLfo_;
    std::vector<float> synthBuffer_;
    // Scratch of the block process, after the engine's own members: the bands run over stretches
    // of up to kStretch samples, their analysis vectorised across the bands, so each stretch's
    // mono input, morph positions and onset-release points are formed first.
    static constexpr int kStretch = 32;
    std::vector<float> stretchInput_ = std::vector<float>(kStretch);
    std::vector<float> stretchBases_ = std::vector<float>(kStretch);
    std::vector<int> clearAt_ = std::vector<int>(kStretch);
    // The bands' analysis over a stretch, in WaveMorphVoice::analyse's layout.
    std::vector<WaveMorphVoice::AnalysedLanes> analysis_ =
        std::vector<WaveMorphVoice::AnalysedLanes>(((kBands + 7) / 8) * kStretch);
};

// The wave-morphing synthesiser's algorithm object: the engine, and the preset index the unit
// stores (nothing reads it). Every setter passes its arguments to the engine.
class WaveMorphSynth {
public:
    WaveMorphSynth(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR) { engine_.process(inL, inR, outL, outR); }

    // The attack takes the knob alone: the bands take it at once and the make-up gain glides to it
    // whoever calls, so the unit passes it alone. The unit's handlers pass their init flag to the
    // morph, spread, pitch wheel, volume, mix and rate setters.
    void setAttack(float value) { engine_.setAttack(value); }
    void setEnvAmount(float value) { engine_.setEnvAmount(value); }
    void setEnvDestination(int value) { engine_.setEnvDestination(value); }
    void setEnvSensitivity(float value) { engine_.setEnvSensitivity(value); }
    void setLfoDepth(float value) { engine_.setLfoDepth(value); }
    void setLfoDestination(int value) { engine_.setLfoDestination(value); }
    void setLfoShape(int value) { engine_.setLfoShape(value); }
    void setLpfFc(float value) { engine_.setLpfFc(value); }
    void setLpfQ(float value) { engine_.setLpfQ(value); }
    void setMasterVolume(float value, bool immediate) { engine_.setMasterVolume(value, immediate); }
    void setMix(float value, bool immediate) { engine_.setMix(value, immediate); }
    void setOsc1Pitch(float value) { engine_.setOsc1Pitch(value); }
    void setOsc1Waveform(int value) { engine_.setOsc1Waveform(value); }
    void setPitchWheel(float value, bool immediate) { engine_.setPitchWheel(value, immediate); }
    void setPreset(int value) { presetIndex_ = value; }
    void setRateHz(float value, bool /*immediate*/) { engine_.setRateHz(value); }
    void setSpread(float value, bool immediate) { engine_.setSpread(value, immediate); }
    void setSynthFreeze(int value) { engine_.setSynthFreeze(value); }
    void setSynthFreezeGlissando(float value) { engine_.setSynthFreezeGlissando(value); }
    void setSynthFreezeMode(int value) { engine_.setSynthFreezeMode(value); }
    void setWaveMorph(float value, bool immediate) { engine_.setWaveMorph(value, immediate); }

    int getPreset() const { return presetIndex_; }
    const WaveMorphSynthEngine& getEngine() const { return engine_; }

private:
    // Kept as the synthesiser is built; the engine holds its own copies and reads those.
    [[maybe_unused]] std::int32_t blockSize_;
    [[maybe_unused]] float sampleRate_;
    std::int32_t presetIndex_ = 0;
    WaveMorphSynthEngine engine_;
};
