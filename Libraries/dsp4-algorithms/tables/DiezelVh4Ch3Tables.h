#pragma once

#include "tables/BilinearGrid.h"

// The Deep and Presence surfaces of DiezelVh4Ch3's second stage: outer index Deep, inner index Presence,
// four cells each way (5 nodes per axis at 0, 0.25, ..., 1), 32-bit coefficients, evaluated with
// evalBilinearGrid(5, table, presence, deep) at the stored raw positions whenever either is set (and twice
// at construction), never per block. The low bell is built at 0 dB, 65 Hz, Q 0.72, the mid bell at 0 dB,
// 300 Hz, Q 1.
namespace tables {

using DeepPresenceGrid = BilinearGrid<4, float>;

// The mid bell: centre frequency, Hz (second argument of SVBell::setAllParameters).
extern const DeepPresenceGrid kVh4Ch3MidBellFreq;
// The mid bell: gain, dB (first argument).
extern const DeepPresenceGrid kVh4Ch3MidBellGainDb;
// The mid bell: Q (third argument); never below 0.5.
extern const DeepPresenceGrid kVh4Ch3MidBellQ;
// The low bell: gain, dB (SVBell::setGainDB); 0 dB from Deep 0.75 up.
extern const DeepPresenceGrid kVh4Ch3LowBellGainDb;

} // namespace tables
