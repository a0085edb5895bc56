#pragma once

#include <array>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/common/SpringTank.h"

// What tells the two BV springs' networks apart.
struct BVSpringVoicing {
    float inputScale;                       // of inL + inR
    float lateCombGain;                     // pairB's comb share
    std::array<std::array<float, 3>, 4> eq; // {dB, Hz, Q} of the four peaking sections
    float tank1SelfGain;
    float tank1LowpassHz;
    int tank1DelaySamples;
    std::array<float, 3> tank1AllpassMs;
    float tank2LowpassHz;
    int tank2DelaySamples;
    std::array<float, 3> tank2AllpassMs;
    std::array<float, 3> combShelf; // {gainDcDb, gainNyquistDb, freqHz}
};

// The BV two-tank spring network: the stereo input summed to mono (BVSpring63 drives it through
// a soft saturator first), four peaking sections, two cross-coupled dispersion tanks (ninety
// all-passes, three short diffusers, a fixed delay and a one-pole low-pass each) and eight
// damped combs with four diffusers. Tanks and combs are mixed, shaped by the variant's output
// stage and mixed with each dry input by the engine's mix law (1 up to 0.52 from its own end,
// then "t20").
//
// The tanks' cross-coupling reads the other tank's previous block, so its loop delay is one block
// plus the tanks' own delays. The tank loop gain stays below 1 (cross-feed at most 0.71 into a
// 0.99 return, self feeds 0.04) and every comb gain at most 0.94. Built on a control thread;
// one owner thread afterwards; process allocates, locks and logs nothing.
class BVSpringReverb {
public:
    void process(float* inL, float* inR, float* outL, float* outR);

    // Mix 0..1 (clamped, a NaN as 0): dry law(1 - m), wet law(m); at once when immediate.
    void setMix(float value, bool immediate);

    struct MixGains {
        float dry;
        float wet;
    };
    // The two law values of a mix value (clamped as setMix does).
    MixGains mixGains(float value) const;
    // pairA and pairB take their built gains at once; all four mixers glide over seconds at rate.
    // Nothing calls it.
    void setMixerTime(float seconds, float rate);

    float getDryGain() const { return dryGain; }
    float getWetGain() const { return wetGain; }
    float getCrossFeed() const { return crossFeed; }
    float getCombFeedback(int comb) const { return combs.getGain(comb); }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

protected:
    BVSpringReverb(int blockSize, float sampleRate, const BVSpringVoicing& voicing);
    virtual ~BVSpringReverb() = default;

    float mixGain(float v) const { return v >= 0.52f ? 1.0f : mixTaper.calc(v / 0.52f); }
    // Once per block, before any sample.
    virtual void beginBlock() {}
    // The variant's stage on the mono input (in place), and its output stage on the late sound.
    virtual void shapeInput(float* buffer, int count) = 0;
    virtual void shapeOutput(float* buffer, int count) = 0;
    void setCombFeedback(float gain);

    int blockSize;
    float sampleRate;
    float crossFeed = 0.54f;
    DampedDelayArray combs;

private:
    BVSpringVoicing voicing;
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    FixedSampleDelay tankDelay1;
    FixedSampleDelay tankDelay2;
    std::array<BqPeak2, 4> eq;
    SpringAllpassCascade cascade1;
    SpringAllpassCascade cascade2;
    OnePoleLpf tankLowpass1;
    OnePoleLpf tankLowpass2;
    AllpassDiffuserChain tankAllpass1;
    AllpassDiffuserChain tankAllpass2;
    AllpassDiffuserChain combAllpass;
    ReverbShelf combShelf;

protected:
    SmoothedGainPair pairA;
    SmoothedGainPair pairB;
    SmoothedGainPair outMixL;
    SmoothedGainPair outMixR;
    StandardTaper mixTaper;

private:
    std::vector<float> eqBuf;
    std::vector<float> inBuf;
    std::vector<float> tank1Out;
    std::vector<float> tank2Out;
    std::vector<float> tankBuf;
    std::vector<float> lateBuf;
    std::vector<float> combIn;
    std::vector<float> dryL;
    std::vector<float> dryR;
};
