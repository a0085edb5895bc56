#pragma once

#include <array>

// The constants of the PellumIV amp: its knob tapers (each a TaperPiecewiseLinear endpoint list, entry
// k at knob k / 11) and its sag presets. The stage curves are fitted, in fitted/PellumIVStagesCurves.h.
namespace tables {

// Master knob -> master gain.
extern const std::array<float, 12> kPellumIVMasterTaper;
// Gain knob -> the gain network's two first-order shelves: A at DC (dB), A at Nyquist (dB), A's centre
// (Hz), B at DC, B at Nyquist, B's centre.
extern const std::array<float, 12> kPellumIVShelfADcTaper;
extern const std::array<float, 12> kPellumIVShelfAPiTaper;
extern const std::array<float, 12> kPellumIVShelfAFreqTaper;
extern const std::array<float, 12> kPellumIVShelfBDcTaper;
extern const std::array<float, 12> kPellumIVShelfBPiTaper;
extern const std::array<float, 12> kPellumIVShelfBFreqTaper;
// Treble knob -> the Miller shelf's gain at Nyquist (dB) and its centre (Hz).
extern const std::array<float, 12> kPellumIVMillerGainTaper;
extern const std::array<float, 12> kPellumIVMillerFreqTaper;

// Sag presets of the power supply: attack (s), release (s), threshold, ratio.
extern const float kPellumIVSag[3][4];

} // namespace tables
