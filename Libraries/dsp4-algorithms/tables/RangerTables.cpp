/*
 * Holds the cubic segments, their cut points and the resting offset of one transistor curve.
 */
#include "tables/RangerTables.h"

namespace tables {

// Rows three and four share their last three coefficients, so value, slope and curvature all match
// where they meet at 0.
constexpr float kRangerCurveRows[8][4] = {
    {4.832034f, 9.130593f, 3.765083f, 0.466524f},   {-3.057638f, -2.703916f, -2.152172f, -0.519685f},
    {0.774562f, 0.170234f, -1.433634f, -0.459807f}, {0.505081f, 0.170234f, -1.433634f, -0.459807f},
    {12.34646f, -10.48701f, 1.763538f, -0.779524f}, {-9.414531f, 15.62618f, -8.681737f, 0.613179f},
    {-5.394025f, 9.595422f, -5.666357f, 0.110616f}, {0.142617f, -0.370534f, 0.313216f, -1.085299f},
};
constexpr float kRangerCurveBreakpoints[7] = {-0.5f, -0.25f, -0.0f, 0.3f, 0.4f, 0.5f, 0.6f};
constexpr float kRangerCurveOffset = -0.4598069f;

} // namespace tables
