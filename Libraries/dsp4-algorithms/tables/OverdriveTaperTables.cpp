/*
 * Supplies the knob curves of three overdrives as constant lists of three, five or eleven entries.
 * The length of a list sets its knob spacing, so adding or dropping an entry moves the knob
 * position of the inner ones.
 */
#include "tables/OverdriveTaperTables.h"

namespace tables {

const std::vector<float> kRackPreampPreTaper{0.009036f, 0.00942f, 0.00987f, 0.010863f, 0.011826f, 0.01244f,
                                                    0.01325f,  0.01745f, 0.03626f, 0.294f,    0.985f};
const std::vector<float> kRackPreampLevelTaper{0.001f,  0.0185f, 0.0473f, 0.0866f, 0.1166f, 0.1463f,
                                                      0.2997f, 0.4866f, 0.745f,  0.937f,  0.9999f};
// Knob 0.5 reads 0.8, an output level of -5.3 dB; the 0 at the bottom means -26.5 dB, not silence.
const std::vector<float> kRackPreampPostTaper{0.0f,  0.23f, 0.5f,  0.65f, 0.74f, 0.8f,
                                                     0.84f, 0.89f, 0.96f, 0.99f, 1.0f};

const std::vector<float> kTimmyV3GainVolumeTaper{0.002f, 0.016f, 0.052f, 0.095f, 0.115f, 0.148f,
                                                        0.34f,  0.55f,  0.76f,  0.94f,  0.97f};
const std::vector<float> kTimmyV3BassTrebleTaper{0.12f, 0.18f, 0.35f, 0.56f,  0.73f, 0.86f,
                                                        0.9f,  0.92f, 0.96f, 0.999f, 1.0f};

// The bottom entry is a gain of 0.001 rather than zero. Interpolation runs in dB: Level 0.125 lies
// midway between -60 and 8, so -26 dB, a gain of about 0.05.
const std::vector<float> kTubeScreamerLevelTaper{-60.0f, 8.0f, 14.5f, 18.0f, 20.75f};
const std::vector<float> kTubeScreamerAuxTaper{0.0f, 0.19f, 0.4f, 0.69f, 0.89f};
const std::vector<float> kTubeScreamerPostGainTaper{-0.5f, -0.75f, -1.75f};
const std::vector<float> kTubeScreamerPreGainTaper{1.67f, 2.22f, 4.44f};
const std::vector<float> kTubeScreamerToneTaper{0.0f,  0.01f, 0.035f, 0.12f, 0.33f, 0.6f,
                                                       0.77f, 0.92f, 0.95f,  0.99f, 1.0f};

} // namespace tables
