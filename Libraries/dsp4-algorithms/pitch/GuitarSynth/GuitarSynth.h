#pragma once

#include "pitch/GuitarSynth/GuitarSynthEngine.h"

// Guitar synthesiser: three oscillators a voice (waveforms 0 to 11, -24 to +12 semitones, a
// level each, detune up to +10, +40 and -40 cents), each voice's swept low-pass with its filter
// LFO and its volume LFO, and a pitch LFO for all voices (RateHz1 to RateHz3: filter, pitch,
// volume). See GuitarSynthEngine.
class GuitarSynth {
public:
    GuitarSynth(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR) { engine_.processFull(inL, inR, outL, outR); }

    void setMasterVolume(float value, bool immediate) { engine_.setMasterVolume(value, immediate); }
    void setMix(float value, bool immediate) { engine_.setMix(value, immediate); }
    void setSpread(float value, bool immediate) { engine_.setSpread(value, immediate); }
    // No immediate flag: it would have no effect (every voice takes the attack at once and the
    // attack make-up always glides), so the unit calls it with the value alone.
    void setAttack(float value) { engine_.setAttack(value); }
    void setLpfFc(float value) { engine_.setLpfFc(value); }
    void setLpfQ(float value) { engine_.setLpfQ(value); }
    void setLpfEnvAmount(float value) { engine_.setLpfEnvAmount(value); }
    void setLpfEnvSensitivity(float value) { engine_.setLpfEnvSensitivity(value); }
    void setOsc1Level(float value) { engine_.setOscLevel(0, value); }
    void setOsc2Level(float value) { engine_.setOscLevel(1, value); }
    void setOsc3Level(float value) { engine_.setOscLevel(2, value); }
    void setOsc1Pitch(float value) { engine_.setOscPitch(0, value); }
    void setOsc2Pitch(float value) { engine_.setOscPitch(1, value); }
    void setOsc3Pitch(float value) { engine_.setOscPitch(2, value); }
    void setOsc1Waveform(int value) { engine_.setOscWaveform(0, value); }
    void setOsc2Waveform(int value) { engine_.setOscWaveform(1, value); }
    void setOsc3Waveform(int value) { engine_.setOscWaveform(2, value); }
    void setDetune(float value) { engine_.setDetune(value); }
    void setPitchWheel(float value, bool immediate) { engine_.setPitchWheel(value, immediate); }
    void setFilterLfoShape(int value) { engine_.setFilterLfoShape(value); }
    void setFilterLfoDepth(float value) { engine_.setFilterLfoDepth(value); }
    void setFilterLfoRate(float hz) { engine_.setFilterLfoRate(hz); }
    void setPitchLfoShape(int value) { engine_.setPitchLfoShape(value); }
    void setPitchLfoDepth(float value) { engine_.setPitchLfoDepth(value); }
    void setPitchLfoRate(float hz) { engine_.setPitchLfoRate(hz); }
    void setVolumeLfoShape(int value) { engine_.setVolumeLfoShape(value); }
    void setVolumeLfoDepth(float value) { engine_.setVolumeLfoDepth(value); }
    void setVolumeLfoRate(float hz) { engine_.setVolumeLfoRate(hz); }
    void setSynthFreeze(int value) { engine_.setSynthFreeze(value); }
    void setSynthFreezeMode(int value) { engine_.setSynthFreezeMode(value); }
    void setSynthFreezeGlissando(float value) { engine_.setSynthFreezeGlissando(value); }
    void setPreset(int value) { preset_ = value; }

    // The forms the model unit calls for the three LFO rates (by their controls' names, RateHz1 to
    // RateHz3) with the unit's init flag, which none of them takes (they apply at once). They
    // forward to the setters above. The attack takes the knob alone: every voice takes it at once
    // and its make-up gain always glides, so an init flag would have nothing to do, and the unit
    // passes the knob alone.
    void setRateHz1(float hz, bool /*immediate*/) { setFilterLfoRate(hz); }
    void setRateHz2(float hz, bool /*immediate*/) { setPitchLfoRate(hz); }
    void setRateHz3(float hz, bool /*immediate*/) { setVolumeLfoRate(hz); }

    int getPreset() const { return preset_; }
    const GuitarSynthEngine& getEngine() const { return engine_; }

private:
    [[maybe_unused]] int blockSize_;
    [[maybe_unused]] float sampleRate_;
    GuitarSynthEngine engine_;
    int preset_ = 0;
};
