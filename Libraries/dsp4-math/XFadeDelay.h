#pragma once

#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoSineSync.h"
#include "dsp4-math/LfoTriangleContinuous.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomGlide.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// Delay whose length changes without clicks, with modulation and a hold (freeze) loop.
//
// Modes: 0 cross-fade (a new delay is reached by a linear cross-fade of floor(fs·crossfadeSec)
// samples between the old and the new read position), 1 glide (the delay follows a smoother: tape
// style pitch bend), 2 held (the last floor(delay) samples of input loop; the line is fed silence).
// The modulation (sine, triangle, smoothed square or random glide, times a depth in samples) is
// added to the read delay. Releasing a hold either lets the loop finish its pass and fade out in
// the last 10 ms (release style > 0) or cross-fades it into the live delay over 10 ms.
//
// Construction allocates; setters run at control rate; process() is per sample and allocates,
// locks and logs nothing.
class XFadeDelay {
public:
    enum Mode { kCrossfade = 0, kGlide = 1, kHeld = 2 };
    enum ModShape { kModSine = 0, kModTriangle = 1, kModSquare = 2, kModRandom = 3 };

    XFadeDelay(int blockSize, float sampleRate, int maxDelaySamples, float crossfadeSec, float smoothingSec,
               float maxDepthSec, float minRateHz, float maxRateHz);

    // d <= 0 becomes 1 sample.
    void setDelay(float samples, bool immediate);
    // 1 holds, 0 releases; anything else logs "Invalid hold set" and changes nothing.
    void setHold(int mode);
    // true: glide mode; false: cross-fade mode, with a cross-fade pending when target and current
    // differ; ignored while held. The mode and shape setters keep the line's own names (setGlide,
    // setModShape), which some of its owners know as setSmoothMode(0/1) and setModulationShape.
    void setGlide(bool glide);
    void setReleaseStyle(float style) { releaseStyle_ = style; }
    // The owner's feedback amount, which is the release style: with feedback above 0 a released
    // loop finishes its pass, without it the loop cross-fades out in 10 ms. The owner still
    // feeds its own feedback into the input.
    void setFeedback(float amount) { setReleaseStyle(amount); }
    // 0 sine, 1 triangle, 2 smoothed square, 3 random glide; other values are ignored.
    void setModShape(int shape);
    void setModRate(float knob);
    void setModRateHz(float hz);
    void setModDepth(float amount) { depth_ = maxDepthSamples_ * amount; }

    float process(float x);
    // Silences the line and its capture ring (every stored sample to 0); delays, modes and the
    // modulation stay. For an owner whose feedback has driven the stored samples past a number.
    void clearSamples();

    int getMode() const { return mode_; }
    float getCurrentDelay() const { return currentDelay_; }
    // The modulation rate in Hz as held to the line's range, and the depth in samples.
    float getModRateHz() const { return rate_; }
    float getModDepthSamples() const { return depth_; }
    int getModShape() const { return modShape_; }
    float getMaxDelay() const { return maxDelay_; }
    int getCrossfadeLength() const { return crossfadeLength_; }
    // The glide mode's one-pole weight on the requested delay per sample.
    float getGlideInputWeight() const { return delaySmoother_.getInputWeight(); }
    float getMaxDepthSamples() const { return maxDepthSamples_; }

private:
    float nextModulation();
    float readDelayFor(float modulation) const;
    float processLive(float input);
    float processHeld();
    float playLoop(float modulation);
    void startCrossfade(float to);
    void finishCrossfade();
    void applyModRate(float hz);
    int wrapRing(long long index) const;

    float maxDelay_;
    FractionalDelay line_;

    float currentDelay_ = 1.0f;
    float nextDelay_ = 1.0f;
    float previousDelay_ = 1.0f;
    float targetDelay_ = 1.0f;
    float lastReadDelay_ = 1.0f; // read delay of the last sample before a cross-fade

    float crossfadePosition_ = 0.0f;
    float crossfadeIncrement_;
    int crossfadeLength_;      // samples
    int crossfadeSamples_ = 0; // samples of the running cross-fade so far
    bool crossfading_ = false;
    int mode_ = kCrossfade;
    int modeBeforeHold_ = kCrossfade;

    // Capture ring: every input sample of modes 0 and 1, the source of the hold loop.
    ZeroedArray<float> ring_;
    int ringIndex_ = 0;

    // Carries the delay in glide mode. It is the delay's only smoother: no step reads a second,
    // 10 ms one, so none is kept.
    SmoothedValue delaySmoother_;

    LfoSine sine_;
    LfoTriangleContinuous triangle_;
    LfoSquareSync square_;
    OnePoleLpf squareSmoother_;
    RandomGlide random_;
    float minRate_;
    float maxRate_;
    float maxDepthSamples_;
    float depth_ = 0.0f; // samples
    float rate_;
    int modShape_ = kModSine;
    float lastModulation_ = 0.0f;

    // Hold loop.
    int loopStart_ = 0;
    int loopLength_ = 1;
    float loopPosition_ = 0.0f;
    float loopStep_ = 1.0f;
    int seamCounter_ = 0;
    float holdFadeGain_ = 1.0f;

    // Release of a hold.
    bool releasing_ = false;
    float releaseLength_ = 0.0f;
    int releaseCounter_ = 0;
    float liveGain_ = 1.0f;
    float loopGain_ = 0.0f;
    float releaseStyle_ = 0.0f;

    int fadeLength_; // 10 ms in samples
    float fadeStep_; // 1/(0.01·fs)
};
