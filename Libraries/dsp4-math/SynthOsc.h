#pragma once

#include "dsp4-math/RandomUniform.h"

// Audio-rate oscillator of the synthesiser voices: twenty waveforms, most of them computed from
// a phase accumulator p in [0, 1) with two-sample polynomial corrections at every jump (polyBLEP)
// and every kink (polyBLAMP), eight single-cycle wavetables and a noise source.
//
// Waveform types: 1 square, 2 smoothed square, 3..10 wavetables 0..7, 11 white noise,
// 12 triangle, 13 skewed triangle, 14 three-level step, 15 half-wave and 16 full-wave rectified
// sine, 17 triangular pulse, 18 falling sawtooth, 19 trapezoid, 20 variable trapezoid; any
// other value (0, 21 and above) the rising sawtooth. Types 13, 14, 17 and 20 take their shape
// from the width.
//
// The increment dt = f/fs is kept in [0, 0.5]: a frequency at or above half the sample rate
// gives exactly 0.5, a negative (or NaN) one gives 0 and holds the phase. The owner sets the
// table pointer once before the first process(); without tables the wavetable types are silent.
// Plain value class (copies are independent); process() allocates, locks and logs nothing.
class SynthOsc {
public:
    static constexpr int kTableLength = 2048;
    static constexpr int kTableCount = 8;
    static constexpr float kMaxIncrement = 0.5f;

    SynthOsc(float sampleRate, int waveform, float freqHz);
    virtual ~SynthOsc() = default;
    SynthOsc(const SynthOsc&) = default;
    SynthOsc& operator=(const SynthOsc&) = default;

    float process() { return (this->*waveFunction_)(); }

    void setWaveform(int type);
    void setFreq(float freqHz);
    // Cycles per sample. Inline: the tracking voices retune every few samples.
    void setNormFreq(float dt) { setIncrement(dt); }
    // Keeps the frequency in Hz, limited to half the new rate.
    void setSampleRate(float fs);
    void setAmplitude(float amplitude);
    // Stored unchanged; each waveform applies its own limits.
    void setWidth(float width) { width_ = width; }
    // Moves the phase to the fractional part of x; a negative x counts back from 1 (-0.25 is 0.75).
    void setPhase(float x);

    float getFreq() const { return increment_ * sampleRate_; }
    float getNormFreq() const { return increment_; }
    float getPhase() const { return phase_; }
    float getTablePhase() const { return tablePhase_; }
    float getTableIncrement() const { return tableIncrement_; }
    int getWaveform() const { return waveform_; }
    float getAmplitude() const { return amplitude_; }
    bool playsRisingSaw() const { return waveFunction_ == &SynthOsc::risingSaw; }

    // Adds dt to the phase and keeps the fractional part; returns the integer part removed
    // (1 on a wrap, else 0).
    float advancePhase();

    // The rising sawtooths of oscs[0, count) (count at most 8) side by side over length samples,
    // with oscillator v's increment at sample j in increments[8·j + v] (as set by setNormFreq)
    // and its sample written to out[8·j + v]: the bits of process called sample by sample.
    // Returns false, having run nothing, unless every one of them plays the rising sawtooth.
    static bool processRisingSawLanes(SynthOsc* const* oscs, int count, const float* increments, float* out,
                                      int length);
    // processRisingSawLanes for `sets` (1 to kMaxSawSets) sets of count oscillators at once, set s
    // with oscs[s], increments[s] and out[s], the same bits: the sets' samples interleave in one
    // loop, so their phase chains overlap. Returns false, having run nothing, unless every
    // oscillator of every set plays the rising sawtooth (or for a set count out of range).
    static constexpr int kMaxSawSets = 3;
    static bool processRisingSawLaneSets(int sets, SynthOsc* const* const* oscs, int count,
                                         const float* const* increments, float* const* out, int length);

    // Eight tables of 2048 samples, table k at offset 2048·k; not owned (see SynthWavetables.h).
    const float* tables = nullptr;

private:
    using WaveFunction = float (SynthOsc::*)();

    // NaN and negative rates hold the phase; the upper bound is half the sample rate.
    void setIncrement(float dt) {
        increment_ = dt > 0.0f ? (dt < kMaxIncrement ? dt : kMaxIncrement) : 0.0f;
        tableIncrement_ = static_cast<float>(kTableLength) * increment_;
    }

    float square();
    float smoothedSquare();
    float wavetable();
    float noise();
    float triangle();
    float skewedTriangle();
    float threeLevelStep();
    float halfRectifiedSine();
    float fullRectifiedSine();
    float triangularPulse();
    float fallingSaw();
    float trapezoid();
    float variableTrapezoid();
    float risingSaw();

    int waveform_;
    float sampleRate_;
    float increment_ = 0.0f;
    float amplitude_ = 1.0f;
    float amplitude10_ = 10.0f;
    float amplitude2_ = 2.0f;
    float amplitude027_ = 0.27f;
    float width_ = 0.5f;
    float phase_ = 0.0f;
    float integrator_ = 0.0f;
    WaveFunction waveFunction_ = &SynthOsc::risingSaw;
    int tableIndex_ = 0;
    float tablePhase_ = 0.0f;
    float tableIncrement_ = 0.0f;
    RandomUniform noise_;
};
