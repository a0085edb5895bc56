#pragma once

#include "delay/MemoryMan/MemoryManChannel.h"
#include "delay/common/SeamlessTimeChange.h"

// The Memory Man in stereo: two lines, left input to left output and right to right, with one
// set of controls and a delay time (clock) a side. Both sweeps run at the same rate and depth,
// each around its own side's clock. A seamless time change fades both sides out over 10 ms,
// empties both lines at once, moves both times and fades them in.
//
// Built by the owning unit on its worker thread; setters and process run on the audio thread
// and allocate, lock and log nothing.
class MemoryManStereo : public MemoryManControls<MemoryManStereo> {
public:
    MemoryManStereo(int blockSize, float sampleRate);

    void setDelayTimeLeft(float seconds, bool immediate) { leftClockRate.setTarget(clockFor(seconds), immediate); }
    void setDelayTimeRight(float seconds, bool immediate) { rightClockRate.setTarget(clockFor(seconds), immediate); }
    // Both pending times, then the fade-out begins; both sides take their new times together when
    // it ends. The mono form's name with a time a side: the stereo unit's seamless tempo call and the
    // delay family's other stereo forms reach it as setDelayTimeSeamless(left, right).
    void setDelayTimeSeamless(float leftSeconds, float rightSeconds);

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    float getLeftClockTarget() const { return leftClockRate.getTarget(); }
    float getRightClockTarget() const { return rightClockRate.getTarget(); }
    // The glides as they stand: level, blend, feedback, sweep rate (Hz), depth, hiss and each side's
    // clock centre (Hz).
    float getLevelNow() const { return level.getCurrent(); }
    float getBlendNow() const { return blend.getCurrent(); }
    float getFeedbackNow() const { return feedback.getCurrent(); }
    float getLfoRateNow() const { return lfoRate.getCurrent(); }
    float getDepthNow() const { return depth.getCurrent(); }
    float getNoiseNow() const { return noise.getCurrent(); }
    float getLeftClockNow() const { return leftClockRate.getCurrent(); }
    float getRightClockNow() const { return rightClockRate.getCurrent(); }
    // Where the tapered controls are heading.
    float getFeedbackTarget() const { return feedback.getTarget(); }
    float getDepthTarget() const { return depth.getTarget(); }
    SeamlessTimeChange::Phase getSeamlessPhase() const { return seamlessPhase(); }

private:
    friend class MemoryManControls<MemoryManStereo>;

    // One side's copy of each per-channel element, in the mono form's order.
    struct Side {
        Side(int blockSize, float sampleRate);

        float lastFeedback = 0.0f;
        float lastCompressed = 0.0f;
        OnePoleLpf inputLowPass;
        OnePoleLag inputLag;
        OnePoleLpf compressorEnvelope;
        MemoryManBandPass inputBandPass;
        LfoTriangle lfo;
        BbdDelay line;
        MemoryManBandPass outputBandPass;
        OnePoleLag outputLag;
        OnePoleLpf expanderEnvelope;
        OnePoleLpf feedbackLowPass;
    };

    [[maybe_unused]] float sampleRate;
    int blockSize;
    SmoothedValue blend;
    SmoothedValue level;
    SmoothedValue feedback;
    SmoothedValue lfoRate;
    SmoothedValue depth;
    SmoothedValue leftClockRate;
    SmoothedValue rightClockRate;
    SmoothedValue noise;
    StandardTaper levelTaper;
    StandardTaper feedbackTaper;
    StandardTaper depthTaper;
    Side left;
    Side right;
    // The seamless time change: 0 running, 1 fading out, 2 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float ramp = 0.0f;
    float rampStep;
    float pendingLeftSec = 0.0f;
    float pendingRightSec = 0.0f;
};
