#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SynthVoice.h"
#include "pitch/common/SynthOutputStage.h"

// The core of the guitar synthesisers. The mono input feeds a bank of band-tracking voices
// (26.6 Hz to 1619 Hz, the sounding ones 56.66 Hz to 1472.97 Hz), each following the level and
// frequency of its band's partial and playing its oscillators at that frequency times their
// ratios, detune and the pitch wheel; no note is detected. The full form runs three oscillators,
// a swept filter and filter and volume LFOs in every voice and a pitch LFO for all; the lite form
// one oscillator a voice, one shared envelope-swept low-pass pair and one LFO with a selectable
// destination. The sum is widened by the doubler and mixed with the dry input. A freeze holds
// the voices' frequencies and levels; in Auto mode with Trigger A an onset in the input delayed
// by 0.25 s releases them to catch the new note.
//
// Setters reach voices 0 to 36 and take their values as they come, except: the attack at least
// 1 ms, the oscillator levels within +-1e35 (a level past it keeps the last), the LFO rates where
// their period stays finite, the glissando at least 0 s, and the cutoff the lite low-passes get,
// held to 100..20000 Hz by the filter LFO's law and otherwise to 0 Hz up to the float just under
// half the rate; a NaN or infinite value is refused where it would stay in a
// smoother, a filter or an oscillator for good (each setter says which). The selectors
// (waveforms, LFO shapes and destination, freeze and freeze mode) are passed on as they come.
// Everything is allocated by the constructor (a control thread); one owner thread afterwards, and
// the block forms allocate, lock and log nothing.
class GuitarSynthEngine : public SynthOutputSteps<GuitarSynthEngine> {
public:
    static constexpr int kVoices = 38;
    static constexpr int kFirstSounding = 3;
    static constexpr int kLastSounding = 36;

    GuitarSynthEngine(int blockSize, float sampleRate);

    void processFull(const float* inL, const float* inR, float* outL, float* outR);
    void processLite(const float* inL, const float* inR, float* outL, float* outR);

    void setMasterVolume(float value, bool immediate) { applyMasterVolume(value, immediate); }
    void setMix(float value, bool immediate) { applyMix(value, immediate); }
    void setSpread(float value, bool immediate) { applySpread(value, immediate); }
    void setPitchWheel(float value, bool immediate) { applyPitchWheel(value, immediate); }
    void setAttack(float value);
    void setLpfFc(float hz);
    void setLpfQ(float q);
    void setLpfEnvAmount(float value);
    void setLpfEnvSensitivity(float value);
    // Oscillator k (0 to 2) of every voice.
    void setOscLevel(int k, float value);
    void setOscPitch(int k, float semitones);
    void setOscWaveform(int k, int value);
    void setDetune(float value);
    // The voices' filter and volume LFOs, and the engine's pitch LFO (full form).
    void setFilterLfoShape(int value);
    void setFilterLfoDepth(float value);
    void setFilterLfoRate(float hz);
    void setPitchLfoShape(int value);
    void setPitchLfoDepth(float value);
    void setPitchLfoRate(float hz);
    void setVolumeLfoShape(int value);
    void setVolumeLfoDepth(float value);
    void setVolumeLfoRate(float hz);
    // The lite form's one LFO: 0 filter, 1 pitch, 2 volume.
    void setLfoDestination(int value);
    void setLfoDepth(float value);
    void setLfoShape(int value);
    void setLfoRate(float hz);
    void setSynthFreeze(int value);
    void setSynthFreezeMode(int value);
    void setSynthFreezeGlissando(float value);

    // A coarser bank of 28 wider bands (26.61 Hz to 1619.04 Hz, the top twelve those of the
    // construction's tuning), 27 of them reached by the setters. Neither synthesiser tunes with it.
    void tuneBandsCoarse();

