#include "tables/MonsterLiteTables.h"

#include "tables/fitted/MonsterLiteCurves.h"

namespace tables {

constexpr float kMonsterLitePreampGainEq[5][5] = {{0.004f, 0.004f, 0.00616244f, 300.0f, 3400.0f},
                                                  {0.00948485f, 0.01009674f, 0.3830643f, 3110.0f, 6790.0f},
                                                  {0.02848468f, 0.06214049f, 0.9674817f, 260.0f, 5390.0f},
                                                  {0.1145733f, 0.3535295f, 0.8819257f, 430.0f, 2870.0f},
                                                  {0.2161163f, 0.8858668f, 0.828652f, 480.0f, 1440.0f}};

constexpr MonsterLiteTriode kMonsterLiteTriodes[4] = {
    {16.0f, -1.07191f, 0.001f, 0.697746f, &kMonsterLiteTriode1Curve, -0.6507553f},
    {14.0f, -2.66438f, 0.7f, 12.474071f, &kMonsterLiteTriode2Curve, 0.07482467f},
    {15.0f, -1.27739f, 2.0f, 4.825772f, &kMonsterLiteTriode3Curve, -0.4446658f},
    {25.0f, -1.27739f, 0.7f, 3.215002f, &kMonsterLiteTriode4Curve, -0.3754714f},
};

} // namespace tables
