#pragma once

#include <complex>
#include <memory>

class BiQuad;
class DesignedBiQuad;

// Frequency responses for the equaliser and impulse-response curves on screen. The filters are
// the device's own biquad designs, built only to read their coefficients, at the device's fixed
// sample rate; all frequencies are in Hz.

constexpr float kResponseSampleRateHz = 44100.0f;

// Returned where a response's denominator vanishes (a pole on the unit circle), so that a curve
// stays drawable instead of turning into a NaN.
constexpr std::complex<float> kDegenerateResponse{-12.0f, 0.0f};

// Each owns a biquad; the designed section (a BiQuad that reports its gain, frequency and Q
// back) is returned so that the equaliser and impulse-response curves can redesign a band from
// its current values. The pointer converts to an owner of a plain BiQuad.
std::unique_ptr<DesignedBiQuad> makeHighPassBiquad(float freqHz, float q);
std::unique_ptr<DesignedBiQuad> makeLowPassBiquad(float freqHz, float q);
std::unique_ptr<DesignedBiQuad> makePeakBiquad(float gainDb, float freqHz, float q);
std::unique_ptr<DesignedBiQuad> makeLowShelfBiquad(float gainDb, float freqHz, float q);
std::unique_ptr<DesignedBiQuad> makeHighShelfBiquad(float gainDb, float freqHz, float q);

// z^-1 = e^(-jω) at freqHz.
std::complex<float> unitDelayPhasor(float freqHz);

std::complex<float> biquadResponse(const BiQuad& filter, float freqHz);

// c = 1 - e^(-2π·cutoffHz / fs), the smoothing factor of the one-pole sections below.
float onePoleCoefficient(float cutoffHz);
// (1 - z^-1) / (1 - (1 - c)·z^-1)
std::complex<float> onePoleHighPassResponse(float freqHz, float c);
// c / (1 - (1 - c)·z^-1)
std::complex<float> onePoleLowPassResponse(float freqHz, float c);

// A cascade is converted once, after multiplying its stages' responses. A zero magnitude gives
// minus infinity.
float complexMagnitudeDb(std::complex<float> value);
