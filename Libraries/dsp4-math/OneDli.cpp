#include "dsp4-math/OneDli.h"

#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kGainSmoothingHz = 10.0f;

// Input weight 1 - exp(-2π·f/fs) of a one-pole at the given corner, formed in double and rounded
// once: in float the 10 Hz gain glide stood 237 float steps off at 44100 Hz and a 50 Hz corner
// 109 at 96000 Hz.
float onePoleWeight(float cornerHz, float sampleRate) {
    return onepole::oneMinusExp(static_cast<double>(onepole::kTwoPi) * cornerHz / sampleRate);
}

} // namespace

OneDli::OneDli(const Row* table, int blockSize, float sampleRate)
    : table_(table), smooth_(onePoleWeight(kGainSmoothingHz, sampleRate)),
      blockSmooth_(
          onepole::oneMinusExp(static_cast<double>(onepole::kTwoPi) * kGainSmoothingHz * blockSize / sampleRate)) {
    calc(0.5f, sampleRate);
    snapGains();
}

void OneDli::calc(float ctrl, float sampleRate) {
    if (ctrl > 1.0f) {
        VLX_LOG_ERROR("ctrl has invalid value = %f", ctrl);
        ctrl = 1.0f;
    } else if (!(ctrl >= 0.0f)) {
        // Also catches NaN, which would otherwise index outside the table.
        VLX_LOG_ERROR("ctrl has invalid value = %f", ctrl);
        ctrl = 0.0f;
    }

    // 3.9999 keeps ctrl = 1 inside the last pair of rows (index 3, weight 0.9999).
    const float a = ctrl * 3.9999f;
    const int index = static_cast<int>(a);
    const float f = a - static_cast<float>(index);
    const Row& lo = table_[index];
    const Row& hi = table_[index + 1];

    tLow_ = f * hi[kLowGain] + (1.0f - f) * lo[kLowGain];
    tMid_ = f * hi[kMidGain] + (1.0f - f) * lo[kMidGain];
    tHigh_ = f * hi[kHighGain] + (1.0f - f) * lo[kHighGain];
    cLow_ =
        f * onePoleWeight(hi[kLowerCornerHz], sampleRate) + (1.0f - f) * onePoleWeight(lo[kLowerCornerHz], sampleRate);
    cHigh_ =
        f * onePoleWeight(hi[kUpperCornerHz], sampleRate) + (1.0f - f) * onePoleWeight(lo[kUpperCornerHz], sampleRate);
}

void OneDliN::calc(float ctrl, float sampleRate) {
    if (!(ctrl >= 0.0f && ctrl <= 1.0f)) {
        // NaN included, which would otherwise index outside the table.
        VLX_LOG_ERROR("ctrl has invalid value = %f", static_cast<double>(ctrl));
        ctrl = ctrl > 1.0f ? 1.0f : 0.0f;
    }
    const float a = ctrl * kScale;
    const int index = static_cast<int>(a);
    const float f = a - static_cast<float>(index);
    const Row& lo = table_[index];
    const Row& hi = table_[index + 1];
    tLow_ = lo[OneDli::kLowGain] + (hi[OneDli::kLowGain] - lo[OneDli::kLowGain]) * f;
    tMid_ = lo[OneDli::kMidGain] + (hi[OneDli::kMidGain] - lo[OneDli::kMidGain]) * f;
    tHigh_ = lo[OneDli::kHighGain] + (hi[OneDli::kHighGain] - lo[OneDli::kHighGain]) * f;
    const float lowLo = onePoleWeight(lo[OneDli::kLowerCornerHz], sampleRate);
    const float highLo = onePoleWeight(lo[OneDli::kUpperCornerHz], sampleRate);
    cLow_ = lowLo + (onePoleWeight(hi[OneDli::kLowerCornerHz], sampleRate) - lowLo) * f;
    cHigh_ = highLo + (onePoleWeight(hi[OneDli::kUpperCornerHz], sampleRate) - highLo) * f;
}
