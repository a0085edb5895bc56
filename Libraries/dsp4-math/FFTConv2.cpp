/*
 * Splits the work between a setup step and a per-block step. setResponse transforms the taps once,
 * one spectrum per partition in tap order. Each calc transforms one new window into the input
 * ring, multiplies it and the earlier windows by their matching partitions, and sums the products,
 * so a single inverse transform serves them all. Until setResponse has supplied taps, calc writes
 * zeros.
 */
#include "dsp4-math/FFTConv2.h"

#include <algorithm>

namespace {
int partitionsFor(int taps, int partitionSize) {
    // Rounds up: 100 taps in partitions of 64 give (100 + 63) / 64 = 2, the second holding the
    // last 36 taps.
    return taps <= 0 ? 0 : (taps + partitionSize - 1) / partitionSize;
}
} // namespace

FFTConv2::FFTConv2(int partitionSize, int maxTaps)
    : partitionSize_(std::max(partitionSize, 1)), maxPartitions_(partitionsFor(maxTaps, partitionSize_)),
      fft_(2 * partitionSize_) {
    const auto spectrum = static_cast<std::size_t>(2 * partitionSize_);
    responseSpectra_.assign(spectrum * static_cast<std::size_t>(maxPartitions_), 0.0f);
    inputSpectra_.assign(spectrum * static_cast<std::size_t>(maxPartitions_), 0.0f);
    window_.assign(spectrum, 0.0f);
    accumulator_.assign(spectrum, 0.0f);
    timeDomain_.assign(spectrum, 0.0f);
}

void FFTConv2::setResponse(const float* taps, int count) {
    taps_ = std::clamp(count, 0, maxPartitions_ * partitionSize_);
    activePartitions_ = partitionsFor(taps_, partitionSize_);
    for (int p = 0; p < activePartitions_; ++p) {
        // Each partition's taps in the first half, zeros after: a linear (not circular)
        // convolution with the 2P-sample input window.
        std::fill(timeDomain_.begin(), timeDomain_.end(), 0.0f);
        const int first = p * partitionSize_;
        const int last = std::min(first + partitionSize_, taps_);
        std::copy(taps + first, taps + last, timeDomain_.begin());
        fft_.forward(timeDomain_.data(), spectrumAt(responseSpectra_, p));
    }
    // Input spectra gathered under the previous response would otherwise ring on through the new
    // taps.
    reset();
}

void FFTConv2::reset() {
    std::fill(inputSpectra_.begin(), inputSpectra_.end(), 0.0f);
    std::fill(window_.begin(), window_.end(), 0.0f);
    newest_ = 0;
}

void FFTConv2::calc(const float* input, float* output) {
    const int p = partitionSize_;
    if (activePartitions_ == 0) {
        std::fill(output, output + p, 0.0f);
        return;
    }
    // The whole input is copied before any output is written, which lets both be one buffer.
    std::copy(window_.begin() + p, window_.end(), window_.begin());
    std::copy(input, input + p, window_.begin() + p);
    newest_ = newest_ + 1 == maxPartitions_ ? 0 : newest_ + 1;
    fft_.forward(window_.data(), spectrumAt(inputSpectra_, newest_));

    std::fill(accumulator_.begin(), accumulator_.end(), 0.0f);
    // The forward and inverse pair multiplies by the FFT size 2P, which this factor undoes.
    const float scale = 1.0f / static_cast<float>(2 * p);
    int slot = newest_;
    // Partition i starts i * P taps into the response, so it needs the window from i calls ago.
    // With four slots and newest_ at 1, the slots are read in the order 1, 0, 3, 2.
    for (int i = 0; i < activePartitions_; ++i) {
        fft_.multiplyAccumulate(spectrumAt(inputSpectra_, slot), spectrumAt(responseSpectra_, i), accumulator_.data(),
                                scale);
        slot = slot == 0 ? maxPartitions_ - 1 : slot - 1;
    }
    fft_.inverse(accumulator_.data(), timeDomain_.data());
    // The first half wraps around (circular part); the second half is the valid output.
    std::copy(timeDomain_.begin() + p, timeDomain_.end(), output);
}
