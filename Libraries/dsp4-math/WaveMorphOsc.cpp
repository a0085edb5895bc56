#include "dsp4-math/WaveMorphOsc.h"

#include <cmath>

namespace {

constexpr float kTableLengthF = static_cast<float>(WaveMorphOsc::kTableLength);
constexpr float kTablesPerBankF = static_cast<float>(WaveMorphOsc::kTablesPerBank);

} // namespace

// Positions in [0, 32) are used as they are; any other finite one is wrapped into that range
// (the tables form a cycle, as the crossfade from the last table to the first shows) and NaN
// becomes 0.
float WaveMorphOsc::wrapMorph(float morph) {
    if (morph >= 0.0f && morph < kTablesPerBankF) {
        return morph;
    }
    const float wrapped = morph - kTablesPerBankF * std::floor(morph / kTablesPerBankF);
    return wrapped >= 0.0f && wrapped < kTablesPerBankF ? wrapped : 0.0f;
}

WaveMorphOsc::WaveMorphOsc(float sampleRate, int waveSet, float freqHz) : waveSet_(waveSet), sampleRate_(sampleRate) {
    setWaveSet(waveSet);
    setFreq(freqHz);
}

void WaveMorphOsc::setNormFreq(float dt) {
    const float limited = dt > 0.0f ? (dt < kMaxIncrement ? dt : kMaxIncrement) : 0.0f;
    increment_ = limited * kTableLengthF;
}

void WaveMorphOsc::setWaveSet(int type) {
    waveSet_ = type;
    bank_ = type >= 1 && type <= 6 ? type : 0;
}

float WaveMorphOsc::process(float morph) {
    if (tables == nullptr) {
        return 0.0f;
    }
    morph = wrapMorph(morph);
    const int m = static_cast<int>(morph);
    const int n = (m + 1) & (kTablesPerBank - 1);
    const float d = morph - static_cast<float>(m);

    // phase stays in [0, 2048): the increment is at most 1024.
    const int i = static_cast<int>(phase_);
    const float f = phase_ - static_cast<float>(i);
    const int i1 = (i + 1) & (kTableLength - 1);

    const float* bank = tables + bank_ * kBankStride;
    const float* a = bank + m * kTableLength;
    const float* c = bank + n * kTableLength;
    const float ya = a[i] + (a[i1] - a[i]) * f;
    const float yc = c[i] + (c[i1] - c[i]) * f;

    phase_ += increment_;
    if (phase_ >= kTableLengthF) {
        phase_ -= kTableLengthF;
    }
    return (ya + (yc - ya) * d) * outputGain_;
}
