#pragma once

#include <vector>

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/KestrilTonestacks.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The input gain of the studio tube preamp: a "t30" taper of the knob, glided per sample by a
// 20 Hz one-pole that starts at 0 (the preamp is silent until its gain is set).
class StudioTubePreampPreamp {
public:
    StudioTubePreampPreamp(int blockSize, float sampleRate);

    // Each sample times the next step of the gain smoother.
    void process(float* block);
    void setGain(float knob, bool immediate);
    void reset() { gain_.setImmediate(gain_.getTarget()); }

private:
    int blockSize_;
    float sampleRate_;
    StandardTaper taper_;
    SmoothedValue gain_;
};

// The studio tube preamp, a bass studio preamp: input scale level / 4.2426, the tapered input gain,
// a three-band tone stack with a sweepable middle (low 82 Hz Q 0.6, middle 700 Hz Q 0.7, high 4 kHz
// Q 0.5), the push-pull bass power amp at full master volume, +13.86 dB and an inverted polarity.
// Gain, bass, middle, middle frequency and treble reach the stages; the rest of the interface logs
// "<setter> not implemented". The rotary cabinets hold it too, so the common library compiles it at
// this, its unit's path (common/ClassesElsewhere.txt): it includes only common stages.
//
// Setters on the unit's control path; process() on its audio thread, in place on one buffer of
// blockSize samples (the units fill getWorkBuffer() with the mono mix). Nothing is allocated
// after construction.
class StudioTubePreamp : public StandardAmpAlgorithmInterface {
public:
    StudioTubePreamp(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setMidfreq(float hz, bool immediate) override;
    void setTreb(float value, bool immediate) override;

    void process(float* block);
    void reset();

    // blockSize samples, zeroed when built.
    float* getWorkBuffer() { return work_.data(); }
    // The input scale: the level it was built with / 4.2426.
    float getInputScale() const { return inputScale_; }

    static constexpr float kLevelForUnitScale = 4.2426f;

private:
    int blockSize_;
    float sampleRate_;
    float inputScale_;
    StudioTubePreampPreamp preamp_;
    StudioTubePreampTonestack toneStack_;
    StudioTubePreampPowerAmp powerAmp_;
    // The block the units mix their inputs into, after the stages.
    std::vector<float> work_;
};
