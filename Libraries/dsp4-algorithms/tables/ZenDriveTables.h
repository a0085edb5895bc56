#pragma once

#include <array>

// Knob laws of ZenDrive, entry k at knob k/10, linear between. The setters look them up when a
// control is set.
namespace tables {

// Gain -> fraction of the 481 kΩ gain pot; also what the dry blend is read at.
extern const std::array<float, 11> kZenDriveGainLaw;
// Tone -> tone pot position.
extern const std::array<float, 11> kZenDriveToneLaw;
// Volume -> volume pot position.
extern const std::array<float, 11> kZenDriveVolumeLaw;
// Gain law value -> share of the dry signal added after the clipping curve (0 up to 0.1, all from 0.4).
extern const std::array<float, 11> kZenDriveBlendLaw;
// Voice -> fraction of the 9680 Ω voice pot left out of the gain network.
extern const std::array<float, 11> kZenDriveVoiceLaw;
// Voice -> gain of the high shelf after the gain network, dB.
extern const std::array<float, 11> kZenDriveVoiceShelfLaw;
// Volume -> gain of the high shelf after the tone network, dB.
extern const std::array<float, 11> kZenDriveVolumeShelfLaw;

} // namespace tables
