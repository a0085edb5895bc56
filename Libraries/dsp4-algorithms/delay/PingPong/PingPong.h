#pragma once

#include <cstddef>
#include <vector>

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Ping-pong delay core: taps on one line fed with the mono sum of the inputs, each tap read
// through a first-order allpass interpolator and weighted by its own left and right gain. A sine
// LFO at half the inverse of the delay pans the summed taps, so successive repeats land on
// alternate sides; with stereo depth 1 it swings over 0.5 ± 1, one side inverted at the ends.
// The summed taps feed back through a one-pole low-pass (5000 Hz to start with).
//
// Levels, feedback, input gain and stereo depth glide once per block (0.02 s); each tap's delay
// glides per sample (a 2 Hz one-pole). The line holds the longest delay given at construction and
// is never resized: a longer setter time is clamped to it without a record, a NaN, zero or negative
// one gives one sample (a positive one under a sample is taken). The gain list holds the left gain
// of tap i at i and its right gain at i + 1 (right for the single tap in use). One owner thread;
// process allocates, locks and logs nothing.
class PingPong {
public:
    PingPong(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
             int blockSize, float sampleRate);

    // [inLeft, inLeftEnd) with the other buffers as start pointers; outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    void setDelayTime(int tap, float seconds);
    float setDryLevel(float dB, bool immediate); // returns the linear gain
    float setWetLevel(float dB, bool immediate);
    // Feedback and stereo depth are knobs, held to 0..1 (a NaN is 0); the feedback is shared by the
    // taps, x / number of taps each.
    void setFeedback(float x, bool immediate);
    void setInputGain(float x, bool immediate);
    void setStereoDepth(float x);
    void setFeedbackCutoff(float hz);
    void reset();

    float getDelayTime(int tap) const;
    float getDryLevel() const;
    float getWetLevel() const;
    float getFeedback() const { return feedback.getCurrent() * static_cast<float>(numTaps); }
    float getInputGain() const { return inputGain.getCurrent(); }
    float getStereoDepth() const { return stereoDepth.getCurrent(); }
    float getPanFrequency() const { return panLfo.getFreq(); }
    float getPanPhase() const { return panLfo.getPhase(); } // degrees, as built
    // The line's length in samples, a tap's current (gliding) delay in samples and the feedback
    // low-pass's pole.
    int getLineLength() const { return length; }
    float getCurrentDelaySamples(int tap) const;
    float getFeedbackPole() const { return feedbackLpf.getFeedbackWeight(); }
    // The block-rate smoothers: 0 wet gain, 1 dry gain, 2 feedback, 3 input gain, 4 stereo depth.
    const SmoothedValue& getSmoother(int which) const {
        return which == 0 ? wetGain : which == 1 ? dryGain : which == 2 ? feedback : which == 3 ? inputGain : stereoDepth;
    }

private:
    // The tap's index: one beyond the last is logged with message and the last tap used.
    std::size_t tapIndex(int tap, const char* message) const;
    // Once per sample, before the taps are read, with w the write position: each tap's current
    // delay d glides one step towards its target, d += (target - d) * glide; with c = ceil(d) its
    // read position becomes w + (int)(len - c) when d > w, else w - c, and its fraction c - d. The
    // block passes delayGlide, length and the tap count it holds in locals.
    inline void updateTaps(int w, float glide, int len, std::size_t tapCount);
    // The per-sample steps of process over count samples with the block's gains; kOneTap: the
    // single tap the wrapper configures, its tap loops known to run once.
    template <bool kOneTap>
    void runSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, float dry,
                    float wet, float fb, float in);

    OnePoleLpf feedbackLpf;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    SmoothedValue stereoDepth;
    float sampleRate;
    int numTaps;
    std::vector<float> fraction;
    std::vector<float> allpass;
    // Read and write positions are indices into the line: they mark the places a pointer into it
    // would, and an index wraps by a compare with the length. Indices rather than pointers because
    // the core is a value member that its owners may copy: a copied pointer would go on pointing
    // into the source's line (and dangle once it is gone), where a copied index reads its own.
    std::vector<int> readPosition;
    std::vector<float> leftGain;
    std::vector<float> rightGain;
    std::vector<float> targetDelay;
    std::vector<float> currentDelay;
    std::vector<float> line;
    int writePosition;
    int length;
    float maxDelaySamples;
    LfoSine panLfo;
    float delayGlide;
};
