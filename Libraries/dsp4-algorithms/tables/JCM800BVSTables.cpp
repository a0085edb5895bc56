#include "tables/JCM800BVSTables.h"

namespace tables {

const std::vector<float> kJCM800BVSBassTaper{1e-10f,   0.005208f, 0.0428f,  0.073266f, 0.108448f, 0.13036f,
                                                    0.18373f, 0.318802f, 0.67586f, 0.9999f,   0.9999f};
const std::vector<float> kJCM800BVSPresenceBellGainDb{-0.4f, -0.4f, -0.4f, -0.4f,  -0.5f, 0.0f,
                                                             -0.5f, -0.5f, -0.7f, -0.75f, 0.75f};
const std::vector<float> kJCM800BVSPresenceInputGain{1.804546f, 1.7533556f, 2.024734f};
const std::vector<float> kJCM800BVSPresenceHighShelfGainDb{-0.5f, 3.0f, 4.5f};
const std::vector<float> kJCM800BVSMasterShelfGain{0.89125f,  0.86596f,  0.817523f, 0.794328f, 0.794328f,
                                                          0.794328f, 0.794328f, 0.794328f, 0.794328f, 0.794328f};
const std::vector<float> kJCM800BVSMasterPeakFreq{6000.0f, 6000.0f, 6500.0f,  6700.0f,  6900.0f, 6950.0f,
                                                         7200.0f, 8550.0f, 12100.0f, 20000.0f, 20000.0f};
const std::vector<float> kJCM800BVSMasterPeakDepth{0.65f, 0.65f, 0.8f, 0.8f, 0.9f, 0.8f,
                                                          0.9f,  1.0f,  1.3f, 1.3f, 1.3f};
const std::vector<float> kJCM800BVSMasterTaper{5e-05f, 0.019f, 0.04f,  0.06f,  0.09f, 0.13f,
                                                      0.175f, 0.3f,   0.475f, 0.995f, 0.999f};
const std::vector<float> kJCM800BVSMidOutputGain{1.2f, 1.2f, 1.18f};
const std::vector<float> kJCM800BVSMidTaper{1e-10f,   0.06076f, 0.1225f,  0.34272f, 0.46473f, 0.56199f,
                                                   0.69062f, 0.7646f,  0.86864f, 0.99999f, 0.99999f};
const std::vector<float> kJCM800BVSLowTrebleWeightA{1.0f, 0.65f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                           0.0f, 0.0f,  0.0f, 0.0f, 0.0f};
const std::vector<float> kJCM800BVSLowTrebleWeightB{0.775f, 0.48f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                           0.0f,   0.0f,  0.0f, 0.0f, 0.0f};
const std::vector<float> kJCM800BVSPreampTaper{0.002f,   0.008f,   0.0531f, 0.08679f, 0.1158f, 0.1693f,
                                                      0.23264f, 0.49741f, 0.8161f, 0.99352f, 0.9999f};
const std::vector<float> kJCM800BVSPresenceLowShelfFreq{80.0f,  80.0f,  80.0f,  85.0f,  100.0f, 130.0f,
                                                               130.0f, 200.0f, 320.0f, 450.0f, 450.0f};
const std::vector<float> kJCM800BVSPresenceLowShelfGainDb{1.0f, 0.75f, 1.0f};
const std::vector<float> kJCM800BVSTrebleOutputGain{0.75f, 0.75f, 0.85f, 1.0f, 1.11f, 1.2f,
                                                           1.21f, 1.3f,  1.4f,  1.5f, 1.5f};
const std::vector<float> kJCM800BVSTrebleTaper{1e-10f,  0.0146f, 0.1693f, 0.3405f, 0.4618f, 0.6288f,
                                                      0.7084f, 0.8154f, 0.9178f, 0.998f,  0.9999f};

float lowTrebleCorrectionWeight(float treble, float weightA, float weightB) {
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
