#include "dsp4-math/LinearTapRun.h"

#include <algorithm>
#include <cstring>

#include "dsp4-math/TargetClones.h"

namespace linear_tap_run {

namespace {

constexpr int kLanes = 8;
typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));
typedef std::int32_t Index __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

// delays: one delay a read (clamped here, lane by lane), or nullptr for the clamped delay of every read.
DSP4_TARGET_CLONES void readRun(const float* ring, std::int32_t size, float delay, const float* delays,
                                std::int32_t first, float* out, int count) {
    const Index iota = {0, 1, 2, 3, 4, 5, 6, 7};
    const Index sizes = Index{} + size;
    const Lanes limit = Lanes{} + static_cast<float>(size - 1);
    Lanes d = Lanes{} + delay;
    const Lanes one = Lanes{} + 1.0f;
    const Lanes zero = Lanes{};
    std::int32_t base = first; // the write index of read k, wrapped
    for (int k = 0; k < count; k += kLanes) {
        Index w = iota + base;
        if (size >= kLanes) {
            w = w >= sizes ? w - sizes : w;
            base += kLanes;
            base = base >= size ? base - size : base;
        } else {
            for (int j = 0; j < kLanes; ++j) {
                w[j] = (first + k + j) % size;
            }
        }
        if (delays != nullptr) {
            if (count - k >= kLanes) {
                std::memcpy(&d, delays + k, sizeof d);
            } else {
                d = zero;
                std::memcpy(&d, delays + k, static_cast<std::size_t>(count - k) * sizeof(float));
            }
            // FractionalDelay's clamp: above the longest delay to it, below 0 or NaN to 0.
            d = d > limit ? limit : d;
            d = d >= zero ? d : zero;
        }
        const Lanes position = __builtin_convertvector(w, Lanes) - d - one;
        Index whole = __builtin_convertvector(position, Index);
        whole += (__builtin_convertvector(whole, Lanes) > position); // -1 where the truncation lies above
        const Lanes fraction = position - __builtin_convertvector(whole, Lanes) + zero;
        Lanes a;
        Lanes b;
        const Index stepped = iota + whole[0];
        if (whole[0] >= 0 && whole[0] + kLanes < size && std::memcmp(&whole, &stepped, sizeof whole) == 0) {
            // Eight neighbouring samples inside the ring: two plain loads.
            std::memcpy(&a, ring + whole[0], sizeof a);
            std::memcpy(&b, ring + whole[0] + 1, sizeof b);
        } else {
            Index lower = whole;
            lower = lower >= sizes ? lower - sizes : (lower < 0 ? lower + sizes : lower);
            Index upper = whole + 1;
            upper = upper >= sizes ? upper - sizes : (upper < 0 ? upper + sizes : upper);
            for (int j = 0; j < kLanes; ++j) {
                a[j] = ring[lower[j]];
                b[j] = ring[upper[j]];
            }
        }
        const Lanes blend = (one - fraction) * a + fraction * b;
        if (count - k >= kLanes) {
            std::memcpy(out + k, &blend, sizeof blend);
        } else {
            std::memcpy(out + k, &blend, static_cast<std::size_t>(count - k) * sizeof(float));
        }
    }
}

} // namespace

bool fits(const FractionalDelay& line) {
    constexpr std::size_t kExactLimit = std::size_t{1} << 24;
    return line.isLinear() && line.getBufferSize() < kExactLimit;
}

void read(const FractionalDelay& line, float delay, std::int64_t firstWriteIndex, float* out, int count) {
    // The clamp of FractionalDelay::positionFor, once for the run.
    const float limit = static_cast<float>(line.getMaxDelay());
    if (delay > limit) {
        delay = limit;
    } else if (!(delay >= 0.0f)) {
        delay = 0.0f;
    }
    readRun(line.getBuffer()->data(), static_cast<std::int32_t>(line.getBufferSize()), delay, nullptr,
            static_cast<std::int32_t>(firstWriteIndex), out, count);
}

void readEach(const FractionalDelay& line, const float* delays, std::int64_t firstWriteIndex, float* out, int count) {
    readRun(line.getBuffer()->data(), static_cast<std::int32_t>(line.getBufferSize()), 0.0f, delays,
            static_cast<std::int32_t>(firstWriteIndex), out, count);
}

