#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "InitFlagChecks.h"

// Signals and measurements of the drive tests. Every algorithm is driven through a BlockRun: one
// call runs one block of mono input into one block of mono output (a stereo algorithm gets the
// same signal on both inputs and gives its left output; the right is checked equal where the
// class writes one result to both).
namespace drive_test {

constexpr float kRate = 44100.0f;
constexpr float kPi = 3.14159265358979f;

using BlockRun = std::function<void(const float* in, float* out)>;

using dspmeasure::allFinite;
using dspmeasure::noise;
using dspmeasure::sine;

// Runs `in` through `run` block by block; the tail short of a whole block is dropped.
inline std::vector<float> runBlocks(const BlockRun& run, const std::vector<float>& in, int blockSize) {
    std::vector<float> out(in.size(), 0.0f);
    for (std::size_t start = 0; start + static_cast<std::size_t>(blockSize) <= in.size();
         start += static_cast<std::size_t>(blockSize)) {
        run(in.data() + start, out.data() + start);
    }
    return out;
}

// Plays `in` (a whole number of blocks) through a stereo drive, each block given as both of its
// inputs, and returns the left output (the right one is discarded).
template <typename Algorithm>
std::vector<float> playBothInputsLeft(Algorithm& drive, const std::vector<float>& in, int blockSize) {
    std::vector<float> out(in.size()), right(static_cast<std::size_t>(blockSize));
    for (std::size_t at = 0; at < in.size(); at += static_cast<std::size_t>(blockSize)) {
        std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(at),
                                 in.begin() + static_cast<std::ptrdiff_t>(at) + blockSize);
        drive.process(block.data(), block.data(), out.data() + at, right.data());
    }
    return out;
}

using dspmeasure::peakOf;
using dspmeasure::toDb;

// The amplitude of the `hz` component of v[from..], at the drives' rate unless told another.
inline float toneAmplitude(const std::vector<float>& v, float hz, std::size_t from, float rate = kRate) {
    return static_cast<float>(dspmeasure::amplitudeAt(v, hz, rate, from));
}

// Where a network taken to `rate` by the bilinear transform with K = 2 rate (no prewarping) puts its
// own hz: (rate/pi) atan(pi hz / rate). The section's response there is the network's at hz, so a
// network's figure near or above the section's half rate is read at this frequency.
inline double bilinearHz(double hz, double rate) {
    return rate / dspmeasure::kPi * std::atan(dspmeasure::kPi * hz / rate);
}

// A new algorithm of the given block size with its controls applied at once, run through the
// returned BlockRun (which owns it).
using Factory = std::function<BlockRun(int blockSize)>;

// The family properties every drive keeps: a +40 dB sine (and a full-scale one) stays below
// `bound` (or, for a drive with a clean path, `boundPerUnitInput` times the input amplitude, where
// that is more) and finite, silence afterwards settles below `silenceBound` within `settleBlocks`
// blocks of 64, and running a block allocates nothing.
inline void expectBoundedSettlingAndAllocationFree(const Factory& make, float bound, int settleBlocks,
                                                   const std::string& name, float boundPerUnitInput = 0.0f,
                                                   float silenceBound = 1e-4f) {
    constexpr int kBlock = 64;
    for (float amplitude : {1.0f, 100.0f}) {
        std::vector<float> in = sine(220.0f, amplitude, kBlock * 100);
        in.resize(in.size() + static_cast<std::size_t>(kBlock * settleBlocks), 0.0f);
        const std::vector<float> out = runBlocks(make(kBlock), in, kBlock);
        ASSERT_TRUE(allFinite(out)) << name << " at " << amplitude;
        EXPECT_LT(peakOf(out), std::max(bound, boundPerUnitInput * amplitude)) << name << " at " << amplitude;
        EXPECT_LT(peakOf(out, out.size() - kBlock), silenceBound) << name << " at " << amplitude;
    }
    const BlockRun run = make(kBlock);
    const std::vector<float> in = noise(kBlock, 1);
    std::vector<float> out(kBlock);
    run(in.data(), out.data());
    AllocationCounter allocations;
    run(in.data(), out.data());
    EXPECT_EQ(allocations.count(), 0u) << name;
}

