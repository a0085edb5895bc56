/*
 * Multiplies each sample by a gain that a sine, flattened by tanh, moves up and down. The setters
 * only retarget two smoothers through the tapers; process steps both once, hands the speed to the
 * LFO and holds the intensity for the whole block. Intensity starts at 0.
 */
#include "amp/common/JTM45TremoloStage.h"

#include <cmath>

#include "amp/common/StageHelpers.h"
#include "tables/JTM45Tables.h"

namespace {

constexpr float kRestSpeedHz = 2.9239957f;
constexpr float kGlideSeconds = 0.03f;

} // namespace

// The smoothers get the block rate because process steps them once per block; at the sample rate
// the glide would last blockSize times too long.
JTM45TremoloStage::JTM45TremoloStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), lfo_(kRestSpeedHz, 0.0f, sampleRate, 1.0f, 0.0f),
      intensity_(0.0f, TimeConstantSec{kGlideSeconds}, sampleRate / static_cast<float>(blockSize)),
      speed_(kRestSpeedHz, TimeConstantSec{kGlideSeconds}, sampleRate / static_cast<float>(blockSize)),
      intensityTaper_(ampstage::taperOf(tables::kJTM45TremoloIntensityTaper)),
      speedTaper_(ampstage::taperOf(tables::kJTM45TremoloSpeedTaper)) {}

void JTM45TremoloStage::setIntensity(float value, bool immediate) {
    intensity_.setTarget(intensityTaper_.calc(value), immediate);
}

void JTM45TremoloStage::setSpeed(float value, bool immediate) {
    speed_.setTarget(speedTaper_.calc(value), immediate);
}

void JTM45TremoloStage::process(const float* in, float* out) {
    const float frequency = speed_.process();
    const float intensity = intensity_.process();
    lfo_.setFreq(frequency);
    // An intensity of 0.4 gives depth 0.2 and base 0.8, so the gain runs from about 0.6 to 1; at 0
    // it is exactly 1.
    const auto depth = static_cast<float>(static_cast<double>(intensity) * 0.5);
    const auto base = static_cast<float>(1.0 - static_cast<double>(intensity) * 0.5);
    for (int i = 0; i < blockSize_; ++i) {
        const float g = std::tanh(5.0f * lfo_.process());
        out[i] = (g * depth + base) * in[i];
    }
}
