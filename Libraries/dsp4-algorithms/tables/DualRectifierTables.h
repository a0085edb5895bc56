#pragma once

#include <vector>

// Knob tapers and correction lists of DualRectifier, entry k at knob k/(n - 1) (nine entries, five for
// kDualRectMidShelfGainDb). Each stage copies its lists into TaperPiecewiseLinear members in its
// constructor; every looked-up value is the target of a smoothed value. The tone-stack setters hold the knob
// within 1e-10..0.9999 first; the gain setter does not; the power-amp lists are read once, at 0.5.
// The lists are defined here, in this order, in the header their algorithm's sources include: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them); their readers copy them when they are built.
//
// The tables carry the k-names of this header's full table list (the three lists no stage reads
// included), in that list's definition order. The stages that read them know them by other names
// (DualRectifierInputGain for kDualRectGainLevel, DualRectifierInputShelfGainDb.., DualRectifierBassPotTaper
// for kDualRectBassTaper, DualRectifierPowerAmpShelfGainDb for kDualRectPowerShelfGainDb, ..); those names
// are kept as references to these same tables in tables/tests/TableAliases.h.
namespace tables {

// Bass -> gain of the 110 Hz, Q 1 low shelf, dB.
inline const std::vector<float> kDualRectBassShelfGainDb{-5.0f, -5.0f, -3.0f, -3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
// Bass -> bass potentiometer position.
inline const std::vector<float> kDualRectBassTaper{1e-10f,  0.0011f, 0.0341f, 0.0715f, 0.1078f,
                                                   0.1713f, 0.3923f, 0.823f,  0.9999f};
// Gain -> gain potentiometer position (ends at exactly 1).
inline const std::vector<float> kDualRectGainTaper{1e-10f,  0.0003744f, 0.0156f, 0.0312f, 0.0485f,
                                                   0.0843f, 0.3537f,    0.875f,  1.0f};
// Gain -> linear gain on the gain stage's input. Not monotonic; largest at 0.875.
inline const std::vector<float> kDualRectGainLevel{3.981f,    3.981f,    5.62342f,   5.623425f, 5.0118804f,
                                                   6.050454f, 8.105783f, 12.589249f, 9.999995f};
// Read by no stage.
inline const std::vector<float> kDualRectTable4{85.0f, 85.0f, 100.0f, 100.0f, 120.0f, 180.0f, 300.0f, 900.0f, 950.0f};
// Read at 0.5 -> gain of the power amp's 350 Hz, Q 0.6 high shelf, dB.
inline const std::vector<float> kDualRectPowerShelfGainDb{0.15f, 0.15f, 0.15f, 0.15f, 0.35f, 0.35f, 0.85f, 1.5f, 1.5f};
// Read by no stage.
inline const std::vector<float> kDualRectTable6{1.5f, 1.5f, 1.75f, 2.0f, 2.5f, 3.5f, 6.0f, 15.0f, 16.0f};
// Read at 0.5 -> corner of the power amp's top high shelf, Hz.
inline const std::vector<float> kDualRectPowerTopShelfFreq{18500.0f, 18500.0f, 18500.0f, 18500.0f, 18500.0f,
                                                           19000.0f, 20000.0f, 20000.0f, 20000.0f};
// Read at 0.5 -> gain of that top shelf, dB.
inline const std::vector<float> kDualRectPowerTopShelfGainDb{-5.25f, -5.25f, -5.25f, -5.25f, -5.25f,
                                                             -4.75f, -4.75f, -4.0f,  -4.0f};
// Read by no stage.
inline const std::vector<float> kDualRectTable9{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -2.5f, -2.5f};
// Gain -> corner of the gain stage's high shelf, Hz.
inline const std::vector<float> kDualRectGainShelfFreq{9000.0f, 9000.0f, 9000.0f, 9000.0f, 9000.0f,
                                                       4000.0f, 2000.0f, 2000.0f, 2000.0f};
// Gain -> gain of that high shelf, dB.
inline const std::vector<float> kDualRectGainShelfGainDb{-7.0f, -7.0f, -7.0f, -4.0f, -3.0f, 1.5f, 4.5f, 5.5f, 5.5f};
// Gain -> Q of that high shelf.
inline const std::vector<float> kDualRectGainShelfQ{0.707f, 0.707f, 0.707f, 0.707f, 0.707f, 0.707f, 0.6f, 0.6f, 0.6f};
// Gain -> gain of the 275 Hz, Q 0.45 low shelf, dB (entry 0 is its build gain).
inline const std::vector<float> kDualRectGainLowShelfGainDb{-6.0f,  -6.0f,  -6.0f,  -7.5f, -7.5f,
                                                            -11.0f, -11.5f, -13.0f, -13.0f};
// Gain -> gain of the 30 Hz, Q 0.35 low shelf, dB (entry 0 is its build gain).
inline const std::vector<float> kDualRectGainSubShelfGainDb{-17.0f, -17.0f, -17.0f, -15.0f, -14.0f,
                                                            -15.0f, -15.0f, -15.0f, -15.0f};
// Master -> master potentiometer position (about 1.8 times per step in the middle).
inline const std::vector<float> kDualRectMasterTaper{1e-10f,     0.0163295f, 0.02939934f, 0.0529301f, 0.0952945f,
                                                     0.1715667f, 0.308886f,  0.5561134f,  0.9999f};
// Mid -> gain of the 500 Hz, Q 0.707 high shelf, dB. Five entries.
inline const std::vector<float> kDualRectMidShelfGainDb{-1.25f, -1.0f, -0.75f, -1.25f, -1.25f};
// Mid -> mid potentiometer position.
inline const std::vector<float> kDualRectMidTaper{1e-10f, 0.0257f, 0.14345f, 0.3f,   0.4063f,
                                                  0.631f, 0.7989f, 0.9861f,  0.9999f};
// Presence -> gain of the 1200 Hz, Q 0.5 high shelf, dB.
inline const std::vector<float> kDualRectPresenceShelfGainDb{-3.0f, -3.0f, -2.5f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
// Presence -> presence potentiometer position.
inline const std::vector<float> kDualRectPresenceTaper{1e-10f,  0.0217f, 0.1663f, 0.2975f, 0.439f,
                                                       0.6136f, 0.8023f, 0.975f,  0.9999f};
// Treb -> linear gain after the 5000 Hz shelf.
inline const std::vector<float> kDualRectTrebleLevel{1.0f, 1.0f,    1.0f,       1.0f,      1.0f,
                                                     1.0f, 1.0292f, 1.0901845f, 1.0901845f};
// Treb -> gain of the 5000 Hz, Q 0.35 high shelf, dB. Not monotonic.
inline const std::vector<float> kDualRectTrebleShelfGainDb{-4.2f, -4.0f, -1.5f, 0.0f, 0.0f, 1.0f, 0.0f, -4.0f, -4.0f};
// Treb -> treble potentiometer position.
inline const std::vector<float> kDualRectTrebleTaper{1e-10f, 0.0056f, 0.1168f, 0.25f,  0.4412f,
                                                     0.651f, 0.8134f, 0.9816f, 0.9999f};

} // namespace tables
