#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Ga15Rvt sag: a PowerSupply2 from the middle row of the amp's sag table.
class Ga15RvtPowerSupply : public PowerSupply2 {
public:
    explicit Ga15RvtPowerSupply(float sampleRate);
};

// The Ga15Rvt tone stack: the interpolated three-band stack over the amp's tone table.
class Ga15RvtTonestack : public ThreeDli {
public:
    Ga15RvtTonestack(int blockSize, float sampleRate);
};

// The Ga15Rvt middle control: a three-band tone block whose middle band follows the knob.
class Ga15RvtMidTone : public ThreeBandTone {
public:
    Ga15RvtMidTone(int blockSize, float sampleRate);
};

// The Ga15Rvt combo with its reverb-level control (no reverb tank of its own), sample by sample: a
// triode at three times the base rate with a 50 Hz DC blocker; the middle-band tone and the
// gain/bass/treble tone table; the reverb-level path (three high-passes) added back before a push-pull
// power amp at three times the base rate (phase splitter, two bias-shifting output tubes, threshold
// 9.4984436 + 4 x bias), less the pair's resting sum (their curves rest 0.012 apart, which would
// otherwise leave a DC offset at the output); the power-supply sag and the output scale. Mono on the inputs' mean; both
// outputs equal. The reverb-channel-only switch is stored; nothing in the signal path reads it.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN level or bias is ignored; the tone controls take NaN as 0.
class Ga15Rvt : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Ga15Rvt(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setReverbLevel(float value, bool immediate);
    void setReverbChannelOnly(bool on) { reverbChannelOnly_ = on; }

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    float threshold() const { return threshold_; }
    bool reverbChannelOnly() const { return reverbChannelOnly_; }

private:
    float preamp(float x);
    float reverbPath(float x);
    float powerAmp(float x);
    // One push-pull half: the bias shift, then its curve.
    float half(const PiecewiseCubic& curve, float& shift, float e) const;

    int blockSize_;
    float inputLevel_;
    bool reverbChannelOnly_ = false;
    PiecewiseCubic triode_;
    UpDownSampler::UpSampleFilter36 preampUp_;
    UpDownSampler::UpSampleFilter36 preampDown_;
    OnePoleLag preampDcBlocker_;
    Ga15RvtTonestack toneStack_;
    OnePoleLag reverbHighPass68_;
    OnePoleLag reverbHighPass30_;
    OnePoleLag reverbHighPass45_;
    SmoothedValue reverbLevel_;
    PiecewiseCubic splitterA_;
    PiecewiseCubic splitterB_;
    PiecewiseCubic powerA_;
    PiecewiseCubic powerB_;
    UpDownSampler::UpSampleFilter36 powerFilters_[4];
    float attack_;
    float release_;
    float threshold_ = 11.4984436f;
    float shiftA_ = 0.0f;
    float shiftB_ = 0.0f;
    float restingSum_;
    Ga15RvtPowerSupply powerSupply_;
    Ga15RvtMidTone midTone_;
    std::vector<float> work_;
};