DSP4_TARGET_CLONES bool readsAhead(const FractionalDelay& line, const float* delays, int count) {
    // A read taken k writes ahead sits near (write index + k - delay) and takes its upper neighbour;
    // rounding moves it by at most one sample. It stays below the first write of the run while the
    // delay is at least count + 2, and a ring turn back above the last one while delay + count + 4
    // fits the ring.
    const float limit = static_cast<float>(line.getMaxDelay());
    const float lowest = static_cast<float>(count) + 2.0f;
    const float highest = static_cast<float>(line.getBufferSize()) - static_cast<float>(count) - 4.0f;
    Lanes low = Lanes{} + limit;
    Lanes high = Lanes{};
    const Lanes limits = low;
    const Lanes zero = Lanes{};
    for (int k = 0; k < count; k += kLanes) {
        Lanes d;
        if (count - k >= kLanes) {
            std::memcpy(&d, delays + k, sizeof d);
        } else {
            d = Lanes{} + delays[k];
            std::memcpy(&d, delays + k, static_cast<std::size_t>(count - k) * sizeof(float));
        }
        d = d > limits ? limits : d;
        d = d >= zero ? d : zero;
        low = d < low ? d : low;
        high = d > high ? d : high;
    }
    bool clear = true;
    for (int j = 0; j < kLanes; ++j) {
        clear = clear && low[j] >= lowest && high[j] <= highest;
    }
    return clear;
}

void process(FractionalDelay& line, float delay, const float* in, float* out, int count) {
    // Each read follows its own write: it lies behind every write of a stretch of n while the delay
    // is at least n + 3 (a position rounded by at most one sample, and its upper neighbour), and a
    // ring turn back above the last one while delay + n + 5 fits the ring.
    constexpr int kPiece = 128;
    int piece = 0;
    if (fits(line)) {
        const float limit = static_cast<float>(line.getMaxDelay());
        const float d = delay > limit ? limit : (delay >= 0.0f ? delay : 0.0f);
        const float room = static_cast<float>(line.getBufferSize()) - d - 5.0f;
        const float most = std::min(std::min(d - 3.0f, room), static_cast<float>(kPiece));
        piece = most >= static_cast<float>(kLanes) ? static_cast<int>(most) : 0;
    }
    if (piece == 0) {
        for (int k = 0; k < count; ++k) {
            out[k] = line.process(in[k], delay);
        }
        return;
    }
    float reads[kPiece];
    const auto size = static_cast<std::int64_t>(line.getBufferSize());
    for (int done = 0; done < count; done += piece) {
        const int n = std::min(piece, count - done);
        const std::int64_t next = line.getWriteIndex() + 1;
        read(line, delay, next == size ? 0 : next, reads, n);
        for (int k = 0; k < n; ++k) {
            line.write(in[done + k]);
            out[done + k] = reads[k];
        }
    }
}

void processEach(FractionalDelay& line, const float* in, const float* delays, float* out, int count) {
    if (count <= 0) {
        return;
    }
    // A read k writes into the stretch sits near (its write index - delay) and takes its upper
    // neighbour; rounding moves it by at most one sample. With a delay of at least 2 it lies behind
    // its own write; with delay + count + 4 within the ring, a ring turn back above the stretch's last
    // write.
    const auto size = static_cast<std::int64_t>(line.getBufferSize());
    bool ahead = fits(line) && count <= size;
    if (ahead) {
        const float limit = static_cast<float>(line.getMaxDelay());
        const float highest = static_cast<float>(size) - static_cast<float>(count) - 4.0f;
        for (int k = 0; k < count; ++k) {
            const float d = delays[k] > limit ? limit : (delays[k] >= 0.0f ? delays[k] : 0.0f);
            ahead = ahead && d >= 2.0f && d <= highest;
        }
    }
    if (!ahead) {
        for (int k = 0; k < count; ++k) {
            out[k] = line.process(in[k], delays[k]);
        }
        return;
    }
    const std::int64_t next = line.getWriteIndex() + 1;
    const std::int64_t first = next == size ? 0 : next;
    for (int k = 0; k < count; ++k) {
        line.write(in[k]);
    }
    readEach(line, delays, first, out, count);
}

} // namespace linear_tap_run
