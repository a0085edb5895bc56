#pragma once

#include <array>
#include <vector>

#include "amp/common/KVBassChain.h"
#include "amp/common/PushbuttonBiquad.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/KestrilTonestacks.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqTonestack.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PolyShaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The punch switch: +12 dB at 178 Hz (Q 1.56), then a 234 Hz one-pole high-pass.
class DrovinV2KVPunchPushbuttonFilter : public PushbuttonFilter {
public:
    DrovinV2KVPunchPushbuttonFilter(int blockSize, float sampleRate);

private:
    class Filter : public IFilter {
    public:
        Filter(int blockSize, float sampleRate);
        void process(float* block) override;

    private:
        int blockSize_;
        BqPeak peak_;
        OnePoleLag highPass_;
    };
    Filter filter_;
};

// The scoop switch: -17 dB at 700 Hz, Q 0.95.
using DrovinV2KVScoopPushbuttonFilter = PushbuttonBiquad<BqPeak>;

// The Drovin V2 KV preamp: a 30 Hz high-pass and the gain (-30 dB .. 0 dB on the "t30" taper), a 3x
// oversampled rational waveshaper averaged with its unshaped input, a 5 Hz high-pass and a 2500 Hz
// low-pass, the blend against the clean input four samples late, a fixed three-band voicing, the
// punch and scoop switches and a 45 Hz state-variable high-pass. Gain and blend are block-rate
// smoothers from 0: until set, only the delayed clean signal passes.
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class DrovinV2KVPreamp {
public:
    DrovinV2KVPreamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    // Knobs are not clamped; NaN and infinite knobs are ignored.
    void setGain(float knob, bool immediate);
    void setBlend(float knob, bool immediate);
    void setPunch(bool on, bool immediate);
    void setScoop(bool on, bool immediate);
    void reset();

    float gainTarget() const { return gain_.getTarget(); }
    float blendTarget() const { return blend_.getTarget(); }

    static constexpr int kFactor = 3;
    static constexpr int kCleanDelay = 4;

private:
    int blockSize_;
    DrovinV2KVPunchPushbuttonFilter punch_;
    DrovinV2KVScoopPushbuttonFilter scoop_;
    StandardTaper gainTaper_;
    SmoothedValue gain_;
    SmoothedValue blend_;
    OnePoleLag inputHighPass_;
    OnePoleLag postHighPass_;
    ChamberlinSvf outputHighPass_;
    BqLpf lowPass_;
    BqTonestack voicing_;
    UpDownSampler sampler_;
    PolyShaper shaper_;
    std::array<float, kCleanDelay> ring_{};
    int ringIndex_ = 0;
    std::vector<float> clean_;
    std::vector<float> upsampled_;
    std::vector<float> shaped_;
};

// The KV form of the Drovin V2 bass amp in mono, on the KV bass chain: input level / 6.7741, the
// preamp, a three-band parametric tone stack (82 Hz, a sweepable middle from 700 Hz, 4 kHz; each knob
// -15 .. +15 dB, unclamped), the bass amps' push-pull power amp at full master and x 4.818182, the
// same block on both outputs, not inverted. There is no sag, and setMasterVolume is not implemented.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything
// is allocated at construction.
class DrovinV2KV : public StandardAmpAlgorithmInterface {
public:
    DrovinV2KV(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { chain_.preamp().setGain(value, immediate); }
    void setBlend(float value, bool immediate) override { chain_.preamp().setBlend(value, immediate); }
    // Knobs unclamped (the gains extrapolate); NaN and infinite knobs are ignored. The bands glide
    // per block either way.
    void setBass(float value, bool /*immediate*/) override { chain_.tonestack().setBass(value); }
    void setMid(float value, bool /*immediate*/) override { chain_.tonestack().setMid(value); }
    void setTreb(float value, bool /*immediate*/) override { chain_.tonestack().setTreble(value); }
    void setMidfreq(float hz, bool /*immediate*/) override { chain_.tonestack().setMidFreq(hz); }
    void setBias(float value, bool /*immediate*/) override { chain_.powerAmp().setBias(value); }
    void setPunch(bool on, bool immediate) { chain_.preamp().setPunch(on, immediate); }
    void setScoop(bool on, bool immediate) { chain_.preamp().setScoop(on, immediate); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR) { chain_.process(inL, inR, outL, outR); }
    // The chain on one block in place, scaled by the input gain first.
    void processInPlace(float* block) { chain_.processInPlace(block); }
    // The preamp, the tonestack and the power amp. The power amp's tube stages keep their coupling
    // states and the punch and scoop switches their filters' (a switch's reset ends only its fade),
    // so the amp does not come back as a fresh one; nothing else carries over.
    void reset() { chain_.reset(); }

    const DrovinV2KVPreamp& preamp() const { return chain_.preamp(); }
    // The scale process puts on the mono input: the constructor's level / 6.7741.
    float getInputScale() const { return chain_.inputScale(); }

    static constexpr float kLevelForUnitScale =
        KVBassChain<DrovinV2KVPreamp, DrovinV2KVTonestack, DrovinV2KVPowerAmp>::kLevelForUnitScale;
    static constexpr float kOutputGain = 4.818182f;

private:
    KVBassChain<DrovinV2KVPreamp, DrovinV2KVTonestack, DrovinV2KVPowerAmp> chain_;
};
