/*
 * Defines four knob tapers that all give 0.5 at centre; the included header's extern declarations
 * give these constexpr arrays external linkage.
 */
#include "tables/BVDrovinV3Tables.h"

namespace tables {

constexpr std::array<float, 5> kBVDrovinV3BassTaper{0.02f, 0.3f, 0.5f, 0.68f, 0.96f};
constexpr std::array<float, 5> kBVDrovinV3MidLoTaper{0.03f, 0.3f, 0.5f, 0.68f, 0.95f};
constexpr std::array<float, 5> kBVDrovinV3MidHiTaper{0.08f, 0.3f, 0.5f, 0.68f, 0.9f};
constexpr std::array<float, 5> kBVDrovinV3TrebTaper{0.0f, 0.3f, 0.5f, 0.68f, 1.0f};

} // namespace tables