    const SynthOutputSteps<GuitarSynthEngine>& getOutput() const { return *this; }
    const OnsetDetector& getOnsetDetector() const { return onset_; }
    const Doubler& getDoubler() const { return doubler_; }
    const SynthVoice& getVoice(int i) const { return voices_[static_cast<std::size_t>(i)]; }
    // The cutoff the lite form's last block gave both low-passes.
    float getLiteCutoffHz() const { return lowPassA_.getFreqHz(); }
    // The lite form's LFO factors of its last block: the volume factor it scaled that block by, and
    // the pitch factor the next block's voices take.
    float getLiteVolumeFactor() const { return volumeModulation_; }
    float getLitePitchModulation() const { return pitchModulation_; }
    // The envelope level the lite form's last block swept its cutoff by: the largest env2 of the
    // sounding voices (3 to 36) after the block's last sample, taken in voice order from 0.
    float getLiteEnvelope() const {
        float e = 0.0f;
        for (int i = kFirstSounding; i <= kLastSounding; ++i) {
            const float e2 = voices_[static_cast<std::size_t>(i)].getEnv2();
            e = e < e2 ? e2 : e;
        }
        return e;
    }
    // The lite form's shared low-pass pair (first or second), as last tuned.
    const SVLpf& getLiteLowPass(int which) const { return which == 0 ? lowPassA_ : lowPassB_; }
    // The lite form's envelope threshold, 0.5 - min(sensitivity, 0.999) x 0.4999999.
    float getEnvThreshold() const { return envThreshold_; }
    bool getRetrigger() const { return retrigger_; }

private:
    void tuneBands();
    void retriggerVoices();
    // True when this sample of the mono input, seen 0.25 s late, restarts the voices.
    bool onsetRestarts(float m);
    void applyLiteLfo();
    template <typename Op> void forActive(Op op) {
        for (int i = 0; i < activeVoices_; ++i) {
            op(voices_[static_cast<std::size_t>(i)]);
        }
    }

    friend class SynthOutputSteps<GuitarSynthEngine>;

    // The bank: one copy of the prototype voice per band.
    template <std::size_t... I>
    static std::array<SynthVoice, sizeof...(I)> copiesOf(const SynthVoice& prototype, std::index_sequence<I...>) {
        return {{((void)I, prototype)...}};
    }

    int blockSize_;
    float sampleRate_;
    // The voices in one array aligned to 32 bytes (an AVX vector), held in the engine itself.
    alignas(32) std::array<SynthVoice, kVoices> voices_;
    int activeVoices_ = 37;
    MNTaper mixTaper_;
    SmoothedValue dryGain_;
    SmoothedValue wetGain_;
    SmoothedValue attackGain_;
    SmoothedValue spreadGain_;
    SmoothedValue masterGain_;
    // The voices' pitch factor of the current block: the pitch wheel times the pitch LFO's factor.
    float pitchFactor_ = 1.0f;
    StandardTaper glissTaper_;
    StandardTaper pitchLfoTaper_;
    StandardTaper volumeTaper_;
    SVLpf lowPassA_;
    SVLpf lowPassB_;
    float cutoffHz_ = 20000.0f;
    float envTop_ = 20000.0f;
    float envBottom_ = 100.0f;
    float envThreshold_ = 1.0f;
    float envFloor_ = 0.0f;
    float envAmount_ = 0.0f;
    std::vector<float> sum_;
    int lfoDestination_ = 0;
    ModLfoSet liteLfo_;
    OnePoleLpfWithZero volumeSmoother_;
    OnePoleLpfWithZero filterSmoother_;
    float filterLfoDepth_ = 0.0f;
    float pitchModulation_ = 1.0f;
    float volumeLfoDepth_ = 0.0f;
    float volumeModulation_ = 1.0f;
    float storedLfoDepth_ = 0.0f;
    ModLfoSet pitchLfo_;
    float pitchLfoFactor_ = 1.0f;
    OnsetDetector onset_;
    DelayRing onsetDelay_;
    bool retrigger_ = false;
    int freezeMode_ = 0;
    int freeze_ = 0;
    Doubler doubler_;
    TaperPiecewiseLinear pitchWheelTaper_;
    SmoothedValue pitchWheel_;
    // The mono input of the block: the voices run over the block in pieces between onsets, not
    // one sample at a time, so the block's mono samples are formed first.
    std::vector<float> mono_;
};
