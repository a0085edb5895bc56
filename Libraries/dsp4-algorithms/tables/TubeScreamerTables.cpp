/*
 * Defines the clipping curves' offsets, with external linkage from the header's extern
 * declaration.
 */
#include "tables/TubeScreamerTables.h"

namespace tables {

constexpr std::array<float, 3> kTubeScreamerCurveRestOffsets{-0.007503f, -0.006339f, 0.008549f};

} // namespace tables
