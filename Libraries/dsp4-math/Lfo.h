#pragma once

#include <cmath>

// Parabolic sine for a phase in [-π, π]: a parabola through the sine's zeros and peaks, then one
// correction step that brings the error below 0.1 %. No library call; every sine of the
// modulation code uses it (except LfoSineAccurate).
inline float parabolicSine(float phase) {
    const float y = phase * 1.2732395f - phase * 0.40528473f * std::fabs(phase);
    return 0.77633023f * y + 0.2230851f * y * std::fabs(y);
}

namespace lfo {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kDegToRad = 0.017453292f;

// Into [-π, π]; values already there are returned unchanged.
inline float wrapPi(float radians) {
    if (radians >= -kPi && radians <= kPi) {
        return radians;
    }
    const float wrapped = radians - kTwoPi * std::floor((radians + kPi) / kTwoPi);
    if (wrapped >= -kPi && wrapped <= kPi) {
        return wrapped;
    }
    // Far out (beyond about 1e7) the multiple of 2π taken off is rounded by more than π itself;
    // the exact remainder is in range.
    return std::remainder(radians, kTwoPi);
}

// Into [0, period); values already there are returned unchanged.
inline float wrapToPeriod(float value, float period) {
    if (value >= 0.0f && value < period) {
        return value;
    }
    float wrapped = std::fmod(value, period);
    if (wrapped < 0.0f) {
        wrapped += period;
    }
    return wrapped < period ? wrapped : 0.0f;
}

} // namespace lfo

// Modulation oscillator: returns amplitude·waveform + offset, one sample per process() call at
// the algorithm's sample rate. Frequency and phase changes keep the waveform continuous (the
// running phase is shifted, not restarted); reset() restarts at the phase offset. Frequencies
// above half the sample rate are limited to it.
//
// One owner thread; process() and processBlock() allocate, lock and log nothing.
class Lfo {
public:
    virtual ~Lfo() = default;
    virtual void processBlock(float* out, int count) = 0;
    virtual float process() = 0;
    virtual void setFreq(float hz) = 0;
    virtual void setPhase(float degrees) = 0;
    virtual void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    virtual void setOffset(float offset) { offset_ = offset; }
    virtual void reset() { runningPhase_ = 0.0f; }

    float getFreq() const { return frequency_; }
    float getPhase() const { return phase_; }
    float getAmplitude() const { return amplitude_; }
    float getOffset() const { return offset_; }

protected:
    Lfo(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : frequency_(freqHz), phase_(phaseDeg), amplitude_(amplitude), offset_(offset), sampleRate_(sampleRate),
          increment_(freqHz * lfo::kTwoPi / sampleRate), period_(sampleRate / freqHz) {}

    float scaled(float waveform) const { return amplitude_ * waveform + offset_; }
    float limitFreq(float hz) const { return hz < 0.5f * sampleRate_ ? hz : 0.5f * sampleRate_; }

    float frequency_;
    float phase_; // degrees
    float amplitude_;
    float offset_;
    float sampleRate_;
    float runningPhase_ = 0.0f; // radians, samples or cycles, by subclass
    float increment_;           // radians per sample
    float period_;              // samples
};
