#include "tables/MonsterLiteTables.h"

namespace tables {

constexpr float kMonsterLitePreampGainEq[5][5] = {{0.004f, 0.004f, 0.00616244f, 300.0f, 3400.0f},
                                                  {0.00948485f, 0.01009674f, 0.3830643f, 3110.0f, 6790.0f},
                                                  {0.02848468f, 0.06214049f, 0.9674817f, 260.0f, 5390.0f},
                                                  {0.1145733f, 0.3535295f, 0.8819257f, 430.0f, 2870.0f},
                                                  {0.2161163f, 0.8858668f, 0.828652f, 480.0f, 1440.0f}};

} // namespace tables
