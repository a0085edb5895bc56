#pragma once

#include <vector>

#include "amp/Ochrel/OchrelNetworks.h"
#include "amp/common/OchrelStages.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/DrovinV2PowerAmp.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dynamicRange/Compressor/Compressor.h"

// The Ochrel preamp: input / 6.7741, at three times the rate the first triode, the inter-stage
// low-pass, a 5 Hz DC blocker, the gain-pot and aural-enhancer networks and the second triode; after
// decimation a 5 Hz DC blocker, the fixed coupling network and the passive tone stack.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class OchrelPreamp {
public:
    OchrelPreamp(int blockSize, float sampleRate);
    void process(float* block);
    void setGain(float value, bool jump);
    void setAuralEnhancer(float value, bool jump);
    void setBass(float value, bool jump);
    void setMid(float value, bool jump);
    void setTreble(float value, bool jump);
    void setMidFreq(float value, bool jump);
    void setTransparency(bool on, bool jump);
    void setTurbo(bool on, bool jump);

private:
    int blockSize_;
    OchrelGainFilter gainFilter_;
    OchrelAuralEnhancerFilter auralEnhancer_;
    OchrelCouplingFilter coupling_;
    OchrelTonestack tonestack_;
    StandardTaper gainTaper_;
    StandardTaper midFreqTaper_;
    UpDownSampler sampler_;
    OnePoleLag oversampledDcBlocker_;
    OnePoleLag dcBlocker_;
    SymmetricTubeStage triode1_;
    ochrel::InterStageLowPass interStage_;
    SymmetricTubeStage triode2_;
    std::vector<float> oversampled_;
};

// The compressor ahead of the power amp: 1 ms attack, 100 ms release, ratio 10, the threshold from
// 0 dB (knob 0) down to -43 dB (knob 1), built at -25.5 dB.
class OchrelCompressor {
public:
    OchrelCompressor(int blockSize, float sampleRate);
    // Clamped to 0..1 (NaN as 0).
    void setCompression(float value);
    void process(float* block);
    // The samples of [first, last) compressed into out, in order (out may be first).
    void processRange(const float* first, const float* last, float* out);

    float thresholdDb(float knob) const { return thresholdTaper_.calc(knob); }

private:
    Compressor compressor_;
    int blockSize_;
    TaperPiecewiseLinear thresholdTaper_;
};

// The Ochrel bass head in mono: the preamp with its circuit networks, the compressor, a 50 Hz
// high-pass, -10.46 dB into the bass amps' push-pull power amp with its master volume and x35.3,
// inverted, to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Ochrel : public StandardAmpAlgorithmInterface {
public:
    Ochrel(int blockSize, float sampleRate);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setMidfreq(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    // Held to 0..1 (NaN as 0).
    void setMasterVolume(float value, bool immediate) override;
    void setAuralEnhancer(float value, bool immediate);
    void setTransparency(bool on, bool immediate);
    void setTurbo(bool on, bool immediate);
    void setCompression(float value, bool immediate);
    void devSetBias(float value, bool immediate);

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The chain from the preamp to x35.3 on one block, in place, not inverted.
    void processInPlace(float* block);

    const OchrelCompressor& compressor() const { return compressor_; }

private:
    int blockSize_;
    OchrelCompressor compressor_;
    OchrelPreamp preamp_;
    DrovinV2PowerAmp powerAmp_;
    SVHpf outputHighPass_;
    std::vector<float> work_;
};
