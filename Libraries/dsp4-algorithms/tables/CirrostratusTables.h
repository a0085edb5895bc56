#pragma once

#include <array>

// The Cirrostratus reverbs: the band-tracking voices of the synth layer and the control curves
// (each an endpoint list over knob 0, 0.5 and 1).
namespace tables {

constexpr int kCirrostratusVoices = 38;

// {band centre Hz, band-filter Q} per voice, voice 0 first.
extern const std::array<std::array<float, 2>, kCirrostratusVoices> kCirrostratusVoiceBands;

extern const std::array<float, 3> kCirrostratusModDepthSamples; // 2, 50, 50
extern const std::array<float, 3> kCirrostratusModRateHz;       // 0.1, 1, 3.33
extern const std::array<float, 3> kCirrostratusDampingHz;       // 22000, 8000, 3000
extern const std::array<float, 3> kCirrostratusDampingGainDb;   // 0, -4, -7

} // namespace tables
