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

    int getTapCount() const { return numTaps_; }
    // The ring's length in samples (the maximum delay and the interpolation margin).
    int getBufferSize() const { return bufferSize_; }
    // What the tap gave in the last step, its gain applied; the index is the caller's to check.
    float getTapOutput(int tapIndex) const {
        const auto tap = static_cast<std::size_t>(tapIndex);
        return tapOut_[tap] * gains_[tap];
    }

    // Silences the ring and the taps' interpolation state.
    void clear();

private:
    void init(const float* tapDelaysMs, const float* tapGains, int tapCount, float maxDelayMs, float feedback,
              float sampleRate);
    int maxDelaySamples() const { return bufferSize_ - kExtraInterpSamples; }
    bool checkTapIndex(int tapIndex) const;

    // The line's record, in its order; the per-tap values are lists indexed by tap.
    std::vector<float> buffer_;
    int bufferSize_ = 0;
    std::vector<int> readIndex_; // the older of the two samples each tap interpolates
    std::vector<float> frac_;    // the weight of the later sample, 1 - (ceil(d) - d)
    int writeIndex_ = 0;
    std::vector<float> gains_;
    float feedback_ = 0.0f;
    int numTaps_ = 0;
    std::vector<float> tapOut_; // each tap's last interpolated value, before its gain
};

// Inline: the callers run it once a sample. Like process, it works on local copies of the line's
// pointers and positions.
inline float ConstFractDelay::processSample(float x, float* tapOutputs) {
    float* const buffer = buffer_.data();
    int* const readIndex = readIndex_.data();
    const float* const frac = frac_.data();
    const float* const gains = gains_.data();
    float* const tapOut = tapOut_.data();
    const int size = bufferSize_;
    const int taps = numTaps_;
    const int writeIndex = writeIndex_;
    float sum = 0.0f;
    for (int i = 0; i < taps; ++i) {
        const int j = readIndex[i];
        int next = j + 1;
        if (next == size) {
            next = 0;
        }
        // A tap's two samples may be the cell about to be written: the newer one for a delay below
        // one sample, the older one too for a tap of no delay (its read index is the write index).
        // That cell still holds the sample of a whole ring ago: read there, a 0 ms tap would sound
        // the ring's whole length late instead of at once. So the tap reads the new input in its
        // place for either sample. The block form, which reads every tap before it writes, reads
        // the ring.
        const float newer = next == writeIndex ? x : buffer[next];
        const float older = j == writeIndex ? x : buffer[j];
        const float e = 1.0f - frac[i];
        const float v = e * newer + older - e * tapOut[i];
        tapOut[i] = v;
        readIndex[i] = next;
        const float weighted = v * gains[i];
        if (tapOutputs != nullptr) {
            tapOutputs[i] = weighted;
        }
        sum += weighted;
    }
    buffer[writeIndex] = sum * feedback_ + x;
    writeIndex_ = writeIndex + 1 == size ? 0 : writeIndex + 1;
    return sum;
}
