#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "amp/common/CascadePair.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/UpDownSampler.h"

// The push-pull power section the three-times amps share: repetition upsampling to three times the
// base rate, two driver stages and two output tubes (each stage followed by its own anti-aliasing
// cascade), the output transformer (B - A) / 2, decimation by 3 and a one-pole high-pass at the base
// rate. Where the phase splits is the amp's:
//   splitFirst:  A = driverA(x), B = driverB(-x), then each half through its output tube;
//   splitAfter:  the two drivers in series, d = driverB(driverA(x)), then A = outputA(d), B = outputB(-d).
// The owner builds the four stages and the high-pass (its corner and the rate it is designed at)
// and moves the bias of the output tubes through outputA() and outputB().
//
// Audio thread of the owning amp; the two half buffers are sized at construction and process()
// allocates nothing. Driver and Output are tube stages (process(first, last, out), reset()).
template <class Driver, class Output> class PushPull3x {
public:
    enum class Split { splitFirst, splitAfter };
    static constexpr int kOversampling = 3;

    PushPull3x(int blockSize, Split split, const OnePoleLag& highPass, Driver driverA, Driver driverB, Output outputA,
               Output outputB)
        : blockSize_(ampstage::validBlock(blockSize)), split_(split), highPass_(highPass), driverA_(std::move(driverA)),
          driverB_(std::move(driverB)), outputA_(std::move(outputA)), outputB_(std::move(outputB)),
          a_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
          b_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

    // blockSize samples from in into out (out may be in).
    void process(const float* in, float* out) {
        const int n = blockSize_;
        const int count = kOversampling * n;
        float* a = a_.data();
        float* b = b_.data();
        Upsampler().upsample(in, a, n, kOversampling);
        // The two halves' cascades after stages of the same place run side by side.
        if (split_ == Split::splitFirst) {
            invert(a, b, count);
            driverA_.process(a, a + count, a);
            driverB_.process(b, b + count, b);
            cascadePair(filters_[0], a, filters_[1], b, count);
        } else {
            driverA_.process(a, a + count, a);
            filters_[0].process(a, a + count, a);
            driverB_.process(a, a + count, a);
            filters_[1].process(a, a + count, a);
            invert(a, b, count);
        }
        outputA_.process(a, a + count, a);
        outputB_.process(b, b + count, b);
        cascadePair(filters_[2], a, filters_[3], b, count);
        for (int i = 0; i < count; ++i) {
            a[i] = (b[i] - a[i]) * 0.5f;
        }
        Downsampler().downsample(a, out, n, kOversampling);
        highPass_.processHighPass(out, out + n, out);
    }

    // Clears the high-pass and the cascades; the stages' couplings carry on.
    void resetFilters() {
        highPass_.reset();
        for (auto& filter : filters_) {
            filter.reset();
        }
    }
    // Clears the four stages' couplings as well.
    void reset() {
        resetFilters();
        driverA_.reset();
        driverB_.reset();
        outputA_.reset();
        outputB_.reset();
    }

    Output& outputA() { return outputA_; }
    Output& outputB() { return outputB_; }
    const Output& outputA() const { return outputA_; }
    const Output& outputB() const { return outputB_; }

private:
    static void invert(const float* from, float* to, int count) {
        for (int i = 0; i < count; ++i) {
            to[i] = -from[i];
        }
    }

    int blockSize_;
    Split split_;
    OnePoleLag highPass_;
    Driver driverA_;
    Driver driverB_;
    Output outputA_;
    Output outputB_;
    std::array<UpDownSampler::UpSampleFilter36, 4> filters_;
    std::vector<float> a_;
    std::vector<float> b_;
};
