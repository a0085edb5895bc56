#include "reverb/BVSpring65Conv/BVSpring65Conv.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "dsp4-math/VectorOps.h"

namespace {

constexpr float kReturnGain = 39.81f; // +32 dB
constexpr float kOutputCutoffHz = 5000.0f;

} // namespace

// A negative block size gets empty buffers (and process runs no samples).
BVSpring65Conv::BVSpring65Conv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(blockSize), sampleRate_(sampleRate), dry_(static_cast<std::size_t>(std::max(blockSize, 0))),
      wet_(dry_.size()), outputLowPass_(kOutputCutoffHz, sampleRate),
      tank_(blockSize, sampleRate, std::move(convolver)) {}

void BVSpring65Conv::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* dry = dry_.data();
    float* wet = wet_.data();
    // The library's mono-sum block helper (out = (a + b)·0.5).
    monoSumBlock(dry, inL, inR, blockSize_);
    tank_.process(dry, wet);
    scaleBlock(wet, wet, kReturnGain, blockSize_);
    for (int i = 0; i < blockSize_; ++i) {
        const float y = outputLowPass_.process(wet[i]) + dry[i];
        dry[i] = y;
        outL[i] = y;
        outR[i] = y;
    }
}
