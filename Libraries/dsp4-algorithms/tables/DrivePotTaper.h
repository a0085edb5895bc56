#pragma once

#include <vector>

// The drive potentiometer taper shared by the drive stages of JRockettDude and NobelsOdr1: entry k is the
// pot position (fraction of its travel) at Drive k/10. It rises strictly from 0 to 0.99, never reaching the
// end of travel; the first half of the Drive range covers only 0.141 of it. Each stage copies it into a
// TaperPiecewiseLinear in its constructor and looks it up when Drive is set. JRockettDude's own tables
// call it JRockettDudeDriveTaper and its drive stage JRockettDudeDriveTaperPoints, both kept as
// references to this list in tables/tests/TableAliases.h.
// The taper is defined here, in the header the sources of both algorithms include: an inline
// immutable vector, one object for the whole program, built during static initialisation (no static
// initialiser reads it); its readers copy it when they are built.
namespace tables {

inline const std::vector<float> kDrivePotTaper{0.0f,    0.0031f, 0.0413f, 0.0793f, 0.1101f, 0.141f,
                                               0.3169f, 0.4928f, 0.7303f, 0.9704f, 0.99f};

} // namespace tables
