#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The block operations of the stand-ins, one template per shape of block, over the generated
// <Class>Setters: the generated forms (in-place mono, buffered mono, per-sample mono, buffered
// per-sample, keyed gate) and the shapes the hand-written block hooks call. Until an algorithm's
// DSP body is written its stand-in passes the audio through and records what it received (the
// buffer, the sample count, the number of calls), so that tests can tell the unit folded, counted
// and copied as its model says. Called on the thread that owns the unit that owns the algorithm;
// nothing here allocates after construction.
namespace amp {

inline std::size_t framesOf(int blockSize) { return static_cast<std::size_t>(std::max(blockSize, 0)); }

inline void passThrough(const float* in, float* out, int count) {
    if (count > 0 && in != out) {
        std::copy(in, in + count, out);
    }
}

// What the stand-in's block or sample operation last received.
class BlockRecord {
public:
    int processCalls() const { return calls; }
    const float* lastInput() const { return input; }
    int lastCount() const { return count; }

protected:
    void received(const float* block, int samples) {
        ++calls;
        input = block;
        count = samples;
    }

private:
    int calls = 0;
    const float* input = nullptr;
    int count = 0;
};

// A mono algorithm that works in place on its own buffer of blockSize samples.
template <typename Setters> class InPlaceMonoStandIn : public Setters, public BlockRecord {
public:
    template <typename... Extras>
    InPlaceMonoStandIn(int blockSize, float sampleRate, Extras... extras)
        : Setters(blockSize, sampleRate, extras...), buffer(framesOf(blockSize)) {}

    // The unit writes the mono input here; after process it holds the output.
    float* getMonoBuffer() { return buffer.data(); }
    // One block of blockSize samples, in place.
    void process(float* samples) { received(samples, this->getBlockSize()); }

private:
    std::vector<float> buffer;
};

// A mono algorithm that reads its own input block and writes its own output block.
template <typename Setters> class BufferedMonoStandIn : public Setters, public BlockRecord {
public:
    template <typename... Extras>
    BufferedMonoStandIn(int blockSize, float sampleRate, Extras... extras)
        : Setters(blockSize, sampleRate, extras...), input(framesOf(blockSize)), output(framesOf(blockSize)) {}

    float* getInputBuffer() { return input.data(); }
    float* getOutputBuffer() { return output.data(); }
    // One block of blockSize samples from `in` to `out`.
    void process(const float* in, float* out) {
        received(in, this->getBlockSize());
        passThrough(in, out, this->getBlockSize());
    }

private:
    std::vector<float> input;
    std::vector<float> output;
};

// A gate keyed by a detector signal, with a key and an input work buffer of blockSize samples.
class GateCoreStandIn : public BlockRecord {
public:
    explicit GateCoreStandIn(int blockSize) : key(framesOf(blockSize)), input(framesOf(blockSize)) {}

    float* getKeyBuffer() { return key.data(); }
    float* getInputBuffer() { return input.data(); }
    // `count` samples of `in` to `out`, the gain following `keyIn`.
    void process(const float* keyIn, const float* in, float* out, int count) {
        received(in, count);
        lastKeyIn = keyIn;
        passThrough(in, out, count);
    }
    const float* lastKey() const { return lastKeyIn; }

private:
    std::vector<float> key;
    std::vector<float> input;
    const float* lastKeyIn = nullptr;
};

template <typename Setters> class KeyedGateStandIn : public Setters, public GateCoreStandIn {
public:
    KeyedGateStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate), GateCoreStandIn(blockSize) {}
};

// An algorithm run one mono sample at a time.
template <typename Setters> class PerSampleStandIn : public Setters, public BlockRecord {
public:
    template <typename... Extras>
    PerSampleStandIn(int blockSize, float sampleRate, Extras... extras) : Setters(blockSize, sampleRate, extras...) {}

    float process(float x) {
        received(nullptr, 1);
        return x;
    }
};

struct StereoSample {
    float left;
    float right;
};

// An algorithm that turns one mono sample into a left and a right sample.
template <typename Setters> class MonoToStereoSampleStandIn : public Setters, public BlockRecord {
public:
    MonoToStereoSampleStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    StereoSample process(float x) {
        received(nullptr, 1);
        return {x, x};
    }
};

