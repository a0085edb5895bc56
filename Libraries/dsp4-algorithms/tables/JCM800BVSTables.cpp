/*
 * Blends two looked-up weights into one that depends on the treble position.
 */
#include "tables/JCM800BVSTables.h"

namespace tables {

float lowTrebleCorrectionWeight(float treble, float weightA, float weightB) {
    // A NaN fails this comparison and so becomes 0.
    const float t = treble > 0.0f ? treble : 0.0f;
    if (t < 0.0999f) {
        return weightB * (10.0f * t) + weightA * (1.0f - 10.0f * t);
    }
    if (t < 0.1999f) {
        return weightB * (1.0f - (t - 0.0999f));
    }
    return 0.0f;
}

} // namespace tables
