/*
 * Supplies the reverb network's delays and gains as constants, in milliseconds and linear factors,
 * with left and right values kept apart so that the two sides differ.
 */
#include "tables/CloudReverbTables.h"

namespace tables {

// Has to stay above the longest early tap, 23.197 ms.
const float kCloudReverbEarlyMaxMs = 23.3f;
const float kCloudReverbEarlyFeedback = 0.3f;
const std::array<float, kCloudReverbEarlyTaps> kCloudReverbEarlyTapMs{1.9501f, 4.7166f, 6.4399f,
                                                                      6.7574f, 21.361f, 23.197f};
// Gain i belongs to tap time i. The six add up to about 0.738, so the taps summed cannot exceed
// the input's peak.
const std::array<float, kCloudReverbEarlyTaps> kCloudReverbEarlyTapGains{0.1439657f, 0.1424322f, 0.1263416f,
                                                                         0.1190154f, 0.107646f,  0.098868f};

const std::array<float, kCloudReverbCombLines> kCloudReverbCombMsLeft{63.265f,  67.3475f, 72.3925f, 76.87f,
                                                                      80.6125f, 84.525f,  88.265f,  91.6675f};
// Each right line is its left partner plus 1.305 ms, e.g. 63.265 + 1.305 = 64.57; keep that offset
// when retuning a line.
const std::array<float, kCloudReverbCombLines> kCloudReverbCombMsRight{64.57f,   68.6525f, 73.6975f, 78.175f,
                                                                       81.9175f, 85.83f,   89.57f,   92.9725f};

const std::array<std::array<float, 3>, kCloudReverbDiffusers> kCloudReverbDiffuserLeft{
    {{32.6f, -0.99999f, 0.5f}, {25.0f, -0.99999f, 0.5f}, {19.331f, -0.99999f, 0.5f}, {12.755f, -0.99999f, 0.5f}}};
// The first element is only 0.225 ms longer than on the left, the other three about 1.3 ms longer.
const std::array<std::array<float, 3>, kCloudReverbDiffusers> kCloudReverbDiffuserRight{{{32.825f, -0.99999f, 0.5f},
                                                                                         {26.305f, -0.99999f, 0.5f},
                                                                                         {20.63475f, -0.99999f, 0.5f},
                                                                                         {14.05875f, -0.99999f, 0.5f}}};

} // namespace tables
