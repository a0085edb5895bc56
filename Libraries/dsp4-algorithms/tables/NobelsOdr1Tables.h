#pragma once

#include <array>

// The level taper of NobelsOdr1, entry k at Level k/10: the linear output level, exactly 0 at Level 0 and
// 1 at Level 1. The constructor copies it into a TaperPiecewiseLinear member. The drive stage reads
// tables/DrivePotTaper.h.
namespace tables {

extern const std::array<float, 11> kNobelsOdr1LevelTaper;

} // namespace tables
