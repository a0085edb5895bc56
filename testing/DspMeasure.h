#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

// The measurements the DSP tests make on a signal or a block processor: dB, peak, RMS, the amplitude
// of one frequency, and the steady gain of a sine through a processor that runs a block in place;
// and the test signals they are made on (a sine, noise from a fixed seed). Every test kit measures
// through these, so that two kits never disagree on what "the gain at 1 kHz" means.
namespace dspmeasure {

constexpr double kPi = 3.14159265358979323846;

// count samples of a sine of hz at `rate`, its phase computed in float as the drive tests always have.
inline std::vector<float> sine(float hz, float amplitude, int count, float rate = 44100.0f) {
    constexpr float kPiF = 3.14159265358979f;
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0f * kPiF * hz * static_cast<float>(i) / rate);
    }
    return v;
}

// Uniform noise in [-amplitude, amplitude) from a fixed seed (a linear congruential generator, so
// every platform draws the same samples).
inline std::vector<float> noise(int count, unsigned seed, float amplitude = 0.5f) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 2.0f * amplitude;
    }
    return v;
}

// Whether a block holds no NaN or infinity.
inline bool allFinite(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

// 20·log10 of an amplitude ratio; a ratio at or below 1e-12 (silence) reads -240 dB.
template <typename T> T toDb(T gain) {
    return static_cast<T>(20) * std::log10(std::max(gain, static_cast<T>(1e-12)));
}

// The amplitude ratio of a level in dB.
template <typename T> T fromDb(T db) {
    return std::pow(static_cast<T>(10), db / static_cast<T>(20));
}

// The largest magnitude of [first, last): infinity where a sample is NaN or infinite, so that a peak
// bound never passes a broken signal.
inline float peakOf(const float* first, const float* last) {
    float peak = 0.0f;
    for (const float* x = first; x < last; ++x) {
        if (!std::isfinite(*x)) {
            return std::numeric_limits<float>::infinity();
        }
        peak = std::max(peak, std::fabs(*x));
    }
    return peak;
}

// The largest magnitude of v[from, to).
inline float peakOf(const std::vector<float>& v, std::size_t from = 0,
                    std::size_t to = std::numeric_limits<std::size_t>::max()) {
    to = std::min(to, v.size());
    return from < to ? peakOf(v.data() + from, v.data() + to) : 0.0f;
}

// The root mean square of count samples.
inline double rms(const float* v, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(v[i]) * v[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

// The root mean square of v[from, to).
inline double rms(const std::vector<float>& v, std::size_t from = 0,
                  std::size_t to = std::numeric_limits<std::size_t>::max()) {
    to = std::min(to, v.size());
    return rms(v.data() + from, to - from);
}

// The amplitude of the hz component of v[from, ...): a single-bin correlation over the whole cycles
// that fit, so a steady sine reads its own amplitude without leakage from a partial cycle (over all
// the samples where not one whole cycle fits).
inline double amplitudeAt(const std::vector<float>& v, double hz, double rate, std::size_t from = 0) {
    const double cycles = std::floor(static_cast<double>(v.size() - from) * hz / rate);
    const auto count = cycles >= 1.0 ? static_cast<std::size_t>(cycles * rate / hz) : v.size() - from;
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * kPi * hz * static_cast<double>(i) / rate;
        re += v[from + i] * std::cos(phase);
        im += v[from + i] * std::sin(phase);
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

// The steady gain of a sine of hz at `level` through run(block), which processes blockSize samples in
// place: the RMS of the output over that of the input across the second half of `seconds` (a third of
// a second by default, long enough for the amps' couplings to settle).
template <typename Run>
double sineGain(Run run, int blockSize, double rate, double hz, double level, double seconds = 1.0 / 3.0) {
    const int blocks = static_cast<int>(rate * seconds) / blockSize;
    double in = 0.0, out = 0.0;
    std::vector<float> block(static_cast<std::size_t>(blockSize)), x(block.size());
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < blockSize; ++i) {
            const int n = b * blockSize + i;
            block[static_cast<std::size_t>(i)] =
                static_cast<float>(level) * static_cast<float>(std::sin(2.0 * kPi * hz * n / rate));
        }
        x = block;
        run(block.data());
        if (b >= blocks / 2) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                in += static_cast<double>(x[i]) * x[i];
                out += static_cast<double>(block[i]) * block[i];
            }
        }
    }
    return std::sqrt(out / in);
}

// sineGain in dB.
template <typename Run>
double sineGainDb(Run run, int blockSize, double rate, double hz, double level, double seconds = 1.0 / 3.0) {
    return toDb(sineGain(run, blockSize, rate, hz, level, seconds));
}

// The output of `seconds` of a sine of hz at `level` through run(block), which processes blockSize
// samples in place (whole blocks only).
template <typename Run>
std::vector<float> sineThrough(Run run, int blockSize, double rate, double hz, double level, double seconds) {
    const int blocks = static_cast<int>(rate * seconds) / blockSize;
    std::vector<float> out(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(blockSize));
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n] = static_cast<float>(level * std::sin(2.0 * kPi * hz * static_cast<double>(n) / rate));
    }
    for (std::size_t i = 0; i < out.size(); i += static_cast<std::size_t>(blockSize)) {
        run(out.data() + i);
    }
    return out;
}

// The gain of a sine's own frequency (its harmonics left out) through run(block) over the second half
// of `seconds`: for a stage that is linear enough at `level`, its response at hz.
template <typename Run>
double fundamentalGain(Run run, int blockSize, double rate, double hz, double level, double seconds = 1.0) {
    const std::vector<float> out = sineThrough(run, blockSize, rate, hz, level, seconds);
    return amplitudeAt(out, hz, rate, out.size() / 2) / level;
}

// The peak of a unit sine of hz through run(block), which filters blockSize samples in place, over the
// last quarter of `blocks` blocks: the gain of a linear network once its transient has died.
template <typename Run> double sinePeakGain(Run run, int blockSize, double rate, double hz, int blocks = 600) {
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    double peak = 0.0;
    long n = 0;
    for (int b = 0; b < blocks; ++b) {
        for (float& x : block) {
            x = static_cast<float>(std::sin(2.0 * kPi * hz * static_cast<double>(n++) / rate));
        }
        run(block.data());
        if (b >= blocks * 3 / 4) {
            for (float y : block) {
                peak = std::max(peak, static_cast<double>(std::fabs(y)));
            }
        }
    }
    return peak;
}

// The bilinear transform s = K (1 - 1/z) / (1 + 1/z) of an order-n polynomial given from s^0 up: the
// coefficients of 1/z^0 .. 1/z^n after multiplying through by (1 + 1/z)^n.
inline std::vector<double> bilinear(const std::vector<double>& s, double k) {
    const std::size_t n = s.size() - 1;
    std::vector<double> z(n + 1, 0.0);
    for (std::size_t i = 0; i <= n; ++i) {
        std::vector<double> poly{1.0};
        for (std::size_t j = 0; j < n; ++j) {
            const double sign = j < i ? -1.0 : 1.0; // i factors (1 - 1/z), then (1 + 1/z)
            std::vector<double> next(poly.size() + 1, 0.0);
            for (std::size_t m = 0; m < poly.size(); ++m) {
                next[m] += poly[m];
                next[m + 1] += sign * poly[m];
            }
            poly = next;
        }
        for (std::size_t m = 0; m <= n; ++m) {
            z[m] += s[i] * std::pow(k, static_cast<double>(i)) * poly[m];
        }
    }
    return z;
}

} // namespace dspmeasure
