/*
 * Holds the gain voicing as five rows; in each the lower corner stays below the upper one.
 */
#include "tables/Or120Tables.h"

namespace tables {

constexpr float kOr120GainVoicing[5][5] = {
    {0.001f, 0.001f, 0.01f, 500.0f, 2910.0f},
    {0.001f, 0.001f, 0.02864856f, 500.0f, 3220.0f},
    {0.001f, 0.105265f, 0.308881f, 2250.0f, 5790.0f},
    {0.001f, 0.5565695f, 0.3784055f, 1300.0f, 3720.0f},
    {0.01222611f, 0.7984101f, 0.3600701f, 880.0f, 2210.0f},
};

} // namespace tables
