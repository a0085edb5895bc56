#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// Coefficient design of the biquad sections, apart from any filter state. Templates serve the
// float members (T = float, every step rounded to single precision) and the double members.
// Each result is in the storage order of the sections, a1, a2, b2, b1, b0, already divided
// by a0. Most designs are those of R. Bristow-Johnson's "Audio EQ Cookbook".
namespace bqdesign {

template <typename T>
using Coefficients = std::array<T, 5>;

// π as the single-precision constant the float sections are specified with.
constexpr float kPiF = 3.1415927f;

template <typename T>
Coefficients<T> normalised(T a0, T a1, T a2, T b0, T b1, T b2) {
    return {a1 / a0, a2 / a0, b2 / a0, b1 / a0, b0 / a0};
}

// Cookbook high-pass with the numerator scaled by a linear gain.
template <typename T>
Coefficients<T> highPass(T gain, T w0, T q) {
    const T c = std::cos(w0);
    const T alpha = std::sin(w0) / (T(2) * q);
    return normalised<T>(T(1) + alpha, T(-2) * c, T(1) - alpha, gain * (T(1) + c) / T(2),
                         -(gain * (T(1) + c)), gain * (T(1) + c) / T(2));
}

// Cookbook low-pass with the numerator scaled by a linear gain.
template <typename T>
Coefficients<T> lowPass(T gain, T w0, T q) {
    const T c = std::cos(w0);
    const T alpha = std::sin(w0) / (T(2) * q);
    return normalised<T>(T(1) + alpha, T(-2) * c, T(1) - alpha, gain * (T(1) - c) / T(2),
                         gain * (T(1) - c), gain * (T(1) - c) / T(2));
}

// Cookbook band-pass with 0 dB at the centre, scaled by a linear gain.
template <typename T>
Coefficients<T> bandPass(T gain, T w0, T q) {
    const T c = std::cos(w0);
    const T alpha = std::sin(w0) / (T(2) * q);
    return normalised<T>(T(1) + alpha, T(-2) * c, T(1) - alpha, gain * alpha, T(0), -(gain * alpha));
}

// Cookbook peaking section; a = 10^(dB/40), the gain at w0 is a².
template <typename T>
Coefficients<T> peak(T a, T w0, T q) {
    const T c = std::cos(w0);
    const T alpha = std::sin(w0) / (T(2) * q);
    return normalised<T>(T(1) + alpha / a, T(-2) * c, T(1) - alpha / a, T(1) + alpha * a,
                         T(-2) * c, T(1) - alpha * a);
}

// Peaking section built around a second-order all-pass (Regalia-Mitra form): the same
// bandwidth for boost and cut; linear gain g at w0 and 1 far from it. a0 is already 1.
template <typename T>
Coefficients<T> peakAllpassBased(T g, T w0, T q) {
    const T c = std::cos(w0);
    const T s = std::sin(w0);
    const T k = (T(2) * q - s) / (T(2) * q + s);
    const T a1 = -(T(1) + k) * c;
    const T half = (T(1) + k) / T(2);
    const T halfGain = g * (T(1) - k) / T(2);
    return {a1, k, half - halfGain, a1, half + halfGain};
}

// Q of the proportional-Q peak: the bandwidth widens as the gain approaches 0 dB; below
// 0.4 dB of boost or cut the factor stays at about 0.2121.
template <typename T>
T proportionalQ(T gainDb, T q) {
    const T p = std::pow(T(10), std::max(std::fabs(gainDb) / T(40), T(0.01)));
    return q * std::sqrt(T(1) - T(1) / (p * p));
}

// Cookbook high shelf; `beta` is 2·√A·α for a Q, or the slope form below.
template <typename T>
Coefficients<T> highShelf(T a, T w0, T beta) {
    const T c = std::cos(w0);
    const T ap1 = a + T(1);
    const T am1 = a - T(1);
    return normalised<T>(ap1 - am1 * c + beta, T(2) * (am1 - ap1 * c), ap1 - am1 * c - beta,
                         a * (ap1 + am1 * c + beta), T(-2) * a * (am1 + ap1 * c),
                         a * (ap1 + am1 * c - beta));
}

// Cookbook low shelf; `beta` as for highShelf.
template <typename T>
Coefficients<T> lowShelf(T a, T w0, T beta) {
    const T c = std::cos(w0);
    const T ap1 = a + T(1);
    const T am1 = a - T(1);
    return normalised<T>(ap1 + am1 * c + beta, T(-2) * (am1 + ap1 * c), ap1 + am1 * c - beta,
                         a * (ap1 - am1 * c + beta), T(2) * a * (am1 - ap1 * c),
                         a * (ap1 - am1 * c - beta));
}

// Shelf β from the cookbook's shelf slope S (S = 1: steepest slope without overshoot).
template <typename T>
T shelfBetaFromSlope(T a, T w0, T slope) {
    const T s = std::sin(w0);
    return T(2) * std::sqrt(a) * (s / T(2)) * std::sqrt((a + T(1) / a) * (T(1) / slope - T(1)) + T(2));
}

// Shelf β from a Q: 2·√A·α.
template <typename T>
T shelfBetaFromQ(T a, T w0, T q) {
    return T(2) * std::sqrt(a) * (std::sin(w0) / (T(2) * q));
}

// Frequency limit of the designing constructors: just under half the sample rate, computed
// in double and rounded to float.
inline float nyquistLimitHz(float sampleRate) {
    return static_cast<float>(0.99 * 0.5 * static_cast<double>(sampleRate));
}

} // namespace bqdesign

namespace bqdesign {

// The designing constructors' frequency limit. At or above half the sample rate the
// frequency is replaced by nyquistLimitHz() and a warning naming the caller's file is logged.
float truncateFreqHz(float freqHz, float sampleRate, const char* file, int line);

// The SVQ shelves' variant: the limit sampleRate·0.99·0.5 in single precision, applied only
// strictly above it. With a null file nothing is logged (their setFreq clamps silently).
float shelfFreqLimitHz(float sampleRate);
float truncateShelfFreqHz(float freqHz, float sampleRate, const char* file, int line);

// Double members' form of truncateFreqHz, limit computed and kept in double.
double truncateFreqHz(double freqHz, double sampleRate, const char* file, int line);

} // namespace bqdesign
