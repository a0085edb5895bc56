#pragma once

#include <array>
#include <vector>

// The volume EQ of BVWrennet57: twelve entries, entry k at Volume k/11, each looked up once per change and
// smoothed at the block rate. The 16 kHz high shelf is built at 0 dB, Q 3, the 12 kHz peak at -1.5 dB,
// Q 0.7 and the second peak at -0.5 dB, 5000 Hz, Q 0.7 (its Q stays).
// The six volume-EQ lists also go by the names BVWrennet57VolumeEqShelfGainDb,
// BVWrennet57VolumeEqShelfQ, BVWrennet57VolumeEqPeak1GainDb, BVWrennet57VolumeEqPeak1Q,
// BVWrennet57VolumeEqPeak2GainDb and BVWrennet57VolumeEqPeak2FreqHz; the k-names below hold, as for every
// table this header defines (tests/TableAliases.h keeps the other names as references). They are
// defined here, in the header that the sources of BVWrennet57 and of its volume EQ include: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them) and copied by the volume EQ when it is built.
namespace tables {

// Gain of the 12000 Hz peak, dB.
inline const std::vector<float> kBVWrennet57Peak12kGainTaper{0.0f,  0.0f, 0.0f, 0.5f, 0.6f, 0.0f,
                                                             0.15f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
// Q of the 12000 Hz peak.
inline const std::vector<float> kBVWrennet57Peak12kQTaper{1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f,
                                                          0.7f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
// Centre of the second peak, Hz.
inline const std::vector<float> kBVWrennet57Peak5kFreqTaper{10500.0f, 10500.0f, 10500.0f, 4500.0f, 5000.0f, 5000.0f,
                                                            5000.0f,  5500.0f,  4000.0f,  4000.0f, 4000.0f, 4000.0f};
// Gain of the second peak, dB.
inline const std::vector<float> kBVWrennet57Peak5kGainTaper{0.5f,  0.5f,   0.3f,   -0.2f,  -0.5f,  -0.5f,
                                                            -0.4f, -0.18f, -0.25f, -0.25f, -0.25f, -0.25f};
// Gain of the 16000 Hz high shelf, dB.
inline const std::vector<float> kBVWrennet57ShelfGainTaper{0.0f, 0.0f, 7.0f, 6.0f, 3.7f, 2.5f,
                                                           3.0f, 4.0f, 5.5f, 5.8f, 5.8f, 5.8f};
// The value handed to that shelf's set-Q.
inline const std::vector<float> kBVWrennet57ShelfQTaper{1.5f, 1.5f, 1.5f, 2.0f, 3.0f, 3.0f,
                                                        3.0f, 3.0f, 2.0f, 1.8f, 1.5f, 1.5f};
// The preamp's gain between its two triodes (linear), -90 dB at Volume 0.
extern const std::array<float, 12> kBVWrennet57VolumeTaper;

} // namespace tables
