#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/UpDownSampler.h"

// The preamp at three times the rate: the first triode (its curve clamped to [-5, 5]), a 14 Hz
// coupling high-pass, then the Gain control's two tone blocks side by side (the bright path, and the
// normal path behind a +1.9 dB 10 kHz shelf) cross-faded by the bright switch (0.05 s), the second
// triode, decimation and a 10 Hz high-pass. Buffers sized at construction.
class UmbrinPreamp {
public:
    UmbrinPreamp(int blockSize, float sampleRate);

    // blockSize samples; out may be in itself.
    void process(const float* in, float* out);
    void setGain(float value, bool immediate);
    void setBright(bool on, bool immediate);
    void reset();

    static constexpr int kFactor = 3;

private:
    int blockSize_;
    float oversampledRate_;
    OnePoleLag couplingHighPass_;
    OnePoleLag outputHighPass_;
    OneDli brightGain_;
    OneDli normalGain_;
    SmoothedValue bright_;
    PiecewiseCubic stage1_;
    PiecewiseCubic stage2_;
    UpDownSampler::UpSampleFilter36 filter1_;
    UpDownSampler::UpSampleFilter36 filter2_;
    BqHighShelf normalShelf_;
    std::vector<float> work_;
    std::vector<float> brightPath_;
};

// The push-pull power amp at three times the rate: the lower half driven inverted (x -0.9968565),
// each half through its grid stage (a bias shift above the threshold, charging in 10 ms and
// discharging in 60 ms towards 0) and its tube curve, the halves' sum, the anti-aliasing cascade,
// decimation and a 10 Hz high-pass. setBias moves both thresholds from 27.68837 (0) to 31.68837
// (1), and along the same line past either end.
class UmbrinPowerAmp {
public:
    UmbrinPowerAmp(int blockSize, float sampleRate);

    void process(const float* in, float* out);
    void setBias(float value);
    void reset();
    // The grid stages' charge and discharge coefficients.
    float attackCoefficient() const { return attackCoef_; }
    float releaseCoefficient() const { return releaseCoef_; }

private:
    int blockSize_;
    OnePoleLag outputHighPass_;
    PiecewiseCubic curveA_;
    PiecewiseCubic curveB_;
    float threshold_;
    float attackCoef_;
    float releaseCoef_;
    float shiftA_ = 0.0f;
    float shiftB_ = 0.0f;
    UpDownSampler::UpSampleFilter36 antiAlias_;
    std::vector<float> lower_;
    std::vector<float> upper_;
};

// The Umbrin sag: a PowerSupply2 from the middle row of the amp's sag table, its detector input at
// 10^-0.175.
class UmbrinPowerSupply : public PowerSupply2 {
public:
    explicit UmbrinPowerSupply(float sampleRate);
};

// A British-voiced boutique head without master or presence: input level, the two-triode preamp
// with its bright switch, the push-pull power amp with its bias control, a power-supply sag, then a
// three-band tone control after the power amp (so the tone never changes the distortion) and
// -33.1 dB, written to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Umbrin : public StandardAmpAlgorithmInterface {
public:
    Umbrin(int blockSize, float sampleRate, float level);

    void process(float* inL, float* inR, float* outL, float* outR);
    void reset();

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    // Immediate snaps all three band gains.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int value, bool immediate) override;
    void setBrightSw(bool value, bool immediate) override { preamp_.setBright(value, immediate); }

    static constexpr float kOutputLevel = 0.022184737f;

private:
    int blockSize_;
    float level_;
    UmbrinPreamp preamp_;
    UmbrinPowerAmp powerAmp_;
    UmbrinPowerSupply supply_;
    ThreeBandTone tone_;
    std::vector<float> powerOut_;
    std::vector<float> work_;
};
