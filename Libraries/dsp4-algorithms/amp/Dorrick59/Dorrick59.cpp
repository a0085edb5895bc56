/*
 * Mixes two inputs to mono, runs them through a tube amp model one block at a time and writes the
 * same result to both outputs. The signal passes the preamp, a 10 Hz high-pass, the tone stack
 * with the presence network, the power amp, the supply's sag gains and the output equaliser, all
 * in place in one work buffer. Preamp and power amp stages are built for an oversampled rate,
 * while the parts between and after them run at the base rate. Setters store new targets or
 * parameters in the sections, and the next block picks them up.
 */
#include "amp/Dorrick59/Dorrick59.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/TubeStageRows.h"
#include "tables/DorrickTables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/fitted/DorrickStagesCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::dorrick59 {
// The other three corners are defined from this one, so changing it moves all four stages
// together.
constexpr float kStage1CouplingHz = 30.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::dorrick59

namespace {

// A constructor level of 4.2426 multiplies the input by 1, and 2.1213 multiplies it by 0.5.
constexpr float kLevelForUnitGain = 4.2426f;
constexpr float kOutputGain = 2.25292f;

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

} // namespace

// The blend smoother steps once per block, so its rate is the block rate: 48000 Hz with 64-sample
// blocks gives 750 steps a second. The max() keeps a zero block size from dividing by zero. The
// buffers have no such guard and need a block size that is not negative, which the owning amp
// ensures by clamping it first.
Dorrick59Preamp::Dorrick59Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), rate3_(kOversampling * sampleRate), outputHighPass_(30.0f, sampleRate, 0.0f),
      blendLowPass_(2084.7f, kOversampling * sampleRate),
      blend_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      gainNetwork_(tables::kDorrick59GainTable, blockSize, kOversampling * sampleRate),
      stage1_(resting<TubeStage>(record(30.0f, kOversampling, 5.0f, -1.9452f, 1e-6f, 2.0480831f, false, sampleRate,
                                        blockSize, -1.9452f, -1.9452f),
                                 fitted(tables::kDorrick59PreampStage1Curve), kOversampling * blockSize)),
      stage2_(resting<TubeStage>(record(30.0f, kOversampling, 13.0f, -1.27739f, 0.7f, 3.108358f, false, sampleRate,
                                        blockSize, -1.27739f, -1.27739f),
                                 fitted(tables::kDorrick59PreampStage2Curve), kOversampling * blockSize)),
      stage3_(resting<TubeStage>(record(30.0f, kOversampling, 15.0f, -1.73972f, 0.7f, 3.5103991f, false, sampleRate,
                                        blockSize, -1.73972f, -1.73972f),
                                 fitted(tables::kDorrick59PreampStage3Curve), kOversampling * blockSize)),
      a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    // Designs the network for knob 0 and jumps to it, so the first block does not start with a
    // glide.
    gainNetwork_.calc(0.0f, rate3_);
    gainNetwork_.snapGains();
}

void Dorrick59Preamp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    Upsampler().upsample(block, a, n, kOversampling);
    stage1_.process(a, a + count, a);
    // The filtered copy goes to b so that a still holds the full-range output of the first stage
    // for the mix below.
    blendLowPass_.processBlock(a, a + count, b);
    // One weight serves the whole block. At 1 the mix is the full-range signal, at 0 the
    // low-passed one, and 0.25 gives 0.25 a + 0.75 b.
    const float w = blend_.process();
    for (int i = 0; i < count; ++i) {
        a[i] = gainNetwork_.process(w * a[i] + (1.0f - w) * b[i]);
    }
    stage2_.process(a, a + count, a);
    // Filters what the second stage's curve adds at the top of the band before the third stage
    // distorts it again.
    upFilter_.process(a, a + count, a);
    stage3_.process(a, a + count, a);
    // Has to come before the decimation, which would fold content above the base-rate band back
    // into it.
    downFilter_.process(a, a + count, a);
    Downsampler().downsample(a, block, n, kOversampling);
    outputHighPass_.processHighPass(block, block + n, block);
}

