#pragma once

#include "pitch/GuitarSynth/GuitarSynthEngine.h"

// The lite guitar synthesiser: one oscillator a voice (waveforms 0 to 10, -24 to +12
// semitones), one shared low-pass pair whose cutoff the voices' envelope sweeps, and one LFO on
// the filter, the pitch or the volume. See GuitarSynthEngine.
class GuitarSynthLite {
public:
    GuitarSynthLite(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR) { engine_.processLite(inL, inR, outL, outR); }

    void setMasterVolume(float value, bool immediate) { engine_.setMasterVolume(value, immediate); }
    void setMix(float value, bool immediate) { engine_.setMix(value, immediate); }
    void setSpread(float value, bool immediate) { engine_.setSpread(value, immediate); }
    // No immediate flag, as the full synth's: it would have no effect (every voice takes the attack
    // at once and the attack make-up always glides), so the unit calls it with the value alone.
    void setAttack(float value) { engine_.setAttack(value); }
    void setLpfFc(float value) { engine_.setLpfFc(value); }
    void setLpfQ(float value) { engine_.setLpfQ(value); }
    void setLpfEnvAmount(float value) { engine_.setLpfEnvAmount(value); }
    void setLpfEnvSensitivity(float value) { engine_.setLpfEnvSensitivity(value); }
    void setOscPitch(float value) { engine_.setOscPitch(0, value); }
    void setOscWaveform(int value) { engine_.setOscWaveform(0, value); }
    void setPitchWheel(float value, bool immediate) { engine_.setPitchWheel(value, immediate); }
    void setLfoDestination(int value) { engine_.setLfoDestination(value); }
    void setLfoDepth(float value) { engine_.setLfoDepth(value); }
    void setLfoShape(int value) { engine_.setLfoShape(value); }
    void setLfoRate(float hz) { engine_.setLfoRate(hz); }
    void setSynthFreeze(int value) { engine_.setSynthFreeze(value); }
    void setSynthFreezeMode(int value) { engine_.setSynthFreezeMode(value); }
    void setSynthFreezeGlissando(float value) { engine_.setSynthFreezeGlissando(value); }
    void setPreset(int value) { preset_ = value; }

    // The form the model unit's tempo operations call: the LFO rate by its control's name, RateHz,
    // with the unit's init flag, which the rate does not take (it applies at once). It forwards to
    // setLfoRate.
    void setRateHz(float hz, bool /*immediate*/) { setLfoRate(hz); }

    int getPreset() const { return preset_; }
    const GuitarSynthEngine& getEngine() const { return engine_; }

private:
    [[maybe_unused]] int blockSize_;
    [[maybe_unused]] float sampleRate_;
    GuitarSynthEngine engine_;
    int preset_ = 0;
};
