/*
 * Supplies the resonance curve, which jumps from 0.1 to 0.9 in its first step and then climbs by
 * at most 0.4 a step.
 */
#include "tables/CutFilterTables.h"

namespace tables {

constexpr std::array<float, 11> kCutFilterQTaper{0.1f, 0.9f, 1.3f, 1.6f, 1.9f, 2.15f, 2.4f, 2.6f, 2.7f, 2.9f, 3.1f};

} // namespace tables
