#pragma once

#include <vector>

#include "common/TubeStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The Ac30Tb power amp at three times the base rate: the master volume ("t30", block rate), the two
// sides of the phase inverter, the power tubes C and D (the bias knob moves them from -14 V through
// their nominal bias to -6.5 V), the transformer (D - C) / 2, decimation and a 70 Hz high-pass.
class Ac30TbPowAmp {
public:
    Ac30TbPowAmp(int blockSize, float sampleRate);
    // blockSize samples from in into out.
    void process(const float* in, float* out);
    // The power amp is computed a block at a time only: this logs an error and returns x unchanged.
    float processSample(float x);
    void setMasterVolume(float value, bool immediate);
    void setBias(float knob);
    float biasC() const { return c_.params().bias; }
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    OnePoleLag outputHpf_;
    TubeStage a_;
    TubeStage b_;
    TubeStage c_;
    TubeStage d_;
    UpDownSampler::UpSampleFilter36 antiAlias_[4];
    SmoothedValue masterVolume_;
    StandardTaper masterTaper_;
    std::vector<float> u_;
    std::vector<float> v_;
};