// With its controls at rest, one 13-sample block gives what thirteen one-sample blocks give.
inline void expectOddBlocksMatchSingleSamples(const Factory& make, float tolerance, const std::string& name) {
    const std::vector<float> in = noise(13 * 300, 9, 0.2f);
    const std::vector<float> thirteen = runBlocks(make(13), in, 13);
    const std::vector<float> single = runBlocks(make(1), in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(thirteen[i], single[i], tolerance) << name << " sample " << i;
    }
}

// The block forms of the units, over an algorithm the run shares. The stereo form gets the signal on
// both inputs and must give one result on both outputs.
template <typename Algorithm> BlockRun stereoRun(std::shared_ptr<Algorithm> algorithm, int blockSize) {
    auto left = std::make_shared<std::vector<float>>(static_cast<std::size_t>(blockSize));
    auto right = std::make_shared<std::vector<float>>(static_cast<std::size_t>(blockSize));
    return [algorithm, left, right, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, left->begin());
        algorithm->process(left->data(), left->data(), out, right->data());
        for (int i = 0; i < blockSize; ++i) {
            ASSERT_EQ(out[i], (*right)[static_cast<std::size_t>(i)]);
        }
    };
}

// The stereo form hears the average of its inputs alone: two different inputs give, on each output,
// what their average on both inputs gives (two algorithms made alike, 40 blocks of noise).
template <typename Algorithm>
void expectStereoFormHearsTheAverage(const std::function<std::shared_ptr<Algorithm>()>& make, int blockSize,
                                     const std::string& name) {
    const std::shared_ptr<Algorithm> apart = make();
    const std::shared_ptr<Algorithm> averaged = make();
    const std::vector<float> inL = noise(blockSize * 40, 31, 0.4f);
    const std::vector<float> inR = noise(blockSize * 40, 32, 0.4f);
    std::vector<float> mid(inL.size());
    for (std::size_t i = 0; i < mid.size(); ++i) {
        mid[i] = (inL[i] + inR[i]) * 0.5f;
    }
    const std::size_t n = static_cast<std::size_t>(blockSize);
    std::vector<float> l(n), r(n), aL(n), aR(n), bL(n), bR(n), m1(n), m2(n);
    for (std::size_t at = 0; at < inL.size(); at += n) {
        std::copy(inL.begin() + static_cast<std::ptrdiff_t>(at), inL.begin() + static_cast<std::ptrdiff_t>(at + n), l.begin());
        std::copy(inR.begin() + static_cast<std::ptrdiff_t>(at), inR.begin() + static_cast<std::ptrdiff_t>(at + n), r.begin());
        std::copy(mid.begin() + static_cast<std::ptrdiff_t>(at), mid.begin() + static_cast<std::ptrdiff_t>(at + n), m1.begin());
        m2 = m1;
        apart->process(l.data(), r.data(), aL.data(), aR.data());
        averaged->process(m1.data(), m2.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << name << ", left, block " << at / n;
        ASSERT_EQ(aR, bR) << name << ", right, block " << at / n;
    }
}

// Identical left and right inputs give, on both outputs, what the mono form gives for that input:
// two algorithms set alike, 20 blocks of noise of the seed.
template <typename Algorithm>
void expectIdenticalInputsPlayAsTheMonoForm(const std::function<void(Algorithm&)>& set,
                                            void (Algorithm::*monoForm)(const float*, float*), unsigned seed,
                                            int blockSize) {
    const std::vector<float> in = noise(blockSize * 20, seed, 0.3f);
    auto stereo = std::make_shared<Algorithm>(blockSize, kRate);
    Algorithm mono(blockSize, kRate);
    set(*stereo);
    set(mono);
    std::vector<float> out(in.size());
    for (std::size_t at = 0; at < in.size(); at += static_cast<std::size_t>(blockSize)) {
        (mono.*monoForm)(in.data() + at, out.data() + at);
    }
    EXPECT_EQ(runBlocks(stereoRun(stereo, blockSize), in, blockSize), out);
}

// The mono form: the mix into getInputBuffer(), then process(first, last, out).
template <typename Algorithm> BlockRun monoRun(std::shared_ptr<Algorithm> algorithm, int blockSize) {
    return [algorithm, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, algorithm->getInputBuffer());
        algorithm->process(algorithm->getInputBuffer(), algorithm->getInputBuffer() + blockSize, out);
    };
}

