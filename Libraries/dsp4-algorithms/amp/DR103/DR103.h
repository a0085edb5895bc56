#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The DR103 preamp at three times the base rate: a 3.8 kHz pre-filter, three triode stages with the
// gain knob as a frequency-dependent volume network (OneDli) between the first two, anti-aliasing after
// the second and third, decimation and a 20 Hz high-pass. Silence stays silent: every stage removes its
// curve's output at its resting bias.
class DR103Preamp {
public:
    DR103Preamp(int blockSize, float sampleRate);

    // blockSize samples; out may be in.
    void process(const float* in, float* out);
    void setGain(float value, bool immediate);
    float getGain() const { return gain_; }

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    OnePoleLpf preFilter_;
    OnePoleLag stageHighPass_;
    OnePoleLag outputHighPass_;
    OneDli gainNetwork_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    UpDownSampler::UpSampleFilter36 filter1_;
    UpDownSampler::UpSampleFilter36 filter2_;
    std::vector<float> oversampled_;
    std::vector<float> base_;
    float oversampledRate_;
    float gain_ = 0.0f;
};

// The DR103's fixed output equaliser: four biquads in series over one block in place.
using DR103OutputEq = FourBiquadCascade;

// The DR103 push-pull power amp at four times the base rate: the master volume ("t30", 3.2 ms at the
// block rate) at its input, two bias-shifting output tubes in opposite phase, the output transformer
// (B - A) / 2, decimation and a 35 Hz DC blocker. The bias knob moves both tubes from -11 V (0) through
// -15 V (0.5) to -19 V (1).
class DR103PowerAmp {
public:
    DR103PowerAmp(int blockSize, float sampleRate);

    // blockSize samples from in into out (out may be in).
    void process(const float* in, float* out);
    void setMasterVolume(float value, bool immediate);
    void setBias(float value);
    float biasA() const { return stageA_.params().bias; }
    float biasB() const { return stageB_.params().bias; }

    static constexpr int kOversampling = 4;

private:
    int blockSize_;
    OnePoleLag dcBlocker_;
    TubeStageBiasShift stageA_;
    TubeStageBiasShift stageB_;
    UpDownSampler::UpSampleFilter46 filter3_;
    UpDownSampler::UpSampleFilter46 filter4_;
    SmoothedValue master_;
    // The master's "t30" taper, built once here rather than built and released on every
    // setMasterVolume: a taper holds nothing but its curve, so the level is the same to the bit, and
    // the setter allocates nothing, as no setter of the DR103 does.
    StandardTaper masterTaper_;
    std::vector<float> u_;
    std::vector<float> v_;
    std::vector<float> base_;
};

// The DR103 amp: input gain, the preamp, a 10 Hz DC blocker, the bass/mid/treble tone interpolator and
// the presence interpolator, the power amp, the power-supply sag on its output, a fixed output
// equaliser (30 Hz high-pass, +12.5 dB shelf at 3010 Hz, -2.5 dB at 1040 Hz, +2.5 dB at 94 Hz), the mid
// contour and the output gain. Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction, in process or in a setter. A NaN knob is ignored or taken as 0 (the tone interpolators);
// the bias knob is used as it comes (outside 0 .. 1 both halves' bias extends along its outer segments).
// The preamp volume network and the master volume start at 0, so a new DR103 is silent until its
// unit first initialises them: the host initialises every control of a unit it builds (the
// preset's value, or the stored default where the preset has none).
class DR103 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    DR103(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setPresence(float value, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);

    // For the tests: the power tubes' bias values and the supply's last sag gain.
    const DR103PowerAmp& powerAmp() const { return powerAmp_; }
    float lastSagGain() const { return sagGains_.empty() ? 1.0f : sagGains_.back(); }

private:
    int blockSize_;
    float sampleRate_;
    float inputGain_;
    DR103Preamp preamp_;
    ThreeDli tone_;
    OneDli presence_;
    DR103PowerSupply supply_;
    DR103PowerAmp powerAmp_;
    DR103OutputEq outputEq_;
    ThreeBandTone midContour_;
    OnePoleLag dcBlocker_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> work_;
};
