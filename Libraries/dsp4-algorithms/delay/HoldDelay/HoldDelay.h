#pragma once

#include <vector>

#include "delay/HoldDelay/HoldDelayChannel.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// Mono hold delay: both inputs summed into one line that can hold (loop) what it has, glide its
// time instead of cross-fading, and in quality mode darken (8 kHz) and quantise (12 bits) what
// enters it, so repeats get darker and grainier each pass. Both outputs carry the same signal.
// Mix follows the "t35" taper with a flat middle (dry and wet both full at 0.5). Feedback and
// mix glide once per block; the mix is held to [0, 1] and the feedback taken as it comes (a NaN
// gives 0, which would stay in a smoother for good, and an infinity is refused, the last kept; past
// 1 either way the echoes grow until they are no number, and the block then clears the line); a
// NaN, zero or negative delay gives one sample, a longer one than 2 s the line's end (an infinite
// one is the line's end itself). One owner thread; process allocates, locks and logs nothing.
class HoldDelay {
public:
    HoldDelay(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);
    void processMono(const float* in, float* out);

    void setDelayTime(float seconds, bool immediate);
    void setFeedback(float feedback, bool immediate);
    void setMix(float mix, bool immediate);
    void setGlide(bool glide) { line.setGlide(glide); }
    void setHold(int hold);
    void setQuality(bool quality);

    const XFadeDelay& getLine() const { return line; }
    float getQuantScale() const { return quantScale; }
    // The block glides of the feedback and the dry and wet gains, as they stand.
    const SmoothedValue& getFeedbackGlide() const { return feedback; }
    const SmoothedValue& getDryGlide() const { return dryGain; }
    const SmoothedValue& getWetGlide() const { return wetGain; }
    // The pre-delay low-pass's cutoff target (Hz), as the quality switch last set it.
    float getCutoffTarget() const { return cutoff.getTarget(); }
    const SVLpf& getLowPass() const { return lowPass; }

private:
    int blockSize;
    float sampleRate;
    std::vector<float> scratch;
    float lastOutput = 0.0f;
    int hold = 0;
    SmoothedValue feedback;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    MNTaper mixTaper;
    XFadeDelay line;
    bool quality = false;
    SVLpf lowPass;
    SmoothedValue cutoff;
    float quantScale;
};
