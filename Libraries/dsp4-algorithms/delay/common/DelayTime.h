#pragma once

#include <cmath>

namespace delaytime {

// The shortest delay a core reads: a zero delay would read the oldest slot of its line, and so would
// the second tap of the interpolation under a delay shorter than one sample.
constexpr float kMinSamples = 1.0f;

// Seconds to samples for a line of at most maxSamples. A NaN time, or one shorter than a sample
// (zero and negative times included), gives the shortest delay, so a NaN never becomes a sample
// count; *exceeded says that the time was above the maximum (infinity included) and was clamped,
// for the caller to log.
inline float toSamples(float seconds, float sampleRate, float maxSamples, bool* exceeded) {
    const float samples = seconds * sampleRate;
    *exceeded = samples > maxSamples;
    if (*exceeded) {
        return maxSamples;
    }
    return samples >= kMinSamples ? samples : kMinSamples;
}

// A wrapper's [low, high] clamp (of seconds, or a level), where NaN gives low.
inline float clampTo(float seconds, float low, float high) {
    if (!(seconds >= low)) {
        return low;
    }
    return seconds > high ? high : seconds;
}

// A 0..1 control (mix, feedback, input gain); NaN gives 0. Feedback above 1 would make the
// echoes grow without end.
inline float clampUnit(float x) {
    if (!(x >= 0.0f)) {
        return 0.0f;
    }
    return x > 1.0f ? 1.0f : x;
}

// A linear gain in dB for a core's level setter. Past the ends of the mix knob the taper takes its
// far gain below 0, which dB cannot carry: that gain is silence (-infinity dB, a gain of 0).
inline float gainToDb(float gain) {
    return gain > 0.0f ? 20.0f * std::log10(gain) : -INFINITY;
}

} // namespace delaytime
