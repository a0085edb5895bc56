#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/Ac30Tb/Ac30TbPowAmp.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Ac30Tb preamp at three times the base rate: the first triode, the bright switch (a 3184.7 Hz
// low-pass of its output when off, faded at the block rate), a 70 Hz high-pass, the gain knob as a
// frequency-dependent divider (OneDli), the second and third triodes with anti-aliasing, decimation and
// a 70 Hz high-pass.
class Ac30TbPreamp {
public:
    Ac30TbPreamp(int blockSize, float sampleRate);
    void process(float* block);
    void setGain(float value, bool immediate);
    void setBright(bool on, bool immediate) { bright_.setTarget(on, immediate); }
    float getGain() const { return gain_; }
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    float gainRate_;
    OnePoleLpf brightLpf_;
    OnePoleLag preGainHpf_;
    OnePoleLag outputHpf_;
    OneDli gainNetwork_;
    SmoothedValue bright_;
    TubeStage v1_;
    TubeStage v2_;
    TubeStage v3_;
    UpDownSampler::UpSampleFilter36 antiAlias_[2];
    std::vector<float> a_;
    std::vector<float> b_;
    float gain_ = 0.0f;
};

// The Vox AC30 with the top-boost circuit: input scale, the three-triode preamp with bright switch and
// gain divider, a 10 Hz DC blocker, the bass/treble tone table and the cut network, the push-pull power
// amp with master volume and bias, the power-supply sag, a fixed cabinet voicing, the middle control
// and the output gain. Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN master or bias is ignored; the tone, gain and cut controls take NaN as 0.
// The master volume starts at 0, so a new Ac30Tb is silent until its unit first initialises it:
// the host initialises every control of a unit it builds (the preset's value, or the stored default
// where the preset has none).
class Ac30Tb : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Ac30Tb(int blockSize, float sampleRate, float fullScale);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setCut(float value, bool immediate) override;
    void setBrightSw(bool on, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Clears every filter and interpolator state and the supply's envelope, and lands the glides
    // on their targets. The seven tube stages keep their coupling states, so a played amp does not
    // come back as a fresh one; that is all it keeps.
    void reset();

    const Ac30TbPowAmp& powerAmp() const { return powerAmp_; }


private:
    int blockSize_;
    float sampleRate_;
    float inputScale_;
    Ac30TbPreamp preamp_;
    Ac30TbPowerSupply supply_;
    ThreeDli tone_;
    Ac30TbPowAmp powerAmp_;
    FourBiquadCascade voicing_;
    OnePoleLag dcBlock_;
    OneDli cut_;
    ThreeBandTone mid_;
    std::vector<float> work_;
    std::vector<float> power_;
    std::vector<float> gains_;
};
