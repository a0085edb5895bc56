#pragma once

#include <vector>

#include "amp/common/BVDorrickTVToneNetwork.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The fixed five-band correction after the tone network, whose two mid peaks move with the mid knob
// (smoothed at the block rate, applied once per block); at mid 0.5 it is the EQ as built.
class BVDorrickTVMidEq {
public:
    BVDorrickTVMidEq(int blockSize, float sampleRate);
    // Position held within 0.000001..1.
    void setMid(float position, bool immediate);
    // source and destination of blockSize samples; source is left filtered by the first four bands.
    void process(float* source, float* destination);
    void reset();

private:
    int blockSize_;
    TaperPiecewiseLinear peak1GainTaper_;
    TaperPiecewiseLinear peak1FreqTaper_;
    TaperPiecewiseLinear peak1QTaper_;
    TaperPiecewiseLinear peak2GainTaper_;
    TaperPiecewiseLinear peak2FreqTaper_;
    BqLowShelfDouble lowShelf_;
    BqPeakDouble lowPeak_;
    BqPeakDouble peak1_;
    BqPeakDouble peak2_;
    BqHighShelfDouble highShelf_;
    SmoothedValue mid_;
};

// The BVDorrickTV preamp: +11 dB, the first triode (with grid-conduction bias shift) at four times
// the rate, the tone network and mid EQ at the base rate, +8 dB, the second triode at four times
// the rate, and a 5 Hz DC blocker.
class BVDorrickTVPreamp {
public:
    BVDorrickTVPreamp(int blockSize, float sampleRate);
    void process(float* block);
    void reset();

    void setGain(float position, bool immediate);
    void setBass(float position, bool immediate);
    void setMid(float position, bool immediate);
    void setTreble(float position, bool immediate);
    void setBright(bool on, bool immediate);
    void setDeep(bool on, bool immediate);

    static constexpr int kOversampling = 4;

private:
    void oversampledStage(TubeStageBiasShift& stage, UpDownSampler::UpSampleFilter46& up,
                          UpDownSampler::UpSampleFilter46& down, const float* in, float* out);

    int blockSize_;
    UpDownSampler::UpSampleFilter46 upFilter1_;
    UpDownSampler::UpSampleFilter46 upFilter2_;
    UpDownSampler::UpSampleFilter46 downFilter1_;
    UpDownSampler::UpSampleFilter46 downFilter2_;
    std::vector<float> over_;
    std::vector<float> base_;
    BVDorrickTVToneNetwork toneNetwork_;
    BVDorrickTVMidEq midEq_;
    OnePoleLag dcBlocker_;
    TubeStageBiasShift stage1_;
    TubeStageBiasShift stage2_;
    StandardTaper bassTaper_;
    TaperPiecewiseLinear trebleTaper_;
    TaperPiecewiseLinear gainTaper_;
};

// The BVDorrickTV amp: (inL + inR) / 2 x level / 6.7741 x 10^-0.04, the preamp, x 10^-1.35, the
// push-pull bass power amp (its master the amp's master volume), x 19.27, inverted on both outputs.
// Gain, bass, mid, treble and master come through the amp interface, bright and deep through their
// own setters; the other setters log "<setter> not implemented".
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVDorrickTV : public StandardAmpAlgorithmInterface {
public:
    BVDorrickTV(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { preamp_.setBass(value, immediate); }
    void setMid(float value, bool immediate) override { preamp_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) override { preamp_.setTreble(value, immediate); }
    void setMasterVolume(float value, bool immediate) override { powerAmp_.setMasterVolume(value, immediate); }
    void setBright(bool value, bool immediate) { preamp_.setBright(value, immediate); }
    void setDeep(bool value, bool immediate) { preamp_.setDeep(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The chain on one block in place, without the summing and the inversion.
    void processMono(float* block);
    // Clears the preamp's DC blocker, resampling filters and mid EQ, lands the tone network's and
    // the mid EQ's controls on their targets and resets the power amp. The two tube stages
    // (coupling and bias shift), the tone network's filter state and the power amp's tube stages
    // keep what was played, so the amp does not come back as a fresh one; nothing else carries over.
    void reset();
    // The input scale ahead of the preamp's 10^-0.04: the constructor's level / 6.7741.
    float getInputScale() const { return level_; }

private:
    float level_; // the constructor's level / 6.7741
    BVDorrickTVPreamp preamp_;
    DrovinV2PowerAmp powerAmp_;
    // Kept with the amp as it was built; the stages hold their own coefficients for it.
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
    std::vector<float> work_;
};
