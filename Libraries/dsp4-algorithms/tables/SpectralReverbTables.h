#pragma once

#include <array>
#include <cstdint>

// SpectralReverb: the base delays of its forty band voices, its three-stage all-pass chain and the
// control curves (each an endpoint list over knob 0, 0.5 and 1).
namespace tables {

constexpr int kSpectralReverbVoices = 40;
constexpr int kSpectralReverbChainStages = 3;

// Base delay (samples) of each band voice, the lowest band first.
extern const std::array<float, kSpectralReverbVoices> kSpectralReverbBandDelaySamples;
// The chain stages' delays (s) and the seeds of their (unused) random modulation.
extern const std::array<float, kSpectralReverbChainStages> kSpectralReverbChainDelaysSec;
extern const std::array<std::uint32_t, 21> kSpectralReverbChainSeeds;

// Over Decay.
extern const std::array<float, 3> kSpectralReverbBandScaleTaper;    // 0.25, 1, 1
extern const std::array<float, 3> kSpectralReverbCloudDecayTaper;   // 0, 0.5, 0.95
extern const std::array<float, 3> kSpectralReverbBandFeedbackTaper; // 0, 0.3, 0.85
extern const std::array<float, 3> kSpectralReverbChainScaleTaper;   // 0.17, 0.5, 0.75
// Over SpectralBlend.
extern const std::array<float, 3> kSpectralReverbSpectralDirectTaper;  // 0, 0.7, 1.25
extern const std::array<float, 3> kSpectralReverbSpectralToCloudTaper; // 0.2, 1, 0
extern const std::array<float, 3> kSpectralReverbChainToCloudTaper;    // 1.25, 1.25, 0
extern const std::array<float, 3> kSpectralReverbCloudMixTaper;        // 0.8, 0.8, 0
extern const std::array<float, 3> kSpectralReverbWetScaleTaper;        // 2.75, 2, 1.5
extern const std::array<float, 3> kSpectralReverbDryToCloudTaper;      // 0.45, 0.45, 0

} // namespace tables
