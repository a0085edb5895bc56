#pragma once

#include <cmath>

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// The level and control setters every delay core shares: with `immediate` the smoother jumps,
// otherwise only its target moves.
namespace delaylevel {

template <typename Smoother> void set(Smoother& smoother, float value, bool immediate) {
    immediate ? smoother.setImmediate(value) : smoother.setTarget(value);
}

// A level in dB into a smoother of linear gain; returns the gain.
inline float setDb(SmoothedValue& smoother, float dB, bool immediate) {
    const float gain = std::pow(10.0f, dB / 20.0f);
    set(smoother, gain, immediate);
    return gain;
}

inline float db(const SmoothedValue& smoother) {
    return 20.0f * std::log10(smoother.getCurrent());
}

// The mix through an MN taper into a dry and a wet smoother.
inline void setMix(MNTaper& taper, SmoothedValue& dry, SmoothedValue& wet, float mix, bool immediate) {
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    taper.calc(mix, dryGain, wetGain);
    set(dry, dryGain, immediate);
    set(wet, wetGain, immediate);
}

} // namespace delaylevel
