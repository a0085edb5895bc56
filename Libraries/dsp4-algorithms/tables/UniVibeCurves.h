#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The corner frequencies (Hz) of UniVibe's four first-order phase stages over one LFO cycle. Each stage's
// set holds a curve of 64 points for every cell of a grid of 6 intensity rows by 9 speed columns, cell
// index 9 * row + column; point k is the frequency at phase k of a cycle of 64, and point 0 follows point
// 63. Each set is a fixed-size array of 54 float vectors, each vector one curve of exactly 64 floats in one
// contiguous block, so a lookup reads two neighbouring points per cell and set. The sets are generated at
// build time by tools/univibecurves.py from each cell's first, peak and last values and a normalised sweep
// shape, with the curves known in full set over them, into tables/UniVibeCurveData.h, which this header
// includes: every curve is a constant of its own, the 54 of a stage in cell-index order followed by that
// stage's set, which is built from copies of them in the same order; stage 1 comes first, stage 4 last.
// They are inline constants, one object each for the whole program, built during static initialisation in
// that order (each curve before the set that copies it; no other static initialiser reads them), so they
// are ready before any UniVibe is built, and read-only for every thread.
// The cells' values reach past the rough ranges the stages are known by (stage 1 peaking at most
// 682 Hz, stage 3 at most 1327 Hz): stage 1 peaks at up to 2470 Hz and stage 3's cell (4, 4) at
// 9944 Hz. The per-cell values are the curve data's own and hold over those round ranges.
namespace tables {

inline constexpr int kUniVibeRows = 6;
inline constexpr int kUniVibeColumns = 9;
inline constexpr int kUniVibePoints = 64;
using UniVibeCurve = std::vector<float>;
using UniVibeCurveSet = std::array<UniVibeCurve, kUniVibeRows * kUniVibeColumns>;

} // namespace tables

// kUniVibeStage1Curves (the first stage, the one that receives the input) to kUniVibeStage4Curves (the
// last stage, whose output is the wet signal), each with its 54 curves before it. The sets also go
// by the names UniVibeStage1Curves.. and kUniVibeStage1FreqCurves..; the names of the
// curve data that holds the curves' values hold here, as they do for the library's other tables, and the
// table tests keep the other two as references to these same sets (tables/tests/TableAliases.h).
#include "tables/UniVibeCurveData.h"

namespace tables {

// The four stage frequencies at row position `row` (0..5, from the intensity), column position `column`
// (0..8, from the speed) and phase (0 <= phase < 64): each curve is interpolated linearly between its
// points, and the four cells around (row, column) are blended bilinearly. While 3.12 <= column <= 5.12
// and 3 <= row < 5 the blend skips row 4 and weighs rows 3 and 5 by 1 - (5 - row) / 2, which keeps the
// two-humped cell (4, 4) out of use there. Positions outside their ranges are held at the ends, NaN reads
// as 0, and a phase outside [0, 64) is wrapped into it (a non-finite phase reads as 0), so every result
// is one of the tables' finite frequencies or a blend of them. The lookup lives here, beside the curves, so
// that the curve tests drive it without building the algorithm; UniVibe::stageFrequencies and
// UniVibe::cellFrequencies hand on to these two. UniVibe::process works out its cells once a block
// and reads them each sample with uniVibeCellAt below, blending as the first does (the same bits).
void uniVibeStageFrequencies(float row, float column, float phase, float (&stageHz)[4]);

// The four stage frequencies of one cell (row 0..5, column 0..8, held at the ends) at phase (wrapped as
// above): each set's curve of that cell, interpolated between point floor(phase) and the next. The blend
// above reads its four cells this way.
void uniVibeCellFrequencies(int row, int column, float phase, float (&stageHz)[4]);

// The four stages' curves of a cell index (9 * row + column, 0..53), as the addresses of their 64 points:
// for a reader that keeps its cells for a block and reads them at every sample.
inline void uniVibeCellCurves(int cell, const float* (&curves)[4]) {
    const UniVibeCurveSet* const sets[4] = {&kUniVibeStage1Curves, &kUniVibeStage2Curves, &kUniVibeStage3Curves,
                                            &kUniVibeStage4Curves};
    for (int stage = 0; stage < 4; ++stage) {
        curves[stage] = (*sets[stage])[static_cast<std::size_t>(cell)].data();
    }
}

// The four stage frequencies of a cell's curves (as uniVibeCellCurves gives them) at a phase already in
// [0, 64), with no wrapping: each curve interpolated between point floor(phase) and the next. stageHz
// takes 4 values.
inline void uniVibeCellAt(const float* const (&curves)[4], float phase, float* stageHz) {
    const int i = static_cast<int>(phase);
    const int j = i + 1 > kUniVibePoints - 1 ? 0 : i + 1;
    const float f = phase - static_cast<float>(i);
    for (int stage = 0; stage < 4; ++stage) {
        stageHz[stage] = (1.0f - f) * curves[stage][i] + f * curves[stage][j];
    }
}

// The same for a cell index (9 * row + column, 0..53) and a phase already in [0, 64), with no holding
// or wrapping: for a reader that keeps its indices and phase in range itself. stageHz takes 4 values.
inline void uniVibeCellAt(int cell, float phase, float* stageHz) {
    const float* curves[4];
    uniVibeCellCurves(cell, curves);
    uniVibeCellAt(curves, phase, stageHz);
}

} // namespace tables
