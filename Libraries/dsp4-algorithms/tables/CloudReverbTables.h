#pragma once

#include <array>

// The CloudReverb network: the early-reflection taps, the two banks of eight damped comb lines and
// the two chains of four diffusion elements (one bank and one chain a side).
namespace tables {

constexpr int kCloudReverbEarlyTaps = 6;
constexpr int kCloudReverbCombLines = 8;
constexpr int kCloudReverbDiffusers = 4;

extern const float kCloudReverbEarlyMaxMs;    // 23.3 ms
extern const float kCloudReverbEarlyFeedback; // 0.3
extern const std::array<float, kCloudReverbEarlyTaps> kCloudReverbEarlyTapMs;
extern const std::array<float, kCloudReverbEarlyTaps> kCloudReverbEarlyTapGains;

// Comb delays (ms), line 1 first.
extern const std::array<float, kCloudReverbCombLines> kCloudReverbCombMsLeft;
extern const std::array<float, kCloudReverbCombLines> kCloudReverbCombMsRight;

// Diffusion elements {delay ms, input gain, feedback gain} in processing order.
extern const std::array<std::array<float, 3>, kCloudReverbDiffusers> kCloudReverbDiffuserLeft;
extern const std::array<std::array<float, 3>, kCloudReverbDiffusers> kCloudReverbDiffuserRight;

} // namespace tables