// The one-block mono form: the mix into getInputBuffer(), then process(input, out).
template <typename Algorithm> BlockRun monoIntoRun(std::shared_ptr<Algorithm> algorithm, int blockSize) {
    return [algorithm, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, algorithm->getInputBuffer());
        algorithm->process(algorithm->getInputBuffer(), out);
    };
}

// The in-place mono form: the mix into getMonoBuffer(), processed there.
template <typename Algorithm> BlockRun inPlaceRun(std::shared_ptr<Algorithm> algorithm, int blockSize) {
    return [algorithm, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, algorithm->getMonoBuffer());
        algorithm->process(algorithm->getMonoBuffer());
        std::copy(algorithm->getMonoBuffer(), algorithm->getMonoBuffer() + blockSize, out);
    };
}

// A Factory of new algorithms (block size, kRate) whose knobs `apply` sets (immediate or gliding),
// run through `run`: one of the block forms above or the test's own.
template <typename Algorithm, typename Knobs>
Factory knobbedFactory(const Knobs& knobs, void (*apply)(Algorithm&, const Knobs&, bool),
                       BlockRun (*run)(std::shared_ptr<Algorithm>, int), bool immediate = true) {
    return [knobs, apply, run, immediate](int blockSize) {
        auto algorithm = std::make_shared<Algorithm>(blockSize, kRate);
        apply(*algorithm, knobs, immediate);
        return run(algorithm, blockSize);
    };
}

// Runs `seconds` of silence, for controls that always glide.
inline void warmUp(const BlockRun& run, int blockSize, float seconds = 1.0f) {
    std::vector<float> silence(static_cast<std::size_t>(blockSize), 0.0f);
    std::vector<float> out(silence);
    for (int i = 0; i < static_cast<int>(seconds * kRate) / blockSize; ++i) {
        run(silence.data(), out.data());
    }
}

// The setter fuzz: before each 64-sample block of a sine of `amplitude`, set(a, b, step) applies a
// pair of the table's values (NaN, infinities, out of range); every block stays finite, below
// `bound`, and allocates nothing.
inline void expectSetterFuzzStaysFinite(const BlockRun& run, const std::function<void(float, float, int)>& set,
                                        float amplitude, float bound) {
    constexpr int kBlock = 64;
    const float values[] = {std::nanf(""), -INFINITY, INFINITY, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f};
    const std::vector<float> signal = sine(100.0f, amplitude, kBlock);
    std::vector<float> out(kBlock);
    int step = 0;
    for (float a : values) {
        for (float b : values) {
            set(a, b, step++);
            AllocationCounter allocations;
            run(signal.data(), out.data());
            ASSERT_EQ(allocations.count(), 0u) << a << " " << b;
            ASSERT_TRUE(allFinite(out)) << a << " " << b;
            ASSERT_LT(peakOf(out), bound) << a << " " << b;
        }
    }
}

// A run whose settings glide ends where one built with them at once runs: the last block of `in`
// agrees within `tolerance`, and the first block is well below the settled level.
inline void expectGlideSettles(const BlockRun& gliding, const BlockRun& direct, const std::vector<float>& in,
                               float tolerance, int firstSamples = 64) {
    constexpr std::size_t kBlock = 64;
    const std::vector<float> glided = runBlocks(gliding, in, static_cast<int>(kBlock));
    const std::vector<float> settled = runBlocks(direct, in, static_cast<int>(kBlock));
    const std::vector<float> start(glided.begin(), glided.begin() + firstSamples);
    EXPECT_LT(peakOf(start), 0.5f * peakOf(settled, 0));
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], settled[i], tolerance) << i;
    }
}

