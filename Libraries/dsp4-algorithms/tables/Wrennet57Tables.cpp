/*
 * Holds Wrennet57's gain rows and tone parameters; the header's extern declarations, seen first,
 * give these constexpr arrays the external linkage other files need.
 */
#include "tables/Wrennet57Tables.h"

namespace tables {

constexpr float kWrennet57GainTable[5][5] = {
    {0.004f, 0.004f, 0.004f, 75.0f, 3220.0f},
    {0.11f, 0.11f, 0.11f, 120.0f, 3000.0f},
    {0.4f, 0.4f, 0.4f, 120.0f, 3000.0f},
    {0.75f, 0.75f, 0.75f, 80.0f, 3000.0f},
    {0.9702824f, 0.9782825f, 0.9782825f, 80.0f, 3020.0f},
};

constexpr std::array<float, 11> kWrennet57Tone{200.0f, 2300.0f, 0.004f, 1.0f, 0.5f, 0.01f,
                                               1.0f,   0.5f,    0.004f, 1.0f, 0.5f};

} // namespace tables
