/*
 * Defines Umbrin's gain, sag and tone constants, fixed at compile time and linked to by name from
 * other source files. The header has to come first: its extern declarations give the constexpr
 * arrays external linkage, which constexpr alone would deny them.
 */
#include "tables/UmbrinTables.h"

namespace tables {

// clang-format off
constexpr float kUmbrinBrightGainTable[5][5] = {
    {0.001f, 0.0009f, 0.01f, 30.0f, 7000.0f},
    {0.044f, 0.04f, 0.33f, 30.0f, 5500.0f},
    {0.088f, 0.082f, 0.49f, 30.0f, 4700.0f},
    {0.48f, 0.44f, 0.85f, 30.0f, 4100.0f},
    {0.869f, 0.8069f, 0.85f, 30.0f, 5500.0f},
};
constexpr float kUmbrinNormalGainTable[5][5] = {
    {0.000932058f, 0.000454663f, 0.000625161f, 300.0f, 1000.0f},
    {0.04104765f, 0.04104765f, 0.024f, 80.0f, 280.0f},
    {0.08211291f, 0.0f, 0.04611291f, 200.0f, 160.0f},
    {0.4402759f, 0.4682759f, 0.1802759f, 35.0f, 240.0f},
    {0.8013123f, 0.8573123f, 0.2773123f, 35.0f, 240.0f},
};
// clang-format on

constexpr UmbrinSagRow kUmbrinSagRows[3] = {
    {0.08f, 0.186f, 20.0f, 9.0f},
    {0.07f, 0.186f, 15.0f, 9.0f},
    {0.07f, 0.186f, 10.0f, 9.0f},
};

// Two corners, then lowest gain, highest gain and first target per band.
constexpr float kUmbrinToneParameters[11] = {100.0f, 1000.0f, 0.01f, 0.999f, 0.5f, 0.01f,
                                             0.999f, 0.5f,    0.01f, 0.999f, 0.5f};

} // namespace tables
