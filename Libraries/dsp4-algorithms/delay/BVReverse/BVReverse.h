#pragma once

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/common/SeamlessTimeChange.h"

// A reverse delay: one line, read by a pointer that runs backwards through it in segments of half
// the delay time, each segment faded in and out over 5 ms, so that every segment plays backwards
// the half delay time of input before its start. A forward tap at the delay time can be blended
// in (lowering the reversed level to 0.831 at full forward level) and alone feeds the feedback,
// through a high cut (1800 Hz..20 kHz) and a low cut (520 Hz..10 Hz). The inputs are summed to
// mono; the wet signal goes to both outputs.
//
// The delay time is held to 30 ms..1.5 s (a NaN is the shortest), the feedback to -1..1 (past it the
// echoes grow without bound), mix and forward level to 0..1 (a NaN refused); the cut gains go on along
// their laws (the cut corners down to 0 Hz), a value whose law is no finite number refused. The
// controls glide once per block, the line length per sample over 80 ms. A seamless time change fades
// the wet path out over 10 ms, empties the line 1024 cells a sample while only the dry signal passes,
// and fades it in at the new time.
//
// The line (1.5 s) is allocated by the constructor, on the owning unit's worker thread; the
// setters and process run on one owner thread and allocate, lock and log nothing.
class BVReverse {
public:
    static constexpr unsigned kClearChunk = 1024;
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.5f;

    BVReverse(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setFeedback(float value, bool immediate);
    void setWetDryMix(float mix, bool immediate);
    void setFwdLevel(float value, bool immediate);
    // -40..0: the low cut from 520 Hz down to 10 Hz.
    void setLowShelfGain(float dB);
    // -40..0: the high cut from 1800 Hz up to 20 kHz.
    void setHighShelfGain(float dB);
    // The input level is fixed.
    void setInputLevel(float, bool) {}

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    float getTargetLengthSamples() const { return length.getTarget(); }
    int getSegmentEnd() const { return segmentEnd; }
    float getMixTarget() const { return mix.getTarget(); }
    float getForwardLevelTarget() const { return forwardLevel.getTarget(); }
    float getReverseLevelTarget() const { return reverseLevel.getTarget(); }
    float getLowCutTargetHz() const { return lowCutHz.getTarget(); }
    float getHighCutTargetHz() const { return highCutHz.getTarget(); }
    // The smoothers: the length a step a sample, the others a step a block.
    const SmoothedValue& getLengthSmoother() const { return length; }
    const SmoothedValue& getFeedbackSmoother() const { return feedback; }
    const SmoothedValue& getMixSmoother() const { return mix; }
    const SmoothedValue& getForwardLevelSmoother() const { return forwardLevel; }
    const SmoothedValue& getReverseLevelSmoother() const { return reverseLevel; }
    const SmoothedValue& getLowCutSmoother() const { return lowCutHz; }
    const SmoothedValue& getHighCutSmoother() const { return highCutHz; }
    const LinearRamp& getSegmentRamp() const { return segmentRamp; }
    // The change state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getSeamlessPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }
    std::size_t getLineBufferSize() const { return bufferSize; }

private:
    void applyLength(float seconds, bool immediate);

    float sampleRate;
    int blockSize;
    FractionalDelay line;
    SmoothedValue length;
    SmoothedValue feedback;
    SmoothedValue mix;
    MNTaper mixTaper;
    SmoothedValue forwardLevel;
    StandardTaper forwardTaper;
    StandardTaper reverseTaper;
    SmoothedValue reverseLevel;
    float reverseDistance = 0.0f;
    int segmentEnd;
    float crossfadeSec = 0.01f;
    LinearRamp segmentRamp;
    SmoothedValue lowCutHz;
    SmoothedValue highCutHz;
    StandardTaper lowCutTaper;
    StandardTaper highCutTaper;
    OnePoleHpf lowCut;
    OnePoleLpfWithZero highCut;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned bufferSize;
    unsigned clearChunk = kClearChunk;
};
