#pragma once

struct fftwf_plan_s;

// Real FFT of an even size n (FFTW, single precision) with the ordered spectrum layout the
// convolution code was written against:
//   [Re X0, Re X(n/2), Re X1, Im X1, Re X2, Im X2, ..., Re X(n/2-1), Im X(n/2-1)]
// n floats in, n floats out. Transforms are unscaled: inverse(forward(x)) = n·x.
//
// Construction and destruction go through FFTW's planner, which is not thread-safe; they are
// serialised by a process-wide lock, so build and destroy on control threads. forward, inverse
// and multiplyAccumulate allocate nothing and take no lock; one object serves one thread at a
// time. A size that is odd or below 2 is refused (error log): the object then has size 0 and
// its transforms do nothing.
class Fft {
public:
    explicit Fft(int size);
    ~Fft();

    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;

    int size() const { return size_; }

    // A positive multiple of 32 whose only prime factors are 2, 3 and 5: the lengths the pitch
    // analysis accepts (its frames keep to the sizes every real FFT library handles fast).
    static bool isSmallPrimeLength(int n) {
        if (n < 32 || n % 32 != 0) {
            return false;
        }
        while (n % 2 == 0) {
            n /= 2;
        }
        while (n % 3 == 0) {
            n /= 3;
        }
        while (n % 5 == 0) {
            n /= 5;
        }
        return n == 1;
    }

    // input and output may be the same buffer.
    void forward(const float* input, float* spectrum);
    void inverse(const float* spectrum, float* output);

    // accumulator += a·b·scale, bin by bin, for two spectra in the ordered layout.
    void multiplyAccumulate(const float* a, const float* b, float* accumulator, float scale) const;

private:
    int size_ = 0;
    float* real_ = nullptr;    // n floats
    float* complex_ = nullptr; // n/2 + 1 complex bins
    fftwf_plan_s* forwardPlan_ = nullptr;
    fftwf_plan_s* inversePlan_ = nullptr;
};
