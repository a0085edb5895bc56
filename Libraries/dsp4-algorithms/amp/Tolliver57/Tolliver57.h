#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Tolliver57 sag: a PowerSupply2 from the middle row of the amp's sag table, input gain 1.
class Tolliver57PowerSupply : public PowerSupply2 {
public:
    explicit Tolliver57PowerSupply(float sampleRate);
};

// The Tolliver57 amp, sample by sample: a two-triode preamp at three times the base rate with the gain
// network between the stages, the bass/treble tone table, a push-pull power amp at three times the base
// rate (presence, phase splitter, two bias-shifting output tubes, threshold 45.99977 + 4 x bias, less
// the pair's resting sum, as no high-pass follows them), the
// power-supply sag, a fixed trim and a middle-band tone block at the very end. Mono on the inputs'
// mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. The bias is not held to 0..1; one that gives no finite threshold (a NaN among them) is
// ignored. The tone, gain and presence controls take NaN as 0.
class Tolliver57 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Tolliver57(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setPresence(float value, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    float threshold() const { return threshold_; }
    // Output B's (0) or C's (1) bias-shift attack and release coefficients.
    float attackCoefficient(int output) const { return output == 0 ? attackB_ : attackC_; }
    float releaseCoefficient(int output) const { return output == 0 ? releaseB_ : releaseC_; }

    // The fixed trim ahead of the middle-band block: 10^-1.625 (its nearest float) times 2, with the
    // output gain of 1 before it (both exact, so one product is the same bits as the three steps).
    static constexpr float kTrim = 0.047427475f;

private:
    // The preamp and the power amp over the block: each base sample held for three samples of
    // over_, through the up cascade, the stage and the down cascade (UpDownSampler::filterAround),
    // the third sample of each three the stage's output.
    void preamp(float* block);
    void powerAmp(float* block);
    float shifted(const PiecewiseCubic& curve, float& shift, float attack, float release, float x) const;

    int blockSize_;
    float rate3_;
    float inputLevel_;
    // Preamp.
    OnePoleLag preampCoupling_;
    OnePoleLag preampDcBlocker_;
    OneDli gainNetwork_;
    PiecewiseCubic stage1_;
    PiecewiseCubic stage2_;
    UpDownSampler::UpSampleFilter36 preampUp_;
    UpDownSampler::UpSampleFilter36 preampDown_;
    // Power amp.
    OnePoleLag powerCoupling_;
    PiecewiseCubic splitter_;
    PiecewiseCubic outputB_;
    PiecewiseCubic outputC_;
    float attackB_, releaseB_, attackC_, releaseC_;
    float threshold_ = 47.99977f;
    float shiftB_ = 0.0f;
    float shiftC_ = 0.0f;
    float restingSum_;
    UpDownSampler::UpSampleFilter36 powerIn_;
    UpDownSampler::UpSampleFilter36 powerOut_;
    OneDli presence_;
    Tolliver57PowerSupply powerSupply_;
    ThreeDli toneStack_;
    ThreeBandTone midTone_;
    std::vector<float> work_;
    std::vector<float> over_;
};
