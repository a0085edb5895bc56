#pragma once

#include <array>

// The early branch of the BV plate reverbs (BVLargePlate, BVSmallPlate): the two 128-tap FIRs
// both plates share (decaying noise-like sequences, left and right different, each with a sum
// of squares of 63.98) and, per plate and side, the (a1, a2) of thirty second-order all-pass
// sections (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2), section 0 first.
namespace tables {

constexpr int kBVPlateFirTaps = 128;
constexpr int kBVPlateAllpassSections = 30;

using BVPlateFir = std::array<float, kBVPlateFirTaps>;
using BVPlateAllpasses = std::array<std::array<float, 2>, kBVPlateAllpassSections>; // {a1, a2}

extern const BVPlateFir kBVPlateFirLeft;
extern const BVPlateFir kBVPlateFirRight;
extern const BVPlateAllpasses kBVLargePlateAllpassLeft;
extern const BVPlateAllpasses kBVLargePlateAllpassRight;
extern const BVPlateAllpasses kBVSmallPlateAllpassLeft;
extern const BVPlateAllpasses kBVSmallPlateAllpassRight;

} // namespace tables
