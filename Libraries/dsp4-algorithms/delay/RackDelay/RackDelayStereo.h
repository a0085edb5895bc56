#pragma once

#include <vector>

#include "delay/RackDelay/RackDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The stereo rack delay: two RackDelay channels on shared controls (each with its own time) and a
// routing of their inputs and repeats in five modes: 0 "Parallel" (each side its own), 1 "Prime"
// (both repeat the mean of the two), 2 "CrissCross" (each repeats the other), 3 "Series" (the left
// delays the summed input, the right delays the left), 4 "PingPong" (the summed input enters the
// left and the repeats alternate sides). The routed repeats carry the feedback gain and each channel
// applies it again, so one pass around the loop has about the square of the tapered feedback. The
// stereo object has its own dry/wet mix; the channels' mixes are not used.
//
// Built by the owning unit on its worker thread; setters and process run on the audio thread and
// allocate, lock and log nothing.
class RackDelayStereo {
public:
    RackDelayStereo(int blockSize, float sampleRate);

    void setDelayTimeLeft(float seconds, bool immediate) { left_.setDelayTime(seconds, immediate); }
    void setDelayTimeRight(float seconds, bool immediate) { right_.setDelayTime(seconds, immediate); }
    void setTimeScale(float factor, bool immediate);
    void setDepth(float x, bool immediate);
    void setRate(float x, bool immediate);
    void setDiffusion(float x, bool immediate);
    void setModType(int type);
    void setMultiply(int mode);
    void setHiCut(int on);
    void setFBInv(int on);
    void setDlyInv(int on);
    void setHold(int hold);
    void setFeedback(float x, bool immediate);
    void setMix(float x, bool immediate);
    // 1 to 4 as above; anything else is 0 "Parallel".
    void setStereoMode(int mode) { stereoMode_ = mode >= 1 && mode <= 4 ? mode : 0; }

    // One block of blockSize samples per buffer (the outputs may equal the inputs).
    void process(float* inL, float* inR, float* outL, float* outR);

    float getFeedbackGain() const { return feedbackGain_; }
    int getStereoMode() const { return stereoMode_; }
    // The stereo mix's block-rate glides as they stand.
    float getDry() const { return dry_.getCurrent(); }
    float getWet() const { return wet_.getCurrent(); }
    const RackDelay& getLeft() const { return left_; }
    const RackDelay& getRight() const { return right_; }

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    std::vector<float> routedL_;
    std::vector<float> routedR_;
    std::vector<float> inputL_;
    std::vector<float> inputR_;
    std::vector<float> wetL_;
    std::vector<float> wetR_;
    std::vector<float> previousL_;
    std::vector<float> previousR_;
    float feedbackGain_ = 0.0f;
    TaperPiecewiseLinear feedbackTaper_;
    RackDelay left_;
    RackDelay right_;
    int stereoMode_ = 0;
    SmoothedValue dry_;
    SmoothedValue wet_;
    MNTaper mixTaper_;
};
