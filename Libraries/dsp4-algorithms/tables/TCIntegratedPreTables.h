#pragma once

#include <vector>

// Knob tapers of TCIntegratedPre and TCIntegratedPreStatic, entry k at knob k/10. The constructor copies
// them into TaperPiecewiseLinear members (the two potentiometer lists into its TCIntegratedPreToneNetwork);
// the setters hold the control within 0..1, look the tapers up when it is set and smooth the results. The
// six shelf lists are fitted per position: gains change sign, corners and Q go up and down.
//
// The lists keep the k-names below. Their second names are references to these same lists in
// tables/tests/TableAliases.h: TCIntegratedPreBassShelfAGainTaper.. and kTCIntegratedPreBassShelf1GainTaper..
// for the shelf lists (shelf A is Shelf1, shelf B Shelf2), TCIntegratedPreTrebleLowPassTaper and
// kTCIntegratedPreTrebleLpfFreqTaper for TrebleCutoff, and TCIntegratedPreToneStackTreblePotTaper /
// ..BassPotTaper for TreblePot and BassPot.
// The lists are defined here, in this order, in the header their algorithm's sources include: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them); their readers copy them when they are built.
namespace tables {

// Bass -> first SVLowShelf: corner (Hz), gain (dB), Q.
inline const std::vector<float> kTCIntegratedPreShelf1FreqTaper{548.4f, 548.4f, 524.2f, 338.7f, 500.0f, 580.6f,
                                                                459.6f, 339.7f, 217.7f, 322.6f, 1000.0f};
inline const std::vector<float> kTCIntegratedPreShelf1GainTaper{0.0f,  0.0f,  1.94f, 2.89f, 1.77f, 1.77f,
                                                                1.78f, 3.55f, 2.98f, 1.62f, -1.45f};
inline const std::vector<float> kTCIntegratedPreShelf1QTaper{0.7f,  0.7f,  0.66f, 0.58f, 0.74f, 0.74f,
                                                             0.56f, 0.59f, 0.42f, 0.18f, 0.7f};
// Bass -> second SVLowShelf: corner (Hz, down to 7.8), gain (dB), Q (down to 0.1).
inline const std::vector<float> kTCIntegratedPreShelf2FreqTaper{548.4f, 548.4f, 524.2f, 330.6f, 500.0f, 153.2f,
                                                                169.4f, 169.4f, 24.0f,  7.8f,   96.8f};
inline const std::vector<float> kTCIntegratedPreShelf2GainTaper{0.0f, 0.0f, 0.0f,  0.0f,  0.0f, -1.62f,
                                                                0.0f, 0.0f, -4.9f, 2.84f, 2.58f};
inline const std::vector<float> kTCIntegratedPreShelf2QTaper{0.58f, 0.62f, 0.62f, 0.62f, 0.62f, 0.62f,
                                                             0.62f, 0.62f, 0.58f, 0.1f,  0.7f};
// Bass -> bass-potentiometer position of the tone stack.
inline const std::vector<float> kTCIntegratedPreBassPotTaper{0.04f, 0.09f, 0.48f, 0.77f, 0.88f, 0.94f,
                                                             0.96f, 0.96f, 0.98f, 0.99f, 1.0f};
// Level of TCIntegratedPre -> linear output gain.
inline const std::vector<float> kTCIntegratedPreLevelTaper{0.0f,  0.02f, 0.03f, 0.05f, 0.08f, 0.1f,
                                                           0.17f, 0.25f, 0.45f, 0.7f,  0.79f};
// Level of TCIntegratedPreStatic -> linear output gain; above 1 from 0.9 on.
inline const std::vector<float> kTCIntegratedPreStaticLevelTaper{0.0f,  0.16f, 0.32f, 0.47f, 0.63f, 0.79f,
                                                                 0.85f, 0.91f, 0.96f, 1.02f, 1.08f};
// Treble -> cutoff of the SVLpf after the tone stack, Hz (20000 up to 0.8). The law's eleven points
// hold as they are: the low-pass already comes down at treble 0.9 (16705 Hz there) and reaches
// 13411.3 Hz at 1, rather than staying at 20000 Hz through 0.9, which would drop the 16705 point.
inline const std::vector<float> kTCIntegratedPreTrebleCutoffTaper{
    20000.0f, 20000.0f, 20000.0f, 20000.0f, 20000.0f, 20000.0f, 20000.0f, 20000.0f, 20000.0f, 16705.0f, 13411.3f};
// Treble -> treble-potentiometer position of the tone stack.
inline const std::vector<float> kTCIntegratedPreTreblePotTaper{0.12f, 0.13f, 0.51f, 0.73f, 0.87f, 0.92f,
                                                               0.95f, 0.97f, 0.98f, 0.99f, 1.0f};

} // namespace tables
