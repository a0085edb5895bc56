#pragma once

#include <complex>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dsp4-math/Fft.h"
#include "pitch/Freqout/FindPeaks.h"

// The spectral frame of the feedback-tone analysis: a window, the real FFT of N points in its
// ordered layout (element 0 holds DC and Nyquist, element k bin k), the windowed frame, the
// current and previous spectrum, the magnitudes and the peak lists. The FFT accepts positive
// multiples of 32 with no prime factors but 2, 3 and 5; any other N is logged and leaves the
// transform (and the frame and spectrum buffers) empty. Every buffer is allocated by the
// constructor, 64-byte aligned where the transform reads or writes it; the FFT is planned under
// its process-wide lock, so build and destroy on a control thread. Nothing is allocated per hop.
//
// The transform is the tree's real FFT (dsp4-math/Fft.h, over FFTW), not PFFFT, which this
// platform's package registries do not carry: it gives the same ordered, unscaled layout. So the
// frame holds that transform and its prepared length, with no PFFFT set-up handle, work buffer or
// stack threshold (FFTW keeps its own scratch, at any length), and its aligned buffers come from
// aligned_alloc rather than PFFFT's aligned allocation. The accepted lengths stay PFFFT's.

// Window coefficients by name: "hanning", "hamming", anything else rectangular. No operation but
// its construction: the frame copies the coefficients it is built with.
class FftWindow {
public:
    FftWindow(const std::string& name, int length, float gain);

    std::int32_t length;
    std::vector<float> coefficients;
    // The scale every coefficient carries.
    float gain;
};

struct AlignedFree {
    void operator()(void* p) const { std::free(p); }
};
using AlignedFloats = std::unique_ptr<float[], AlignedFree>;
using AlignedComplex = std::unique_ptr<std::complex<float>[], AlignedFree>;

// No operation but its construction: the analysis reads and writes the members directly.
class FrequencyDomainDataClass {
public:
    FrequencyDomainDataClass(int fftSize, float sampleRate);

    std::int32_t fftSize;
    float sampleRate;
    float inverseSize;
    bool computing = false;
    bool spectrumReady = false;
    FftWindow window;
    std::vector<float> windowCoefficients;
    FindPeaks peakFinder;
    std::vector<std::int32_t> peakBins;
    std::vector<float> peakMagnitudes;
    std::unique_ptr<Fft> fft;
    // The transform's length: N when it was set up, else 0.
    int preparedLength = 0;
    AlignedFloats timeFrame;         // preparedLength floats
    AlignedComplex spectrum;         // preparedLength / 2 values: DC and Nyquist in 0, bin k in k
    AlignedComplex previousSpectrum; // the same for the preceding frame
    std::vector<float> magnitudes;   // N / 2
};
