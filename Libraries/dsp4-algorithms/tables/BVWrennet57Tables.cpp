/*
 * Defines the gain curve that turns Volume into a linear factor.
 */
#include "tables/BVWrennet57Tables.h"

namespace tables {

// Entries rise strictly; entry 4, 0.25, is about -12 dB.
constexpr std::array<float, 12> kBVWrennet57VolumeTaper{3.1622778e-5f, 0.002f,      0.014962357f, 0.077179149f,
                                                        0.25f,         0.43f,       0.58f,        0.71614343f,
                                                        0.89125091f,   0.96605086f, 0.99311602f,  0.99540544f};

} // namespace tables
