#pragma once

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// The level and control setters every delay core shares: with `immediate` the smoother jumps,
// otherwise only its target moves.
namespace delaylevel {

// A knob value held to 0..1 as the knobs' setters state; a NaN is 0, since a NaN target would stay
// in its smoother for good and silence every later block.
inline float knob(float x) {
    return x > 0.0f ? std::min(x, 1.0f) : 0.0f;
}

// A loop's feedback, taken as it comes within -1..1 (a NaN is 0). Held there: a line fed back
// into itself through filters that pass their band at unit gain would grow without bound past 1
// either way.
inline float loopFeedback(float x) {
    return std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
}

// A delay line's input gain, passed on as it comes while it is finite. A NaN or an infinity is
// refused (false): either would stay in the gain's smoother for good (a one-pole step from an
// infinite state never comes back), the line overflowing and cleared every block from then on, so
// its echoes would be gone whatever gain came after.
inline bool isLineInputGain(float x) {
    return std::isfinite(x);
}

// Whether what a delay line holds has overflowed: `magnitudes` is a sum of magnitudes taken from
// the line and its filters. Past 1e6 (+120 dB over full scale), or no number at all, it can only
// come from an input gain far beyond any the knob gives; left there, its echoes would go on at that
// level, or as no number, for the whole feedback tail (at a feedback of 1, for good), so the core
// clears its line and filters. Checked once per block.
// The line itself turns non-finite only past the largest float (3.4e38); a charge between 1e6 and
// that plays on as finite numbers. The clear sits at 1e6 all the same because a delay must play
// bounded output again within its usual glide once such a gain is set back: cleared only at the
// overflow, a BoilerPlateMono given an input gain of -1e30 still plays 1.7e29 two seconds after
// its gain is back at its default. Within the knobs' ranges a line gets there only by a steady
// full-scale input summed at a feedback of 1 for about a million passes.
inline bool lineOverflowed(float magnitudes) {
    constexpr float kLineHeadroom = 1e6f;
    return !(magnitudes < kLineHeadroom);
}

// The rate of a smoother stepped once per block (the common smoothing's, a block size below 1 taken
// as 1). The block smoothers below and the delay cores' own smoothers are built on this one rate.
using modulation::blockRate;

// A smoother stepped once per block (at blockRate), with a time constant or the default 3.2 ms.
inline SmoothedValue blockSmoother(float initial, float timeSec, int blockSize, float sampleRate) {
    return SmoothedValue(initial, TimeConstantSec{timeSec}, blockRate(blockSize, sampleRate));
}
inline SmoothedValue blockSmoother(int blockSize, float sampleRate) {
    return SmoothedValue(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate));
}

// One pulse for a ramp from 0 to 1, peaking at 1 halfway, in the two forms the tape echoes write
// it (they round apart in the last bit). The Space Echo's factored form, 16·a² times (1 - a)²:
inline float pulse(float a) {
    return (16.0f * (a * a)) * ((1.0f - a) * (1.0f - a));
}
// The Echoplex's expanded form, 16a⁴ - 32a³ + 16a², the powers formed one factor at a time.
inline float pulseExpanded(float a) {
    const float a2 = a * a;
    const float a3 = a2 * a;
    const float a4 = a3 * a;
    return 16.0f * a4 - 32.0f * a3 + 16.0f * a2;
}

// Whether a level in dB can be taken: one whose gain 10^(dB/20) is not a finite number (a NaN,
// +infinity, or above about 770 dB) would leave a gain smoother not a number for good. Any other
// value is taken as it comes, -infinity dB too: its gain is exactly 0.
inline bool isFiniteLevelDb(float dB) {
    return std::isfinite(std::pow(10.0f, dB / 20.0f));
}

// A level in dB into a smoother of linear gain; returns the gain. A level whose gain is no finite
// number (a NaN, +infinity, or above about 770 dB: see isFiniteLevelDb) is refused and the smoother
// keeps its target, which is returned as the gain in force: taken, it would leave the smoother no
// number for good, and every later block no number whatever level came after. -infinity dB is a
// gain of 0 and is taken.
inline float setDb(SmoothedValue& smoother, float dB, bool immediate) {
    const float gain = std::pow(10.0f, dB / 20.0f);
    if (!std::isfinite(gain)) {
        return smoother.getTarget();
    }
    smoother.setTarget(gain, immediate);
    return gain;
}

inline float db(const SmoothedValue& smoother) {
    return 20.0f * std::log10(smoother.getCurrent());
}

// The mix through an MN taper into a dry and a wet smoother. A NaN mix is refused and both gains
// kept (the taper would make them not a number).
inline void setMix(MNTaper& taper, SmoothedValue& dry, SmoothedValue& wet, float mix, bool immediate) {
    if (std::isnan(mix)) {
        return;
    }
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    taper.calc(mix, dryGain, wetGain);
    dry.setTarget(dryGain, immediate);
    wet.setTarget(wetGain, immediate);
}

} // namespace delaylevel
