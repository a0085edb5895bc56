#pragma once

#include <vector>

// Knob tapers and correction lists of DualRectifier, entry k at knob k/(n - 1) (nine entries, five for
// kDualRectMidShelfGainDb). Each stage copies its lists into TaperPiecewiseLinear members in its
// constructor; every looked-up value is the target of a smoothed value. The tone-stack setters hold the knob
// within 1e-10..0.9999 first; the gain setter does not; the power-amp lists are read once, at 0.5.
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Bass -> gain of the 110 Hz, Q 1 low shelf, dB.
extern const std::vector<float> kDualRectBassShelfGainDb;
// Bass -> bass potentiometer position.
extern const std::vector<float> kDualRectBassTaper;
// Gain -> gain potentiometer position (ends at exactly 1).
extern const std::vector<float> kDualRectGainTaper;
// Gain -> linear gain on the gain stage's input. Not monotonic; largest at 0.875.
extern const std::vector<float> kDualRectGainLevel;
// Read by no stage.
extern const std::vector<float> kDualRectTable4;
// Read at 0.5 -> gain of the power amp's 350 Hz, Q 0.6 high shelf, dB.
extern const std::vector<float> kDualRectPowerShelfGainDb;
// Read by no stage.
extern const std::vector<float> kDualRectTable6;
// Read at 0.5 -> corner of the power amp's top high shelf, Hz.
extern const std::vector<float> kDualRectPowerTopShelfFreq;
// Read at 0.5 -> gain of that top shelf, dB.
extern const std::vector<float> kDualRectPowerTopShelfGainDb;
// Read by no stage.
extern const std::vector<float> kDualRectTable9;
// Gain -> corner of the gain stage's high shelf, Hz.
extern const std::vector<float> kDualRectGainShelfFreq;
// Gain -> gain of that high shelf, dB.
extern const std::vector<float> kDualRectGainShelfGainDb;
// Gain -> Q of that high shelf.
extern const std::vector<float> kDualRectGainShelfQ;
// Gain -> gain of the 275 Hz, Q 0.45 low shelf, dB (entry 0 is its build gain).
extern const std::vector<float> kDualRectGainLowShelfGainDb;
// Gain -> gain of the 30 Hz, Q 0.35 low shelf, dB (entry 0 is its build gain).
extern const std::vector<float> kDualRectGainSubShelfGainDb;
// Master -> master potentiometer position (about 1.8 times per step in the middle).
extern const std::vector<float> kDualRectMasterTaper;
// Mid -> gain of the 500 Hz, Q 0.707 high shelf, dB. Five entries.
extern const std::vector<float> kDualRectMidShelfGainDb;
// Mid -> mid potentiometer position.
extern const std::vector<float> kDualRectMidTaper;
// Presence -> gain of the 1200 Hz, Q 0.5 high shelf, dB.
extern const std::vector<float> kDualRectPresenceShelfGainDb;
// Presence -> presence potentiometer position.
extern const std::vector<float> kDualRectPresenceTaper;
// Treb -> linear gain after the 5000 Hz shelf.
extern const std::vector<float> kDualRectTrebleLevel;
// Treb -> gain of the 5000 Hz, Q 0.35 high shelf, dB. Not monotonic.
extern const std::vector<float> kDualRectTrebleShelfGainDb;
// Treb -> treble potentiometer position.
extern const std::vector<float> kDualRectTrebleTaper;

} // namespace tables
