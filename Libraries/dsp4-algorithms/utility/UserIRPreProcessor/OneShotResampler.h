#pragma once

#include <cstddef>

// Converts one complete mono signal from one sample rate to another in a single call, with a
// linear-phase low-pass of about 180 dB stop-band attenuation whose pass band ends the given
// transition band (per cent of the narrower Nyquist band) below the narrower Nyquist frequency.
// The filter's delay is removed: output sample 0 lines up with input sample 0. Built on libsoxr,
// single-threaded.
//
// Equal rates copy the samples unchanged. The filter is designed on each process() call, so the
// object holds no signal state between calls.
class OneShotResampler {
public:
    OneShotResampler(double sourceRateHz, double destinationRateHz, double transitionBandPercent);

    // Writes exactly outputLength samples: the converted input cut there, or followed by zeros
    // when the input converts to fewer samples. False (output all zeros) when the conversion
    // cannot be set up, for example for a rate that is not above 0.
    bool process(const double* input, std::size_t inputLength, double* output, std::size_t outputLength) const;

private:
    double sourceRateHz_;
    double destinationRateHz_;
    double transitionBandPercent_;
};
