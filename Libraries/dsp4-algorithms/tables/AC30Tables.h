#pragma once

#include <vector>

// Knob tapers and breakpoint lists of AC30Brilliant and AC30Normal. Each list is the endpoint list of a
// TaperPiecewiseLinear (entry k at position k/(n - 1)) that the reading stage copies in its constructor.
// The Brilliant preamp reads the volume, treble and bass tapers at the knob and the two frequency lists at
// the tapered potentiometer position (two lookups in a row). The shared power stage's cut taper has a header
// of its own, tables/AC30CutTaper.h (one .cpp defines all eight, in this order: bass, cut, then the rest).
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
//
// The tables carry the k-names of this header's full table list (the unread unit range included), in that
// list's definition order. The stages that read them know them by other names (AC30BrilliantVolumeTaper..,
// AC30BrilliantShelfFreqHz for kAC30BrilliantShelfFreq, AC30BrilliantLowPassFreqHz for
// kAC30BrilliantLpfFreq); those names are kept as references to these same tables in
// tables/tests/TableAliases.h.
namespace tables {

// Bass knob -> tone-stack bass position (held within 0.000001..0.9997 there).
extern const std::vector<float> kAC30BrilliantBassTaper;
// The unit range; read by no stage.
extern const std::vector<float> kAC30UnitRange;
// Volume potentiometer position -> corner of the -6 dB, Q 1.6 input high shelf, Hz. Not monotonic.
extern const std::vector<float> kAC30BrilliantShelfFreq;
// Treble potentiometer position (not held) -> cutoff of the oversampled one-pole low-pass, Hz.
extern const std::vector<float> kAC30BrilliantLpfFreq;
// Treble knob -> tone-stack treble position (held within 0.00001..0.9 there).
extern const std::vector<float> kAC30BrilliantTrebleTaper;
// Volume knob -> volume-network position (held within 0.000001..1 there); never 0.
extern const std::vector<float> kAC30BrilliantVolumeTaper;
// Volume knob (held within 0.001..0.999) -> linear preamp output gain, applied times 0.431519076.
extern const std::vector<float> kAC30NormalVolumeTaper;

} // namespace tables