// A prototype H(s) = sum n_i s^i / sum d_i s^i through the bilinear transform s = k (1 - z^-1) /
// (1 + z^-1), k = 2 x rate, worked out here term by term, then run in double (direct form I) times
// gain: the reference each network below is held to, sample for sample.
struct PrototypeFilter {
    std::vector<double> b, a, x, y;
    double gain = 1.0;
    PrototypeFilter(const std::vector<double>& n, const std::vector<double>& d, double rate, double outGain = 1.0)
        : gain(outGain) {
        const std::size_t order = d.size() - 1;
        const double k = 2.0 * rate;
        const auto transform = [&](const std::vector<double>& c) {
            std::vector<double> out(order + 1, 0.0);
            for (std::size_t i = 0; i < c.size(); ++i) {
                // (1 - z^-1)^i (1 + z^-1)^(order - i)
                std::vector<double> poly{1.0};
                for (std::size_t m = 0; m < order; ++m) {
                    const double sign = m < i ? -1.0 : 1.0;
                    std::vector<double> next(poly.size() + 1, 0.0);
                    for (std::size_t j = 0; j < poly.size(); ++j) {
                        next[j] += poly[j];
                        next[j + 1] += sign * poly[j];
                    }
                    poly = next;
                }
                const double weight = c[i] * std::pow(k, static_cast<double>(i));
                for (std::size_t j = 0; j <= order; ++j) {
                    out[j] += weight * poly[j];
                }
            }
            return out;
        };
        b = transform(n);
        a = transform(d);
        for (double& v : b) {
            v /= a[0];
        }
        for (std::size_t j = order; j > 0; --j) {
            a[j] /= a[0];
        }
        a[0] = 1.0;
        x.assign(order, 0.0);
        y.assign(order, 0.0);
    }
    float process(float in) {
        double sum = b[0] * in;
        for (std::size_t j = 0; j < x.size(); ++j) {
            sum += b[j + 1] * x[j] - a[j + 1] * y[j];
        }
        for (std::size_t j = x.size() - 1; j > 0; --j) {
            x[j] = x[j - 1];
            y[j] = y[j - 1];
        }
        x[0] = in;
        y[0] = sum;
        return static_cast<float>(gain * sum);
    }
};

// The input level a drive is built with is a gain on its input alone: built with twice the level,
// half the input plays as the whole does at the level, bit for bit (halving and doubling are exact),
// and sounds. `run` makes the block run of a drive built with the level it is given.
inline void expectTwiceTheLevelPlaysHalfTheInput(const std::function<BlockRun(float level)>& run, int blockSize) {
    const std::vector<float> whole = noise(blockSize * 40, 21u);
    std::vector<float> half(whole);
    for (float& x : half) {
        x *= 0.5f;
    }
    const std::vector<float> once = runBlocks(run(1.0f), whole, blockSize);
    EXPECT_EQ(runBlocks(run(2.0f), half, blockSize), once);
    EXPECT_GT(peakOf(once), 1e-3f) << "the drive sounds";
}

// A flagged setter of a drive and the value it is moved to; `flagUnused` where the drive takes the
// value at once either way.
template <typename Algorithm> struct FlagRow {
    const char* what;
    std::function<void(Algorithm&, bool)> set;
    bool flagUnused = false;
};

// Each row's setter jumps with the init flag and glides without it: twins made by `make` and run
// through `form` on noise, the jumped one heard apart from an untouched twin and from the gliding
// one over the first `lookBlocks` blocks after the set (initflag::expectJumpsAndGlideArrives); a
// row whose flag is unused plays the same either way (initflag::expectFlagIgnored).
template <typename Algorithm>
void expectEachFlagJumpsOrGlides(const std::string& name, const std::function<std::shared_ptr<Algorithm>(int)>& make,
                                 BlockRun (*form)(std::shared_ptr<Algorithm>, int), int blockSize,
                                 const std::vector<FlagRow<Algorithm>>& rows, int lookBlocks = 2) {
    struct Rig {
        std::shared_ptr<Algorithm> algorithm;
        BlockRun run;
    };
    const auto rig = [&] {
        auto r = std::make_unique<Rig>();
        r->algorithm = make(blockSize);
        r->run = form(r->algorithm, blockSize);
        return r;
    };
    const auto runBlock = [blockSize](Rig& r, int b) {
        const std::vector<float> in = noise(blockSize, 500u + static_cast<unsigned>(b), 0.3f);
        std::vector<float> out(static_cast<std::size_t>(blockSize));
        r.run(in.data(), out.data());
        return out;
    };
    for (const FlagRow<Algorithm>& row : rows) {
        const auto set = [&row](Rig& r, bool flag) { row.set(*r.algorithm, flag); };
        if (row.flagUnused) {
            initflag::expectFlagIgnored(name + " " + row.what, rig, set, runBlock, 40, 20);
        } else {
            initflag::expectJumpsAndGlideArrives(name + " " + row.what, rig, set, runBlock, 40, 0, -1.0, lookBlocks);
        }
    }
}

} // namespace drive_test
