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
    // process(morph) count times with the same morph: use(k, value) takes the k-th call's value.
    template <typename Use> void processHeld(float morph, int count, Use&& use) {
        if (tables == nullptr) {
            for (int k = 0; k < count; ++k) {
                use(k, 0.0f);
            }
            return;
        }
        morph = wrapMorph(morph);
        const int m = static_cast<int>(morph);
        const int n = (m + 1) & (kTablesPerBank - 1);
        const float d = morph - static_cast<float>(m);
        const float* bank = tables + bank_ * kBankStride;
        const float* a = bank + m * kTableLength;
        const float* c = bank + n * kTableLength;
        const float increment = increment_;
        const float gain = outputGain_;
        float phase = phase_;
        for (int k = 0; k < count; ++k) {
            const int i = static_cast<int>(phase);
            const float f = phase - static_cast<float>(i);
            const int i1 = (i + 1) & (kTableLength - 1);
            const float ya = a[i] + (a[i1] - a[i]) * f;
            const float yc = c[i] + (c[i1] - c[i]) * f;
            phase += increment;
            if (phase >= static_cast<float>(kTableLength)) {
                phase -= static_cast<float>(kTableLength);
            }
            use(k, (ya + (yc - ya) * d) * gain);
        }
        phase_ = phase;
    }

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
    // Positions in [0, 32) as they are; any other finite one wrapped into that range, NaN as 0.
    static float wrapMorph(float morph);

    int waveSet_;
    float sampleRate_;
    float outputGain_ = 2.0f;
    int bank_ = 0;
    float phase_ = 0.0f;
    float increment_ = 0.0f;
};
