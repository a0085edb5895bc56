/*
 * Wraps a forward and an inverse FFTW plan that share two buffers, real_ and complex_. Each
 * transform copies its input into one buffer, executes the plan and copies the result out of the
 * other, so callers' arrays need no special alignment. The copying also converts between FFTW's
 * n/2 + 1 complex bins and the packed layout of n floats.
 */
#include "dsp4-math/Fft.h"

#include <fftw3.h>

#include <mutex>

#include "dsp4-utility/VelmarLogger.h"

namespace {
// A function-local static is built on first use, so the lock exists even for an Fft constructed
// during static initialisation.
std::mutex& plannerMutex() {
    static std::mutex mutex;
    return mutex;
}
} // namespace

Fft::Fft(int size) {
    if (size < 2 || size % 2 != 0) {
        VLX_LOG_ERROR("invalid FFT size %d", size);
        return;
    }
    // Set only once the size is accepted; the transforms test size_ for 0 before they touch the
    // plans or buffers.
    size_ = size;
    std::lock_guard<std::mutex> lock(plannerMutex());
    real_ = fftwf_alloc_real(static_cast<std::size_t>(size));
    complex_ = reinterpret_cast<float*>(fftwf_alloc_complex(static_cast<std::size_t>(size / 2 + 1)));
    auto* bins = reinterpret_cast<fftwf_complex*>(complex_);
    // FFTW_ESTIMATE picks a plan without timing trial transforms. Both plans stay bound to these
    // buffers, which must live as long as they do.
    forwardPlan_ = fftwf_plan_dft_r2c_1d(size, real_, bins, FFTW_ESTIMATE);
    inversePlan_ = fftwf_plan_dft_c2r_1d(size, bins, real_, FFTW_ESTIMATE);
}

Fft::~Fft() {
    std::lock_guard<std::mutex> lock(plannerMutex());
    if (forwardPlan_ != nullptr) {
        fftwf_destroy_plan(forwardPlan_);
    }
    if (inversePlan_ != nullptr) {
        fftwf_destroy_plan(inversePlan_);
    }
    fftwf_free(real_);
    fftwf_free(complex_);
}

void Fft::forward(const float* input, float* spectrum) {
    if (size_ == 0) {
        return;
    }
    for (int i = 0; i < size_; ++i) {
        real_[i] = input[i];
    }
    fftwf_execute(forwardPlan_);
    const int half = size_ / 2;
    spectrum[0] = complex_[0];
    // Bins 0 and n/2 of a real signal have no imaginary part, so the second slot is free for Re
    // X(n/2). For n = 8 that is complex_[8].
    spectrum[1] = complex_[2 * half];
    for (int k = 1; k < half; ++k) {
        spectrum[2 * k] = complex_[2 * k];
        spectrum[2 * k + 1] = complex_[2 * k + 1];
    }
}

void Fft::inverse(const float* spectrum, float* output) {
    if (size_ == 0) {
        return;
    }
    const int half = size_ / 2;
    complex_[0] = spectrum[0];
    // The packed layout has no place for this value, and complex_ still holds data from the last
    // transform.
    complex_[1] = 0.0f;
    complex_[2 * half] = spectrum[1];
    complex_[2 * half + 1] = 0.0f;
    for (int k = 1; k < half; ++k) {
        complex_[2 * k] = spectrum[2 * k];
        complex_[2 * k + 1] = spectrum[2 * k + 1];
    }
    // The complex-to-real plan overwrites its input; complex_ is scratch.
    fftwf_execute(inversePlan_);
    for (int i = 0; i < size_; ++i) {
        output[i] = real_[i];
    }
}

void Fft::multiplyAccumulate(const float* a, const float* b, float* accumulator, float scale) const {
    if (size_ == 0) {
        return;
    }
    // The first two floats are separate real bins; a complex product would mix them.
    accumulator[0] += a[0] * b[0] * scale;
    accumulator[1] += a[1] * b[1] * scale;
    for (int i = 2; i < size_; i += 2) {
        const float re = a[i] * b[i] - a[i + 1] * b[i + 1];
        const float im = a[i] * b[i + 1] + a[i + 1] * b[i];
        accumulator[i] += re * scale;
        accumulator[i + 1] += im * scale;
    }
}
