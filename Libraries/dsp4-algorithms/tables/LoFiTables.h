#pragma once

#include <array>

// The lo-fi processor's tone profiles and knob tapers.
namespace tables {

// One tone profile of the five-band equaliser, in the order the equaliser takes its values: band 1
// (low cut) frequency and Q; bands 2 and 3 (peaking) and band 4 (high shelf) frequency, gain and
// Q; band 5 (high cut) frequency and Q. Hz and dB. The cut bands ignore their Q.
using LoFiProfile = std::array<float, 13>;

// Profile 0 is flat (10 Hz to 22 kHz); the knob morphs through the seven in turn.
extern const std::array<LoFiProfile, 7> kLoFiProfiles;
// Which of a profile's values are frequencies (morphed geometrically; the others linearly).
inline constexpr std::array<bool, 13> kLoFiProfileIsFrequency{true,  false, true,  false, false, true, false,
                                                              false, true,  false, false, true,  false};

// The knob tapers, each over equally spaced knob positions.
extern const std::array<float, 11> kLoFiProfileLevelDbTaper;
extern const std::array<float, 3> kLoFiNoiseLevelDbTaper;
extern const std::array<float, 3> kLoFiWobbleRateHzTaper;
extern const std::array<float, 6> kLoFiDriveGainTaper;
extern const std::array<float, 6> kLoFiDriveOutputDbTaper;

} // namespace tables
