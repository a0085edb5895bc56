#pragma once

#include <vector>

#include "dist/Marrek/MarrekStages.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The Marrek two-channel distortion: an op-amp input stage feeds channels A and B ("gaina", "tonea",
// "gainb", "toneb"), in series (A into B, "blendmode" on) or side by side mixed by "blendamount" (0
// channel A, 1 channel B); then the switchable bass boost ("bassboostmode"), a low-mid peak at 150 Hz
// (+7 dB in series, flat side by side), a 15.9 Hz DC blocker and the level ("level": 0.0001, 0.07079
// at 0.5, 1). The output is inverted.
//
// Silent until the level is first set (its smoother starts at 0); side by side until the blend mode
// is first set. The channel gains are held to their minimum and 0.9999 (a NaN as the minimum); the
// level and the channels' tapers hold their knobs to 0..1 where they read them (a NaN as 0); the tones
// and the blend amount are applied as they come, outside 0..1 too (a NaN or infinity as the nearer
// end of 0..1). Blend and level glide in block steps. A block whose cross-fade overflowed clears the
// stages after it.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing.
class Marrek {
public:
    Marrek(int blockSize, float sampleRate);

    void setToneA(float knob, bool immediate);
    void setGainA(float knob, bool immediate);
    void setToneB(float knob, bool immediate);
    void setGainB(float knob, bool immediate);
    void setBlendAmount(float value, bool immediate);
    void setLevel(float knob, bool immediate);
    void setBlendMode(bool series);
    void setBassBoostMode(bool on);

    float* getInputBuffer() { return inputBuffer.data(); }
    // What the blend mode set: the two channels' inner gains and the low-mid peak after them.
    float getStageGainA() const { return channelA.getStageGain(); }
    float getStageGainB() const { return channelB.getStageGain(); }
    const BqPeak& getLowMid() const { return lowMid; }
    // One block of the construction block size; out may be in.
    void process(const float* in, float* out);

    // Read-backs: the two channels and the DC blocker as last set (the low-mid peak above).
    const MarrekStageA& getChannelA() const { return channelA; }
    const MarrekStageB& getChannelB() const { return channelB; }
    MarrekStageA& getChannelA() { return channelA; }
    MarrekStageB& getChannelB() { return channelB; }
    const OnePoleLag& getDcBlocker() const { return dcBlocker; }
    // The blend and level glides, one step a block.
    const SmoothedValue& getBlendSmoother() const { return blend; }
    const SmoothedValue& getLevelSmoother() const { return level; }

private:
    float sampleRate;
    int blockSize;
    SmoothedValue blend;
    SmoothedValue level;
    MarrekInputStage inputStage;
    MarrekStageA channelA;
    std::vector<float> channelBBuffer;
    MarrekStageB channelB;
    BqPeak lowMid;
    MarrekBassBoostStage bassBoost;
    OnePoleLag dcBlocker;
    TaperPiecewiseLinear levelTaper;
    std::vector<float> inputBuffer;
    bool parallel = true;
};
