#pragma once

#include <array>

// The dispersion of the two-tank spring reverbs: per tank ninety second-order all-pass sections
// (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2), given as {a1, a2}, section 1 first. The pole
// angles rise in even steps, tank 1 from about 689 Hz to 7580 Hz (at 44,100 Hz) with the pole
// radius rising evenly from 0.449 to 0.995, tank 2 from about 551 Hz to 7855 Hz with the radius
// from 0.346 to 0.996.
namespace tables {

constexpr int kSpringTankSections = 90;

using SpringTankAllpasses = std::array<std::array<float, 2>, kSpringTankSections>;

extern const SpringTankAllpasses kSpringTank1Allpasses;
extern const SpringTankAllpasses kSpringTank2Allpasses;

} // namespace tables
