#pragma once

#include <memory>
#include <vector>

#include "amp/common/AmpVibrato.h"
#include "amp/common/BVAlcornTonestack.h"
#include "amp/common/PowerSupply2.h"
#include "common/AmpReverbTank.h"
#include "common/CubicSplineDistortionMinMax.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/BVAlcornTables.h"

// The stages of the BVAlcorn amps (two channels of one combo). Every stage processes exactly the
// block size it was built with, in place; buffers are sized at construction and nothing allocates
// in process. Audio thread of the owning amp.

// One preamp triode at three times the rate: repetition, the tenth-order anti-imaging filter, the
// centred min-max curve (silence stays silence), the anti-aliasing filter, decimation and a 5 Hz
// DC blocker.
class BVAlcornTriodeStage {
public:
    BVAlcornTriodeStage(int blockSize, float sampleRate, const tables::BVAlcornTriodeCurve& curve);
    // The block in place, through the preamp's shared work buffer of 3 x blockSize samples.
    void process(float* block, float* work);
    // Clears the resampling filters and the DC blocker; the curve holds no running state.
    void reset();

private:
    int blockSize_;
    UpDownSampler resampler_;
    CubicSplineDistortionMinMax curve_;
    OnePoleLag dcBlocker_;
};

// The push-pull power amp with negative feedback, sample by sample at three times the rate: a
// 28 Hz high-pass, then per pass the input filter, minus 0.10869565 x the feedback, the two branches
// (a first curve, the grid-conduction shift, a second curve), their sum with +0.0519205 as the new
// feedback, the output filter; 1.3 x the third pass and a 10 Hz high-pass.
class BVAlcornPowerAmp {
public:
    BVAlcornPowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    // The shifts' active threshold, 65 + (39 - 65) x (not clamped; NaN ignored).
    void setBias(float x);

private:
    int blockSize_;
    OnePoleLag outputHighPass_;
    OnePoleLag inputHighPass_;
    PiecewiseCubic a1_;
    PiecewiseCubic b1_;
    PiecewiseCubic a2_;
    PiecewiseCubic b2_;
    CurveStageSettings shiftA_;
    CurveStageSettings shiftB_;
    UpDownSampler::UpSampleFilter310 inputFilter_;
    UpDownSampler::UpSampleFilter310 outputFilter_;
    std::vector<float> over_;
    float feedback_ = 0.0f;
};

// The supply: second-generation sag, attack 1 ms, release 92 ms, ratio 1.2.
class BVAlcornPowerSupply : public PowerSupply2 {
public:
    BVAlcornPowerSupply(float threshold, int blockSize, float sampleRate);
    // Every setting is the same: attack 10 ms, release 92 ms, the built threshold, ratio 1.2.
    void setSag(int setting);
    void process(float* block) { processBlock(block, block + blockSize_, block); }

private:
    int blockSize_;
    float threshold_;
};

// The three preamps. Vibrato: triode 1, +1.655 dB, the tone stack, +4.492 dB, triode 2, -1.76 dB,
// (the spring reverb's send and, after -26.38 dB, its 10 kHz low-passed return), triode 3, a +4 dB
// shelf at 9 kHz, +0.7 dB, (the lamp tremolo), -5.75 dB. Normal: triode 1, +7.466 dB, a +3 dB shelf
// at 6 kHz, the tone stack, triode 2, two flat shelves, -9.127 dB.
class BVAlcornVibratoPreamp {
public:
    // With effects, a convolver pointer (it may be empty: the reverb then returns silence).
    BVAlcornVibratoPreamp(int blockSize, float sampleRate, bool effects, std::shared_ptr<BVReverbConvolver> convolver,
                          const char* logTag, const char* tonestackTag);
    void process(float* block);

    BVAlcornTonestack& tonestack() { return tonestack_; }
    void setBrightSw(bool on, bool immediate);
    // Effects only; ignored without them.
    AmpReverbTank* reverb() { return reverb_.get(); }
    AmpVibrato* tremolo() { return tremolo_.get(); }

private:
    int blockSize_;
    const char* logTag_;
    BVAlcornTriodeStage stage1_;
    BVAlcornTriodeStage stage2_;
    BVAlcornTriodeStage stage3_;
    BVAlcornTonestack tonestack_;
    BqHighShelf shelf_;
    std::unique_ptr<AmpReverbTank> reverb_;
    // The preamp's own share of the unit's spring-reverb convolver, held for its lifetime beside the
    // tank's (empty without effects or without a convolver).
    std::shared_ptr<BVReverbConvolver> convolver_;
    std::unique_ptr<AmpVibrato> tremolo_;
    OnePoleLpf returnLowPass_;
    std::vector<float> work_;
    std::vector<float> send_;
    std::vector<float> return_;
};

class BVAlcornNormalPreamp {
public:
    BVAlcornNormalPreamp(int blockSize, float sampleRate);
    void process(float* block);

    BVAlcornTonestack& tonestack() { return tonestack_; }
    void setBrightSw(bool on, bool immediate);

private:
    int blockSize_;
    BVAlcornTriodeStage stage1_;
    BVAlcornTriodeStage stage2_;
    BVAlcornTonestack tonestack_;
    BqHighShelf shelf6k_;
    BqHighShelf shelf15k_;
    SVHighShelf lift_;
    std::vector<float> work_;
};

// The chain after the preamp shared by the three amps: the coupling high-pass, the power amp, the
// supply (threshold 13) and the output scale 0.032868218 with the channel's polarity, to both
// outputs.
class BVAlcornOutputChain {
public:
    BVAlcornOutputChain(int blockSize, float sampleRate, float couplingHz, bool inverted);
    void process(float* block, float* outL, float* outR);
    BVAlcornPowerAmp& powerAmp() { return powerAmp_; }
    BVAlcornPowerSupply& powerSupply() { return powerSupply_; }

private:
    int blockSize_;
    OnePoleLag coupling_;
    BVAlcornPowerAmp powerAmp_;
    BVAlcornPowerSupply powerSupply_;
    float outputScale_;
};
