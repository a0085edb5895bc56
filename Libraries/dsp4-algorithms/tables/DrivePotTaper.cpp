/*
 * Holds the eleven-point drive curve, which steepens sharply after its sixth entry.
 */
#include "tables/DrivePotTaper.h"

namespace tables {

const std::vector<float> kDrivePotTaper{0.0f,    0.0031f, 0.0413f, 0.0793f, 0.1101f, 0.141f,
                                               0.3169f, 0.4928f, 0.7303f, 0.9704f, 0.99f};

} // namespace tables
