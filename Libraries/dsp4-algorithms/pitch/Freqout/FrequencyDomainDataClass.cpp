#include "pitch/Freqout/FrequencyDomainDataClass.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr int kMinimumLength = 32;
constexpr double kTwoPiSingle = 6.2831854820251465; // 2π as a float, widened

// count zero values of T, 64-byte aligned; none for a count below 1.
template <typename T> std::unique_ptr<T[], AlignedFree> alignedZeros(int count) {
    if (count <= 0) {
        return std::unique_ptr<T[], AlignedFree>(nullptr);
    }
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t bytes = (static_cast<std::size_t>(count) * sizeof(T) + 63u) / 64u * 64u;
    auto* p = static_cast<T*>(std::aligned_alloc(64, bytes));
    if (p != nullptr) {
        std::uninitialized_fill_n(p, static_cast<std::size_t>(count), T());
    }
    return std::unique_ptr<T[], AlignedFree>(p);
}

} // namespace

// Here and in the frame below a length below 1 gives empty buffers: a vector cannot be sized from a
// negative count.
FftWindow::FftWindow(const std::string& name, int length, float gain)
    : length(length), coefficients(static_cast<std::size_t>(length > 0 ? length : 0), 0.0f), gain(gain) {
    // A window of one coefficient is that coefficient's gain (the formulas divide by N - 1).
    const double span = length > 1 ? static_cast<double>(length - 1) : 1.0;
    for (int i = 0; i < length; ++i) {
        const double c = std::cos(kTwoPiSingle * (static_cast<double>(i) / span));
        if (name == "hanning") {
            coefficients[static_cast<std::size_t>(i)] =
                length > 1 ? static_cast<float>((1.0 - c) * (static_cast<double>(gain) * 0.5)) : gain;
        } else if (name == "hamming") {
            coefficients[static_cast<std::size_t>(i)] =
                length > 1 ? static_cast<float>((0.54 - 0.46 * c) * static_cast<double>(gain)) : gain;
        } else {
            coefficients[static_cast<std::size_t>(i)] = gain;
        }
    }
}

FrequencyDomainDataClass::FrequencyDomainDataClass(int fftSize, float sampleRate)
    : fftSize(fftSize), sampleRate(sampleRate), inverseSize(static_cast<float>(1.0 / static_cast<double>(fftSize))),
      window("hanning", fftSize, 1.0f), windowCoefficients(static_cast<std::size_t>(fftSize > 0 ? fftSize : 0), 0.0f),
      peakFinder(fftSize / 2, 0, 7.007849e-5f), peakBins(static_cast<std::size_t>(fftSize > 1 ? fftSize / 2 : 0), 0),
      peakMagnitudes(static_cast<std::size_t>(fftSize > 1 ? fftSize / 2 : 0), 0.0f),
      magnitudes(static_cast<std::size_t>(fftSize > 1 ? fftSize / 2 : 0), 0.0f) {
    if (Fft::isSmallPrimeLength(fftSize)) {
        fft = std::make_unique<Fft>(fftSize);
        preparedLength = fft->size() == fftSize ? fftSize : 0;
    }
    timeFrame = alignedZeros<float>(preparedLength);
    spectrum = alignedZeros<std::complex<float>>(preparedLength / 2);
    previousSpectrum = alignedZeros<std::complex<float>>(preparedLength / 2);
    // The two records name the lines the device's own source reports them at.
    constexpr int kShortLengthLine = 65;
    constexpr int kNoSetUpLine = 70;
    if (fftSize < kMinimumLength) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, kShortLengthLine,
                                 "Error: minimum FFT transformation length is %f", static_cast<double>(kMinimumLength));
        vlx::VelmarLogger::flushAfterError();
    }
    if (preparedLength == 0) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, kNoSetUpLine,
                                 "Error: fft length is not decomposable into small prime factors.");
        vlx::VelmarLogger::flushAfterError();
    }
    std::copy(window.coefficients.begin(), window.coefficients.end(), windowCoefficients.begin());
}
