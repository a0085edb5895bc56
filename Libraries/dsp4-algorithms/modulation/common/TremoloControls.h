#pragma once

#include "common/ControlSmoothing.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace modulation {

// The controls the shaped-sine and the on/off tremolo share: the rate from 5.4 Hz (setRate holds
// it to 1.3..10 Hz, a NaN as 0, for the shaped sine; the on/off tremolo sets it unlimited), the
// duty cycle, a 0..1 knob from 0.5 (outside it logged "doh" under the owner's source and taken as
// 0) gliding once per block, and the wet level through the "t30" taper from full wet gliding per
// sample. Each smoother glides with 5 Hz at the rate it is stepped: the rate's stepping is the
// owner's (rateGlideHz is 5 per sample, or 5 x the block size per block).
// Control rate for the setters; the owner steps the smoothers in its process.
class TremoloControls {
public:
    static constexpr float kMinRateHz = 1.3f;
    static constexpr float kMaxRateHz = 10.0f;

    TremoloControls(int blockSize, float sampleRate, float rateGlideHz, const char* logSource)
        : rate(kInitialRateHz, rateGlideHz, sampleRate), duty(0.5f, 5.0f * static_cast<float>(blockSize), sampleRate),
          wet(1.0f, 5.0f, sampleRate), wetTaper("t30"), logSource(logSource) {
        rate.setImmediate(kInitialRateHz);
        wet.setImmediate(wetTaper.calc(1.0f));
    }

    void setRate(float hz, bool immediate) {
        rateHz = guardedControl(hz, kMinRateHz, kMaxRateHz);
        rate.setTarget(rateHz, immediate);
    }
    void setDutyCycle(float knob, bool immediate) {
        dutyCycle = checkedKnob(knob);
        duty.setTarget(dutyCycle, immediate);
    }
    // Only tapered: a knob past 0..1 goes on along the taper; a NaN, or a knob whose taper
    // overflows, keeps the last level (it would stay in the smoother for good).
    void setWetLvl(float knob, bool immediate) { setFiniteTarget(wet, wetTaper.calc(knob), immediate); }
    // Logged "doh" under the owner's source and taken as 0 outside 0..1.
    float checkedKnob(float knob) const { return modulation::checkedKnob(knob, logSource, "doh"); }

    // Every smoother at its target.
    void settle() {
        for (SmoothedValue* smoother : {&rate, &duty, &wet}) {
            smoother->setCurrent(smoother->getTarget());
        }
    }

    float rateHz = kInitialRateHz;
    float dutyCycle = 0.5f;
    SmoothedValue rate;
    SmoothedValue duty;
    SmoothedValue wet;

private:
    static constexpr float kInitialRateHz = 5.4f;

    StandardTaper wetTaper;
    const char* logSource;
};

} // namespace modulation
