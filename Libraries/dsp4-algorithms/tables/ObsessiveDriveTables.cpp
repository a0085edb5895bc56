/*
 * Supplies seven eleven-entry knob curves as plain data, in steps of 0.1 from knob 0 to 1. A
 * position between two entries takes a value between them, so changing one entry bends the curve
 * on both sides of it.
 */
#include "tables/ObsessiveDriveTables.h"

namespace tables {

const std::vector<float> kObsessiveDriveToneCapTaper{0.85f, 0.85f, 0.87f, 0.9f, 0.95f, 1.0f,
                                                            1.0f,  1.0f,  1.0f,  1.0f, 1.0f};
const std::vector<float> kObsessiveDriveGainTaper{0.005f, 0.015f, 0.046f, 0.07f, 0.09f, 0.14f,
                                                         0.25f,  0.39f,  0.61f,  0.77f, 0.83f};
const std::vector<float> kObsessiveDriveShelfFreqTaper{100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f,
                                                              100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
// The sign changes along the knob: boost below 0.2, flat from 0.2 to 0.4, cut above.
const std::vector<float> kObsessiveDriveShelfGainTaper{1.0f,  1.0f,  0.0f,  0.0f,  0.0f, -1.0f,
                                                              -1.0f, -1.5f, -1.5f, -1.5f, -1.5f};
const std::vector<float> kObsessiveDriveAuxToneTaper{0.17f, 0.17f,  0.17f, 0.17f,  0.17f, 0.17f,
                                                            0.07f, 0.065f, 0.05f, 0.035f, 0.01f};
const std::vector<float> kObsessiveDriveToneTaper{0.06f, 0.16f, 0.26f, 0.36f, 0.47f, 0.57f,
                                                         0.66f, 0.74f, 0.85f, 0.9f,  0.95f};
const std::vector<float> kObsessiveDriveVolumeTaper{0.0f,  0.06f, 0.17f, 0.3f,  0.41f, 0.52f,
                                                           0.62f, 0.75f, 0.88f, 0.98f, 1.0f};

} // namespace tables
