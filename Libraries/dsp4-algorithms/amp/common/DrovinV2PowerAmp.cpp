/*
 * Runs a block through a push-pull tube stage pair at a multiple of the base rate, in place. The
 * block is scaled by the master gain, upsampled and split into two opposite-sign halves, and each
 * half passes an input stage and an output stage with its own filter after each. Their difference
 * is downsampled and high-passed. The setters change the master smoother and the output stages'
 * parameters, which the next block picks up.
 */
#include "amp/common/DrovinV2PowerAmp.h"

#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kCouplingHz = 5.0f;
constexpr float kDcBlockerHz = 5.0f;
// Each half meets this twice, after its input stage and in the final difference, so a path is
// scaled by 0.944 x 0.944, about 0.891.
constexpr float kInterstageGain = 0.944f;

// Input stage: 25 V grid span resting at -2.58561 V; output stage: 75 V span at -43.2876 V with
// the bias knob from -50 V to -40 V.
const PiecewiseCubic::Row kInputRows[8] = {
    {-0.00472f, -0.013108f, -0.012057f, 0.991331f},   {0.009945f, 0.019887f, 0.012689f, 0.997518f},
    {-0.087452f, -0.126208f, -0.060358f, 0.985343f},  {-0.203027f, -0.21289f, -0.082029f, 0.983537f},
    {-3.091921f, -0.21289f, -0.082029f, 0.983537f},   {2.026272f, -4.051535f, 0.877632f, 0.903566f},
    {-21.565937f, 31.33678f, -16.816525f, 3.852592f}, {29.701485f, -68.634697f, 48.164932f, -10.226724f}};
// Neighbouring rows meet at the breakpoint between them: at 0.0 the fourth and fifth rows both
// give 0.983537. Moving a breakpoint without refitting its rows puts a jump in the curve.
const float kInputBreakpoints[8] = {-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.65f, 0.0f};

const PiecewiseCubic::Row kOutputRows[8] = {
    {0.163119f, 0.395503f, 0.301647f, 1.064264f},      {-2.522396f, -5.646906f, -4.23016f, -0.068688f},
    {-6.214152f, -11.184541f, -6.998977f, -0.530157f}, {-5.254595f, -10.464873f, -6.81906f, -0.515164f},
    {57.311138f, 8.304847f, -4.942088f, -0.452599f},   {-27.411745f, 21.013281f, -5.577509f, -0.442008f},
    {-0.383914f, 0.742405f, -0.509791f, -0.864318f},   {0.096962f, -0.195304f, 0.09972f, -0.996379f}};
const float kOutputBreakpoints[8] = {-0.75f, -0.5f, -0.25f, -0.1f, 0.05f, 0.25f, 0.65f, 0.0f};

SymmetricTubeStage inputStage(int blockSize, float sampleRate) {
    const float pole = couplingPoleFor(kCouplingHz, 3.0f * sampleRate);
    // The coupling pole is computed for the tripled rate because the stage steps once per
    // oversampled sample, 144000 times a second at 48 kHz.
    const PowerAmpStage record(pole, 25.0f, -2.58561f, 0.7f, 253.22f, 38.75f, 0.6863964f, false, sampleRate,
                               static_cast<float>(blockSize), 3.0f, -50.0f, -40.0f);
    return SymmetricTubeStage(record, PiecewiseCubic(kInputRows, kInputBreakpoints, 0.9988494f, 1.0f), -0.3816f,
                              3 * blockSize);
}

SymmetricTubeStage outputStage(int blockSize, float sampleRate) {
    const float pole = couplingPoleFor(kCouplingHz, 3.0f * sampleRate);
    const PowerAmpStage record(pole, 75.0f, -43.2876f, 0.1f, 253.22f, 38.75f, 7.2930427f, false, sampleRate,
                               static_cast<float>(blockSize), 3.0f, -50.0f, -40.0f);
    return SymmetricTubeStage(record, PiecewiseCubic(kOutputRows, kOutputBreakpoints, 0.84139514f, 1.0f), 0.25856948f,
                              3 * blockSize);
}

void scale(std::vector<float>& v, float gain) {
    for (float& x : v) {
        x *= gain;
    }
}

} // namespace

// The later members are sized from the clamped blockSize_, so it has to be declared before them. A
// negative size becomes 0, which leaves the buffers empty, and the divisor 1 avoids dividing by
// zero.
DrovinV2PowerAmp::DrovinV2PowerAmp(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), blockSize_(blockSize > 0 ? blockSize : 0), dcBlocker_(kDcBlockerHz, sampleRate, 0.0f),
      inputStageA_(inputStage(blockSize_, sampleRate)), inputStageB_(inputStage(blockSize_, sampleRate)),
      outputStageA_(outputStage(blockSize_, sampleRate)), outputStageB_(outputStage(blockSize_, sampleRate)),
      halfA_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      halfB_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      masterGain_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      masterTaper_("t30") {
    setMasterVolume(1.0f, true);
}

void DrovinV2PowerAmp::process(float* block) {
    // Stepped once per block, which is why the smoother was built with the block rate: 48000 Hz
    // and 64 samples give 750 steps a second.
    const float master = masterGain_.process();
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= master;
    }
    Upsampler().upsample(block, halfA_.data(), blockSize_, kOversampling);
    for (std::size_t i = 0; i < halfA_.size(); ++i) {
        // Has to come before the stages run, as they overwrite halfA_ in place.
        halfB_[i] = -halfA_[i];
    }
    float* a = halfA_.data();
    float* b = halfB_.data();
    const std::size_t n = halfA_.size();
    inputStageA_.process(a, a + n, a);
    antiAlias_[0].process(a, a + n, a);
    scale(halfA_, kInterstageGain);
    inputStageB_.process(b, b + n, b);
    antiAlias_[1].process(b, b + n, b);
    scale(halfB_, kInterstageGain);
    outputStageA_.process(a, a + n, a);
    antiAlias_[2].process(a, a + n, a);
    outputStageB_.process(b, b + n, b);
    antiAlias_[3].process(b, b + n, b);
    for (std::size_t i = 0; i < n; ++i) {
        // What both halves share cancels and what differs in sign adds up: with a = c + s and b =
        // c - s this gives -s x 0.944.
        a[i] = (b[i] - a[i]) * kInterstageGain * 0.5f;
    }
    Downsampler().downsample(a, block, blockSize_, kOversampling);
    dcBlocker_.processHighPass(block, block + blockSize_, block);
}

void DrovinV2PowerAmp::setMasterVolume(float knob, bool immediate) {
    vlx::VelmarLogger::log("DrovinV2PowerAmp", "setMasterVolume(%2.2f, %d)", static_cast<double>(knob),
                           immediate ? 1 : 0);
    // The owner passes 0..1 unclamped; a non-finite knob would make every later sample NaN.
    if (!std::isfinite(knob)) {
        return;
    }
    const float gain = masterTaper_.calc(knob);
    if (immediate) {
        masterGain_.setImmediate(gain);
    } else {
        masterGain_.setTarget(gain);
    }
}

void DrovinV2PowerAmp::setBias(float knob) {
    if (!std::isfinite(knob)) {
        return;
    }
    // Both halves take the same bias; different values would stop their shared part from
    // cancelling in the difference.
    outputStageA_.params().setBiasKnob(knob);
    outputStageB_.params().setBiasKnob(knob);
}

void DrovinV2PowerAmp::reset() {
    dcBlocker_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    // Ends a glide in progress at its target, so the knob setting survives the reset.
    masterGain_.setImmediate(masterGain_.getTarget());
}
