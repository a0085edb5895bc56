#pragma once

#include <memory>
#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The DorrickTVKV preamp at three times the base rate: two bias-shifting triodes with the Bright
// (+6 dB above 1200 Hz) and Deep (+6 dB below 200 Hz) switches and the gain network between them, each
// switch fading at the block rate (3.2 ms); 5 Hz high-passes at both rates.
class DorrickTVKVPreamp {
public:
    DorrickTVKVPreamp(int blockSize, float sampleRate);
    void process(float* block);
    void setGain(float value, bool immediate);
    void setBright(bool on, bool immediate) { set(bright_, on, immediate); }
    void setDeep(bool on, bool immediate) { set(deep_, on, immediate); }
    void reset();

    static constexpr int kOversampling = 3;

private:
    static void set(SmoothedValue& weight, bool on, bool immediate) { weight.setTarget(on ? 1.0f : 0.0f, immediate); }

    int blockSize_;
    float rate3_;
    UpDownSampler::UpSampleFilter36 antiAlias_[3];
    OnePoleLag dcBlock3_;
    OnePoleLag dcBlock1_;
    OneDli gainNetwork_;
    SmoothedValue deep_;
    SmoothedValue bright_;
    BqLowShelf deepShelf_;
    BqHighShelf brightShelf_;
    TubeStageBiasShift stage1_;
    TubeStageBiasShift stage2_;
    std::vector<float> a_;
    std::vector<float> b_;
};

// The DorrickTVKV amp: input level (-0.8 dB), the preamp, the tone stack (its gains always glide), the
// bass power amp at a fixed master volume with its bias control, and the output gain. The power supply
// is kept for its sag setting, which does not reach the signal. Mono on the inputs' mean; both outputs
// equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. The tone and gain controls take NaN as 0.
class DorrickTVKV : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    DorrickTVKV(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setBright(bool on, bool immediate);
    void setDeep(bool on, bool immediate);

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Resets the preamp (filters, couplings, gain network and switch fades), the power amp, the
    // tone stack's filter state and the supply's envelope. The tone stack's gains go on gliding, the
    // preamp stages' bias shifts stay and the power amp's tube stages keep their coupling states,
    // so the amp does not come back as a fresh one; nothing else carries over.
    void reset();

private:
    int blockSize_;
    float inputLevel_;
    DorrickTVKVPreamp preamp_;
    DrovinV2PowerAmp powerAmp_;
    ThreeDli toneStack_;
    DorrickTVKVPowerSupply powerSupply_;
    std::vector<float> work_;
    // The taper object the amp owns, built with it and deleted by its destructor. No control of
    // this amp reads through it: the gain network and the tone stack interpolate their own tables.
    std::unique_ptr<StandardTaper> taper_;
};
