#pragma once

#include <vector>

// Knob tapers of TCIntegratedPre and TCIntegratedPreStatic, entry k at knob k/10. The constructor copies
// them into TaperPiecewiseLinear members (the two potentiometer lists into its TCIntegratedPreToneStack);
// the setters hold the control within 0..1, look the tapers up when it is set and smooth the results. The
// six shelf lists are fitted per position: gains change sign, corners and Q go up and down.
//
// The tables carry the k-names of the drive tables' full list. The preamp's table description names
// them TCIntegratedPreBassShelfAGainTaper.. (shelf A is Shelf1, shelf B Shelf2), TCIntegratedPreTrebleLowPassTaper
// (TrebleCutoff) and TCIntegratedPreToneStackTreblePotTaper / ..BassPotTaper (TreblePot, BassPot); those
// names are kept as references to these same lists in tables/tests/TableAliases.h.
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Bass -> first SVLowShelf: corner (Hz), gain (dB), Q.
extern const std::vector<float> kTCIntegratedPreShelf1FreqTaper;
extern const std::vector<float> kTCIntegratedPreShelf1GainTaper;
extern const std::vector<float> kTCIntegratedPreShelf1QTaper;
// Bass -> second SVLowShelf: corner (Hz, down to 7.8), gain (dB), Q (down to 0.1).
extern const std::vector<float> kTCIntegratedPreShelf2FreqTaper;
extern const std::vector<float> kTCIntegratedPreShelf2GainTaper;
extern const std::vector<float> kTCIntegratedPreShelf2QTaper;
// Bass -> bass-potentiometer position of the tone stack.
extern const std::vector<float> kTCIntegratedPreBassPotTaper;
// Level of TCIntegratedPre -> linear output gain.
extern const std::vector<float> kTCIntegratedPreLevelTaper;
// Level of TCIntegratedPreStatic -> linear output gain; above 1 from 0.9 on.
extern const std::vector<float> kTCIntegratedPreStaticLevelTaper;
// Treble -> cutoff of the SVLpf after the tone stack, Hz (20000 up to 0.8).
extern const std::vector<float> kTCIntegratedPreTrebleCutoffTaper;
// Treble -> treble-potentiometer position of the tone stack.
extern const std::vector<float> kTCIntegratedPreTreblePotTaper;

} // namespace tables