// An algorithm run one stereo sample pair at a time, writing its own two-float output pair.
template <typename Setters> class SamplePairStandIn : public Setters, public BlockRecord {
public:
    SamplePairStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    float* getOutputPair() { return pair; }
    void process(float inL, float inR, float* out) {
        received(nullptr, 1);
        out[0] = inL;
        out[1] = inR;
    }

private:
    float pair[2] = {0.0f, 0.0f};
};

// One channel of a two-channel algorithm: a block given as [first, last) into out.
class ChannelStandIn : public BlockRecord {
public:
    void process(const float* first, const float* last, float* out) {
        received(first, static_cast<int>(last - first));
        passThrough(first, out, static_cast<int>(last - first));
    }
};

template <typename Setters> class ChannelPairStandIn : public Setters {
public:
    ChannelPairStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    ChannelStandIn& getLeftChannel() { return left; }
    ChannelStandIn& getRightChannel() { return right; }

private:
    ChannelStandIn left;
    ChannelStandIn right;
};

// A stereo algorithm told the sample count of each block.
template <typename Setters> class CountedStereoStandIn : public Setters, public BlockRecord {
public:
    CountedStereoStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    void process(float* inL, float* inR, float* outL, float* outR, int count) {
        received(inL, count);
        passThrough(inL, outL, count);
        passThrough(inR, outR, count);
    }
};

// A stereo algorithm that takes its left input as a range, the others as start pointers.
template <typename Setters> class LeftRangeStereoStandIn : public Setters, public BlockRecord {
public:
    template <typename... Extras>
    LeftRangeStereoStandIn(int blockSize, float sampleRate, Extras... extras)
        : Setters(blockSize, sampleRate, extras...) {}

    void process(const float* firstL, const float* lastL, const float* inR, float* outL, float* outR) {
        const int count = static_cast<int>(lastL - firstL);
        received(firstL, count);
        passThrough(firstL, outL, count);
        passThrough(inR, outR, count);
    }
};

// A stereo algorithm that works in place on the two buffers it is given (blockSize samples each).
template <typename Setters> class InPlaceStereoStandIn : public Setters, public BlockRecord {
public:
    InPlaceStereoStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    void process(float* left, float* right) {
        received(left, this->getBlockSize());
        lastRight = right;
    }
    const float* lastRightInput() const { return lastRight; }

private:
    const float* lastRight = nullptr;
};

// A mono algorithm whose unit folds a whole block into its input buffer first, then runs it one
// sample at a time.
template <typename Setters> class BufferedPerSampleStandIn : public Setters, public BlockRecord {
public:
    BufferedPerSampleStandIn(int blockSize, float sampleRate)
        : Setters(blockSize, sampleRate), input(framesOf(blockSize)) {}

    float* getInputBuffer() { return input.data(); }
    float process(float x) {
        received(nullptr, 1);
        return x;
    }

private:
    std::vector<float> input;
};

// A stereo algorithm run one channel at a time, told which channel (0 left, 1 right).
template <typename Setters> class IndexedChannelStandIn : public Setters, public BlockRecord {
public:
    IndexedChannelStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    // blockSize samples of `in` into `out`.
    void processChannel(const float* in, float* out, int channel) {
        received(in, this->getBlockSize());
        channels[channel == 0 ? 0 : 1] = in;
        passThrough(in, out, this->getBlockSize());
    }
    // The input the channel was last run from.
    const float* lastChannelInput(int channel) const { return channels[channel == 0 ? 0 : 1]; }

private:
    const float* channels[2] = {nullptr, nullptr};
};

// A stereo algorithm run one sample frame at a time, writing through the two output pointers.
template <typename Setters> class StereoFrameStandIn : public Setters, public BlockRecord {
public:
    StereoFrameStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    void processSample(float inL, float inR, float* outL, float* outR) {
        received(nullptr, 1);
        *outL = inL;
        *outR = inR;
    }
};

// A stereo algorithm run one sample frame at a time that scales the sample already in each output
// location and mixes in the input it is given; the stand-in's scale is 1 and its mix 0, so an
// output keeps what its location held.
template <typename Setters> class ScaleInPlaceFrameStandIn : public Setters, public BlockRecord {
public:
    ScaleInPlaceFrameStandIn(int blockSize, float sampleRate) : Setters(blockSize, sampleRate) {}

    void process(float inL, float inR, float* outL, float* outR) {
        received(nullptr, 1);
        (void)inL;
        (void)inR;
        (void)outL;
        (void)outR;
    }
};

} // namespace amp
