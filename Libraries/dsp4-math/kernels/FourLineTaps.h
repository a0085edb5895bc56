#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/FractionalDelay.h"

// Output taps on four delay lines, read a sample at a time: taps 4g .. 4g + 3 read lines 0 .. 3 at
// tapPosition[4g + j], for the groups g below groups (at most 4); the taps of later groups are 0.
// readPlain takes each line's own read (the readable reference, for any interpolation); read gives
// its bits with one line a vector lane where lanesExact holds. The owner's thread only.
namespace fourlinetaps {

using Taps = std::array<float, 16>;

// Whether read gives the lines' own reads: every line linear, every ring below 2^24 samples (so
// whole positions pass through 32-bit integers and floats exactly).
bool lanesExact(const std::array<FractionalDelay, 4>& lines);

void read(std::array<FractionalDelay, 4>& lines, const Taps& tapPosition, std::size_t groups, Taps& taps);
void readPlain(std::array<FractionalDelay, 4>& lines, const Taps& tapPosition, std::size_t groups, Taps& taps);

} // namespace fourlinetaps
