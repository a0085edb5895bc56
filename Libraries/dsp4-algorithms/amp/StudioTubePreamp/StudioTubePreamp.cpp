#include "amp/StudioTubePreamp/StudioTubePreamp.h"

#include <cmath>
#include <cstddef>

#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kGainCutoffTimeSec = 0.007957747f; // 20 Hz
constexpr float kOutputGain = 4.9302325f;          // +13.86 dB

} // namespace

StudioTubePreampPreamp::StudioTubePreampPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), taper_("t30"),
      gain_(0.0f, TimeConstantSec{kGainCutoffTimeSec}, sampleRate_) {}

void StudioTubePreampPreamp::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= gain_.process();
    }
}

void StudioTubePreampPreamp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log("StudioTubePreampPreamp", "setGain(%2.2f, %d)", static_cast<double>(knob),
                           immediate ? 1 : 0);
    const float gain = taper_.calc(knob);
    // A non-finite knob would leave every later block NaN: it is ignored.
    if (!std::isfinite(gain)) {
        return;
    }
    gain_.setTarget(gain, immediate);
}

StudioTubePreamp::StudioTubePreamp(int blockSize, float sampleRate, float level)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), inputScale_(level / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate_), toneStack_(blockSize_, sampleRate_), powerAmp_(blockSize_, sampleRate_),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void StudioTubePreamp::setBass(float value, bool /*immediate: the tone stack always glides*/) {
    toneStack_.setBass(value);
}

void StudioTubePreamp::setMid(float value, bool /*immediate*/) {
    toneStack_.setMid(value);
}

void StudioTubePreamp::setMidfreq(float hz, bool /*immediate*/) {
    toneStack_.setMidFreq(hz);
}

void StudioTubePreamp::setTreb(float value, bool /*immediate*/) {
    toneStack_.setTreble(value);
}

void StudioTubePreamp::process(float* block) {
    scaleBlock(block, block, inputScale_, blockSize_);
    preamp_.process(block);
    toneStack_.process(block);
    powerAmp_.process(block);
    scaleBlock(block, block, -kOutputGain, blockSize_);
}

// The gain glide landed, the tone stack cleared and snapped, the power amp's DC blocker and filters
// cleared and its master landed. The power amp's four tube stages keep their couplings: the reset
// clears no more.
void StudioTubePreamp::reset() {
    preamp_.reset();
    toneStack_.reset();
    powerAmp_.reset();
}
