#pragma once

#include <array>

#include "tables/BilinearGrid.h"

// The Deep and Presence surfaces of DiezelVh4Ch3's second stage: outer index Deep, inner index Presence,
// four cells each way (5 nodes per axis at 0, 0.25, ..., 1), 32-bit coefficients, evaluated with
// evalBilinearGrid(5, table, presence, deep) at the stored raw positions whenever either is set (and twice
// at construction), never per block. The low bell is built at 0 dB, 65 Hz, Q 0.72, the mid bell at 0 dB,
// 300 Hz, Q 1.
// The four surfaces also go by the names DiezelVh4Ch3LowBellGainDb,
// DiezelVh4Ch3MidBellGainDb, DiezelVh4Ch3MidBellFreqHz and DiezelVh4Ch3MidBellQ; the k-names below hold, as
// for every table this header defines (tests/TableAliases.h keeps the other names as references).
namespace tables {

// Each surface is a nested vector of float, [Deep cell][Presence cell][c0..c3], 4 x 4 x 4, built during
// static initialisation (no static initialiser reads them).
using DeepPresenceGrid = NestedGrid<float>;

// The mid bell: centre frequency, Hz (second argument of SVBell::setAllParameters).
extern const DeepPresenceGrid kVh4Ch3MidBellFreq;
// The mid bell: gain, dB (first argument).
extern const DeepPresenceGrid kVh4Ch3MidBellGainDb;
// The mid bell: Q (third argument); never below 0.5.
extern const DeepPresenceGrid kVh4Ch3MidBellQ;
// The low bell: gain, dB (SVBell::setGainDB); 0 dB from Deep 0.75 up.
extern const DeepPresenceGrid kVh4Ch3LowBellGainDb;

// The five-point schedules of DiezelVh4Ch3 (entry k at knob k/4). The power amp's filter bank follows the
// smoothed Presence and Deep positions once per block; the second preamp stage follows its smoothed gain.
using Vh4Ch3Schedule = std::array<float, 5>;

// Presence -> the 165 Hz high shelf (gain dB, corner Hz, Q).
extern const Vh4Ch3Schedule kVh4Ch3PresenceShelfAGainDb;
extern const Vh4Ch3Schedule kVh4Ch3PresenceShelfAFreq;
extern const Vh4Ch3Schedule kVh4Ch3PresenceShelfAQ;
// Presence -> the 2050 Hz high shelf.
extern const Vh4Ch3Schedule kVh4Ch3PresenceShelfBGainDb;
extern const Vh4Ch3Schedule kVh4Ch3PresenceShelfBFreq;
extern const Vh4Ch3Schedule kVh4Ch3PresenceShelfBQ;
// Presence -> centre and Q of the low bell (its gain is the kVh4Ch3LowBellGainDb surface).
extern const Vh4Ch3Schedule kVh4Ch3LowBellFreq;
extern const Vh4Ch3Schedule kVh4Ch3LowBellQ;
// Deep -> the 100 Hz bell.
extern const Vh4Ch3Schedule kVh4Ch3DeepBellGainDb;
extern const Vh4Ch3Schedule kVh4Ch3DeepBellFreq;
extern const Vh4Ch3Schedule kVh4Ch3DeepBellQ;
// Deep -> the 150 Hz high shelf.
extern const Vh4Ch3Schedule kVh4Ch3DeepShelfAGainDb;
extern const Vh4Ch3Schedule kVh4Ch3DeepShelfAFreq;
extern const Vh4Ch3Schedule kVh4Ch3DeepShelfAQ;
// Deep -> the 680 Hz high shelf.
extern const Vh4Ch3Schedule kVh4Ch3DeepShelfBGainDb;
extern const Vh4Ch3Schedule kVh4Ch3DeepShelfBFreq;
extern const Vh4Ch3Schedule kVh4Ch3DeepShelfBQ;
// Deep -> the power amp's drive level, dB (about +1 dB at Deep 0, +0.85 dB at Deep 1).
extern const Vh4Ch3Schedule kVh4Ch3DeepDriveLevelDb;

// Gain -> the second preamp stage: linear input gain, then its low shelf (gain dB, corner Hz, Q) and its
// high shelf.
extern const Vh4Ch3Schedule kVh4Ch3GainInputLevel;
extern const Vh4Ch3Schedule kVh4Ch3GainLowShelfGainDb;
extern const Vh4Ch3Schedule kVh4Ch3GainLowShelfFreq;
extern const Vh4Ch3Schedule kVh4Ch3GainLowShelfQ;
extern const Vh4Ch3Schedule kVh4Ch3GainHighShelfGainDb;
extern const Vh4Ch3Schedule kVh4Ch3GainHighShelfFreq;
extern const Vh4Ch3Schedule kVh4Ch3GainHighShelfQ;

} // namespace tables
