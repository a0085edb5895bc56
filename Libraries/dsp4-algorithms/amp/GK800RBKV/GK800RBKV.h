#pragma once

#include <vector>

#include "amp/common/GK800RBPreampSpline.h"
#include "amp/common/PushbuttonBiquad.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/KestrilTonestacks.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The lo-cut switch of the KV preamp: a 55 Hz state-variable high-pass, Q 0.25.
using GK800RBKVLoCutPushbuttonFilter = PushbuttonHighPass;

// The mid-contour switch of the KV preamp: +2.5 dB at 50 Hz (Q 0.277), -11 dB at 600 Hz (Q 0.6) and
// +3 dB at 6400 Hz (Q 0.399) in series.
class GK800RBKVMidContourPushbuttonFilter : public PushbuttonFilter {
public:
    GK800RBKVMidContourPushbuttonFilter(int blockSize, float sampleRate);

private:
    class Filter : public IFilter {
    public:
        Filter(int blockSize, float sampleRate);
        void process(float* block) override;

    private:
        int blockSize_;
        BqPeak low_;
        BqPeak mid_;
        BqPeak high_;
    };
    Filter filter_;
};

// The KV preamp: the two switches, a gain-dependent three-band tone (table B, or table A with the
// hi boost on, cross-faded by a 3.2 ms block-rate smoother), the boost (0.2 .. 1, "t10") into the
// preamp curve at three times the base rate, and a 5 Hz DC blocker.
class GK800RBKVPreamp {
public:
    GK800RBKVPreamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    void setGain(float value, bool immediate);
    void setBoost(float value, bool immediate);
    void setHiBoost(bool on, bool immediate);
    void setLoCut(bool on, bool immediate);
    void setMidContour(bool on, bool immediate);
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    float sampleRate_;
    GK800RBKVLoCutPushbuttonFilter loCut_;
    GK800RBKVMidContourPushbuttonFilter midContour_;
    SmoothedValue hiBoost_;
    StandardTaper boostTaper_;
    SmoothedValue boost_;
    UpDownSampler sampler_;
    OnePoleLag dcBlocker_;
    OneDli toneA_;
    OneDli toneB_;
    GK800RBPreampSpline spline_;
    std::vector<float> copy_;
    std::vector<float> oversampled_;
};

// The GK800RB bass head as its KV unit plays it: the KV preamp, the parametric tonestack (82 Hz,
// a settable middle, 4 kHz; -15 .. +15 dB each), the bass power amp at a fixed master volume with
// its bias control, and the output scale. Mono on the inputs' mean; both outputs equal, not
// inverted.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction.
class GK800RBKV : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    GK800RBKV(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setMidfreq(float hz, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setBoost(float value, bool immediate);
    // Any value but 0 is on.
    void setHiBoost(float value, bool immediate);
    void setLoCut(bool on, bool immediate);
    void setMidContour(bool on, bool immediate);

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One block in place: input gain, preamp, tonestack, power amp, output scale.
    void processInPlace(float* block);
    void reset();

private:
    int blockSize_;
    float inputGain_;
    GK800RBKVPreamp preamp_;
    GK800RBKVTonestack tonestack_;
    GK800RBKVPowerAmp powerAmp_;
    std::vector<float> work_;
};
