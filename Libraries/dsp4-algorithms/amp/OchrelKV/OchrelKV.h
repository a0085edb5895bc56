#pragma once

#include <vector>

#include "amp/common/KVBassChain.h"
#include "amp/common/OchrelStages.h"
#include "amp/common/PushbuttonBiquad.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/KestrilTonestacks.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/UpDownSampler.h"

// The transparency switch (+6 dB above 1200 Hz, Q 2) and the turbo switch (+6 dB below 200 Hz, Q 2).
using OchrelKVTransparencyPushbuttonFilter = PushbuttonBiquad<BqHighShelf>;
using OchrelKVTurboPushbuttonFilter = PushbuttonBiquad<BqLowShelf>;

// The KV Ochrel preamp at three times the rate: the two Ochrel triodes with the inter-stage low-pass
// and a 5 Hz DC blocker after the first, then the aural-enhancer and gain weightings (three-band
// interpolators, both starting at 0.5); after decimation a 5 Hz DC blocker, -6 dB and the
// transparency and turbo switches.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class OchrelKVPreamp {
public:
    OchrelKVPreamp(int blockSize, float sampleRate);
    void process(float* block);
    // Clamped to 0..1 by the weightings (NaN as 0); jump snaps the weights.
    void setGain(float value, bool jump);
    void setAuralEnhancer(float value, bool jump);
    void setTransparency(bool on, bool jump);
    void setTurbo(bool on, bool jump);
    void reset();

private:
    int blockSize_;
    float oversampledRate_;
    OchrelKVTransparencyPushbuttonFilter transparency_;
    OchrelKVTurboPushbuttonFilter turbo_;
    UpDownSampler sampler_;
    OnePoleLag oversampledDcBlocker_;
    OnePoleLag dcBlocker_;
    OneDli gain_;
    OneDli auralEnhancer_;
    SymmetricTubeStage triode1_;
    ochrel::InterStageLowPass interStage_;
    SymmetricTubeStage triode2_;
    std::vector<float> oversampled_;
};

// The KV form of the Ochrel bass amp, in mono, on the KV bass chain: input level / 6.7741, the
// preamp, a three-band parametric tone stack (82 Hz, a sweepable middle from 700 Hz, 4.5 kHz; each
// knob -15 .. +15 dB, unclamped), the bass amps' push-pull power amp at full master and x3.925926, to
// both outputs, not inverted. No compressor and no master volume.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class OchrelKV : public StandardAmpAlgorithmInterface {
public:
    OchrelKV(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { chain_.preamp().setGain(value, immediate); }
    void setBass(float value, bool /*immediate*/) override { chain_.tonestack().setBass(value); }
    void setMid(float value, bool /*immediate*/) override { chain_.tonestack().setMid(value); }
    void setMidfreq(float hz, bool /*immediate*/) override { chain_.tonestack().setMidFreq(hz); }
    void setTreb(float value, bool /*immediate*/) override { chain_.tonestack().setTreble(value); }
    void setBias(float value, bool /*immediate*/) override { chain_.powerAmp().setBias(value); }
    void setAuralEnhancer(float value, bool immediate) { chain_.preamp().setAuralEnhancer(value, immediate); }
    void setTransparency(bool on, bool immediate) { chain_.preamp().setTransparency(on, immediate); }
    void setTurbo(bool on, bool immediate) { chain_.preamp().setTurbo(on, immediate); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR) { chain_.process(inL, inR, outL, outR); }
    // The chain on one block in place, scaled by the input gain first.
    void processInPlace(float* block) { chain_.processInPlace(block); }
    // The switches' fades ended, the oversampler's up and down filters, both DC blockers and both
    // weightings cleared, the tone stack cleared and snapped, the power amp's DC blocker and filters
    // cleared and its master landed. That is all it clears: both triodes' couplings, the inter-stage
    // low-pass, the switches' shelves and the power amp's tube couplings keep what was played.
    void reset() { chain_.reset(); }

    static constexpr float kLevelForUnitScale = KVBassChain<OchrelKVPreamp, OchrelKVTonestack>::kLevelForUnitScale;
    static constexpr float kOutputGain = 3.925926f;

private:
    KVBassChain<OchrelKVPreamp, OchrelKVTonestack> chain_;
};
