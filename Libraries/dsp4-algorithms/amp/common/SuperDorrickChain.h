#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The push-pull power amp of the SuperDorrick bass amps at three times the rate: repetition through
// the anti-imaging cascade, the two halves' grids (x -24.803894 and x 23.996433 about a -53.974 V
// bias) through their output-tube curves, their sum with the resting output removed (silence gives
// 0), the anti-aliasing cascade and decimation. Gain about +32.8, saturating near +50 and -46.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class SuperDorrickPowerAmp {
public:
    SuperDorrickPowerAmp(int blockSize, float sampleRate);
    // N samples in, N out; out may be first.
    void process(const float* first, const float* last, float* out);
    void reset();

private:
    int blockSize_;
    PiecewiseCubic curve1_;
    PiecewiseCubic curve2_;
    float restingSum_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    std::vector<float> oversampled_;
};

// The bass amps' sag: second-generation, the detector at -3.5 dB, three settings (threshold 80, 68 or
// 40; built at 68). The units never change the setting.
class SuperDorrickPowerSupply : public PowerSupply2 {
public:
    explicit SuperDorrickPowerSupply(float sampleRate);
    // 0, 1 or 2 (clamped).
    void selectSetting(int setting);

protected:
    SuperDorrickPowerSupply(float sampleRate, float detectorGain);
};

// The KV amp's supply: the same settings, detecting through the KV amp's own gain constant. It adds no
// state, so the output chain holds it as its base.
class SuperDorrickKVPowerSupply : public SuperDorrickPowerSupply {
public:
    explicit SuperDorrickKVPowerSupply(float sampleRate);
};

// What follows each SuperDorrick amp's tone section: the master volume (glided per sample, 0 until
// set), a 40 Hz state-variable high-pass, the power amp, the sag, -33.979 dB and the amp's final gain
// and sign, the same block on both outputs.
class SuperDorrickOutputChain {
public:
    // supply: the amp's own sag supply, copied in.
    SuperDorrickOutputChain(int blockSize, float sampleRate, float finalGain, const SuperDorrickPowerSupply& supply);

    void setMasterGain(float gain, bool immediate);
    float masterTarget() const { return master_.getTarget(); }
    // block in place, then to both outputs.
    void process(float* block, float* outL, float* outR);
    void reset();

    SuperDorrickPowerSupply& supply() { return supply_; }
    const SuperDorrickPowerSupply& supply() const { return supply_; }

private:
    int blockSize_;
    float finalGain_;
    SuperDorrickPowerAmp powerAmp_;
    SuperDorrickPowerSupply supply_;
    SmoothedValue master_;
    ChamberlinSvf highPass_;
};
