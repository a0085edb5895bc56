#pragma once

#include <vector>

// The drive potentiometer taper shared by the drive stages of JRockettDude and NobelsOdr1: entry k is the
// pot position (fraction of its travel) at Drive k/10. It rises strictly from 0 to 0.99, never reaching the
// end of travel; the first half of the Drive range covers only 0.141 of it. Each stage copies it into a
// TaperPiecewiseLinear in its constructor and looks it up when Drive is set. JRockettDude's table
// description names it JRockettDudeDriveTaper, kept as a reference to this array in
// tables/tests/TableAliases.h.
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

extern const std::vector<float> kDrivePotTaper;

} // namespace tables
