#include "utility/UserIRPreProcessor/OneShotResampler.h"

#include <soxr.h>

#include <algorithm>
#include <memory>

namespace {

// 30 bits of precision is about 180 dB of stop-band attenuation (6.02 dB per bit).
constexpr double kPrecisionBits = 30.0;

struct SoxrDeleter {
    void operator()(soxr* resampler) const { soxr_delete(resampler); }
};
using SoxrPtr = std::unique_ptr<soxr, SoxrDeleter>;

} // namespace

OneShotResampler::OneShotResampler(double sourceRateHz, double destinationRateHz, double transitionBandPercent)
    : sourceRateHz_(sourceRateHz), destinationRateHz_(destinationRateHz),
      transitionBandPercent_(transitionBandPercent) {}

bool OneShotResampler::process(const double* input, std::size_t inputLength, double* output,
                               std::size_t outputLength) const {
    std::fill(output, output + outputLength, 0.0);
    if (!(sourceRateHz_ > 0.0) || !(destinationRateHz_ > 0.0)) {
        return false;
    }
    if (sourceRateHz_ == destinationRateHz_) {
        std::copy(input, input + std::min(inputLength, outputLength), output);
        return true;
    }

    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_32_BITQ, SOXR_LINEAR_PHASE);
    quality.precision = kPrecisionBits;
    quality.passband_end = 1.0 - transitionBandPercent_ / 100.0;
    quality.stopband_begin = 1.0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    SoxrPtr resampler(soxr_create(sourceRateHz_, destinationRateHz_, 1, &error, &io, &quality, &runtime));
    if (error != nullptr || !resampler) {
        return false;
    }

    // soxr takes only as much input as the requested output needs; once the input is used up a
    // null input flushes the filter, which yields the converted signal's last samples (its total
    // length is the input's length times the rate ratio). Every turn either consumes input or
    // produces output, and a flush turn that produces nothing ends the signal.
    std::size_t consumed = 0;
    std::size_t produced = 0;
    while (produced < outputLength) {
        const bool flushing = consumed == inputLength;
        std::size_t used = 0;
        std::size_t made = 0;
        error = soxr_process(resampler.get(), flushing ? nullptr : input + consumed, inputLength - consumed, &used,
                             output + produced, outputLength - produced, &made);
        if (error != nullptr) {
            std::fill(output, output + outputLength, 0.0);
            return false;
        }
        consumed += used;
        produced += made;
        if (made == 0 && (flushing || used == 0)) {
            break;
        }
    }
    return true;
}