void Dorrick59Preamp::setGain(float value, bool immediate) {
    // Designed for the oversampled rate because process() steps this network inside the
    // oversampled loop.
    gainNetwork_.calc(value, rate3_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

void Dorrick59Preamp::setBlend(float value, bool immediate) {
    // A NaN passes the limits below unchanged and would stay in the blend smoother for good,
    // silencing every later block; the blend keeps its setting.
    if (std::isnan(value)) {
        return;
    }
    // Held to 0..1 so that both mix weights stay non-negative and add up to 1; a value of 1.3
    // becomes 1.
    const float v = std::min(std::max(value, 0.0f), 1.0f);
    blend_.setTarget(v, immediate);
}

void Dorrick59Preamp::reset() {
    outputHighPass_.reset();
    blendLowPass_.reset();
    // Ends a running glide at its target, so the knob setting survives the reset.
    blend_.setImmediate(blend_.getTarget());
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    for (TubeStage* stage : {&stage1_, &stage2_, &stage3_}) {
        stage->reset();
    }
    upFilter_.reset();
    downFilter_.reset();
}

// The two drive stages share their values but use different curves, while the two output stages
// are built alike. A change to one stage of a pair belongs in the other too, or the halves no
// longer match.
Dorrick59PowerAmp::Dorrick59PowerAmp(int blockSize, float sampleRate)
    : core_(blockSize, Core::Split::splitFirst, OnePoleLag(30.0f, sampleRate, 0.0f),
            resting<TubeStage>(record(tables::dorrick59::kStage1CouplingHz, kOversampling, 18.0f, -1.7363f, 0.1f, 8.4645882f, false, sampleRate,
                                      blockSize, -50.0f, -41.0f),
                               fitted(tables::kDorrick59DriveACurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::dorrick59::kStage2CouplingHz, kOversampling, 18.0f, -1.7363f, 0.1f, 8.4645882f, false, sampleRate,
                                      blockSize, -50.0f, -41.0f),
                               fitted(tables::kDorrick59DriveBCurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::dorrick59::kStage3CouplingHz, kOversampling, 68.0f, -47.9452f, 0.1f, 1.989727f, false, sampleRate,
                                      blockSize, -50.0f, -41.0f),
                               fitted(tables::kDorrick59OutputCurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::dorrick59::kStage4CouplingHz, kOversampling, 68.0f, -47.9452f, 0.1f, 1.989727f, false, sampleRate,
                                      blockSize, -50.0f, -41.0f),
                               fitted(tables::kDorrick59OutputCurve), kOversampling * blockSize)) {}

// One knob value goes to both output stages so that their bias stays equal; the drive stages are
// left alone.
void Dorrick59PowerAmp::setBias(float knob) {
    // The stages keep removing their constructed resting output; the 30 Hz high-pass after the
    // transformer takes out the step a new bias leaves.
    tubestagerows::setBiasKnob(core_.outputA().params(), knob);
    tubestagerows::setBiasKnob(core_.outputB().params(), knob);
}

// The block size is clamped first and the sections and buffers are sized from the clamped member,
// so -1 becomes 0 and gives empty buffers.
Dorrick59::Dorrick59(int blockSize, float sampleRate, float level)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), inputLevel_(level / kLevelForUnitGain),
      preamp_(blockSize_, sampleRate), powerSupply_(sampleRate),
      toneStack_(tables::kDorrick59ToneTable.data(), blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      outputEq_(BqLpf(-0.01f, 6000.0f, 0.7f, sampleRate), BqHpf(-0.01f, 20.0f, 0.7f, sampleRate),
                BqHighShelf(-0.1f, 2700.0f, 0.71f, sampleRate), BqPeak(-0.2f, 108.0f, 2.11f, sampleRate), blockSize_),
      postHighPass_(10.0f, sampleRate, 0.0f), presence_(tables::kDorrick59PresenceTable, blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), gains_(static_cast<std::size_t>(blockSize_), 1.0f) {}

void Dorrick59::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

void Dorrick59::setBass(float value, bool immediate) {
    // The index selects the control within the shared tone stack: 1 for bass, 2 for middle, 3 for
    // treble.
    ampblocks::setTone(toneStack_, 1, value, immediate);
}

void Dorrick59::setMid(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 2, value, immediate);
}

void Dorrick59::setTreb(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 3, value, immediate);
}

// The immediate flag has no effect here, as the bias is handed on without a smoother of its own.
void Dorrick59::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Dorrick59::setSag(int index, bool /*immediate*/) {
    powerSupply_.setSag(index);
}

void Dorrick59::setPresence(float value, bool immediate) {
    // Takes the base rate, unlike the preamp's gain network, because process() runs it after the
    // preamp has decimated.
    presence_.calc(value, sampleRate_);
    if (immediate) {
        presence_.snapGains();
    }
}

void Dorrick59::setBlend(float value, bool immediate) {
    preamp_.setBlend(value, immediate);
}

void Dorrick59::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        // Averaging means a signal on one side alone arrives at half level. Both inputs are read
        // in full before an output is written, so the outputs may share the input buffers.
        w[i] = inputLevel_ * (0.5f * inL[i] + 0.5f * inR[i]);
    }
    preamp_.process(w);
    postHighPass_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = presence_.process(toneStack_.processSmoothed(w[i]));
    }
    powerAmp_.process(w);
    // The gains are worked out from the power amp's whole block and then applied to that same
    // block. The equaliser and output gain come later, so they do not influence the sag.
    powerSupply_.processBlock(w, w + n, gains_.data());
    powerSupply_.applyBlock(gains_.data(), w, w + n, w);
    outputEq_.process(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

// Clears the signal history but keeps the knob settings. The tone and presence networks are
// snapped after their reset so that the next block starts at their set positions, without a
// leftover glide. The work buffer needs no clearing, since process() fills it before reading it.
void Dorrick59::reset() {
    preamp_.reset();
    powerSupply_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    powerAmp_.reset();
    outputEq_.reset();
    postHighPass_.reset();
    presence_.reset();
    presence_.snapGains();
}
