/*
 * Supplies the presence control's five rows: the low band stays near 0.05 while the mid and high
 * gains climb from 0.26 to 0.93 and 1.
 */
#include "tables/ModernBassOverdriveTables.h"

namespace tables {

constexpr float kModernBassOverdrivePresenceRows[5][5]{
    {0.05213379f, 0.26213378f, 0.26213378f, 150.0f, 3070.0f}, {0.05777899f, 0.309779f, 0.309779f, 180.0f, 3000.0f},
    {0.05177431f, 0.38777432f, 0.40177432f, 240.0f, 2370.0f}, {0.06148416f, 0.53748417f, 0.56548417f, 350.0f, 2500.0f},
    {0.05876003f, 0.92676f, 1.0f, 650.0f, 1360.0f},
};

} // namespace tables
