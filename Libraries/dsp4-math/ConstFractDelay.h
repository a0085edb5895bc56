#pragma once

#include <vector>

// Multi-tap delay line with constant taps. Each tap reads with first-order all-pass
// interpolation whose coefficient is the fractional part ceil(d) - d of its delay d (in
// samples), so an integer delay is exact and a fractional one lies between its two neighbours
// with a flat magnitude response. The sum of the weighted taps is the line's output and, scaled by
// the feedback, is added to the input that is written.
//
// The ring holds n + 3 samples for a maximum delay of n = ceil(maxDelayMs·fs/1000) samples; the
// three extra samples are the interpolation margin. Constructors and setters are control rate
// (they may log); process() is per sample and allocates, locks and logs nothing.
class ConstFractDelay {
public:
    static constexpr int kExtraInterpSamples = 3;

    ConstFractDelay(const std::vector<float>& tapDelaysMs, const std::vector<float>& tapGains, float maxDelayMs,
                    float feedback, float sampleRate);
    ConstFractDelay(const float* tapDelaysMs, const float* tapGains, int tapCount, float maxDelayMs, float feedback,
                    float sampleRate);

    // One sample through every tap; returns the weighted sum of the taps.
    float process(float x) { return process(x, nullptr); }
    // The same step, also writing each tap's weighted output to tapOutputs[tap] (when not null).
    float process(float x, float* tapOutputs);

    void setTapDelay(float ms, int tapIndex, float sampleRate);
    // The tap's whole-sample delay in ms (0 for an index out of range).
    float getTapDelay(int tapIndex, float sampleRate) const;

    // |g| > 1 would make the line ring up without bound: logged and replaced by 0.
    void setFeedback(float g);
    float getFeedback() const { return feedback_; }

    int getTapCount() const { return static_cast<int>(taps_.size()); }
    // What the tap gave in the last process(), its gain applied; the index is the caller's to check.
    float getTapOutput(int tapIndex) const {
        const Tap& tap = taps_[static_cast<std::size_t>(tapIndex)];
        return tap.output * tap.gain;
    }

    // Silences the ring and the taps' interpolation state.
    void clear();

private:
    struct Tap {
        int readIndex;
        float weight; // 1 - (ceil(d) - d)
        float gain;
        float output;
    };

    void init(const float* tapDelaysMs, const float* tapGains, int tapCount, float maxDelayMs, float feedback,
              float sampleRate);
    int maxDelaySamples() const { return size_ - kExtraInterpSamples; }
    bool checkTapIndex(int tapIndex) const;

    std::vector<float> buffer_;
    int size_ = 0;
    int writeIndex_ = 0;
    std::vector<Tap> taps_;
    float feedback_ = 0.0f;
};
