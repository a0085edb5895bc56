#pragma once

#include <array>

#include "tables/BilinearGrid.h"

// The volume network of JTM45Head and JTM45TremCombo (JTM45VolumeNetwork): thirteen settings as surfaces
// over the two channel volumes, outer index NormalVolume, inner index BrightVolume, five cells each way
// (6 nodes per axis at 0, 0.2, ..., 1), 64-bit coefficients. The network evaluates all thirteen with
// evalBilinearGrid(6, table, bright, normal) when it is built and when either volume is set, never per
// block. Its path: low shelf, high shelf 1, high shelf 2, peak, output gain.
// The thirteen surfaces also go by the names JTM45VolumeOutputGain, JTM45VolumeLowShelfGainDb
// and so on (gains ...GainDb, frequencies ...FreqHz, Qs ...Q); the k-names below hold, as for every table
// this header defines, in its order (tests/TableAliases.h keeps the other names as references).
namespace tables {

using VolumeNetworkCells = BilinearGrid<5, double>;
// Each table is a nested vector of double, [NormalVolume cell][BrightVolume cell][c0..c3], 5 x 5 x 4,
// built during static initialisation (no static initialiser reads them).
using VolumeNetworkGrid = NestedGrid<double>;

// The output gain of the network as a linear factor, applied times 0.404255.
extern const VolumeNetworkGrid kVolNetGain;
// The first high shelf: corner frequency, Hz.
extern const VolumeNetworkGrid kVolNetHighShelf1Freq;
// The first high shelf: gain, dB.
extern const VolumeNetworkGrid kVolNetHighShelf1Gain;
// The first high shelf: the value handed to its Q setter.
extern const VolumeNetworkGrid kVolNetHighShelf1Q;
// The second high shelf: corner frequency, Hz.
extern const VolumeNetworkGrid kVolNetHighShelf2Freq;
// The second high shelf: gain, dB.
extern const VolumeNetworkGrid kVolNetHighShelf2Gain;
// The second high shelf: the value handed to its Q setter.
extern const VolumeNetworkGrid kVolNetHighShelf2Q;
// The low shelf: corner frequency, Hz.
extern const VolumeNetworkGrid kVolNetLowShelfFreq;
// The low shelf: gain, dB.
extern const VolumeNetworkGrid kVolNetLowShelfGain;
// The low shelf: the value handed to its Q setter.
extern const VolumeNetworkGrid kVolNetLowShelfQ;
// The peaking filter: centre frequency, Hz.
extern const VolumeNetworkGrid kVolNetPeakFreq;
// The peaking filter: gain, dB.
extern const VolumeNetworkGrid kVolNetPeakGain;
// The peaking filter: the value handed to its Q setter.
extern const VolumeNetworkGrid kVolNetPeakQ;

// The tremolo of JTM45TremCombo (JTM45TremoloStage), over the knob at 0, 0.2, ..., 1: the intensity
// (the share of the level the tremolo takes away at its trough) and the speed in Hz.
extern const std::array<float, 6> kJTM45TremoloIntensityTaper;
extern const std::array<float, 6> kJTM45TremoloSpeedTaper;

// The tone stack's treble and middle tapers over the knob at 0, 0.1, ..., 1: the pots' positions.
extern const std::array<float, 11> kJTM45TrebleTaper;
extern const std::array<float, 11> kJTM45MiddleTaper;

// The power amp's presence over the knob at 0, 0.2, ..., 1: the first high shelf's gain (dB), frequency
// (Hz) and Q, the second's, and the head's presence gain, in that order.
extern const std::array<std::array<float, 6>, 7> kJTM45PresenceTapers;

} // namespace tables
