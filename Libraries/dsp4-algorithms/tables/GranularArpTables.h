#pragma once

#include <array>

// The granular arpeggiator's scales and chords: semitone offsets from the root, one slice per scale,
// stored back to back. A slice of a scale with n notes an octave covers two octaves below the root to
// two octaves above: 4n + 1 entries, or 4n when the top root is left out, the root at index 2n.
namespace tables {

extern const std::array<int, 565> kArpScaleSteps;

// First index in kArpScaleSteps of each arpeggiator scale 0 to 35, and its entry count; scale 0 (none)
// and scale 1 (chromatic, computed) own no slice and read -1 and 0.
extern const std::array<int, 36> kArpScaleFirstIndex;
extern const std::array<int, 36> kArpScaleEntries;

} // namespace tables
