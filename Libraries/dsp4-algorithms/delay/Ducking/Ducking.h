#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Ducking delay core: taps on one line fed with the mono sum of the inputs, each with a left and
// a right gain, the summed taps fed back through a 2000 Hz low-pass. A side-chain envelope
// (1000 Hz low-pass, 10 ms attack of at most 0.2 a step, adjustable release) lowers what reaches
// the outputs, down to 0.005995 (−44.4 dB) at full level; the repeats in the line stay at full
// level. The gain list holds the left gain of tap i at i and its right gain at i + 1.
//
// Levels, feedback and input gain glide once per block (0.02 s, at the block rate
// sampleRate/blockSize); the taps glide per sample (a 2 Hz one-pole). process runs as many samples
// as it is given, whatever the block size, so a block size below 1 is taken as 1 for that rate: 0
// would hold the smoothers at their first values for good and a negative one make them grow
// without bound. The line holds the longest delay given at construction and is never resized:
// a longer setter time is clamped to it, a NaN, zero or negative one gives one sample (a positive
// one under a sample is taken), as the taps built from the list do. One owner thread; process
// allocates, locks and logs nothing.
class Ducking {
public:
    Ducking(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
            float detectorGainDb, float sampleRate, int blockSize);

    // [inLeft, inLeftEnd) with the other buffers as start pointers; outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, const float* sideChain,
                 float* outLeft, float* outRight);

    void setDelayTime(int tap, float seconds, bool immediate);
    float setWetLevel(float dB, bool immediate); // returns the linear gain
    float setDryLevel(float dB, bool immediate);
    void setFeedback(float x, bool immediate); // x / (2 · number of taps) a tap
    void setInputGain(float x, bool immediate);
    void setFeedbackCutoff(float hz) { feedbackLpf.setFreqFast(hz); }
    void setRelease(float seconds);
    void setSensitivity(float dB); // limited to 0 dB
    void setDetectorGain(float dB);
    void setTapGain(int channel, int tap, float value);
    void reset();

    float getDelayTime(int tap) const;
    float getWetLevel() const;
    float getDryLevel() const;
    float getSensitivity() const { return 20.0f * std::log10(sensitivity); }
    float getDetectorGain() const { return 20.0f * std::log10(detectorGain); }
    float getFeedback() const { return feedback.getCurrent() * 2.0f * static_cast<float>(numTaps); }
    float getInputGain() const { return inputGain.getCurrent(); }
    float getRelease() const;
    float getEnvelope() const { return envelope; }

private:
    // The per-sample glide of every tap's delay and its read position.
    void updateTaps();
    // The taps' reads weighted by their gains (after updateTaps).
    void readTaps(float& sumL, float& sumR);
    // A tap index held to the last tap, logged with message beyond it.
    std::size_t tapIndex(int tap, const char* message) const;

    OnePoleLpf feedbackLpf;
    OnePoleLpf detectorLpf;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    float detectorScale = 128.0f;
    float envelope = 0.0f;
    float sampleRate;
    float attackCoef;
    float releaseCoef;
    float duckFloor = 0.001f;
    float duckDepth = 0.005f;
    float sensitivity;
    float detectorGain;
    float delayGlide; // one-pole coefficient of every tap's 2 Hz delay glide
    int numTaps;
    // Per tap: the allpass interpolator's fraction and memory, the read position, the left and
    // right gains and the target and current delays (samples).
    std::vector<float> fraction;
    std::vector<float> allpass;
    std::vector<int> readPosition;
    std::vector<float> gains[2];
    std::vector<float> delays[2];
    std::vector<float> line;
    int writePosition;
    float maxDelaySamples;
};

// Block helpers of the ducking core's kind, for side-chain work over a block (count samples).
namespace ducking {
// A peak follower: |x|·gain followed with the attack coefficient while it rises and the release
// coefficient while it falls, the level held to at most ceiling; state carries it across blocks.
void followPeaks(const float* in, float* out, int count, float gain, float attackCoef, float releaseCoef,
                 float ceiling, float& state);
// dst = k·src.
void scale(const float* src, float* dst, int count, float k);
// dst += k·src.
void scaleAdd(const float* src, float* dst, int count, float k);
} // namespace ducking
