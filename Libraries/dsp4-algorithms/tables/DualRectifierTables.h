#pragma once

#include <array>

// Knob tapers and correction lists of DualRectifier, entry k at knob k/(n - 1) (nine entries, five for
// kDualRectMidShelfGainDb). Each stage copies its lists into TaperPiecewiseLinear members in its
// constructor; every looked-up value is the target of a smoothed value. The tone-stack setters hold the knob
// within 1e-10..0.9999 first; the gain setter does not; the power-amp lists are read once, at 0.5.
namespace tables {

// Bass -> gain of the 110 Hz, Q 1 low shelf, dB.
extern const std::array<float, 9> kDualRectBassShelfGainDb;
// Bass -> bass potentiometer position.
extern const std::array<float, 9> kDualRectBassTaper;
// Gain -> gain potentiometer position (ends at exactly 1).
extern const std::array<float, 9> kDualRectGainTaper;
// Gain -> linear gain on the gain stage's input. Not monotonic; largest at 0.875.
extern const std::array<float, 9> kDualRectGainLevel;
// Read by no stage.
extern const std::array<float, 9> kDualRectTable4;
// Read at 0.5 -> gain of the power amp's 350 Hz, Q 0.6 high shelf, dB.
extern const std::array<float, 9> kDualRectPowerShelfGainDb;
// Read by no stage.
extern const std::array<float, 9> kDualRectTable6;
// Read at 0.5 -> corner of the power amp's top high shelf, Hz.
extern const std::array<float, 9> kDualRectPowerTopShelfFreq;
// Read at 0.5 -> gain of that top shelf, dB.
extern const std::array<float, 9> kDualRectPowerTopShelfGainDb;
// Read by no stage.
extern const std::array<float, 9> kDualRectTable9;
// Gain -> corner of the gain stage's high shelf, Hz.
extern const std::array<float, 9> kDualRectGainShelfFreq;
// Gain -> gain of that high shelf, dB.
extern const std::array<float, 9> kDualRectGainShelfGainDb;
// Gain -> Q of that high shelf.
extern const std::array<float, 9> kDualRectGainShelfQ;
// Gain -> gain of the 275 Hz, Q 0.45 low shelf, dB (entry 0 is its build gain).
extern const std::array<float, 9> kDualRectGainLowShelfGainDb;
// Gain -> gain of the 30 Hz, Q 0.35 low shelf, dB (entry 0 is its build gain).
extern const std::array<float, 9> kDualRectGainSubShelfGainDb;
// Master -> master potentiometer position (about 1.8 times per step in the middle).
extern const std::array<float, 9> kDualRectMasterTaper;
// Mid -> gain of the 500 Hz, Q 0.707 high shelf, dB. Five entries.
extern const std::array<float, 5> kDualRectMidShelfGainDb;
// Mid -> mid potentiometer position.
extern const std::array<float, 9> kDualRectMidTaper;
// Presence -> gain of the 1200 Hz, Q 0.5 high shelf, dB.
extern const std::array<float, 9> kDualRectPresenceShelfGainDb;
// Presence -> presence potentiometer position.
extern const std::array<float, 9> kDualRectPresenceTaper;
// Treb -> linear gain after the 5000 Hz shelf.
extern const std::array<float, 9> kDualRectTrebleLevel;
// Treb -> gain of the 5000 Hz, Q 0.35 high shelf, dB. Not monotonic.
extern const std::array<float, 9> kDualRectTrebleShelfGainDb;
// Treb -> treble potentiometer position.
extern const std::array<float, 9> kDualRectTrebleTaper;

} // namespace tables
