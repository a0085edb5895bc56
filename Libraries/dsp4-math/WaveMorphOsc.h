#pragma once

// Wavetable oscillator of the wave-morphing synthesiser: reads one of seven banks of 32
// single-cycle tables and crossfades between neighbouring tables by a continuous morph
// position (table m and m + 1, the last table wrapping to the first).
//
// The increment is min(f/fs, 0.5)·2048 table samples per output sample; a negative (or NaN)
// frequency gives 0 and holds the phase. Morph positions belong in [0, 32); one outside is
// wrapped into it, so no position reads outside the bank. The owner sets the table pointer once
// before the first process(); without tables the oscillator is silent. Plain value class;
// process() allocates, locks and logs nothing.
class WaveMorphOsc {
public:
    static constexpr int kTableLength = 2048;
    static constexpr int kTablesPerBank = 32;
    static constexpr int kBankCount = 7;
    static constexpr int kBankStride = kTableLength * kTablesPerBank; // 65,536
    static constexpr float kMaxIncrement = 0.5f;

    WaveMorphOsc(float sampleRate, int waveSet, float freqHz);
    virtual ~WaveMorphOsc() = default;
    WaveMorphOsc(const WaveMorphOsc&) = default;
    WaveMorphOsc& operator=(const WaveMorphOsc&) = default;

    float process(float morph);

    void setFreq(float freqHz) { setNormFreq(freqHz / sampleRate_); }
    void setNormFreq(float dt);
    void setAmplitude(float amplitude) { outputGain_ = 2.0f * amplitude; }
    // Bank = type for 1..6, else 0.
    void setWaveSet(int type);

    int getBank() const { return bank_; }
    float getIncrement() const { return increment_; }
    float getPhase() const { return phase_; }

    // Seven banks of 32 tables of 2048 samples; not owned (see SynthWavetables.h).
    const float* tables = nullptr;

private:
    int waveSet_;
    float sampleRate_;
    float outputGain_ = 2.0f;
    int bank_ = 0;
    float phase_ = 0.0f;
    float increment_ = 0.0f;
};
