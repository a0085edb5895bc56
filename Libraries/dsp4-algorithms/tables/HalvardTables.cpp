/*
 * Defines the amp's knob curves and supply settings as constants; the lists have ten entries, so
 * they step in ninths of the knob and no entry sits at its middle.
 */
#include "tables/HalvardTables.h"

namespace tables {

// Knob 0.5 falls halfway between entries 4 and 5, giving about 0.473.
constexpr std::array<float, 10> kHalvardGainTaper{0.013514f, 0.017857f, 0.044444f, 0.183761f, 0.383673f,
                                                  0.5625f,   0.740602f, 0.938406f, 0.985612f, 1.0f};
constexpr std::array<float, 10> kHalvardBassTaper{0.0001f,   0.005525f, 0.023438f, 0.19337f,  0.348066f,
                                                  0.508287f, 0.651934f, 0.78453f,  0.850829f, 0.872928f};
constexpr std::array<float, 10> kHalvardMidTaper{0.01f,     0.01f,     0.02417f,  0.188965f, 0.39209f,
                                                 0.593018f, 0.780518f, 0.963867f, 0.999f,    0.999f};
// Flat at 0.001 up to knob 2/9 and at 0.999 from 7/9, so the wiper never reaches either end of the
// pot.
constexpr std::array<float, 10> kHalvardTrebleTaper{0.001f,    0.001f,    0.001f, 0.154541f, 0.396729f,
                                                    0.552486f, 0.790055f, 0.999f, 0.999f,    0.999f};

constexpr float kHalvardSagRows[3][4] = {
    {0.012f, 0.065f, 10.0f, 2.0f}, {0.012f, 0.065f, 8.67f, 2.0f}, {0.012f, 0.065f, 6.67f, 4.0f}};

} // namespace tables
