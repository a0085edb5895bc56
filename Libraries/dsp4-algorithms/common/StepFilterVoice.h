#pragma once

#include <cstdint>

#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// The step filter's voice: a stereo state-variable filter (0 low-pass, 1 band-pass, 2 high-pass)
// followed by an equal-power pan and a level. The owner hands it new targets at each step; the
// cutoff glides through four one-pole stages, Q, pan and level through one, all with the
// smoothing time. All six filters run every sample so that a type change cross-fades (3.2 ms)
// from the old pair to the new one without a transient; the first change after construction
// completes at once. A steady type outside 0..2 plays the low-pass pair.
//
// Pan 0 is left only, 1 right only, 0.5 about -3 dB on each side. Built for one sample rate; one
// owner thread; processSample allocates, locks and logs nothing (the owner keeps Q above 0).
// The equal-power pan law of the step voices, by its rational approximations of cos and sin of
// theta = position x pi/2: the left and right gains for a pan position (0.5 about 0.707 each).
struct StepPanGains {
    float left;
    float right;
};
StepPanGains stepPanGains(float position);

// The open cutoff fs / 2.2 the voice's filters and the engine's cutoff hold start at, rounded once
// from double: divided in float by 2.2f it can land a float step off the quotient (at 36000 and
// 50000 Hz, for instance; 44100, 48000 and 96000 Hz agree).
inline float stepFilterOpenCutoffHz(float sampleRate) {
    return static_cast<float>(static_cast<double>(sampleRate) / 2.2);
}

class StepFilterVoice {
public:
    explicit StepFilterVoice(float sampleRate);

    // Writes both outputs; returns the right one.
    float processSample(float inL, float inR, float* outL, float* outR);

    void setCutoff(float hz) { cutoff_.setTarget(hz); }
    void setQ(float q) { q_.setTarget(q); }
    void setLevel(float gain) { level_.setTarget(gain); }
    void setPan(float position) { pan_.setTarget(position); }
    // The level and pan the owner last handed over (the glides' targets).
    float getLevelTarget() const { return level_.getTarget(); }
    float getPanTarget() const { return pan_.getTarget(); }
    void setFilterType(int type);
    // The glide time in seconds of every target.
    void setSmoothing(float seconds);
    // The one-pole weight a sample of the level, pan and Q glides (what the smoothing time sets).
    float getGlideWeight() const { return level_.getInputWeight(); }
    // The cutoff (Hz) and Q the filters were last designed for (-1 before the first sample).
    float getDesignedFreq() const { return designedHz_; }
    float getDesignedQ() const { return designedQ_; }
    // The time constant in seconds of the cross-fade a type change starts (3.2 ms as built).
    void setTypeFadeTime(float seconds);

private:
    struct Pair {
        float left;
        float right;
    };
    Pair pairOf(int type, const Pair& low, const Pair& band, const Pair& high) const;

    [[maybe_unused]] float sampleRate_;
    // The filter types are 32-bit: 0 low-pass, 1 band-pass, 2 high-pass.
    std::int32_t type_ = 0;
    std::int32_t previousType_ = 0;
    SVLpf lowL_;
    SVLpf lowR_;
    SVBandPass bandL_;
    SVBandPass bandR_;
    SVHpf highL_;
    SVHpf highR_;
    SmoothedValue typeFade_;
    SmoothedValue4 cutoff_;
    SmoothedValue q_;
    SmoothedValue pan_;
    SmoothedValue level_;
    // The frequency and Q the six filters were last designed for (none before the first sample):
    // while the glides rest on them the design stands, and no sample designs again.
    float designedHz_ = -1.0f;
    float designedQ_ = -1.0f;
};
