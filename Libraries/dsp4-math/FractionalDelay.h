#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dsp4-math/CircularBuffer.h"

// Delay line with fractional reads over a shared sample ring of maxDelay + 1 samples.
//
// The ring is shared with the readers handed it through getBuffer(), never with another line: a
// copy of a line gets a ring of its own holding the same samples (and the same write index and
// all-pass state), so the copy and the original play on apart, as two lines given the same input
// would. A moved line takes the ring with it, without copying a sample.
//
// process(x, d) writes x and returns the input of d samples ago: d = 0 returns x itself,
// d = maxDelay the oldest stored sample, and a fractional d interpolates between the two
// neighbouring samples (linearly, or with a first-order all-pass that keeps the magnitude flat).
// read(d) is the same read without a write, for extra taps after a process() or write() of the
// same sample.
//
// Delays outside [0, maxDelay] are clamped inside the per-sample calls and logged as errors (a
// NaN delay is taken as a negative one and read at 0). The records go out through out-of-line
// calls, so a read in range costs nothing more. Construction (which allocates) and
// setInterpolation happen at control rate.
class FractionalDelay {
public:
    enum Interpolation { kLinear = 0, kAllpass = 1 };

    // Largest maxDelay whose ring size (maxDelay + 1) still fits 32 bits.
    static constexpr std::uint32_t kLargestMaxDelay = 4294967294u;

    // An unknown interpolation type logs "Invalid interpolation type, defaulting to linear".
    FractionalDelay(std::size_t maxDelay, int interpolationType);
    // The copy allocates its ring (control rate).
    FractionalDelay(const FractionalDelay& other);
    FractionalDelay& operator=(const FractionalDelay& other);
    FractionalDelay(FractionalDelay&&) = default;
    FractionalDelay& operator=(FractionalDelay&&) = default;

    void setInterpolation(int interpolationType);

    float process(float x, float delay) {
        write(x);
        return read(delay);
    }

    float read(float delay) { return readAt(positionFor(delay)); }

    // count steps of an all-pass around the line, each as process() would take them: with
    // previous the last read, v = b·x[j] - a·previous goes in, the read at delays[j] becomes
    // the next previous, and (a·v + previous)·c replaces x[j]. Returns the last read.
    float processAllpassRun(float* x, const float* delays, int count, float a, float b, float c, float previous);

    // The all-pass read without touching the stored all-pass state: the caller keeps the previous
    // output.
    float readAllpass(float delay, float previousOutput) const;

    void write(float x) {
        (*buffer_)[static_cast<std::size_t>(writeIndex_)] = x;
        writeIndex_ = wrap(writeIndex_ + 1);
    }

    // Silences the line (samples and all-pass state).
    void clear();

    // Sets the ring samples with index in [from, to) (limited to the ring) to value.
    void fillRange(std::size_t from, std::size_t to, float value);

    std::size_t getBufferSize() const { return static_cast<std::size_t>(size_); }
    std::uint32_t getMaxDelay() const { return maxDelay_; }
    const std::shared_ptr<CircularBuffer<float>>& getBuffer() const { return buffer_; }
    // The ring index the next write goes to, and whether reads are linear: for callers that take
    // several linear reads of one sample side by side.
    std::int64_t getWriteIndex() const { return writeIndex_; }
    bool isLinear() const { return interpolationType_ == kLinear; }

private:
    static float readAllpassStateful(FractionalDelay& self, float position);

    std::int64_t wrap(std::int64_t index) const {
        if (index >= size_) {
            index -= size_;
        } else if (index < 0) {
            index += size_;
        }
        return index;
    }

    float positionFor(float delay) const {
        const float limit = static_cast<float>(maxDelay_);
        if (delay > limit) {
            reportDelayAboveLine();
            delay = limit;
        } else if (!(delay >= 0.0f)) {
            reportNegativeDelay();
            delay = 0.0f;
        }
        return static_cast<float>(writeIndex_) - delay - 1.0f;
    }

    // The error records of the delay clamp (each followed by a flush of standard output).
    static void reportDelayAboveLine();
    static void reportNegativeDelay();
    // The clamp's records for a run of delays, as positionFor() would give them one by one.
    void reportDelayRange(const float* delays, int count) const;

    // The linear read stays inline: it is the per-sample read of every bank and diffuser voice.
    float readAt(float position) {
        return interpolationType_ == kLinear ? readLinearAt(position) : readAllpassStateful(*this, position);
    }
    float readLinearAt(float position) const {
        std::int64_t i = 0;
        std::int64_t i1 = 0;
        float f = 0.0f;
        neighbours(position, i, i1, f);
        const CircularBuffer<float>& buf = *buffer_;
        return (1.0f - f) * buf[static_cast<std::size_t>(i)] + f * buf[static_cast<std::size_t>(i1)];
    }
    float readAllpassAt(float position, float previousOutput) const;

    // Integer neighbours i, i + 1 of a read position, wrapped into the ring, and the fraction.
    // The floor is the truncation, one less below a negative fraction: exact for every float
    // position (beyond 2^24 every float is whole), without the library's rounding sequence. The
    // added zero gives -0 the fraction +0 that the floor gives it.
    void neighbours(float position, std::int64_t& i, std::int64_t& i1, float& f) const {
        std::int64_t whole = static_cast<std::int64_t>(position);
        if (static_cast<float>(whole) > position) {
            --whole;
        }
        f = position - static_cast<float>(whole) + 0.0f;
        i1 = wrap(whole + 1);
        i = wrap(whole);
    }

    std::uint32_t maxDelay_;
    std::int64_t size_;
    std::shared_ptr<CircularBuffer<float>> buffer_;
    std::int64_t writeIndex_ = 0;
    int interpolationType_ = kLinear;
    float allpassState_ = 0.0f;
};
