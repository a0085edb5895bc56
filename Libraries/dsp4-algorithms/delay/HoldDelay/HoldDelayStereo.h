#pragma once

#include "delay/HoldDelay/HoldDelayChannel.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// Stereo hold delay: the hold delay (HoldDelay.h) with one line a side and its own time (5 ms to
// 2 s, NaN gives 5 ms), the other controls shared. One owner thread; process allocates, locks
// and logs nothing.
class HoldDelayStereo {
public:
    HoldDelayStereo(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);

    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    void setFeedback(float feedback, bool immediate);
    void setMix(float mix, bool immediate);
    void setGlide(bool glide);
    void setHold(int hold);
    void setQuality(bool quality);

    const XFadeDelay& getLeftLine() const { return lineLeft; }
    const XFadeDelay& getRightLine() const { return lineRight; }
    const SVLpf& getLeftLowPass() const { return lowPassLeft; }
    const SVLpf& getRightLowPass() const { return lowPassRight; }
    float getCutoffTarget() const { return cutoff.getTarget(); }
    float getQuantScale() const { return quantScale; }
    // The block glides of the feedback and the dry and wet gains, as they stand.
    const SmoothedValue& getFeedbackGlide() const { return feedback; }
    const SmoothedValue& getDryGlide() const { return dryGain; }
    const SmoothedValue& getWetGlide() const { return wetGain; }

private:
    int blockSize;
    float sampleRate;
    float lastOutputLeft = 0.0f;
    float lastOutputRight = 0.0f;
    int hold = 0;
    SmoothedValue feedback;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    MNTaper mixTaper;
    XFadeDelay lineLeft;
    XFadeDelay lineRight;
    bool quality = false;
    SVLpf lowPassLeft;
    SVLpf lowPassRight;
    SmoothedValue cutoff;
    float quantScale;
};
