/*
 * Preamp resting offsets and the presence control's band gains.
 */
#include "tables/Rect2Tables.h"

namespace tables {

constexpr float kRect2PreampOutputOffsets[4] = {-0.650755f, 0.074825f, -0.444666f, -0.375471f};

// The first row's three gains are equal, so its corner frequencies do not matter at knob 0.
constexpr float kRect2PresenceTable[5][5] = {
    {0.27026f, 0.27026f, 0.27026f, 100.0f, 3020.0f}, {0.20797f, 0.29197f, 0.29197f, 100.0f, 3000.0f},
    {0.21145f, 0.33745f, 0.33745f, 260.0f, 3000.0f}, {0.21f, 0.26163f, 0.68163f, 110.0f, 860.0f},
    {0.20447f, 0.79247f, 0.96047f, 440.0f, 2840.0f},
};

} // namespace tables
