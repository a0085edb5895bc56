#pragma once

// Constant single-cycle tables of the synthesiser oscillators, built on first use and shared
// read-only by every oscillator for the life of the program. Each table is one cycle of 2048
// floats, band-limited to at most 32 harmonics and peak-normalised to 1.
//
// The first call builds the tables (thread-safe static initialisation); owners call these from
// their constructors so that no audio routine ever pays for it.

namespace synthwavetables {

inline constexpr int kTableLength = 2048;
inline constexpr int kOscTableCount = 8;       // SynthOsc: table k at offset 2048·k
inline constexpr int kMorphBankCount = 7;      // WaveMorphOsc: bank b at offset 65,536·b
inline constexpr int kMorphTablesPerBank = 32; // table t of a bank at offset 2048·t

} // namespace synthwavetables

// Eight tables: sine, drawbar organ, sawtooth, square, triangle, 25 % pulse, vocal formant,
// hollow (odd harmonics 1, 3, 5).
const float* synthOscWavetables();

// Seven banks of 32 tables, each bank a continuous morph from its first to its last table:
// 0 sine to sawtooth, 1 sine to square, 2 pulse width 50 % to 5 %, 3 a formant peak moving up
// the harmonics, 4 triangle to square, 5 dark to bright (geometric roll-off), 6 a comb sweeping
// across the harmonics.
const float* waveMorphTables();
