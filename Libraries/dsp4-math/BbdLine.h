#pragma once

#include <vector>

#include "dsp4-math/UpDownSampler.h"

// Storage of a bucket-brigade line whose per-sample process belongs to the delay algorithm that
// runs it at sixteen times the audio rate: the bucket ring, the clock, the anti-aliasing and
// reconstruction filters (twelfth-order elliptic low-passes at the 16x rate), the repeat
// upsampler and decimator and three work buffers of 16·blockSize samples.
//
// Everything is allocated by the constructor.
class BbdLine {
public:
    static constexpr int kOversampling = 16;
    static constexpr float kMinClockHz = 5000.0f;
    static constexpr float kMaxClockHz = 700000.0f;

    // Six direct-form-II sections in series, each summing its products oldest first,
    // y = (b2·w2 + b1·w1) + b0·w; process() runs one sample, reset() zeroes the twelve state
    // values. A block of them is processSosCascade6 over a 42-float SosCascade6 record; process()
    // below runs that same arithmetic in the cascades' wavefront with the clock beside it. The line
    // keeps its filters as cascades of the sampler's section structure, each with a single-sample
    // process and a reset, rather than as records: the record and this cascade hold the same states
    // and rows and filter alike (the tests hold the two bit for bit).
    class Filter final : public UpDownSampler::SectionCascade<6, SectionSumOrder::oldestFirst> {
    public:
        Filter();
    };

    // stages: a power of two (a count below 2 is taken as 2, with a warning).
    BbdLine(int stages, float clockHz, int blockSize, float sampleRate);

    // Which build of the filters' wavefront and the clock beside it runs: the best this processor
    // has (AVX-512, AVX2 or the baseline; the default), at most AVX2, or the baseline. All give the
    // same bits; tests reach each build through setBuild.
    enum class Build { best, avx2, baseline };
    void setBuild(Build b) { build_ = b; }

    // Limited to [5000, 700000] Hz (NaN is 5000 Hz). Inline: process() sets the clock through it
    // once a host sample.
    void setClockRate(float hz) {
        hz = hz > kMinClockHz ? hz : kMinClockHz;
        hz = hz < kMaxClockHz ? hz : kMaxClockHz;
        clockHz_ = hz;
        clockPeriod_ = 1.0f / hz;
    }
    // One block of blockSize host samples from in to out (may be the same), the bucket clock taking
    // clockRates[k] (Hz) at host sample k: repeated 16 times, anti-imaging filtered, clocked through
    // the buckets (a value written at one tick is read buckets - 1 ticks later), held between ticks,
    // reconstruction filtered and decimated. Allocates, locks and logs nothing.
    void process(const float* in, float* out, const float* clockRates);
    float getClockRate() const { return clockHz_; }
    float getClockPeriod() const { return clockPeriod_; }
    float getSubStep() const { return subStep_; }

    float* ringBegin() { return ring_.data(); }
    float* ringLast() { return ring_.data() + (ring_.size() - 1); }
    int getRingSize() const { return static_cast<int>(ring_.size()); }
    int getBlockSize() const { return blockSize_; }
    int getOversampledBlockSize() const { return oversampledBlockSize_; }
    float getOversampledRate() const { return oversampledRate_; }
    float getOversampledPeriod() const { return oversampledPeriod_; }
    float getSampleRate() const { return sampleRate_; }

    Filter& antiAliasing(int i) { return antiAliasing_[i & 1]; }
    Filter& reconstruction(int i) { return reconstruction_[i & 1]; }
    const Upsampler& getUpsampler() const { return upsampler_; }
    const Downsampler& getDownsampler() const { return downsampler_; }
    // Three buffers of 16·blockSize samples (index 0..2).
    float* work(int i) { return work_[i < 0 ? 0 : (i > 2 ? 2 : i)].data(); }
    float* state() { return state_; }

private:
    // Oversampled samples per chunk of process(): a whole number of host samples.
    static constexpr int kChunk = 32 * kOversampling;
    // The chunks of the work buffers process() uses in turn.
    static constexpr int kSlots = 4;

    // The bucket clock sample by sample over the anti-aliased x into the held y, on local copies
    // of the line's state (written back by finish).
    class ClockRun;
    struct ClockAlongside;
    // The chunks of a block in the work buffers.
    class Chunks;

    int clockBesideFilters(const Chunks& chunks, int j, ClockRun& clock);

    // The bucket store, then its read position (from the first bucket) and write position (from
    // the last). The positions are indices into the store rather than pointers: the owning
    // algorithms are built and copied by value, and a pointer into a copied store would still
    // point into the original.
    std::vector<float> ring_;
    std::size_t readIndex_ = 0;
    std::size_t writeIndex_ = 0;
    int blockSize_;
    int oversampledBlockSize_;
    float sampleRate_;
    float oversampledRate_;
    float oversampledPeriod_;
    float clockHz_;
    float clockPeriod_;
    float state_[3] = {};
    float timeSinceTick_ = 0.0f;
    float previousInput_ = 0.0f;
    float heldOutput_ = 0.0f;
    float subStep_ = 1.0f / kOversampling;
    Build build_ = Build::best;
    // Two anti-aliasing and two reconstruction filters and three work buffers, as the line is laid
    // out. process() runs the first filter of each kind over the first two buffers; the second
    // filters and the third buffer are only stored (antiAliasing(1), reconstruction(1), work(2)).
    Filter antiAliasing_[2];
    Filter reconstruction_[2];
    Upsampler upsampler_;
    Downsampler downsampler_;
    std::vector<float> work_[3];
};
