#pragma once

#include <vector>

#include "common/TubeStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// A push-pull power amp at four times the rate (Jcm800, Kdz3): the master volume ("t30" taper, a block-rate
// smoother from 0, so it is silent until set), the anti-imaging cascade, the two halves in
// opposite phase through their bias-shifting power-tube stages, (B - A) / 2, the anti-aliasing
// cascade, decimation and the output coupling. The bias knob moves both halves' grid from
// -11 V through -15 V to -19 V.
class PushPullPowerAmp4x {
public:
    // The tubes and their couplings of one amp.
    struct Voicing {
        // The input coupling of each half, at the 4x rate: half A is the pair's first tube stage,
        // half B its second, and each takes its own stage constant.
        float couplingHzA;
        float couplingHzB;
        float gain;       // into the normalised grid input
        const float (*curveA)[4];
        const float (*curveB)[4];
        const float* breakpoints;
        float curveScale;
        float outputCouplingHz; // at the base rate, after the decimation
        // The output coupling at the 4x rate over the summed halves, before the decimation (Plexi87).
        bool outputCouplingOversampled = false;
    };

    PushPullPowerAmp4x(int blockSize, float sampleRate, const Voicing& voicing);

    void process(const float* in, float* out);
    // Unlimited, the taper extending past 0..1 (NaN as 0); a knob whose drive is not finite is ignored.
    void setMasterVolume(float value, bool immediate);
    // A NaN or infinite knob keeps the last bias.
    void setBias(float value);
    void reset();

    float masterTarget() const { return master_.getTarget(); }
    // The level the master smoother stands at: one step toward the target per processed block.
    float masterLevel() const { return master_.getCurrent(); }
    // The bias of half A and of half B, which the knob moves alike.
    float biasOffset() const;
    float biasOffsetB() const;

private:
    int blockSize_;
    bool outputCouplingOversampled_;
    OnePoleLag outputCoupling_;
    TubeStageBiasShift halfA_;
    TubeStageBiasShift halfB_;
    UpDownSampler::UpSampleFilter46 antiImaging_;
    UpDownSampler::UpSampleFilter46 antiAliasing_;
    SmoothedValue master_;
    StandardTaper masterTaper_;
    std::vector<float> upper_;
    std::vector<float> lower_;
    std::vector<float> base_;
};
