#pragma once

#include <vector>

#include "dsp4-math/Fft.h"

// Uniformly partitioned overlap-save convolution of a stream with one segment of an impulse
// response. Each calc takes the next partition of P input samples and returns the P output
// samples at the same times, so the convolver adds no latency of its own:
//   out[t] = Σ taps[j]·x[t - j],  j < count.
// The segment is cut into partitions of P taps, each held as the spectrum of a 2P-point FFT;
// the input spectra of the last partitions form a frequency-domain delay line.
//
// The convolution is computed here on every platform. An empty stand-in that only logged and
// left its block to be zeroed would cut every impulse response of IRProcessor to its direct
// head (the first H taps): a cabinet or user IR would no longer sound as the file describes.
//
// All buffers are sized by the constructor for the longest segment; setResponse and reset
// reuse them (control thread, with calc not running). calc allocates nothing, locks nothing,
// logs nothing.
class FFTConv2 {
public:
    FFTConv2(int partitionSize, int maxTaps);

    // Takes min(count, maxTaps) taps and clears the input history.
    void setResponse(const float* taps, int count);
    void reset();

    // P samples in, P samples out (they may be the same buffer).
    void calc(const float* input, float* output);

    int getPartitionSize() const { return partitionSize_; }
    int getTaps() const { return taps_; }

private:
    float* spectrumAt(std::vector<float>& spectra, int index) {
        return spectra.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(2 * partitionSize_);
    }

    int partitionSize_;
    int maxPartitions_;
    int activePartitions_ = 0;
    int taps_ = 0;
    int newest_ = 0;
    Fft fft_;
    std::vector<float> responseSpectra_; // maxPartitions_ spectra of 2P floats
    std::vector<float> inputSpectra_;    // ring of maxPartitions_ spectra, newest_ the latest
    std::vector<float> window_;          // previous and current input partition
    std::vector<float> accumulator_;
    std::vector<float> timeDomain_;
};
