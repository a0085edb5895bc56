#pragma once

#include <vector>

// Multi-tap delay line with constant taps. The sum of the weighted taps is the line's output and,
// scaled by the feedback, is added to the input that is written. Two ways to read a tap of d
// samples (weight w = 1 - (ceil(d) - d) on the later of its two samples):
// - processSample, one sample: first-order all-pass interpolation with coefficient ceil(d) - d,
//   so an integer delay is exact and a fractional one lies between its two neighbours with a
//   flat magnitude response;
// - process, a block (the reverbs' early reflections): linear interpolation between the two
//   samples, read before the new one is written, so the tap sounds 2·ceil(d) - d - 1 samples late
//   (d - 1 for a whole d): 10.3 samples give 0.3 at 10 and 0.7 at 11.
// Both leave each tap's last value for getTapOutput; a line is driven by one of them.
//
// The ring holds n + 3 samples for a maximum delay of n = ceil(maxDelayMs·fs/1000) samples; the
// three extra samples are the interpolation margin. Constructors and setters are control rate
// (they may log); process and processSample allocate, lock and log nothing.
class ConstFractDelay {
public:
    static constexpr int kExtraInterpSamples = 3;

    ConstFractDelay(const std::vector<float>& tapDelaysMs, const std::vector<float>& tapGains, float maxDelayMs,
                    float feedback, float sampleRate);
    ConstFractDelay(const float* tapDelaysMs, const float* tapGains, int tapCount, float maxDelayMs, float feedback,
                    float sampleRate);

    // [first, last) through every linearly interpolated tap into out, one output per input;
    // out may be first.
    void process(const float* first, const float* last, float* out);

    // One sample through every all-pass interpolated tap; returns the weighted sum of the taps.
    float processSample(float x) { return processSample(x, nullptr); }
    // The same step, also writing each tap's weighted output to tapOutputs[tap] (when not null).
    float processSample(float x, float* tapOutputs);

    void setTapDelay(float ms, int tapIndex, float sampleRate);
    // The tap's whole-sample delay in ms (0 for an index out of range).
    float getTapDelay(int tapIndex, float sampleRate) const;

    // |g| > 1 would make the line ring up without bound: logged and replaced by 0.
    void setFeedback(float g);
    float getFeedback() const { return feedback_; }

    int getTapCount() const { return static_cast<int>(taps_.size()); }
    // What the tap gave in the last step, its gain applied; the index is the caller's to check.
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
