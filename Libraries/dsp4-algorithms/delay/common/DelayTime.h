#pragma once

#include <cmath>

namespace delaytime {

// The shortest delay a core reads, for a time of no length (0 or less, or a NaN), which would read
// the oldest slot of its line. toSamples gives it for a positive time under one sample as well, whose
// interpolation's second tap leans on that slot; toSamplesAboveZero takes such a time as it comes.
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

// toSamples for the cores whose time law has no lower bound (the mono, stereo, filtered stereo,
// multi-tap, ping-pong and ducking cores): a positive time shorter than a sample is taken as it comes. Its read leans,
// by the fraction 1 - d, on the slot the input is about to overwrite (the line's oldest sample),
// as the mono and stereo cores' reads do while their delay glides up from 0 after construction;
// that stays finite, so nothing is held there. Only a time of 0 or less, or a NaN, gives the
// shortest delay of one sample: a time of no length has no sample of the past to read, and a
// read below 0 would run ahead of the write position (in the tap cores off the line's end from
// one sample below 0 on).
inline float toSamplesAboveZero(float seconds, float sampleRate, float maxSamples, bool* exceeded) {
    const float samples = seconds * sampleRate;
    *exceeded = samples > maxSamples;
    if (*exceeded) {
        return maxSamples;
    }
    return samples > 0.0f ? samples : kMinSamples;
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
